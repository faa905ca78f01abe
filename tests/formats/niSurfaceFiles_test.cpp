#include "formats/niSurfaceFiles.h"
#include "geometry/niPolySurface.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace niTypes;

namespace {

const std::string kTriangle = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nelement face 1\n"
                              "property list uchar int vertex_indices\nend_header\n0\n1\n2\n3 0 1 2\n";

// Runs every test from a known working folder and restores the real one afterwards.
class SurfaceFiles : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        std::filesystem::create_directories(start.path() / "here");
        std::filesystem::current_path(start.path() / "here");
    }
    void TearDown() override { std::filesystem::current_path(previous); }

    std::filesystem::path previous;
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
    EXPECT_TRUE(loadSurface(extensionOnly, folder.write(".ply", kTriangle), &reason)) << reason;
    EXPECT_EQ(extensionOnly.triangles().size(), 1u);
    EXPECT_EQ(std::filesystem::current_path(), start.path() / "here");
}

TEST_F(SurfaceFiles, RelativePathsSurviveTheFolderChange)
{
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
        EXPECT_TRUE(surface.vertices().empty());
    }
    EXPECT_EQ(std::string(kCantLoadSurface), "Can't load surface ");
}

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

TEST_F(SurfaceFiles, BundledSampleLoadsWithItsTexture)
{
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
