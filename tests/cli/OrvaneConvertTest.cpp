/*
 * Runs the built converter through the shell as a child process, working on files in a fresh
 * temporary folder, and checks its exit code and everything it prints. The fixture makes the
 * folder in SetUp and removes it in TearDown, file names paths inside it, and run prefixes the
 * quoted program path to the arguments. One test describes and then converts a small PLY. The
 * other feeds missing, malformed and unsupported inputs and bad argument counts, and expects exit
 * code 1 with a message carrying the program's prefix.
 */
#include "formats/niPlyFile.h"
#include "geometry/niPolySurface.h"

#include "tests/cli/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

using namespace niTypes;

namespace {

using OrvaneTests::Outcome;
using OrvaneTests::quoted;

class OrvaneConvert : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        program = ORVANE_CONVERT_PROGRAM;
        // The random number keeps tests that run at the same time from sharing one folder.
        folder = std::filesystem::temp_directory_path() /
                 ("orvane-convert-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Runs the converter with the arguments; output holds standard output and error together.
    Outcome run(const std::string& arguments) const
    {
        return OrvaneTests::runCommand(quoted(program.string()) + " " + arguments);
    }

    std::string file(const std::string& name) const { return (folder / name).string(); }

    std::filesystem::path program;
    std::filesystem::path folder;
};

} // namespace

TEST_F(OrvaneConvert, DescribesAndConverts)
{
    niPolySurface surface;
    surface.vertices() = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    surface.triangles() = {{0, 1, 2}, {2, 1, 3}};
    // Four zero texture coordinates, one per vertex, and no image: the expected warning names
    // in.png, which the test never writes.
    surface.wholeTexture().coordinates.resize(4);
    ASSERT_TRUE(savePLY(surface, file("in.ply"), true, false, false));

    // The texture coordinates have no image beside them: a warning, and still success.
    Outcome info = run(quoted(file("in.ply")));
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_EQ(info.output,
              "orvane-convert: warning: Texture 'in.png' of 'in.ply' could not be read: no image "
              "file beside the surface file\n"
              "vertices 4 triangles 2 whole-surface texture yes texture materials 0 images 0\n");

    // The output name has an upper-case .PLY extension, and the conversion is still expected to
    // succeed.
    Outcome convert = run(quoted(file("in.ply")) + " " + quoted(file("out.PLY")));
    EXPECT_EQ(convert.exitCode, 0) << convert.output;
    niPolySurface loaded;
    ASSERT_TRUE(loadPLY(loaded, file("out.PLY")));
    // Only the triangles are compared after the round trip.
    EXPECT_EQ(loaded.triangles(), surface.triangles());
}

TEST_F(OrvaneConvert, FailuresExitWithOneAndAMessage)
{
    // bad.ply declares one vertex but has no data after its header; odd.ply names an unknown
    // binary format.
    std::ofstream(file("bad.ply"))
        << "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nend_header\n";
    std::ofstream(file("odd.ply")) << "ply\nformat binary_middle_endian 1.0\nend_header\n";
    // In order: no arguments, a missing file, the truncated file, the unknown format, an .xyz
    // input, and too many arguments.
    for (const std::string& arguments :
         {std::string(), quoted(file("missing.ply")), quoted(file("bad.ply")), quoted(file("odd.ply")),
          quoted(file("in.xyz")), quoted(file("bad.ply")) + " a b"}) {
        Outcome result = run(arguments);
        EXPECT_EQ(result.exitCode, 1) << arguments;
        // rfind with position 0 returns 0 only when the output starts with the prefix.
        EXPECT_EQ(result.output.rfind("orvane-convert: ", 0), 0u) << result.output;
    }
    EXPECT_NE(run(quoted(file("odd.ply"))).output.find("unknown ply file format"), std::string::npos);
}
