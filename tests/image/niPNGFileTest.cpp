/*
 * Tests loadPNG and savePNG against files written directly through libpng with a chosen colour
 * type, bit depth, palette and transparency. Samples must arrive in blue-green-red order with the
 * expected channel count. Round trips cover every channel count through a file path and every
 * compression level through a stream. Truncated, damaged or missing input and unwritable output
 * must all return false.
 */
#include "image/niPNGFile.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

using niTypes::niImage;
using OrvaneTests::ScratchFolder;

namespace {

// One raw file: colour type and bit depth as libpng names them, palette entries, alpha values for
// the first palette indices, and whether grey value 7 is marked transparent.
struct PngSpec
{
    int colourType;
    int depth;
    std::vector<png_color> palette;
    std::vector<unsigned char> transparentIndices;
    bool transparentGrey;
};

// Writes a width x height PNG straight through libpng, rows already packed for the depth.
void writeRawPNG(const std::filesystem::path& path, int width, const PngSpec& spec,
                 std::vector<std::vector<unsigned char>> rows)
{
    // Height is rows.size(), and each row must already be packed for the depth; for example, one
    // byte holds four 2-bit samples.
    FILE* file = std::fopen(path.c_str(), "wb");
    // A fatal failure returns from this function before libpng is used.
    ASSERT_NE(nullptr, file);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, width, static_cast<png_uint_32>(rows.size()), spec.depth, spec.colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty()) {
        png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
    }
    // Grey sample 7 is the transparent value when transparentGrey is set.
    png_color_16 grey = {};
    grey.gray = 7;
    if (!spec.transparentIndices.empty() || spec.transparentGrey) {
        // Palette alphas and the grey transparent value share one tRNS chunk; either may be
        // absent.
        png_set_tRNS(png, info, spec.transparentIndices.data(),
                     static_cast<int>(spec.transparentIndices.size()),
                     spec.transparentGrey ? &grey : nullptr);
    }
    png_write_info(png, info);
    for (auto& row : rows) {
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// Copies all size bytes of the buffer for comparison with an expected vector.
std::vector<unsigned char> samples(const niImage<unsigned char>& image)
{
    return std::vector<unsigned char>(image.data, image.data + image.size);
}

class PNGFile : public ::testing::Test
{
  protected:
    ScratchFolder folder;

    // rows moves on to writeRawPNG; the image is returned even when loading failed.
    niImage<unsigned char> load(const PngSpec& spec, int width, std::vector<std::vector<unsigned char>> rows,
                                bool& loaded)
    {
        writeRawPNG(folder.file("in.png"), width, spec, std::move(rows));
        niImage<unsigned char> image;
        loaded = niTypes::loadPNG(image, folder.wide("in.png"));
        return image;
    }
};

} // namespace

TEST_F(PNGFile, ColourTypesArriveInBlueGreenRedOrder)
{
    struct Case
    {
        const char* what;
        PngSpec spec;
        std::vector<unsigned char> row;
        int channels;
        std::vector<unsigned char> expected;
    };
    // Index 0 is red 10, green 20, blue 30; index 1 is 40, 50, 60.
    const std::vector<png_color> palette = {{10, 20, 30}, {40, 50, 60}};
    // Each file is two pixels by one row. 16-bit samples are big-endian, so bytes 1, 0 make 256
    // and keep the high byte 1. The byte 0x1B packs 2-bit samples 0, 1, 2, 3, and the two used
    // ones scale by 85 to 0 and 85. Grey 7 gets alpha 0 and 9 gets 255. Palette index 0 has alpha
    // 128, while index 1, past the single tRNS entry, gets 255.
    const Case cases[] = {
        {"rgb", {PNG_COLOR_TYPE_RGB, 8, {}, {}, false}, {1, 2, 3, 4, 5, 6}, 3, {3, 2, 1, 6, 5, 4}},
        {"rgba",
         {PNG_COLOR_TYPE_RGB_ALPHA, 8, {}, {}, false},
         {1, 2, 3, 9, 4, 5, 6, 8},
         4,
         {3, 2, 1, 9, 6, 5, 4, 8}},
        {"rgb 16-bit",
         {PNG_COLOR_TYPE_RGB, 16, {}, {}, false},
         {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0},
         3,
         {3, 2, 1, 6, 5, 4}},
        {"grey", {PNG_COLOR_TYPE_GRAY, 8, {}, {}, false}, {7, 200}, 1, {7, 200}},
        {"grey 2-bit", {PNG_COLOR_TYPE_GRAY, 2, {}, {}, false}, {0x1B}, 1, {0, 85}},
        {"grey with alpha", {PNG_COLOR_TYPE_GRAY_ALPHA, 8, {}, {}, false}, {7, 1, 9, 2}, 2, {7, 1, 9, 2}},
        {"grey with transparency", {PNG_COLOR_TYPE_GRAY, 8, {}, {}, true}, {7, 9}, 2, {7, 0, 9, 255}},
        {"8-bit palette",
         {PNG_COLOR_TYPE_PALETTE, 8, palette, {}, false},
         {1, 0},
         3,
         {60, 50, 40, 30, 20, 10}},
        {"palette with transparency",
         {PNG_COLOR_TYPE_PALETTE, 8, palette, {128}, false},
         {1, 0},
         4,
         {60, 50, 40, 255, 30, 20, 10, 128}},
    };
    for (const Case& c : cases) {
        bool loaded = false;
        const niImage<unsigned char> image = load(c.spec, 2, {c.row}, loaded);
        ASSERT_TRUE(loaded) << c.what;
        EXPECT_EQ(c.channels, image.channels) << c.what;
        // Rows are packed: width times channels bytes each.
        EXPECT_EQ(2 * c.channels, image.rowLength) << c.what;
        EXPECT_EQ(c.expected, samples(image)) << c.what;
    }
}

TEST_F(PNGFile, FourBitPaletteFails)
{
    bool loaded = true;
    // 0x10 packs indices 1 and 0 at 4 bits each; the loader must refuse this depth.
    load({PNG_COLOR_TYPE_PALETTE, 4, {{1, 2, 3}, {4, 5, 6}}, {}, false}, 2, {{0x10}}, loaded);
    EXPECT_FALSE(loaded);
}

TEST_F(PNGFile, SaveAndLoadEveryChannelCount)
{
    for (int channels = 1; channels <= 4; ++channels) {
        // Sample i is i * 13 modulo 256.
        niImage<unsigned char> image(5, 3, channels, -8);
        for (int i = 0; i < image.size; ++i) {
            image.data[i] = static_cast<unsigned char>(i * 13);
        }
        ASSERT_TRUE(niTypes::savePNG(image, folder.wide("out.png"))) << channels;
        niImage<unsigned char> back;
        ASSERT_TRUE(niTypes::loadPNG(back, folder.wide("out.png"))) << channels;
        ASSERT_EQ(channels, back.channels);
        for (int y = 0; y < 3; ++y) {
            // Compares only each row's pixel bytes, reached through row().
            EXPECT_TRUE(std::equal(back.row(y), back.row(y) + 5 * channels, image.row(y))) << channels;
        }
    }
}

TEST_F(PNGFile, EveryCompressionLevelKeepsThePixels)
{
    niImage<unsigned char> image(7, 4, 4, 28);
    for (int i = 0; i < image.size; ++i) {
        image.data[i] = static_cast<unsigned char>(i * 29 + i / 5);
    }
    // -1 selects zlib's default, 0 stores without compression and 9 compresses hardest.
    for (int level : {-1, 0, 1, 6, 9}) {
        std::stringstream stream;
        ASSERT_TRUE(niTypes::savePNG(image, stream, level)) << level;
        // Rewinds the read position before loading from the stream.
        stream.seekg(0);
        niImage<unsigned char> back;
        ASSERT_TRUE(niTypes::loadPNG(back, stream)) << level;
        ASSERT_EQ(4, back.channels) << level;
        for (int y = 0; y < image.height; ++y) {
            EXPECT_TRUE(std::equal(back.row(y), back.row(y) + 4 * image.width, image.row(y))) << level;
        }
    }
}

TEST_F(PNGFile, SavedColourIsBlueGreenRedInMemory)
{
    // In memory 1, 2, 3 is blue, green, red, so libpng reading the file as RGB must see 3 first
    // and 1 last.
    niImage<unsigned char> image(1, 1, 3, -1);
    image.data[0] = 1;
    image.data[1] = 2;
    image.data[2] = 3;
    std::stringstream stream;
    ASSERT_TRUE(niTypes::savePNG(image, stream));
    stream.seekg(0);
    png_image probe = {};
    probe.version = PNG_IMAGE_VERSION;
    const std::string bytes = stream.str();
    ASSERT_TRUE(png_image_begin_read_from_memory(&probe, bytes.data(), bytes.size()));
    probe.format = PNG_FORMAT_RGB;
    unsigned char rgb[3];
    ASSERT_TRUE(png_image_finish_read(&probe, nullptr, rgb, 0, nullptr));
    EXPECT_EQ(3, rgb[0]);
    EXPECT_EQ(1, rgb[2]);
}

TEST_F(PNGFile, DamagedFilesFail)
{
    niImage<unsigned char> image(40, 30, 3, -1);
    for (int i = 0; i < image.size; ++i) {
        image.data[i] = static_cast<unsigned char>(i * i);
    }
    std::stringstream stream;
    ASSERT_TRUE(niTypes::savePNG(image, stream));
    const std::string good = stream.str();

    std::vector<std::string> damaged;
    for (size_t length :
         {size_t(0), size_t(7), size_t(8), size_t(20), size_t(40), good.size() / 2, good.size() - 13}) {
        damaged.push_back(good.substr(0, length));
    }
    // Flips bits every 37 bytes after the 8-byte signature.
    for (size_t at = 8; at < good.size(); at += 37) {
        std::string flipped = good;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
        damaged.push_back(flipped);
    }
    std::string huge = good;
    // Bytes 16 to 23 hold the header's width and height. Setting their upper bytes turns 40 by 30
    // into 0x000F0028 by 0x000F001E, about 983,000 pixels each way.
    huge[16] = 0x00;
    huge[17] = 0x0F;
    huge[20] = 0x00;
    huge[21] = 0x0F;
    damaged.push_back(huge);

    for (const std::string& bytes : damaged) {
        std::istringstream in(bytes);
        niImage<unsigned char> out;
        EXPECT_FALSE(niTypes::loadPNG(out, in)) << "length " << bytes.size();
    }
    niImage<unsigned char> out;
    // A path that does not exist fails as well.
    EXPECT_FALSE(niTypes::loadPNG(out, folder.wide("missing.png")));
}

TEST_F(PNGFile, SaveFailures)
{
    // An empty image and a path into a folder that does not exist are both refused.
    EXPECT_FALSE(niTypes::savePNG(niImage<unsigned char>(), folder.wide("e.png")));
    EXPECT_FALSE(niTypes::savePNG(niImage<unsigned char>(2, 2, 3, -1), folder.wide("no/folder/e.png")));
}
