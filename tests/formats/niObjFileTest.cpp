/*
 * Tests the OBJ reader and writer on small files written into a scratch folder. The reader is
 * checked on face corner forms, relative indices, failures that keep the surface and name the
 * line, and material files that become a whole-surface texture or per-group materials with
 * compacted coordinates. The writer is checked on exact layout, image numbering, index checks
 * before a file is made, and large round trips. kSquare supplies four vertices that the faces of
 * most tests refer to.
 */
#include "formats/niObjFile.h"
#include "BigSurface.h"
#include "formats/niSurfaceFiles.h"
#include "geometry/niPolySurface.h"
#include "image/niPNGFile.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using niTypes::niImage;
using niTypes::niPoint2;
using niTypes::niPoint3;
using niTypes::niPolySurface;
using OrvaneTests::ScratchFolder;

namespace {

std::shared_ptr<niImage<unsigned char>> smallImage(unsigned char shade)
{
    // A 2 x 2 image with every byte set to shade, small enough to write quickly and recognise by
    // its width.
    auto image = std::make_shared<niImage<unsigned char>>(2, 2, 3, -1);
    std::fill(image->data, image->data + image->size, shade);
    return image;
}

void writePng(const ScratchFolder& folder, const std::string& name)
{
    ASSERT_TRUE(niTypes::savePNG(*smallImage(90), (folder.path() / name).wstring()));
}

const char* kSquare = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A surface of four vertices and two triangles.
niPolySurface square()
{
    niPolySurface surface;
    surface.vertices() = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    surface.triangles() = {{0, 1, 2}, {0, 2, 3}};
    return surface;
}

} // namespace

TEST(obj, FacesOfTheCornerForms)
{
    // Corners are 1-based, so they are read minus one. The texture and normal parts of a corner
    // are skipped, and g, s and o lines are ignored. A quad splits as a fan, (0,1,2) then (0,2,3).
    // Negative corners count back from the four vertices, so -4 -3 -1 gives 0,1,3.
    const struct
    {
        const char* faces;
        std::vector<niPoint3<int>> triangles;
    } cases[] = {
        {"f 1 2 3 4\n", {{0, 1, 2}, {0, 2, 3}}},  {"f 1//1 2//2 3//3\n", {{0, 1, 2}}},
        {"f 1/1/1 2/2/2 3/3/3\r\n", {{0, 1, 2}}}, {"g part\ns 1\no thing\nf 4 3 2\n", {{3, 2, 1}}},
        {"f 1// 2// 3//\n", {{0, 1, 2}}},         {"f -4 -3 -1\n", {{0, 1, 3}}},
        {"f -4//-1 2//1 -2//1\n", {{0, 1, 2}}},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        niPolySurface surface;
        const std::string text = std::string(kSquare) + "vt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\n" + c.faces;
        ASSERT_TRUE(niTypes::loadOBJ(surface, folder.write("a.obj", text))) << c.faces;
        EXPECT_EQ(surface.triangles(), c.triangles) << c.faces;
        EXPECT_EQ(surface.vertices().size(), 4u);
        // Without an mtllib line, the texture indices on the faces give neither materials nor a
        // texture.
        EXPECT_FALSE(surface.hasMaterials() || surface.hasWholeTexture()) << "no MTL, no texture";
    }
}

TEST(obj, RelativeIndicesCountBackFromTheItemsReadSoFar)
{
    ScratchFolder folder;
    writePng(folder, "t.png");
    folder.write("a.mtl", "newmtl m\nmap_Kd t.png\n");
    // Each face refers to the vertices and coordinates written just before it.
    const std::string text = "mtllib a.mtl\nusemtl m\n"
                             "v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nf -3/-3 -2/-2 -1/-1\n"
                             "v 5 5 5\nvt 0.5 0.5\nf -4/-1 -2/-3 -1/-2\n";
    niPolySurface surface;
    // The first face resolves to vertices 0,1,2. The second comes after a fourth vertex and
    // coordinate, so -4, -2 and -1 give vertices 0, 2, 3 and coordinates 3, 1, 2. The test expects
    // a loaded v to be stored as 1 - v, so vt 1 0 reads back as (1, 1). Vertex 0 takes two
    // different coordinates here, and the test expects the result to stay a material.
    ASSERT_TRUE(niTypes::loadOBJ(surface, folder.write("a.obj", text)));
    EXPECT_EQ(surface.triangles(), std::vector<niPoint3<int>>({{0, 1, 2}, {0, 2, 3}}));
    ASSERT_EQ(surface.materials().size(), 1u);
    const niTypes::niTextureMaterial& material = surface.materials()[0];
    ASSERT_EQ(material.indices.size(), 2u);
    EXPECT_EQ(material.coordinates[material.indices[1].x], niPoint2<float>(0.5f, 0.5f));
    EXPECT_EQ(material.coordinates[material.indices[1].y], niPoint2<float>(1, 1));
}

TEST(obj, MalformedOrInvalidFilesFailAndKeepTheSurface)
{
    const char* cases[] = {
        "f -1 -2 -5\n",     // a relative index before the first vertex
        "f 1 2 5\n",        // outside the vertices
        "f 0 1 2\n",        // indices are 1-based
        "f 1 2\n",          // fewer than three corners
        "f 1 2x 3\n",       // a corner followed by something else
        "f 1/ 2/ 3/\n",     // a missing texture index
        "v 1 2\nf 1 2 3\n", // a missing number
        "vt 0.5\nf 1 2 3\n", "usemtl\nf 1 2 3\n",
    };
    for (const char* faces : cases) {
        ScratchFolder folder;
        // Starting from the square makes the size check show that a failed load keeps the earlier
        // triangles.
        niPolySurface surface = square();
        std::string reason;
        EXPECT_FALSE(niTypes::loadOBJ(surface, folder.write("a.obj", std::string(kSquare) + faces), &reason))
            << faces;
        EXPECT_FALSE(reason.empty()) << faces;
        EXPECT_EQ(surface.triangles().size(), 2u) << faces;
    }
    ScratchFolder folder;
    niPolySurface surface;
    // A file with vertices but no faces fails, as do faces without vertices and a missing file.
    EXPECT_FALSE(niTypes::loadOBJ(surface, folder.write("noface.obj", kSquare)));
    EXPECT_FALSE(niTypes::loadOBJ(surface, folder.write("novertex.obj", "f 1 2 3\n")));
    EXPECT_FALSE(niTypes::loadOBJ(surface, folder.file("missing.obj")));
}

// The index is checked once the whole file is read (a face may name a vertex that comes later);
// the failure names the line of the face, counted through polygons that make several triangles.
TEST(obj, FaceIndexOutsideTheVerticesNamesTheLineOfItsFace)
{
    const struct
    {
        const char* faces;
        const char* line;
    } cases[] = {
        {"f 1 2 3 4\n# quad above\nf 1 2 3\nf 1 2 9\nf 1 2 3\n", "8"},
        {"f 4 3 2 1\nf -1 -2 -5\n", "6"},
        {"f 1 2 3\nf 1 2 6\nv 2 2 2\nf 5 1 2\n", "6"},
        {"f 1 2 3 4 5 6 7 8 9\r\nf 1 2 3\r\n", "5"},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        niPolySurface surface;
        std::string reason;
        EXPECT_FALSE(
            niTypes::loadOBJ(surface, folder.write("a.obj", std::string(kSquare) + c.faces), &reason))
            << c.faces;
        EXPECT_EQ(reason, std::string("a face index lies outside the vertices (line ") + c.line + ")")
            << c.faces;
    }
}

TEST(obj, OneMaterialOverEveryVertexBecomesTheWholeSurfaceTexture)
{
    ScratchFolder folder;
    writePng(folder, "skin.png");
    folder.write("a.mtl", "newmtl skin\nKd 1 1 1\nmap_Kd skin.png\n");
    const std::string text =
        std::string("mtllib a.mtl\n") + kSquare +
        "vt 0 0\nvt 1 0\nvt 1 1\nvt 0.25 0.75\nusemtl skin\nf 1/1 2/2 3/3\nf 1/1 3/3 4/4\n";
    niPolySurface surface;
    ASSERT_TRUE(niTypes::loadOBJ(surface, folder.write("a.obj", text)));
    ASSERT_TRUE(surface.hasWholeTexture());
    EXPECT_FALSE(surface.hasMaterials());
    const auto& coordinates = surface.wholeTexture().coordinates;
    ASSERT_EQ(coordinates.size(), 4u);
    EXPECT_EQ(coordinates[3], niPoint2<float>(0.25f, 0.25f));
    ASSERT_TRUE(surface.wholeTexture().image);
    // A width of 2 shows that the PNG named by map_Kd was loaded.
    EXPECT_EQ(surface.wholeTexture().image->width, 2);
}

// The system would stop the name at the NUL and open "skin.png" (or, for a name that starts
// with one, the folder itself).
TEST(obj, TextureNameHoldingANulLoadsNoImage)
{
    ScratchFolder folder;
    writePng(folder, "skin.png");
    // The lengths 13 and 9 keep the NUL inside the names. The test expects the OBJ to load but
    // give no texture.
    for (const std::string& name : {std::string("skin.png\0.png", 13), std::string("\0skin.jpg", 9)}) {
        folder.write("a.mtl", "newmtl skin\nmap_Kd " + name + "\n");
        const std::string text =
            std::string("mtllib a.mtl\n") + kSquare +
            "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nusemtl skin\nf 1/1 2/2 3/3\nf 1/1 3/3 4/4\n";
        niPolySurface surface;
        ASSERT_TRUE(niTypes::loadOBJ(surface, folder.write("a.obj", text)));
        EXPECT_FALSE(surface.hasWholeTexture());
    }
}

TEST(obj, TexturedGroupsBecomeMaterialsWithCompactedCoordinates)
{
    ScratchFolder folder;
    writePng(folder, "one.png");
    writePng(folder, "two.png");
    folder.write("a.mtl",
                 "newmtl one\nmap_Kd one.png\n\nnewmtl two\n map_Kd two.png\n\nnewmtl plain\nKd 1 0 0\n");
    const std::string text = std::string("mtllib a.mtl\n") + kSquare +
                             "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvt 0.5 0.5\n"
                             "f 1 2 3\nusemtl two\nf 1/5 3/4 4/2\nusemtl plain\nf 1/1 2/2 4/4\n"
                             "usemtl missing\nf 2/1 3/2 4/3\nusemtl one\nf 2/2 3/3 4/4 1/1\nf 1 2 4\n";
    niPolySurface surface;
    ASSERT_TRUE(niTypes::loadOBJ(surface, folder.write("a.obj", text)));
    ASSERT_EQ(surface.triangles().size(), 7u);
    ASSERT_EQ(surface.materials().size(), 2u);
    const auto& two = surface.materials()[0];
    EXPECT_EQ(two.triangles, std::vector<int>({1}));
    // Only vt2, vt4 and vt5 are used. They are kept in ascending order and flipped: (1,1), (0,0),
    // (0.5,0.5). The corners vt5, vt4, vt2 then map to 2, 1, 0.
    EXPECT_EQ(two.coordinates, (std::vector<niPoint2<float>>{{1, 1}, {0, 0}, {0.5f, 0.5f}}));
    EXPECT_EQ(two.indices, std::vector<niPoint3<int>>({{2, 1, 0}}));
    const auto& one = surface.materials()[1];
    EXPECT_EQ(one.triangles, std::vector<int>({4, 5}));
    EXPECT_EQ(one.coordinates.size(), 4u);
    // vt1 to vt4 become 0 to 3, so the quad 2,3,4,1 fans into (1,2,3) and (1,3,0).
    EXPECT_EQ(one.indices, std::vector<niPoint3<int>>({{1, 2, 3}, {1, 3, 0}}));
    EXPECT_EQ(surface.triangleTable()[5].material, 1);
    EXPECT_EQ(surface.untexturedTriangles().triangles, std::vector<int>({0, 2, 3, 6}));
}

TEST(obj, TextureIndexOutsideTheCoordinatesOfATexturedGroupFails)
{
    ScratchFolder folder;
    writePng(folder, "one.png");
    folder.write("a.mtl", "newmtl one\nmap_Kd one.png\n");
    for (const char* faces : {"f 1/1 2/1 3/9\n", "f 1/0 2/0 3/0\n", "f 1/1 2/0 3/1\n"}) {
        const std::string text = std::string("mtllib a.mtl\n") + kSquare + "vt 0 0\nusemtl one\n" + faces;
        niPolySurface surface;
        std::string reason;
        EXPECT_FALSE(niTypes::loadOBJ(surface, folder.write("a.obj", text), &reason)) << faces;
        EXPECT_EQ(reason, "a texture index lies outside the texture coordinates (line 8)") << faces;
    }
}

TEST(obj, MtlFilesOfOtherToolsGiveTheirTextures)
{
    ScratchFolder folder;
    writePng(folder, "second.png");
    std::filesystem::create_directory(folder.path() / "maps");
    writePng(folder, "maps/second.png");
    const struct
    {
        const char* name;
        const char* mtl;
        bool firstTextured;
    } cases[] = {
        {"no empty line between materials",
         "newmtl first\nmap_Kd none.png\nnewmtl second\nmap_Kd second.png\n", false},
        {"tabs, blanks and CR",
         "newmtl\tfirst  \r\n\tKd  1 1 1\r\n  map_Kd\t\tsecond.png \r\n\r\nnewmtl second\r\n", true},
        {"Windows folders", "newmtl first\nmap_Kd maps\\second.png\n", true},
    };
    const std::string faces = "vt 0 0\nvt 1 0\nvt 1 1\nusemtl %\nf 1/1 2/2 3/3\n";
    for (const auto& c : cases) {
        folder.write("a.mtl", c.mtl);
        for (const auto& [name, textured] :
             {std::pair{"first", c.firstTextured}, std::pair{"second", !c.firstTextured}}) {
            std::string text = std::string("mtllib a.mtl\n") + kSquare + faces;
            text.replace(text.find('%'), 1, name);
            niPolySurface surface;
            ASSERT_TRUE(niTypes::loadOBJ(surface, folder.write("a.obj", text)));
            EXPECT_EQ(surface.hasMaterials(), textured) << c.name << ", material " << name;
        }
    }
}

TEST(obj, RoundTripWithMaterialsKeepsVerticesTrianglesAndCoordinates)
{
    niPolySurface source = square();
    // Values with long decimal forms must come back bit for bit through the text.
    source.vertices()[1] = {0.1f, 1.0f / 3, -7e-9f};
    niTypes::niTextureMaterial& material = source.addMaterial();
    material.triangles = {0}; // written first, so the triangle order survives
    material.indices = {{0, 1, 2}};
    material.coordinates = {{0.25f, 0.25f}, {0.1f, 0.9f}, {1, 0}};
    material.image = smallImage(40);
    // The surface's derived tables are rebuilt from the material added by hand before it is saved.
    source.rebuildTriangleTable();
    source.rebuildUntexturedTriangles();

    ScratchFolder folder;
    const std::string path = folder.file("scan.obj");
    ASSERT_TRUE(niTypes::saveOBJ(source, path, false, true));
    EXPECT_TRUE(std::filesystem::exists(folder.file("scan_0.png")));
    const std::string mtl = readAll(folder.file("scan.mtl"));
    EXPECT_NE(mtl.find("newmtl material_0\nKa 1 1 1\nKd 1 1 1\nKs 1 1 1\nmap_Kd scan_0.png\n\n"),
              std::string::npos);
    EXPECT_NE(mtl.find("newmtl material_1\n"), std::string::npos);
    // The stored coordinate (0.25, 0.25) is written flipped as vt 0.25 0.75.
    EXPECT_NE(readAll(path).find("\nvt 0.25 0.75\n"), std::string::npos);

    niPolySurface loaded;
    ASSERT_TRUE(niTypes::loadOBJ(loaded, path));
    EXPECT_EQ(loaded.vertices(), source.vertices());
    EXPECT_EQ(loaded.triangles(), source.triangles());
    ASSERT_EQ(loaded.materials().size(), 1u);
    EXPECT_EQ(loaded.materials()[0].triangles, material.triangles);
    EXPECT_EQ(loaded.materials()[0].indices, material.indices);
    EXPECT_EQ(loaded.materials()[0].coordinates, material.coordinates);

    // scan_0.png already exists, so the second save must write its image as scan_1.png.
    ASSERT_TRUE(niTypes::saveOBJ(source, path, false, true));
    EXPECT_TRUE(std::filesystem::exists(folder.file("scan_1.png")))
        << "an existing image is never overwritten";
}

TEST(obj, MaterialWithoutImageKeepsTheMaterialNumbersInStep)
{
    niPolySurface source = square();
    for (int t = 0; t < 2; ++t) {
        niTypes::niTextureMaterial& material = source.addMaterial();
        material.triangles = {t};
        material.indices = {{0, 1, 2}};
        material.coordinates = {{0, 0}, {1, 0}, {1, 1}};
    }
    // Only the second material has an image. Its entry keeps the name material_1 but takes the
    // first image name, scan_0.png. On loading, the imageless material gives no material, which
    // leaves one material with triangle 1.
    source.materials()[1].image = smallImage(10);
    ScratchFolder folder;
    const std::string path = folder.file("scan.obj");
    ASSERT_TRUE(niTypes::saveOBJ(source, path, false, true));
    const std::string mtl = readAll(folder.file("scan.mtl"));
    EXPECT_NE(mtl.find("newmtl material_0\nKa 1 1 1\nKd 1 1 1\nKs 1 1 1\n\n"), std::string::npos);
    EXPECT_NE(mtl.find("newmtl material_1\nKa 1 1 1\nKd 1 1 1\nKs 1 1 1\nmap_Kd scan_0.png\n"),
              std::string::npos);
    niPolySurface loaded;
    ASSERT_TRUE(niTypes::loadOBJ(loaded, path));
    ASSERT_EQ(loaded.materials().size(), 1u);
    EXPECT_EQ(loaded.materials()[0].triangles, std::vector<int>({1}));
}

// Indices the writer would follow outside their arrays fail the save before a file is made.
TEST(obj, WriterRefusesIndicesOutsideTheirArrays)
{
    // Builds the square with one imaged material holding the given triangles, triples and number
    // of coordinates.
    const auto material = [](std::vector<int> triangles, std::vector<niPoint3<int>> indices,
                             std::size_t coordinates) {
        niPolySurface surface = square();
        niTypes::niTextureMaterial& m = surface.addMaterial();
        m.triangles = std::move(triangles);
        m.indices = std::move(indices);
        m.coordinates.resize(coordinates);
        m.image = smallImage(1);
        return surface;
    };
    niPolySurface wholeTooShort = square();
    wholeTooShort.wholeTexture().coordinates.resize(3);
    niPolySurface vertexOutside = square();
    vertexOutside.triangles()[1].z = 4;
    const struct
    {
        const char* what;
        niPolySurface surface;
    } cases[] = {
        {"material triangle outside", material({0, 2}, {{0, 1, 2}, {0, 1, 2}}, 3)},
        {"negative material triangle", material({-1}, {{0, 1, 2}}, 3)},
        {"fewer triples than triangles", material({0, 1}, {{0, 1, 2}}, 3)},
        {"coordinate outside", material({0}, {{0, 1, 3}}, 3)},
        {"whole texture short of the vertices", wholeTooShort},
        {"vertex outside", vertexOutside},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        const std::string path = folder.file("bad.obj");
        std::string reason;
        EXPECT_FALSE(niTypes::saveOBJ(c.surface, path, false, true, &reason)) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
        // The check runs before any file is made, so none may exist.
        EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
    }
}

TEST(obj, WriterLayoutWithNormalsAndWithoutTextures)
{
    niPolySurface source = square();
    source.update(niPolySurface::VERTEX_NORMALS);
    ScratchFolder folder;
    const std::string path = folder.file("plain.obj");
    ASSERT_TRUE(niTypes::saveOBJ(source, path, true, false));
    // The expected layout is header comments with counts, an empty mtllib line when there are no
    // textures, then vertices, normals and 1-based faces, each block followed by a blank line. The
    // square lies in the z = 0 plane, so every normal is 0 0 1.
    EXPECT_EQ(readAll(path),
              "# File exported by Zantor Group 3D Scanning Solutions\n# https://www.zantorgroup.com\n\n"
              "# 4 vertices\n# 2 triangular faces\n# 4 normals at vertices\n\nmtllib \n\n"
              "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n\n"
              "vn 0 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\n\n"
              "f 1 2 3\nf 1 3 4\n\n");
    EXPECT_FALSE(std::filesystem::exists(folder.file("plain.mtl")));
}

TEST(obj, SavingAnEmptySurfaceFailsAndKeepsTheEarlierFile)
{
    ScratchFolder folder;
    const std::string path = folder.write("scan.obj", "earlier");
    // An empty surface fails to save. The existing file keeps its bytes, and a new name is not
    // created.
    EXPECT_FALSE(niTypes::saveOBJ(niPolySurface(), path, false, false));
    EXPECT_EQ(readAll(path), "earlier");
    EXPECT_FALSE(niTypes::saveOBJ(niPolySurface(), folder.file("new.obj"), false, false));
    EXPECT_FALSE(std::filesystem::exists(folder.file("new.obj")));
}

TEST(obj, StatisticsCommentCountsAreOnlyHints)
{
    ScratchFolder folder;
    niPolySurface surface;
    // The counts in the comments far exceed the data. The reader must go by the actual lines and
    // find one triangle.
    const std::string text =
        std::string("# 4000000000 vertices\n# 2000000000 triangular faces\n# 9 texture vertices\n") +
        kSquare + "f 1 2 3\n";
    ASSERT_TRUE(niTypes::loadOBJ(surface, folder.write("a.obj", text)));
    EXPECT_EQ(surface.triangles().size(), 1u);
}

TEST(obj, LargeFileRoundTripsAcrossReadBuffers)
{
    // 30000 columns give 60000 vertices and 59998 triangles, with one texture coordinate per
    // vertex.
    niPolySurface source = bigStrip(30000);
    for (const niPoint3<float>& v : source.vertices())
        source.wholeTexture().coordinates.emplace_back(v.x / 5000, v.y / 4000);
    source.wholeTexture().image = smallImage(3);
    ScratchFolder folder;
    const std::string path = folder.file("big.obj");
    ASSERT_TRUE(niTypes::saveOBJ(source, path, false, true));
    niPolySurface loaded;
    ASSERT_TRUE(niTypes::loadOBJ(loaded, path));
    EXPECT_EQ(loaded.vertices(), source.vertices());
    EXPECT_EQ(loaded.triangles(), source.triangles());
    EXPECT_EQ(loaded.wholeTexture().coordinates, source.wholeTexture().coordinates);
}

TEST(obj, LoadByExtensionFindsTheMtlAndImageBesideTheFile)
{
    ScratchFolder folder;
    std::filesystem::create_directories(folder.path() / "scans");
    ASSERT_TRUE(niTypes::savePNG(*smallImage(5), (folder.path() / "scans" / "skin.png").wstring()));
    folder.write("scans/a.mtl", "newmtl skin\nmap_Kd skin.png\n");
    const std::string path =
        folder.write("scans/SCAN.OBJ", std::string("mtllib a.mtl\n") + kSquare +
                                           "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nusemtl skin\n"
                                           "f 1/1 2/2 3/3 4/4\n");
    niPolySurface surface;
    std::string reason;
    ASSERT_TRUE(niTypes::loadSurface(surface, path, &reason)) << reason;
    ASSERT_TRUE(surface.hasWholeTexture());
    EXPECT_TRUE(surface.wholeTexture().image);
}
