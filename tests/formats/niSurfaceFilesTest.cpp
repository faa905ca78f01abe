/*
 * Checks the format-neutral entry points loadSurface, saveSurface and surfaceFormatOf, which pick
 * PLY, STL, OBJ or VRML by file extension. Each test runs in a fixture that moves the working
 * folder into a scratch folder, so it can check that loads leave the folder there and that
 * relative paths still resolve. Loads are checked for the reason text on failure, the position
 * that text names, and the warnings collected in niLoadWarnings for parts a reader skips. Saves
 * are checked for extension handling, shared texture images, refusing point clouds in formats
 * without points, and a placement matrix that changes only the written coordinates and normals.
 */
#include "formats/niSurfaceFiles.h"
#include "formats/niLoadWarnings.h"
#include "geometry/niPolySurface.h"
#include "image/niPNGFile.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

using OrvaneTests::ScratchFolder;
using namespace niTypes;

namespace {

// A minimal ASCII PLY with three vertices, each holding only an x value, and one triangle. Without
// the final "2\n" the face has only two of its three indices.
const std::string kTriangle = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nelement face 1\n"
                              "property list uchar int vertex_indices\nend_header\n0\n1\n2\n3 0 1 2\n";

// Runs every test from a known working folder and restores the real one afterwards.
class SurfaceFiles : public ::testing::Test
{
  protected:
    // start/here becomes the working folder for the test, and previous keeps the real one.
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        std::filesystem::create_directories(start.path() / "here");
        std::filesystem::current_path(start.path() / "here");
    }
    // TearDown runs before the members are destroyed, so the working folder has moved out of start
    // before start is destroyed.
    void TearDown() override { std::filesystem::current_path(previous); }

    std::filesystem::path previous;
    // start holds the working folder and folder holds the test files, so the two stay apart.
    ScratchFolder start;
    ScratchFolder folder;
    niPolySurface surface;
    std::string reason;
};

} // namespace

TEST_F(SurfaceFiles, FormatByExtension)
{
    struct Case
    {
        const char* path;
        niSurfaceFormat format;
    };
    // Only the extension of the last path component counts, in any letter case. dir.ply/scan has
    // none and scan.ply.obj is OBJ. scan. and .ply2 are unknown, while a name that is just .ply or
    // .STL counts as that format.
    for (const Case& c :
         {Case{"SCAN.PLY", niSurfaceFormat::PLY}, Case{"dir/scan.Ply", niSurfaceFormat::PLY},
          Case{"a.stl", niSurfaceFormat::STL}, Case{"a.OBJ", niSurfaceFormat::OBJ},
          Case{"a.wrl", niSurfaceFormat::VRML}, Case{"scan.ply2", niSurfaceFormat::Unknown},
          Case{"scan", niSurfaceFormat::Unknown}, Case{"dir.ply/scan", niSurfaceFormat::Unknown},
          Case{".ply", niSurfaceFormat::PLY}, Case{"dir/.STL", niSurfaceFormat::STL},
          Case{"scan.ply.obj", niSurfaceFormat::OBJ}, Case{"scan.", niSurfaceFormat::Unknown}})
        EXPECT_EQ(surfaceFormatOf(c.path), c.format) << c.path;
}

TEST_F(SurfaceFiles, LoadsUpperCaseNameAndRestoresTheWorkingFolder)
{
    const std::string path = folder.write("SCAN.PLY", kTriangle);
    EXPECT_TRUE(loadSurface(surface, path, &reason)) << reason;
    EXPECT_EQ(surface.triangles().size(), 1u);
    niPolySurface extensionOnly;
    // A file named only .ply must load too, matching surfaceFormatOf.
    EXPECT_TRUE(loadSurface(extensionOnly, folder.write(".ply", kTriangle), &reason)) << reason;
    EXPECT_EQ(extensionOnly.triangles().size(), 1u);
    // Whatever the loader does with the working folder, it must be back at start/here afterwards.
    EXPECT_EQ(std::filesystem::current_path(), start.path() / "here");
}

TEST_F(SurfaceFiles, RelativePathsSurviveTheFolderChange)
{
    // Created relative to the fixture's working folder, start/here.
    std::filesystem::create_directories("sub");
    {
        std::ofstream out("sub/scan.ply", std::ios::binary);
        out << kTriangle;
    }
    EXPECT_TRUE(loadSurface(surface, "sub/scan.ply", &reason)) << reason;
    EXPECT_EQ(std::filesystem::current_path(), start.path() / "here");
}

TEST_F(SurfaceFiles, FailuresGiveFalseWithAReasonAndRestoreTheFolder)
{
    // One failure each: a letter where a float is expected, an unknown PLY format, a file that
    // doesn't exist, and an unknown extension.
    const std::vector<std::string> paths = {
        folder.write("bad.ply", "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nend_header\nx\n"),
        folder.write("format.ply", "ply\nformat binary_middle_endian 1.0\nend_header\n"),
        folder.file("missing.ply"),
        folder.write("scan.ply2", kTriangle),
    };
    for (const std::string& path : paths) {
        reason.clear();
        EXPECT_FALSE(loadSurface(surface, path, &reason)) << path;
        EXPECT_FALSE(reason.empty()) << path;
        EXPECT_EQ(std::filesystem::current_path(), start.path() / "here") << path;
        // The fixture's surface starts empty, and none of the failed loads may add vertices to it.
        EXPECT_TRUE(surface.vertices().empty());
    }
    EXPECT_EQ(std::string(kCantLoadSurface), "Can't load surface ");
}

TEST_F(SurfaceFiles, SavesByExtension)
{
    ASSERT_TRUE(loadSurface(surface, folder.write("in.ply", kTriangle)));
    // The upper-case .PLY extension still saves as PLY, which the reload confirms; .xyz has no
    // format and fails.
    const std::string out = folder.file("out.PLY");
    EXPECT_TRUE(saveSurface(surface, out, &reason)) << reason;
    niPolySurface again;
    ASSERT_TRUE(loadSurface(again, out));
    EXPECT_EQ(again.triangles(), surface.triangles());
    EXPECT_FALSE(saveSurface(surface, folder.file("out.xyz"), &reason));
}

TEST_F(SurfaceFiles, LoadsThatLeaveSomethingOutSayWhatEachKindOnce)
{
    // Two faces under two materials, a and b, both using texture coordinate 1.
    const std::string obj = "mtllib scan.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nusemtl a\nf 1/1 2/1 3/1\n"
                            "usemtl b\nf 3/1 2/1 1/1\n";
    // Each kind of problem is reported once per file. Both materials naming lost.jpg give a single
    // warning, and a material file that can't be opened gives one about scan.mtl.
    const struct
    {
        const char* name;
        std::string text;
        std::string mtl;
        std::vector<std::string> warnings;
    } cases[] = {
        {"scan.obj",
         obj,
         "newmtl a\nmap_Kd lost.jpg\n\nnewmtl b\nmap_Kd lost.jpg\n",
         {"Texture 'lost.jpg' of 'scan.obj' could not be read: the file does not exist"}},
        {"scan.obj",
         obj,
         "",
         {"Texture 'scan.mtl' of 'scan.obj' could not be read: the material file cannot be opened"}},
        {"scan.ply",
         "ply\nformat ascii 1.0\ncomment TextureFile skin.png\nelement vertex 3\nproperty float x\n"
         "property float u\nproperty float v\nelement edge 2\nproperty int a\nelement face 2\n"
         "property list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n2 0 0\n0\n1\n3 0 1 2\n2 0 1\n",
         "",
         {"Element 'edge' of 'scan.ply' was skipped: this kind of element is not read",
          "Faces of 'face' in 'scan.ply' were skipped: a face has fewer than three corners",
          "Texture 'skin.png' of 'scan.ply' could not be read: the file does not exist"}},
        {"scan.wrl",
         "#VRML V2.0 utf8\nShape { geometry Cone { } }\nShape { appearance Appearance { texture ImageTexture "
         "{ url \"skin.jpg\" } } geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0 1 0 0 0 1 0 ] } "
         "coordIndex [ 0 1 2 -1 0 1 -1 ] } }\n",
         "",
         {"Geometry 'Cone' of 'scan.wrl' was skipped: only IndexedFaceSet geometry is read",
          "Faces of 'IndexedFaceSet' in 'scan.wrl' were skipped: a face has fewer than three corners",
          "Texture 'skin.jpg' of 'scan.wrl' could not be read: the file does not exist"}},
        {"clean.stl",
         "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
         "endloop\nendfacet\nendsolid a\n",
         "",
         {}},
    };
    for (const auto& c : cases) {
        ScratchFolder files;
        if (!c.mtl.empty())
            files.write("scan.mtl", c.mtl);
        // The PLY case has an element the reader doesn't take, a face with two corners, and a
        // texture named in a comment that doesn't exist. The VRML case has a Cone, a two-corner
        // face and an absent image. Warnings must keep this order.
        niLoadWarnings warnings;
        ASSERT_TRUE(loadSurface(surface, files.write(c.name, c.text), &reason, &warnings))
            << c.name << reason;
        std::vector<std::string> texts;
        // loadWarningText formats each warning with the given file name, as it appears in the
        // expected texts.
        for (const niLoadWarning& warning : warnings.list())
            texts.push_back(loadWarningText(warning, c.name));
        EXPECT_EQ(texts, c.warnings) << c.name;
    }
}

TEST_F(SurfaceFiles, FailedLoadsNameWhereTheFileWentWrong)
{
    const struct
    {
        const char* name;
        std::string text;
        const char* position;
    } cases[] = {
        {"a.obj", "v 0 0 0\nv 1 0 0\n\nf 1 2 x\n", "line 4"},
        {"a.ply", "ply\nformat ascii 1.0\nelement vertex 1\nproperty int64 x\nend_header\n", "header line 4"},
        {"a.ply", kTriangle.substr(0, kTriangle.size() - 2), "element \"face\", instance 0"},
        {"a.stl",
         "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
         "endloop\nendfacet\nfacet normal 0 0 1\nouter loop\nvertex 0 zero 0\n",
         "line 11"},
        {"a.wrl",
         "#VRML V2.0 utf8\nTransform {\n children [\n  Shape { geometry IndexedFaceSet {\n   coord "
         "Coordinate { vector [ 0 0 0 ] }\n } }\n ]\n}\n",
         "line 5"},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(loadSurface(surface, folder.write(c.name, c.text), &reason)) << c.name;
        EXPECT_NE(reason.find(c.position), std::string::npos) << c.name << ": " << reason;
    }
}

TEST_F(SurfaceFiles, SavingAsObjWritesTheTexturesAnImageOnceForAllItsMaterials)
{
    surface.vertices() = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    surface.triangles() = {{0, 1, 2}, {2, 1, 3}};
    // Both materials share this one image through the same pointer.
    auto image = std::make_shared<niImage<unsigned char>>(4, 2, 3, -1);
    std::fill(image->data, image->data + image->size, 200);
    // Material t owns triangle t, and both use the same three coordinates.
    for (int t = 0; t < 2; ++t) {
        niTextureMaterial& material = surface.addMaterial();
        material.triangles = {t};
        material.indices = {{0, 1, 2}};
        material.coordinates = {{0, 0}, {1, 0}, {0.5f, 1}};
        material.image = image;
    }
    surface.rebuildTriangleTable();
    surface.rebuildUntexturedTriangles();
    ASSERT_TRUE(saveSurface(surface, folder.file("scan.obj"), &reason)) << reason;
    // The OBJ save adds a material file beside the mesh and writes the shared image once, as
    // scan_0.png.
    EXPECT_TRUE(std::filesystem::exists(folder.file("scan.mtl")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("scan_0.png")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("scan_1.png"))) << "the shared image is written once";
    niPolySurface again;
    ASSERT_TRUE(loadSurface(again, folder.file("scan.obj"), &reason)) << reason;
    ASSERT_EQ(again.materials().size(), 2u);
    // After the reload both materials must still have an image 4 pixels wide.
    for (const niTextureMaterial& material : again.materials()) {
        ASSERT_TRUE(material.image);
        EXPECT_EQ(material.image->width, 4);
    }
}

TEST_F(SurfaceFiles, PointCloudsAreSavedOnlyWhereTheFormatHoldsPoints)
{
    // Two vertices and no triangles make a point cloud.
    surface.vertices() = {{0, 0, 0}, {1, 2, 3}};
    // STL, OBJ and VRML refuse it with a reason mentioning points only and leave no file; PLY
    // stores the vertices alone.
    for (const char* name : {"cloud.stl", "cloud.obj", "cloud.wrl"}) {
        EXPECT_FALSE(saveSurface(surface, folder.file(name), &reason)) << name;
        EXPECT_NE(reason.find("points only"), std::string::npos) << reason;
        EXPECT_FALSE(std::filesystem::exists(folder.file(name))) << name;
    }
    ASSERT_TRUE(saveSurface(surface, folder.file("cloud.ply"), &reason)) << reason;
    niPolySurface again;
    ASSERT_TRUE(loadSurface(again, folder.file("cloud.ply"), &reason)) << reason;
    EXPECT_EQ(again.vertices(), surface.vertices());
    EXPECT_TRUE(again.triangles().empty());
}

TEST_F(SurfaceFiles, BundledSampleLoadsWithItsTexture)
{
    // The sample's folder comes from an environment variable; without it the test fails rather
    // than skips.
    const char* source = std::getenv("ORVANE_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const auto path = std::filesystem::path(source) / "resources" / "samples" / "scan_sample.ply";
    ASSERT_TRUE(loadSurface(surface, path.string(), &reason)) << reason;
    EXPECT_GT(surface.triangles().size(), 200000u);
    // The sample carries one texture coordinate per vertex and a 1024-pixel-wide three-channel
    // image.
    EXPECT_EQ(surface.wholeTexture().coordinates.size(), surface.vertices().size());
    ASSERT_TRUE(surface.wholeTexture().image);
    EXPECT_EQ(surface.wholeTexture().image->width, 1024);
    EXPECT_EQ(surface.wholeTexture().image->channels, 3);
}

namespace {

// A scan far from the origin, as scanners give them, with its normals built.
void makeOffsetScan(niPolySurface& scan)
{
    // The coordinates lie near 1000 and -2000, where one float step is about 1.2e-4. That is why
    // the position comparisons below allow 1e-3.
    scan.vertices() = {{1000.25f, -2000.5f, 300.125f},
                       {1010.5f, -2000.5f, 300.125f},
                       {1000.25f, -1990.75f, 305.5f},
                       {1010.5f, -1990.75f, 290.0f}};
    scan.triangles() = {{0, 1, 2}, {1, 3, 2}};
    // Builds both vertex and triangle normals, which the placement tests compare.
    scan.update(niSurface::VERTEX_NORMALS | niSurface::TRIANGLE_NORMALS);
}

void expectNear(const niPoint3<float>& actual, const niPoint3<float>& expected, float tolerance)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

} // namespace

// A surface moved to the origin for the view is written where its file had it, in every
// format; the surface itself stays where the view has it.
TEST_F(SurfaceFiles, PlacedSaveWritesTheOriginalCoordinates)
{
    niPolySurface scan;
    makeOffsetScan(scan);
    const std::vector<niPoint3<float>> original = scan.vertices();
    // The surface is moved so its centroid sits at the origin; translation(centre) undoes that
    // move when saving.
    const niPoint3<float> centre = scan.centroid();
    scan.translate({-centre.x, -centre.y, -centre.z});
    const std::vector<niPoint3<float>> moved = scan.vertices();
    const std::vector<niPoint3<float>> normals = scan.vertexNormals();

    for (const char* name : {"scan.ply", "scan.stl", "scan.obj", "scan.wrl"}) {
        const std::string out = folder.file(name);
        // Saving with a placement must write the original coordinates while the in-memory vertices
        // and normals stay as moved.
        ASSERT_TRUE(saveSurface(scan, out, niMatrix4d::translation(centre), &reason)) << name << reason;
        EXPECT_EQ(scan.vertices(), moved) << name;
        EXPECT_EQ(scan.vertexNormals(), normals) << name;

        niPolySurface again;
        ASSERT_TRUE(loadSurface(again, out, &reason)) << name << reason;
        ASSERT_EQ(again.triangles().size(), 2u) << name;
        // STL repeats the corners of each facet: compare the first corner of every triangle.
        for (std::size_t t = 0; t < 2; ++t)
            for (int corner = 0; corner < 3; ++corner) {
                SCOPED_TRACE(name);
                // Vertices are reached through the triangles, so the check holds whatever
                // numbering the reloaded file gives them.
                expectNear(again.vertices()[again.triangles()[t][corner]],
                           original[scan.triangles()[t][corner]], 1e-3f);
            }
    }
}

TEST_F(SurfaceFiles, IdentityPlacementWritesTheSameBytes)
{
    makeOffsetScan(surface);
    for (const char* name : {"scan.ply", "scan.stl", "scan.obj", "scan.wrl"}) {
        const std::string plain = folder.file(std::string("plain-") + name);
        const std::string placed = folder.file(std::string("placed-") + name);
        // std::as_const selects the overload without a placement.
        ASSERT_TRUE(saveSurface(std::as_const(surface), plain, &reason)) << reason;
        // A default niMatrix4d serves as the identity placement and must give the same bytes as no
        // placement. Equal bytes also mean nothing in these files depends on the two differing
        // file names.
        ASSERT_TRUE(saveSurface(surface, placed, niMatrix4d(), &reason)) << reason;
        std::ifstream a(plain, std::ios::binary), b(placed, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}),
                  std::string(std::istreambuf_iterator<char>(b), {}))
            << name;
    }
}

// A placement that turns the surface turns its normals with it: the facet normals of a binary
// STL file come from the triangle normals.
TEST_F(SurfaceFiles, PlacementTurnsTheNormals)
{
    makeOffsetScan(surface);
    const niPolySurface before = surface;
    // acos(0) is π/2, a quarter turn about z that maps (x, y, z) to (-y, x, z).
    const niMatrix4d quarterTurn = niMatrix4d::rotation(std::acos(0.0), {0, 0, 1});
    const std::string out = folder.file("turned.stl");
    ASSERT_TRUE(saveSurface(surface, out, quarterTurn, &reason)) << reason;
    EXPECT_EQ(surface.vertices(), before.vertices());
    EXPECT_EQ(surface.triangleNormals(), before.triangleNormals());

    std::ifstream in(out, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    constexpr std::size_t headerBytes = 84, facetBytes = 50;
    // The file is binary STL: an 84-byte header and count, then 50 bytes per facet.
    ASSERT_EQ(bytes.size(), headerBytes + 2 * facetBytes);
    for (std::size_t t = 0; t < 2; ++t) {
        niPoint3<float> facet[4];
        // Reads the normal and the three corners, four points of three floats each, from the start
        // of record t.
        std::memcpy(facet, bytes.data() + headerBytes + t * facetBytes, sizeof facet);
        const niPoint3<float>& n = before.triangleNormals()[t];
        // The written normal turns with the surface, while the surface's own triangle normals stay
        // as they were.
        expectNear(facet[0], {-n.y, n.x, n.z}, 1e-6f);
        for (int corner = 0; corner < 3; ++corner) {
            const niPoint3<float>& v = before.vertices()[before.triangles()[t][corner]];
            // For example the corner (1000.25, -2000.5, 300.125) must be written as (2000.5,
            // 1000.25, 300.125).
            expectNear(facet[1 + corner], {-v.y, v.x, v.z}, 1e-3f);
        }
    }
}
