/*
 * Tests the VRML reader and writer by building small VRML 2.0 texts from the helper functions
 * below, writing each into a fresh scratch folder and loading it into a niPolySurface. Each test
 * then checks the vertices, triangles, materials, whole texture or failure reason it expects. The
 * helpers nest strings: shape wraps a coordinate node and an index list in an IndexedFaceSet,
 * transform wraps shapes in a Transform, and document prepends the header and a WorldInfo.
 * Round-trip tests save with saveVRML, inspect the text through readAll and count, and load the
 * file again. One test drives the lower-level niVrml parser directly to check its DEF/USE and
 * capture records.
 */
#include "formats/niVrmlFile.h"
#include "BigSurface.h"
#include "formats/detail/niVrml.h"
#include "formats/niLoadWarnings.h"
#include "geometry/niPolySurface.h"
#include "image/niPNGFile.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using niTypes::niImage;
using niTypes::niPoint2;
using niTypes::niPoint3;
using niTypes::niPolySurface;
using OrvaneTests::ScratchFolder;

namespace {

// The four corners of the unit square in the z = 0 plane, with indices 0 to 3, so in cases that
// use it any index of 4 or more lies outside the coordinates.
const char* kFourPoints = "Coordinate { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0 ] }";

// Builds one Shape with a white Material around an IndexedFaceSet. coord may be a full Coordinate
// node, one prefixed with DEF, or a USE reference, and more is spliced in after the coordIndex
// list for extra fields such as normal.
std::string shape(const std::string& coord, const std::string& coordIndex, const std::string& more = "")
{
    return "Shape { appearance Appearance { material Material { diffuseColor 1 1 1 } } geometry "
           "IndexedFaceSet { "
           "coord " +
           coord + " coordIndex [ " + coordIndex + " ] " + more + " } }\n";
}

// Wraps children in a Transform whose translation, rotation and scale are not the identity, so a
// loader that applied them would move every point that the tests compare exactly.
std::string transform(const std::string& children)
{
    return "Transform { translation 1 0 0 rotation 0 0 1 0.5 scale 2 2 2 children [ " + children + " ] }\n";
}

// Prefixes the header and a WorldInfo whose quoted string holds a comma and blanks, so the
// tokenizer must pass over quoted text before it reaches the body.
std::string document(const std::string& body)
{
    return "#VRML V2.0 utf8\nWorldInfo { info \"a world, with blanks\" }\n" + body;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes so that the written text can be searched exactly.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts occurrences, overlapping ones included, because each search restarts one character after
// the last match; for example, count("aaa", "aa") is 2.
std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

// Polygons in coordIndex are separated by -1 and fanned from their first corner, so 0 1 2 3 gives
// {0,1,2} and {0,2,3}. The cases also show that commas are ignored, that a last polygon needs no
// closing -1, that the two-corner face 0 1 is dropped, and that a doubled -1 adds no face.
TEST(vrml, FacesOfCoordIndex)
{
    const struct
    {
        const char* indices;
        std::vector<niPoint3<int>> triangles;
    } cases[] = {
        {"0 1 2 -1 2 1 3", {{0, 1, 2}, {2, 1, 3}}},
        {"0, 1, 2, -1, 0 1 2 3 -1 0 1 -1 1 2 3 -1", {{0, 1, 2}, {0, 1, 2}, {0, 2, 3}, {1, 2, 3}}},
        {"0 1 2 -1 -1 3 2 1", {{0, 1, 2}, {3, 2, 1}}},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh folder and surface, so nothing from one case reaches the next.
        ScratchFolder folder;
        niPolySurface surface;
        ASSERT_TRUE(niTypes::loadVRML(
            surface, folder.write("a.wrl", document(transform(shape(kFourPoints, c.indices))))))
            << c.indices;
        EXPECT_EQ(surface.triangles(), c.triangles) << c.indices;
        const std::vector<niPoint3<float>> points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        EXPECT_EQ(surface.vertices(), points) << "no transform is applied";
    }
}

// Point lists accept blanks or commas between numbers, any run of empty comma slots and exponent
// forms. The count is of points, so nine numbers give 3 and twelve numbers give 4.
TEST(vrml, PointListsWithCommasAndEmptySlots)
{
    const struct
    {
        const char* points;
        std::size_t count;
    } cases[] = {
        {"0 0 0 1 0 0 1 1 0", 3},
        {"0 0 0, 1 0 0, 1 1 0,", 3},
        {"0 0 0,, 1 0 0 , 1 1 0 ,,", 3},
        {"0 0 0 1 0 0 1 1 0 1e0 1E0 -0.5", 4},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        niPolySurface surface;
        const std::string coord = std::string("Coordinate { point [ ") + c.points + " ] }";
        ASSERT_TRUE(
            niTypes::loadVRML(surface, folder.write("a.wrl", document(transform(shape(coord, "0 1 2"))))))
            << c.points;
        EXPECT_EQ(surface.vertices().size(), c.count) << c.points;
    }
}

// Shapes that take their coordinates from one DEF/USE node are merged onto one vertex list, so
// their triangles keep the file's indices in shape order. Shapes with their own Coordinate nodes
// are appended instead, and the second one's indices are offset by the four points before it, so 0
// 1 2 becomes 4 5 6.
TEST(vrml, ShapesSharingCoordinatesMergeAndSeparateOnesAreJoined)
{
    ScratchFolder folder;
    niPolySurface merged;
    const std::string shared =
        transform(shape(std::string("DEF C ") + kFourPoints, "0 1 2") + shape("USE C", "0 2 3 -1 3 2 1"));
    ASSERT_TRUE(niTypes::loadVRML(merged, folder.write("merged.wrl", document(shared))));
    EXPECT_EQ(merged.triangles(), std::vector<niPoint3<int>>({{0, 1, 2}, {0, 2, 3}, {3, 2, 1}}));

    niPolySurface joined;
    const std::string separate = transform(
        shape(kFourPoints, "0 1 2") + shape("Coordinate { point [ 5 5 5 6 6 6 7 7 7 ] }", "0 1 2 -1 2 1 0"));
    ASSERT_TRUE(niTypes::loadVRML(joined, folder.write("separate.wrl", document(separate))));
    // 4 points from the square plus 3 from the second shape, and the first appended point is 5 5 5
    // at index 4.
    EXPECT_EQ(joined.vertices().size(), 7u);
    EXPECT_EQ(joined.vertices()[4], niPoint3<float>(5, 5, 5));
    EXPECT_EQ(joined.triangles(), std::vector<niPoint3<int>>({{0, 1, 2}, {4, 5, 6}, {6, 5, 4}}));
    // Joining untextured shapes creates no materials.
    EXPECT_FALSE(joined.hasMaterials());

    // A shape with coordinates of its own is skipped when an index is out of range, as the next
    // tests show, but index 9 in a shape that shares C fails the whole load and sets a reason.
    niPolySurface outside;
    const std::string bad =
        transform(shape(std::string("DEF C ") + kFourPoints, "0 1 2") + shape("USE C", "0 1 9"));
    std::string reason;
    EXPECT_FALSE(niTypes::loadVRML(outside, folder.write("bad.wrl", document(bad)), &reason));
    EXPECT_FALSE(reason.empty());
}

// A later Group replaces the shapes of the Transform before it, so only {1,2,3} remains. An empty
// later Group leaves nothing, and the load fails. A shape inside a Switch is not loaded on its
// own, yet a shape defined there can be used from a Transform.
TEST(vrml, GroupReplacesEarlierShapesAndSwitchShapesAreDropped)
{
    ScratchFolder folder;
    niPolySurface surface;
    const std::string group = transform(shape(kFourPoints, "0 1 2")) + "Group { children [ " +
                              transform(shape(kFourPoints, "1 2 3")) + " ] }";
    ASSERT_TRUE(niTypes::loadVRML(surface, folder.write("group.wrl", document(group))));
    EXPECT_EQ(surface.triangles(), std::vector<niPoint3<int>>({{1, 2, 3}}));

    const std::string emptied = transform(shape(kFourPoints, "0 1 2")) + "Group { children [ ] }";
    // The same surface is reused across these loads. Each expectation concerns only the return
    // value or the result of the latest successful load.
    EXPECT_FALSE(niTypes::loadVRML(surface, folder.write("emptied.wrl", document(emptied))));

    const std::string onlySwitch =
        "Switch { whichChoice 0 choice [ Shape DEF S { geometry IndexedFaceSet { coord " +
        std::string(kFourPoints) + " coordIndex [ 0 1 3 ] } } ] }\n";
    EXPECT_FALSE(niTypes::loadVRML(surface, folder.write("switch.wrl", document(onlySwitch))));
    // Using S from a Transform brings in the Switch's shape, and its coordIndex 0 1 3 with no
    // closing -1 gives exactly one triangle.
    ASSERT_TRUE(
        niTypes::loadVRML(surface, folder.write("use.wrl", document(onlySwitch + transform("Shape USE S")))));
    EXPECT_EQ(surface.triangles(), std::vector<niPoint3<int>>({{0, 1, 3}}));
}

// A shape with no geometry, a USE of an undefined name and a shape whose index 7 lies outside its
// own three points are each skipped without failing. Only the last shape's {3,2,1} remains, with
// no offset, because the skipped shape's points were not kept.
TEST(vrml, UnusableShapesAreSkipped)
{
    ScratchFolder folder;
    niPolySurface surface;
    const std::string body =
        transform("Shape { } Shape USE Unknown " +
                  shape("Coordinate { point [ 1 1 1 2 2 2 3 3 3 ] }", "0 1 7") + shape(kFourPoints, "3 2 1"));
    ASSERT_TRUE(niTypes::loadVRML(surface, folder.write("a.wrl", document(body))));
    EXPECT_EQ(surface.triangles(), std::vector<niPoint3<int>>({{3, 2, 1}}));
}

// Where shapes are looked for and how non-mesh geometry is reported. A top-level shape loads, as
// do shapes directly in a Group. Top-level shapes are ignored once a Transform holds shapes, and
// NULL field values count as absent. A Box or a Sphere beside a mesh is skipped with a
// GeometrySkipped warning named by its node type.
TEST(vrml, ShapesOutsideTransformsNullValuesAndPrimitiveGeometry)
{
    const std::string tri = shape(kFourPoints, "0 1 2");
    const std::string other = shape("Coordinate { point [ 5 5 5 6 6 6 7 7 7 ] }", "0 1 2");
    // The Box carries a DEF name, yet its warning subject is the type name Box.
    const std::string box = "Shape { geometry DEF B Box { size 1 1 1 } }\n";
    const struct
    {
        const char* name;
        std::string body;
        std::size_t vertices;
        std::size_t triangles;
        std::vector<std::string> skippedGeometry;
    } cases[] = {
        {"top-level shape", tri, 4, 1, {}},
        {"shapes directly in a Group", "Group { children [ " + tri + other + " ] }", 7, 2, {}},
        {"top-level shapes when a Transform holds shapes", other + transform(tri), 4, 1, {}},
        {"NULL values",
         transform("Shape { appearance NULL geometry IndexedFaceSet { coord " + std::string(kFourPoints) +
                   " color NULL texCoord NULL normal NULL coordIndex [ 0 1 2 ] } }"),
         4,
         1,
         {}},
        {"a primitive beside a mesh",
         transform(box + "Shape { geometry Sphere { radius 2 } }" + tri),
         4,
         1,
         {"Box", "Sphere"}},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        niPolySurface surface;
        niTypes::niLoadWarnings warnings;
        std::string reason;
        ASSERT_TRUE(niTypes::loadVRML(surface, folder.write("a.wrl", document(c.body)), &reason, &warnings))
            << c.name << ": " << reason;
        EXPECT_EQ(surface.vertices().size(), c.vertices) << c.name;
        EXPECT_EQ(surface.triangles().size(), c.triangles) << c.name;
        // Keeps only the subjects of skipped-geometry warnings, in the order they were raised, so
        // other kinds of warning cannot affect the comparison.
        std::vector<std::string> skipped;
        for (const niTypes::niLoadWarning& warning : warnings.list())
            if (warning.kind == niTypes::niLoadWarningKind::GeometrySkipped)
                skipped.push_back(warning.subject);
        EXPECT_EQ(skipped, c.skippedGeometry) << c.name;
    }
    // With only primitives, whether at top level or in a Transform, the load fails and the reason
    // names the skipped type in parentheses.
    ScratchFolder folder;
    niPolySurface surface;
    std::string reason;
    EXPECT_FALSE(
        niTypes::loadVRML(surface, folder.write("box.wrl", document(box + transform(box))), &reason));
    EXPECT_NE(reason.find("(Box)"), std::string::npos) << reason;
}

// Two textured shapes with separate coordinates become two materials. Each material lists the
// surface triangles it covers and, for each of them, three indices into its own texture
// coordinates. The second shape's 3 2 1 is offset by four to 7 6 5 in the surface, while its
// material keeps 3 2 1 and names triangle 2, which comes after the quad's two.
TEST(vrml, JoinedShapesKeepTheirTexturesAsMaterials)
{
    ScratchFolder folder;
    for (const auto& [name, width] : {std::pair{"a.png", 2}, std::pair{"b.png", 5}}) {
        // Widths 2 and 5 let the test tell which image each material received, since the images
        // are read from the files named by url beside the VRML file.
        niImage<unsigned char> image(width, 1, 3, -1);
        std::fill(image.data, image.data + image.size, 60);
        ASSERT_TRUE(niTypes::savePNG(image, (folder.path() / name).wstring()));
    }
    const auto textured = [](const std::string& url, const std::string& coordIndex,
                             const std::string& texCoord) {
        return "Shape { appearance Appearance { texture ImageTexture { url \"" + url +
               "\" } } geometry IndexedFaceSet { coord " + kFourPoints + " coordIndex [ " + coordIndex +
               " ] texCoord TextureCoordinate { point [ " + texCoord + " ] } } }\n";
    };
    // Two shapes with coordinates of their own, each with one texture coordinate per vertex.
    const std::string body = transform(textured("a.png", "0 1 2 3", "0 0 1 0 1 1 0 1") +
                                       textured("b.png", "3 2 1", "0 0 .5 0 .5 .5 0 .5"));
    niPolySurface surface;
    ASSERT_TRUE(niTypes::loadVRML(surface, folder.write("a.wrl", document(body))));
    EXPECT_EQ(surface.vertices().size(), 8u);
    EXPECT_EQ(surface.triangles(), std::vector<niPoint3<int>>({{0, 1, 2}, {0, 2, 3}, {7, 6, 5}}));
    ASSERT_EQ(surface.materials().size(), 2u);
    const niTypes::niTextureMaterial& quad = surface.materials()[0];
    EXPECT_EQ(quad.indices, std::vector<niPoint3<int>>({{0, 1, 2}, {0, 2, 3}}));
    ASSERT_TRUE(quad.image);
    EXPECT_EQ(quad.image->width, 2);
    const niTypes::niTextureMaterial& tri = surface.materials()[1];
    EXPECT_EQ(tri.triangles, std::vector<int>({2}));
    EXPECT_EQ(tri.indices, std::vector<niPoint3<int>>({{3, 2, 1}}));
    // Texture v is flipped to 1 - v: point 1 of the second list is .5 0, which loads as (0.5, 1).
    EXPECT_EQ(tri.coordinates[1], niPoint2<float>(0.5f, 1));
    ASSERT_TRUE(tri.image);
    EXPECT_EQ(tri.image->width, 5);

    // One shape with texCoordIndex: its polygon and the polygon of texture indices make the same fan.
    std::string single = document(transform(textured("a.png", "0 1 2 3", "0 0 1 0 1 1 0 1")));
    // The inserted texCoordIndex 3 2 1 0 fans the same way as the coordinate polygon 0 1 2 3,
    // giving {3,2,1} and {3,1,0}. Loading into the same surface leaves one material, not three.
    single.insert(single.find("texCoord "), "texCoordIndex [ 3 2 1 0 ] ");
    ASSERT_TRUE(niTypes::loadVRML(surface, folder.write("b.wrl", single)));
    ASSERT_EQ(surface.materials().size(), 1u);
    EXPECT_EQ(surface.materials()[0].indices, std::vector<niPoint3<int>>({{3, 2, 1}, {3, 1, 0}}));
}

// Each malformed text fails with a non-empty reason, and the sentinel vertex set before loading
// shows that the surface is left untouched.
TEST(vrml, BrokenFilesFail)
{
    const std::string good = transform(shape(kFourPoints, "0 1 2"));
    const std::string cases[] = {
        good.substr(0, good.size() - 4),                               // ends inside a node
        good.substr(0, good.find("1 2")),                              // ends inside a list
        "WorldInfo { info \"runs to the end ",                         // a string without its end
        transform(shape("Coordinate { vector [ 0 0 0 ] }", "0 1 2")),  // a Coordinate without point
        transform(shape("Coordinate { point [ 0 0 0 ] ] }", "0 0 0")), // no brace after the list
        transform("Shape { geometry Box { size 1 1 1 } }"),            // no IndexedFaceSet
        "",                                                            // no shapes at all
    };
    for (const std::string& body : cases) {
        ScratchFolder folder;
        niPolySurface surface;
        surface.vertices() = {{9, 9, 9}};
        std::string reason;
        EXPECT_FALSE(niTypes::loadVRML(surface, folder.write("a.wrl", document(body)), &reason)) << body;
        EXPECT_FALSE(reason.empty()) << body;
        EXPECT_EQ(surface.vertices().size(), 1u) << "the surface changes only on success";
    }
}

// An index outside the coordinates or texture coordinates is found when the shapes are converted;
// the failure names the line where its face starts. Faces of fewer than three corners, which
// are dropped, do not count.
TEST(vrml, IndexFailuresNameTheLineOfTheFace)
{
    const std::string texturedShape =
        "Transform { children [\nShape { appearance Appearance { texture ImageTexture { url \"a.png\" } }\n"
        "geometry IndexedFaceSet { coord " +
        std::string(kFourPoints) +
        " coordIndex [ 0 1 2 3 ]\ntexCoordIndex [ 0 1 2 -1\n0 2 7 ]\n"
        "texCoord TextureCoordinate { point [ 0 0 1 0 1 1 0 1 ] } } } ] }\n";
    const struct
    {
        std::string body;
        std::string reason;
    } cases[] = {
        {transform(shape(std::string("DEF C ") + kFourPoints, "0 1 2") + shape("USE C", "0 1 2 -1\n0 2 9")),
         "a coordIndex lies outside the coordinates (line 5)"},
        {transform(shape(std::string("DEF C ") + kFourPoints, "0 1 2") +
                   shape("USE C", "0 99 -1\n0 1 3\n-1 2 -7 1")),
         "a coordIndex lies outside the coordinates (line 6)"},
        {texturedShape, "a texCoordIndex lies outside the texture coordinates (line 7)"},
        {transform(shape(kFourPoints, "0 1 2 -1\n3 2 5")),
         "no shape holds a usable surface: a coordIndex lies outside the coordinates (line 4)"},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        niPolySurface surface;
        std::string reason;
        EXPECT_FALSE(niTypes::loadVRML(surface, folder.write("a.wrl", document(c.body)), &reason)) << c.body;
        EXPECT_EQ(reason, c.reason);
    }
}

// One textured shape becomes the surface's whole texture, with one texture coordinate per vertex
// and v stored as 1 - v, so 0.25 0.25 loads as (0.25, 0.75). Saving writes the coordinates back in
// file form and the image as a PNG named after the output with a numbered suffix. Loading the
// saved file restores the vertices, triangles and coordinates.
TEST(vrml, TextureCoordinatesAndImageOfOneShape)
{
    ScratchFolder folder;
    niImage<unsigned char> image(3, 2, 3, -1);
    std::fill(image.data, image.data + image.size, 128);
    ASSERT_TRUE(niTypes::savePNG(image, (folder.path() / "skin.png").wstring()));
    const std::string body = transform(
        "Shape { appearance Appearance { texture ImageTexture { url \"skin.png\" } } geometry "
        "IndexedFaceSet { coord " +
        std::string(kFourPoints) +
        " coordIndex [ 0 1 2 ] texCoord TextureCoordinate { point [ 0.25 0.25, 1 0, 1 1, 0 1, 0.5 ] } } }");
    niPolySurface surface;
    ASSERT_TRUE(niTypes::loadVRML(surface, folder.write("a.wrl", document(body))));
    ASSERT_TRUE(surface.hasWholeTexture());
    EXPECT_EQ(surface.wholeTexture().coordinates[0], niPoint2<float>(0.25f, 0.75f));
    ASSERT_TRUE(surface.wholeTexture().image);
    EXPECT_EQ(surface.wholeTexture().image->width, 3);

    const std::string written = folder.file("out.wrl");
    ASSERT_TRUE(niTypes::saveVRML(surface, written));
    const std::string text = readAll(written);
    // The written list holds four pairs, one for each vertex, and none for the dangling 0.5 of the
    // source list.
    EXPECT_NE(text.find("point [\n0.25 0.25 1 0 1 1 0 1 ]\n"), std::string::npos);
    EXPECT_NE(text.find("url \"out_0.png\""), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder.file("out_0.png")));
    niPolySurface again;
    ASSERT_TRUE(niTypes::loadVRML(again, written));
    EXPECT_EQ(again.vertices(), surface.vertices());
    EXPECT_EQ(again.triangles(), surface.triangles());
    EXPECT_EQ(again.wholeTexture().coordinates, surface.wholeTexture().coordinates);
    ASSERT_TRUE(again.wholeTexture().image);
}

// A surface with two textured triangles and one untextured triangle is written as three Shapes.
// One shape defines the Coordinate and Normal nodes, and two shapes reuse the coordinates with
// USE. Loading the file back gives the same vertices, the same triangle order and the same
// materials, with triangle 2 untextured.
TEST(vrml, MaterialsAreWrittenAsShapesSharingTheCoordinates)
{
    niPolySurface source;
    // The fifth vertex needs full float precision, so the exact comparison after loading shows
    // that the writer keeps enough digits for a round trip.
    source.vertices() = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.1f, 1.0f / 3, -2.5e-9f}};
    source.triangles() = {{0, 1, 2}, {0, 2, 3}, {2, 3, 4}};
    for (int t = 0; t < 2; ++t) {
        niTypes::niTextureMaterial& material = source.addMaterial();
        material.triangles = {t};
        material.indices = {{2, 1, 0}};
        material.coordinates = {{0, 0}, {0.5f, 0.25f}, {1, 1}};
        material.image = std::make_shared<niImage<unsigned char>>(2, 2, 3, -1);
        std::fill(material.image->data, material.image->data + material.image->size, 7);
    }
    // Derived tables are rebuilt after the materials are filled in, and the vertex normals give
    // the writer a Normal node to define.
    source.rebuildTriangleTable();
    source.rebuildUntexturedTriangles();
    source.update(niPolySurface::VERTEX_NORMALS);

    ScratchFolder folder;
    const std::string path = folder.file("scan.wrl");
    ASSERT_TRUE(niTypes::saveVRML(source, path));
    const std::string text = readAll(path);
    // rfind from position 0 can match only at the start, so the text must begin with this header
    // and WorldInfo.
    EXPECT_EQ(text.rfind("#VRML V2.0 utf8 \n\nWorldInfo \n{ \n\t info  \"File exported by Zantor Group", 0),
              0u);
    EXPECT_EQ(count(text, "coord DEF _COORD_0 Coordinate\n"), 1u);
    EXPECT_EQ(count(text, "coord USE _COORD_0 \n"), 2u);
    EXPECT_EQ(count(text, "normal DEF _NORMALS_0 Normal\n"), 1u);
    EXPECT_EQ(count(text, "Shape\n"), 3u);
    // Images are written under the output name with a numbered suffix, so a scan_1.png shows that
    // more than one image was written.
    EXPECT_TRUE(std::filesystem::exists(folder.file("scan_1.png")));

    niPolySurface loaded;
    ASSERT_TRUE(niTypes::loadVRML(loaded, path));
    EXPECT_EQ(loaded.vertices(), source.vertices());
    EXPECT_EQ(loaded.triangles(), source.triangles());
    ASSERT_EQ(loaded.materials().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(loaded.materials()[i].triangles, source.materials()[i].triangles);
        EXPECT_EQ(loaded.materials()[i].indices, source.materials()[i].indices);
        EXPECT_EQ(loaded.materials()[i].coordinates, source.materials()[i].coordinates);
        EXPECT_TRUE(loaded.materials()[i].image);
    }
    EXPECT_EQ(loaded.untexturedTriangles().triangles, std::vector<int>({2}));
}

// Drives the parser directly. DEF/USE makes both shapes point to one geometry record, the url
// keeps its blank, and shininess 0.5 reads back as 64. The CoordinateInterpolator's twelve
// keyValue numbers over two keys split into two frames of two points each.
TEST(vrml, NodeRecordsOfDefUseAndCapture)
{
    ScratchFolder folder;
    const std::string body =
        "Group { children [ " +
        transform("Shape { appearance DEF A Appearance { material DEF M Material { shininess 0.5 } texture "
                  "ImageTexture { url \"a b.png\" } } geometry DEF G IndexedFaceSet { coord " +
                  std::string(kFourPoints) +
                  " coordIndex [ 0 1 2 ] } } Shape { appearance USE A geometry USE G }") +
        " CoordinateInterpolator { key [ 0 1 ] keyValue [ 0 0 0 1 1 1 2 2 2 3 3 3 ] } ] }";
    niTypes::niVrml vrml;
    ASSERT_TRUE(vrml.parse(folder.write("a.wrl", document(body))));
    ASSERT_EQ(vrml.shapes().size(), 2u);
    EXPECT_EQ(vrml.shapes()[0]->geometry, vrml.shapes()[1]->geometry);
    EXPECT_EQ(vrml.shapes()[0]->appearance->texture->url, "a b.png");
    EXPECT_EQ(vrml.shapes()[0]->appearance->material->shininess, 64.0f);
    ASSERT_EQ(vrml.capture().frames.size(), 2u);
    EXPECT_EQ(vrml.capture().frames[1], std::vector<niPoint3<float>>({{2, 2, 2}, {3, 3, 3}}));
}

TEST(vrml, LargeFileRoundTripsAcrossReadBuffers)
{
    // The file is asserted to exceed 4 << 20 bytes, 4 MiB, so the round trip covers a large text,
    // and exact vertex equality shows that no number was damaged on the way.
    niPolySurface source = bigStrip(30000);
    // Gives one texture coordinate per vertex, derived from its x and y, so the whole texture has
    // as many coordinates as there are vertices.
    for (const niPoint3<float>& v : source.vertices())
        source.wholeTexture().coordinates.emplace_back(v.x / 5000, v.y / 4000);
    ScratchFolder folder;
    const std::string path = folder.file("big.wrl");
    ASSERT_TRUE(niTypes::saveVRML(source, path));
    ASSERT_GT(std::filesystem::file_size(path), 4u << 20);
    niPolySurface loaded;
    ASSERT_TRUE(niTypes::loadVRML(loaded, path));
    EXPECT_EQ(loaded.vertices(), source.vertices());
    EXPECT_EQ(loaded.triangles(), source.triangles());
    // The file holds 1 - v, which a float keeps only to the precision of 1.
    const auto& coordinates = loaded.wholeTexture().coordinates;
    ASSERT_EQ(coordinates.size(), source.wholeTexture().coordinates.size());
    for (std::size_t i = 0; i < coordinates.size(); ++i) {
        // u is compared exactly, while v is checked against a tolerance of 1e-7 for the reason
        // given above.
        EXPECT_EQ(coordinates[i].x, source.wholeTexture().coordinates[i].x);
        EXPECT_NEAR(coordinates[i].y, source.wholeTexture().coordinates[i].y, 1e-7);
    }
}

// Normals defined on the first shape and used by the merged second shape stay one per shared
// vertex in file order. The differing vectors show that they are not recomputed from the flat
// square.
TEST(vrml, MergedShapesKeepTheSharedNormals)
{
    ScratchFolder folder;
    const std::string normals = "normal DEF N Normal { vector [ 0 0 1, 0 0 1, 0 1 0, 1 0 0 ] }";
    const std::string shared = transform(shape(std::string("DEF C ") + kFourPoints, "0 1 2", normals) +
                                         shape("USE C", "0 2 3", "normal USE N"));
    niPolySurface merged;
    ASSERT_TRUE(niTypes::loadVRML(merged, folder.write("normals.wrl", document(shared))));
    const std::vector<niPoint3<float>> expected = {{0, 0, 1}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    EXPECT_EQ(merged.vertexNormals(), expected);
}
