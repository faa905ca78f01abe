/*
 * Runs the render and thumbnailer programs as child processes, the way a file manager's sandbox
 * would, on surfaces written to a fresh temporary folder, then loads the PNGs they write and
 * checks chosen pixels. grid builds flat or ridged squares, and the PictureProgram fixture owns
 * the folder and the helpers that run programs, save grids, load pictures and read pixels. The
 * tests cover background against coverage, fitting at any scale and place, elongated and
 * inside-out surfaces, texture, failures that print one line and write nothing, help and version
 * output, and thumbnails, including a large file drawn from a sample.
 */
#include "formats/niPlyFile.h"
#include "geometry/niPolySurface.h"
#include "image/niPNGFile.h"

#include "tests/cli/ProgramRun.h"
#include "tests/support/BottleFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

using namespace niTypes;
namespace fs = std::filesystem;

namespace {

using OrvaneTests::Outcome;
using OrvaneTests::quoted;

// A square of side `side` from corner, split into cells x cells quads of two triangles each,
// facing +z; with a lift, a roof whose ridge runs along x halfway up the square, lift above it.
niPolySurface grid(int cells, float side, const std::array<float, 3>& corner, float lift = 0.0f)
{
    niPolySurface surface;
    for (int y = 0; y <= cells; ++y) {
        // ridge is 0 on the first and last rows and 1 halfway; with cells = 2 it gives 0, 1, 0 for
        // y = 0, 1, 2, so lift raises only the middle row.
        const float ridge = 1.0f - std::abs(2.0f * y / cells - 1.0f);
        for (int x = 0; x <= cells; ++x)
            surface.vertices().push_back(
                {corner[0] + side * x / cells, corner[1] + side * y / cells, corner[2] + lift * ridge});
    }
    for (int y = 0; y < cells; ++y) {
        for (int x = 0; x < cells; ++x) {
            // Seen from +z, both triangles of a cell are wound counter-clockwise: (0,0), (1,0),
            // (1,1) and (0,0), (1,1), (0,1).
            const int a = y * (cells + 1) + x;
            surface.triangles().push_back({a, a + 1, a + cells + 2});
            surface.triangles().push_back({a, a + cells + 2, a + cells + 1});
        }
    }
    return surface;
}

struct Pixel
{
    // Fields follow the order the bytes lie in a pixel, as at reads them.
    int blue, green, red, alpha;
};

// Runs the picture programs as a file manager's sandbox would: no display, no usable home.
class PictureProgram : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("orvane-render-" + std::to_string(std::random_device()()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    static Outcome run(const std::string& program, const std::string& arguments)
    {
        // The display variables and the cache folder variable are removed, and HOME points at a
        // path that does not exist; runCommand also turns off the leak check and merges standard
        // error into the output.
        return OrvaneTests::runCommand(
            "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CACHE_HOME HOME=/nonexistent " + quoted(program) + " " +
            arguments);
    }
    static Outcome render(const std::string& arguments) { return run(ORVANE_RENDER_PROGRAM, arguments); }

    std::string file(const std::string& name) const { return (folder / name).string(); }

    std::string savedGrid(const std::string& name, int cells, float side, const std::array<float, 3>& corner,
                          float lift = 0.0f) const
    {
        // EXPECT rather than ASSERT, since the helper returns a path: a failed save is recorded
        // and the test goes on with that path.
        EXPECT_TRUE(savePLY(grid(cells, side, corner, lift), file(name), false, false, true));
        return file(name);
    }

    static niImage<unsigned char> picture(const std::string& path)
    {
        niImage<unsigned char> image;
        // If loading fails, the failure is recorded and a default image is returned.
        EXPECT_TRUE(loadPNG(image, fs::path(path).wstring())) << path;
        return image;
    }

    static Pixel at(const niImage<unsigned char>& image, int x, int y)
    {
        const unsigned char* p = image.row(y) + x * image.channels;
        // Pictures without an alpha channel read as fully opaque.
        return {p[0], p[1], p[2], image.channels == 4 ? p[3] : 255};
    }

    // The share of the central half of the picture (in each direction) that is pure white.
    static double whiteShareInCentre(const niImage<unsigned char>& image)
    {
        int white = 0;
        int all = 0;
        // The central half in each direction: for 200 by 200 that is x and y from 50 to 149, 10000
        // pixels, with all counted in the inner loop's step.
        for (int y = image.height / 4; y < 3 * image.height / 4; ++y) {
            for (int x = image.width / 4; x < 3 * image.width / 4; ++x, ++all) {
                const Pixel p = at(image, x, y);
                white += p.red == 255 && p.green == 255 && p.blue == 255;
            }
        }
        return double(white) / all;
    }

    fs::path folder;
};

bool isBackgroundGrey(const Pixel& p)
{
    // Equal channels at full alpha are what the gradient and white backgrounds give; a lit,
    // coloured surface rarely has all three channels equal.
    return p.red == p.green && p.green == p.blue && p.alpha == 255;
}

TEST_F(PictureProgram, SampleFillsTheCentreAndLeavesTheCornersToTheBackground)
{
    const Outcome outcome =
        render(quoted(ORVANE_SAMPLE_SURFACE) + " " + quoted(file("sample.png")) + " --size 320x240");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    // A successful render prints nothing at all.
    EXPECT_EQ(outcome.output, "");
    const niImage<unsigned char> image = picture(file("sample.png"));
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 240);
    // The gradient runs from black at the bottom to white at the top.
    const Pixel top = at(image, 0, 0);
    const Pixel bottom = at(image, 319, 239);
    EXPECT_TRUE(isBackgroundGrey(top) && top.red > 240) << top.red;
    EXPECT_TRUE(isBackgroundGrey(bottom) && bottom.red < 15) << bottom.red;
    // The other two corners must be background as well.
    EXPECT_TRUE(isBackgroundGrey(at(image, 319, 0)));
    EXPECT_TRUE(isBackgroundGrey(at(image, 0, 239)));
    // Five points from x = 140 to 180 along the middle row must all be covered by the surface.
    for (int dx = -2; dx <= 2; ++dx) {
        const Pixel centre = at(image, 160 + 10 * dx, 120);
        EXPECT_FALSE(isBackgroundGrey(centre)) << dx;
        // The sample's texture is a warm sand colour.
        EXPECT_GT(centre.red, centre.blue) << dx;
    }
}

TEST_F(PictureProgram, WireShowsTheBackgroundBetweenItsLinesWhereSolidCoversIt)
{
    // A 6 by 6 grid, 100 wide and centred on the origin, seen from the front on white.
    const std::string surface = savedGrid("grid.ply", 6, 100.0f, {-50.0f, -50.0f, 0.0f});
    const struct
    {
        const char* mode;
        double least;
        double most;
    } cases[] = {
        {"solid", 0.0, 0.0}, {"wireoversolid", 0.0, 0.0}, {"wire", 0.6, 0.98}, {"points", 0.95, 1.0}};
    for (const auto& c : cases) {
        const std::string output = file(std::string(c.mode) + ".png");
        const Outcome outcome = render(quoted(surface) + " " + quoted(output) +
                                       " --size 200x200 --background white --view front --mode " + c.mode);
        ASSERT_EQ(outcome.exitCode, 0) << c.mode << ": " << outcome.output;
        const double share = whiteShareInCentre(picture(output));
        EXPECT_GE(share, c.least) << c.mode;
        EXPECT_LE(share, c.most) << c.mode;
    }
}

TEST_F(PictureProgram, SurfacesOfAnyScaleAndPlaceAreFittedWhole)
{
    const struct
    {
        const char* name;
        float side;
        std::array<float, 3> corner;
    } cases[] = {{"millimetres.ply", 0.05f, {1000.0f, -500.0f, 20.0f}},
                 {"kilometres.ply", 50000.0f, {0.0f, 0.0f, -90000.0f}}};
    for (const auto& c : cases) {
        const std::string surface = savedGrid(c.name, 2, c.side, c.corner, 0.3f * c.side);
        for (const char* view : {"fit", "top", "iso"}) {
            const std::string output = file(std::string(view) + ".png");
            const Outcome outcome = render(quoted(surface) + " " + quoted(output) +
                                           " --size 120x100 --background transparent --view " + view);
            ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
            const niImage<unsigned char> image = picture(output);
            EXPECT_EQ(at(image, 0, 0).alpha, 0) << c.name << " " << view;
            EXPECT_EQ(at(image, 60, 50).alpha, 255) << c.name << " " << view;
        }
    }
}

// A bottle seen end-on from its neck: fitted by the width of its body alone, the camera would
// lie inside it and the picture would show its inside, dark, from edge to edge.
TEST_F(PictureProgram, AnElongatedSurfaceSeenEndOnIsDrawnWholeAndLit)
{
    // The same shape at two scales five orders of magnitude apart.
    for (const double length : {0.2, 20000.0}) {
        SCOPED_TRACE(length);
        ASSERT_TRUE(OrvaneTests::writeBottleObj(file("bottle.obj"), length, length / 10));
        const Outcome outcome = render(quoted(file("bottle.obj")) + " " + quoted(file("bottle.png")) +
                                       " --size 160x120 --background white --view fit");
        ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
        const niImage<unsigned char> image = picture(file("bottle.png"));
        // Pure white corners, with channels summing to 765, show the whole bottle fits inside the
        // picture.
        for (const auto& corner : {std::array<int, 2>{0, 0}, {159, 0}, {0, 119}, {159, 119}}) {
            const Pixel p = at(image, corner[0], corner[1]);
            EXPECT_EQ(p.red + p.green + p.blue, 3 * 255) << corner[0] << ", " << corner[1];
        }
        // The neck and the shoulder around it, lit from the viewer.
        for (const int x : {80, 62, 98}) {
            const Pixel p = at(image, x, 60);
            EXPECT_GT(p.blue, 90) << x;
            EXPECT_LT(p.red + p.green + p.blue, 3 * 255) << x;
        }
    }
}

// Triangles wound clockwise face inwards: seen from outside, every face is a back face. The
// pictures light them, unless asked to draw them black as the viewer does.
TEST_F(PictureProgram, ASurfaceWoundClockwiseIsLitUnlessBlackBackFacesAreAskedFor)
{
    ASSERT_TRUE(OrvaneTests::writeBottleObj(file("inside out.obj"), 100, 20, true));
    const std::string input = quoted(file("inside out.obj"));
    // Loads a picture from the folder and returns its centre pixel.
    const auto centre = [this](const std::string& name) {
        const niImage<unsigned char> image = picture(file(name));
        return at(image, image.width / 2, image.height / 2);
    };
    // With no back-face option the render lights the back faces, so the centre is bright.
    ASSERT_EQ(render(input + " " + quoted(file("lit.png")) + " --size 160x120 --view iso").exitCode, 0);
    EXPECT_GT(centre("lit.png").blue, 90);
    ASSERT_EQ(
        render(input + " " + quoted(file("black.png")) + " --size 160x120 --view iso --back-faces black")
            .exitCode,
        0);
    const Pixel black = centre("black.png");
    EXPECT_LT(black.red + black.green + black.blue, 30);

    const std::string thumbnail = quoted(file("thumbnail.png"));
    // The thumbnailer lights back faces by default too, and accepts --back-faces black before the
    // file names.
    ASSERT_EQ(run(ORVANE_THUMBNAILER_PROGRAM, "-s 64 " + input + " " + thumbnail).exitCode, 0);
    const Pixel lit = centre("thumbnail.png");
    EXPECT_EQ(lit.alpha, 255);
    EXPECT_GT(lit.blue, 90);
    ASSERT_EQ(run(ORVANE_THUMBNAILER_PROGRAM, "-s 64 --back-faces black " + input + " " + thumbnail).exitCode,
              0);
    EXPECT_LT(centre("thumbnail.png").blue, 30);
}

TEST_F(PictureProgram, TexturedSurfacesShowTheirTextureUnlessAskedNotTo)
{
    // A square whose left half maps to a red texel column and right half to a green one.
    niPolySurface surface = grid(2, 100.0f, {-50.0f, -50.0f, 0.0f});
    for (const auto& v : surface.vertices())
        surface.wholeTexture().coordinates.push_back({v.x < 0.0f ? 0.2f : v.x > 0.0f ? 0.8f : 0.5f, 0.5f});
    auto texture = std::make_shared<niImage<unsigned char>>();
    texture->create(2, 2, 3, 6);
    for (int y = 0; y < 2; ++y) {
        unsigned char* row = texture->row(y);
        // In blue, green, red order these bytes are red and green: the left texel column is red
        // and the right one green.
        const unsigned char red[3] = {0, 0, 255};
        const unsigned char green[3] = {0, 255, 0};
        std::copy(red, red + 3, row);
        std::copy(green, green + 3, row + 3);
    }
    surface.wholeTexture().image = texture;
    ASSERT_TRUE(savePLY(surface, file("textured.ply"), true, false, true));
    // The save writes the texture as textured.png beside the surface file.
    ASSERT_TRUE(fs::exists(file("textured.png")));

    const std::string common = quoted(file("textured.ply")) + " --size 100x100 --view front ";
    ASSERT_EQ(render(common + quoted(file("on.png"))).exitCode, 0);
    const niImage<unsigned char> on = picture(file("on.png"));
    // In the front view, x = 20 and x = 80 of the 100-wide picture fall in the left and right
    // halves of the square.
    const Pixel left = at(on, 20, 50);
    const Pixel right = at(on, 80, 50);
    EXPECT_GT(left.red, 150);
    EXPECT_LT(left.green, 80);
    EXPECT_GT(right.green, 150);
    EXPECT_LT(right.red, 80);

    ASSERT_EQ(render(common + "--no-texture " + quoted(file("off.png"))).exitCode, 0);
    const Pixel plain = at(picture(file("off.png")), 20, 50);
    // Without texture, the left half shows the plain surface colour, which has more blue than red.
    EXPECT_GT(plain.blue, plain.red);
}

TEST_F(PictureProgram, FailuresExitWithOneLineAndWriteNothing)
{
    {
        // Each stream is closed at the end of its block, so the file is complete before any
        // program reads it.
        std::ofstream(file("junk.ply")) << "this is not a surface\n";
    }
    {
        // One vertex and no faces: the surface loads but has no triangles.
        std::ofstream(file("points.ply")) << "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\n"
                                             "property float y\nproperty float z\nend_header\n1 2 3\n";
    }
    {
        std::ofstream(file("surface.xyz")) << "1 2 3\n";
    }
    const std::string grid = savedGrid("grid.ply", 1, 1.0f, {0.0f, 0.0f, 0.0f});
    const std::string out = quoted(file("out.png"));
    const struct
    {
        std::string arguments;
        const char* said;
    } cases[] = {
        {quoted(file("missing.ply")) + " " + out, "Can't load surface"},
        {quoted(file("junk.ply")) + " " + out, "Can't load surface"},
        {quoted(file("surface.xyz")) + " " + out, "Can't load surface"},
        {quoted(file("points.ply")) + " " + out, "no triangles"},
        {quoted(grid) + " " + out + " --colour red", "unknown option --colour"},
        {quoted(grid) + " " + out + " --size big", "bad --size"},
        {quoted(grid), "expected INPUT OUTPUT.png"},
        {quoted(grid) + " " + quoted(file("no/such/folder/out.png")), "Can't write"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = render(c.arguments);
        EXPECT_EQ(outcome.exitCode, 1) << c.arguments;
        EXPECT_EQ(outcome.output.rfind("orvane-render: ", 0), 0u) << outcome.output;
        EXPECT_NE(outcome.output.find(c.said), std::string::npos) << outcome.output;
        // The only newline is the last character, so the output is exactly one line.
        EXPECT_EQ(outcome.output.find('\n'), outcome.output.size() - 1) << outcome.output;
        // No case succeeds, so the picture must still be missing after each one.
        EXPECT_FALSE(fs::exists(file("out.png"))) << c.arguments;
    }

    // Without a GL driver there is no context to draw with.
    const Outcome noDriver =
        OrvaneTests::runCommand("env -u DISPLAY LIBGL_DRIVERS_PATH=/nonexistent " +
                                quoted(ORVANE_RENDER_PROGRAM) + " " + quoted(grid) + " " + out);
    EXPECT_EQ(noDriver.exitCode, 1);
    EXPECT_EQ(noDriver.output.rfind("orvane-render: no OpenGL without a display: ", 0), 0u)
        << noDriver.output;
    EXPECT_EQ(noDriver.output.find('\n'), noDriver.output.size() - 1) << noDriver.output;
    EXPECT_FALSE(fs::exists(file("out.png")));
}

TEST_F(PictureProgram, HelpAndVersionAnswerOnStandardOutput)
{
    const Outcome help = render("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.output.rfind("usage: orvane-render INPUT OUTPUT.png", 0), 0u) << help.output;
    const Outcome version = run(ORVANE_THUMBNAILER_PROGRAM, "--version");
    EXPECT_EQ(version.exitCode, 0);
    // The version must be printed exactly, followed by one newline.
    EXPECT_EQ(version.output, "orvane-thumbnailer " ORVANE_VERSION "\n");
}

TEST_F(PictureProgram, ThumbnailIsTransparentAroundTheFittedSurface)
{
    // The input is read-only, as the file manager hands it over.
    fs::copy_file(ORVANE_SAMPLE_SURFACE, file("scan.ply"));
    // The texture image is copied beside the surface so the thumbnail can use it.
    fs::copy_file(fs::path(ORVANE_SAMPLE_SURFACE).replace_extension(".png"), file("scan.png"));
    // Read permission only, for owner, group and others.
    fs::permissions(file("scan.ply"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const Outcome outcome = run(ORVANE_THUMBNAILER_PROGRAM,
                                "-s 64 " + quoted(file("scan.ply")) + " " + quoted(file("thumbnail.png")));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    const niImage<unsigned char> image = picture(file("thumbnail.png"));
    // The thumbnail may come out smaller than 64 on either side but must keep an alpha channel,
    // with transparent corners and an opaque centre.
    EXPECT_LE(image.width, 64);
    EXPECT_LE(image.height, 64);
    ASSERT_EQ(image.channels, 4);
    for (const auto& corner : {std::array<int, 2>{0, 0},
                               {image.width - 1, 0},
                               {0, image.height - 1},
                               {image.width - 1, image.height - 1}})
        EXPECT_EQ(at(image, corner[0], corner[1]).alpha, 0);
    EXPECT_EQ(at(image, image.width / 2, image.height / 2).alpha, 255);
}

// A sandbox leaves no cache folder to write: the thumbnail is made all the same, with nothing
// said on standard error or output.
TEST_F(PictureProgram, ThumbnailerWithoutAWritableCacheSaysNothing)
{
    // plain is an ordinary file, so the cache folder under it can never be created, and with the
    // runtime and shader cache variables removed there is nowhere else to cache.
    std::ofstream(file("plain")) << "a file, no folder";
    const Outcome outcome = OrvaneTests::runCommand(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u MESA_SHADER_CACHE_DIR XDG_CACHE_HOME=" +
        quoted(file("plain") + "/cache") + " TMPDIR=" + quoted(folder.string()) + " " +
        quoted(ORVANE_THUMBNAILER_PROGRAM) + " -s 32 " + quoted(ORVANE_SAMPLE_SURFACE) + " " +
        quoted(file("t.png")));
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.output, "");
    EXPECT_TRUE(fs::exists(file("t.png")));
}

TEST_F(PictureProgram, ThumbnailOfALargeFileIsDrawnFromAPointSample)
{
    // Above the sampling limit: about 54 MB of binary PLY.
    const std::string surface = savedGrid("large.ply", 1200, 100.0f, {-50.0f, -50.0f, 0.0f});
    // The surface has 1201 by 1201 vertices and 2,880,000 triangles; the check makes sure the file
    // is larger than 32 MiB.
    ASSERT_GT(fs::file_size(surface), 32u << 20);
    const Outcome outcome =
        run(ORVANE_THUMBNAILER_PROGRAM, "-s 32 " + quoted(surface) + " " + quoted(file("t.png")));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    const niImage<unsigned char> image = picture(file("t.png"));
    int covered = 0;
    // The central 16 by 16 square of the 32-pixel thumbnail: more than 192 of its 256 pixels must
    // be opaque.
    for (int y = 8; y < 24; ++y) {
        for (int x = 8; x < 24; ++x)
            covered += at(image, x, y).alpha == 255;
    }
    // The grown sample triangles, about as many as the picture has pixels, cover most of the square.
    EXPECT_GT(covered, 16 * 16 * 3 / 4);
}

} // namespace
