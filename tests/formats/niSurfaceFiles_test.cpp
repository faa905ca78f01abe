/*
 * Tests the surface file front end: choosing a format from a file's extension, loading and saving
 * through that choice, and what a load reports when it fails or leaves data out. Every test runs
 * inside the fixture, which moves the working folder into a "here" subfolder of one scratch folder
 * and writes test files into a second one. This lets each test check that loadSurface returns with
 * the working folder unchanged, and that relative paths still resolve. Partial loads collect
 * niLoadWarnings entries, which loadWarningText turns into the exact sentences the tests compare.
 */
#include "formats/niLoadWarnings.h"
#include "formats/niSurfaceFiles.h"
#include "geometry/niPolySurface.h"
#include "image/niPNGFile.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace niTypes;

namespace {

// The smallest valid input here: an ASCII PLY with three vertices that have only an x value and
// one three-corner face, so a successful load gives exactly one triangle.
const std::string kTriangle = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nelement face 1\n"
                              "property list uchar int vertex_indices\nend_header\n0\n1\n2\n3 0 1 2\n";

// Runs every test from a known working folder and restores the real one afterwards.
class SurfaceFiles : public ::testing::Test
{
  protected:
    // The current path is saved before it is changed so TearDown can restore it; "here" is created
    // first because current_path needs an existing folder.
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        std::filesystem::create_directories(start.path() / "here");
        std::filesystem::current_path(start.path() / "here");
    }
    // Restoring the saved folder keeps one test's working folder from carrying over into the next
    // test.
    void TearDown() override { std::filesystem::current_path(previous); }

    std::filesystem::path previous;
    // Owns the folder whose "here" subfolder becomes the working folder, so the tests can compare
    // the current path against start.path() / "here".
    ScratchFolder start;
    // Holds the files the tests read and write, kept apart from the working folder.
    ScratchFolder folder;
    niPolySurface surface;
    std::string reason;
};

} // namespace

// Only the last path component's extension counts, and letters are compared regardless of case:
// "dir.ply/scan" has no extension of its own, and "ply2" is not "ply", so both give Unknown.
TEST_F(SurfaceFiles, FormatByExtension)
{
    struct Case
    {
        const char* path;
        niSurfaceFormat format;
    };
    for (const Case& c :
         {Case{"SCAN.PLY", niSurfaceFormat::PLY}, Case{"dir/scan.Ply", niSurfaceFormat::PLY},
          Case{"a.stl", niSurfaceFormat::STL}, Case{"a.OBJ", niSurfaceFormat::OBJ},
          Case{"a.wrl", niSurfaceFormat::VRML}, Case{"scan.ply2", niSurfaceFormat::Unknown},
          Case{"scan", niSurfaceFormat::Unknown}, Case{"dir.ply/scan", niSurfaceFormat::Unknown}})
        EXPECT_EQ(surfaceFormatOf(c.path), c.format) << c.path;
}

// The upper-case name must still be read as PLY, and after the load the working folder must be the
// one SetUp chose.
TEST_F(SurfaceFiles, LoadsUpperCaseNameAndRestoresTheWorkingFolder)
{
    const std::string path = folder.write("SCAN.PLY", kTriangle);
    EXPECT_TRUE(loadSurface(surface, path, &reason)) << reason;
    EXPECT_EQ(surface.triangles().size(), 1u);
    EXPECT_EQ(std::filesystem::current_path(), start.path() / "here");
}

TEST_F(SurfaceFiles, RelativePathsSurviveTheFolderChange)
{
    // Created relative to the working folder, so the file lands in start/here/sub and can only be
    // found if the relative path is resolved from there.
    std::filesystem::create_directories("sub");
    {
        // The inner scope closes the stream, so the bytes are on disk before loadSurface opens the
        // file.
        std::ofstream out("sub/scan.ply", std::ios::binary);
        out << kTriangle;
    }
    EXPECT_TRUE(loadSurface(surface, "sub/scan.ply", &reason)) << reason;
    EXPECT_EQ(std::filesystem::current_path(), start.path() / "here");
}

// Covers four kinds of failure: a vertex value that is not a number, an unknown PLY format, a
// missing file and an unrecognized extension. Each one must return false, give a reason, leave the
// working folder where it was and leave the surface with no vertices.
TEST_F(SurfaceFiles, FailuresGiveFalseWithAReasonAndRestoreTheFolder)
{
    const std::vector<std::string> paths = {
        folder.write("bad.ply", "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nend_header\nx\n"),
        folder.write("format.ply", "ply\nformat binary_middle_endian 1.0\nend_header\n"),
        folder.file("missing.ply"),
        folder.write("scan.ply2", kTriangle),
    };
    for (const std::string& path : paths) {
        // Cleared on every pass so that a reason left over from an earlier path cannot satisfy the
        // non-empty check.
        reason.clear();
        EXPECT_FALSE(loadSurface(surface, path, &reason)) << path;
        EXPECT_FALSE(reason.empty()) << path;
        EXPECT_EQ(std::filesystem::current_path(), start.path() / "here") << path;
        EXPECT_TRUE(surface.vertices().empty());
    }
    // Pins the exact prefix text that callers put in front of a failure message.
    EXPECT_EQ(std::string(kCantLoadSurface), "Can't load surface ");
}

// A round trip through an upper-case ".PLY" name must give back the same triangles, while ".xyz"
// has no format and must be refused.
TEST_F(SurfaceFiles, SavesByExtension)
{
    ASSERT_TRUE(loadSurface(surface, folder.write("in.ply", kTriangle)));
    const std::string out = folder.file("out.PLY");
    EXPECT_TRUE(saveSurface(surface, out, &reason)) << reason;
    niPolySurface again;
    ASSERT_TRUE(loadSurface(again, out));
    EXPECT_EQ(again.triangles(), surface.triangles());
    EXPECT_FALSE(saveSurface(surface, folder.file("out.xyz"), &reason));
}

// Each case gives a file name, its text, an optional material file written as scan.mtl, and the
// warnings expected in order. The first OBJ case names the same missing texture from two materials
// and expects only one warning. The second has no scan.mtl at all. The PLY and VRML cases each
// combine an unread part, a two-corner face and a missing texture. The clean STL expects no
// warnings.
TEST_F(SurfaceFiles, LoadsThatLeaveSomethingOutSayWhatEachKindOnce)
{
    const std::string obj = "mtllib scan.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nusemtl a\nf 1/1 2/1 3/1\n"
                            "usemtl b\nf 3/1 2/1 1/1\n";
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
        // A fresh folder for each case, so the scan.mtl written for the first case is gone when
        // the second case needs it to be missing.
        ScratchFolder files;
        if (!c.mtl.empty())
            files.write("scan.mtl", c.mtl);
        niLoadWarnings warnings;
        // Warnings alone must not make the load fail.
        ASSERT_TRUE(loadSurface(surface, files.write(c.name, c.text), &reason, &warnings))
            << c.name << reason;
        std::vector<std::string> texts;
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

// Two materials share one image. Saving as OBJ must write scan.mtl and one PNG, scan_0.png, but no
// scan_1.png, and reloading must give both materials an image 4 wide.
TEST_F(SurfaceFiles, SavingAsObjWritesTheTexturesAnImageOnceForAllItsMaterials)
{
    surface.vertices() = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    surface.triangles() = {{0, 1, 2}, {2, 1, 3}};
    auto image = std::make_shared<niImage<unsigned char>>(4, 2, 3, -1);
    std::fill(image->data, image->data + image->size, 200);
    // Material t covers only triangle t; its indices pick the three entries of its own coordinates
    // array.
    for (int t = 0; t < 2; ++t) {
        niTextureMaterial& material = surface.addMaterial();
        material.triangles = {t};
        material.indices = {{0, 1, 2}};
        material.coordinates = {{0, 0}, {1, 0}, {0.5f, 1}};
        material.image = image;
    }
    // The surface's tables are rebuilt after the materials were edited directly, before anything
    // is saved.
    surface.rebuildTriangleTable();
    surface.rebuildUntexturedTriangles();
    ASSERT_TRUE(saveSurface(surface, folder.file("scan.obj"), &reason)) << reason;
    EXPECT_TRUE(std::filesystem::exists(folder.file("scan.mtl")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("scan_0.png")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("scan_1.png"))) << "the shared image is written once";
    niPolySurface again;
    ASSERT_TRUE(loadSurface(again, folder.file("scan.obj"), &reason)) << reason;
    ASSERT_EQ(again.materials().size(), 2u);
    for (const niTextureMaterial& material : again.materials()) {
        ASSERT_TRUE(material.image);
        EXPECT_EQ(material.image->width, 4);
    }
}

// A surface with vertices but no triangles must be refused by STL, OBJ and VRML with a reason
// containing "points only", and no file may be left behind. PLY must save it and load it back with
// the same vertices and no triangles.
TEST_F(SurfaceFiles, PointCloudsAreSavedOnlyWhereTheFormatHoldsPoints)
{
    surface.vertices() = {{0, 0, 0}, {1, 2, 3}};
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
    // The sample sits under the source folder named by this environment variable; the test fails
    // rather than skips when the variable is not set.
    const char* source = std::getenv("ORVANE_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const auto path = std::filesystem::path(source) / "resources" / "samples" / "scan_sample.ply";
    ASSERT_TRUE(loadSurface(surface, path.string(), &reason)) << reason;
    EXPECT_GT(surface.triangles().size(), 200000u);
    EXPECT_EQ(surface.wholeTexture().coordinates.size(), surface.vertices().size());
    ASSERT_TRUE(surface.wholeTexture().image);
    EXPECT_EQ(surface.wholeTexture().image->width, 1024);
    EXPECT_EQ(surface.wholeTexture().image->channels, 3);
}
