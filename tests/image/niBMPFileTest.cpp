/*
 * Writes images with saveBMP, reads the raw file bytes back and checks header fields at their
 * fixed offsets, then reloads with loadBMP and compares samples. Hand-built 8-bit files test
 * palette reading, and copies of a good file with single fields patched or cut short must be
 * refused. Each test gets its own scratch folder from the fixture.
 */
#include "image/niBMPFile.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

using niTypes::niImage;
using OrvaneTests::ScratchFolder;

namespace {

std::vector<unsigned char> fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file yields an empty vector.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

uint32_t word(const std::vector<unsigned char>& bytes, size_t at)
{
    // Little-endian 32-bit read; the top byte is widened to uint32_t first so shifting it by 24
    // cannot overflow int.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}

void putWord(std::vector<unsigned char>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

niImage<unsigned char> pattern(int width, int height, int channels)
{
    niImage<unsigned char> image(width, height, channels, -1);
    for (int i = 0; i < image.size; ++i) {
        // Values i * 7 + 3, wrapping past 255, make neighbouring samples differ.
        image.data[i] = static_cast<unsigned char>(i * 7 + 3);
    }
    return image;
}

// Drops row padding, so images with different row lengths compare equal when their pixels match.
std::vector<unsigned char> samples(const niImage<unsigned char>& image)
{
    std::vector<unsigned char> out;
    for (int y = 0; y < image.height; ++y) {
        out.insert(out.end(), image.row(y), image.row(y) + image.width * image.channels);
    }
    return out;
}

// A bottom-up 8-bit file of width x height with the given palette and pixel indices.
std::vector<unsigned char> eightBitFile(int width, int height, const std::vector<unsigned char>& palette,
                                        const std::vector<unsigned char>& indices, bool topDown)
{
    // Stored rows are padded to a multiple of four bytes: width 3 takes 4, width 5 takes 8.
    const uint32_t stored = (width + 3) / 4 * 4;
    // 14 bytes of file header plus a 40-byte info header make 54; the palette follows at 4 bytes
    // per entry.
    const uint32_t offset = 54 + static_cast<uint32_t>(palette.size());
    std::vector<unsigned char> bytes(offset + stored * height, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    putWord(bytes, 2, static_cast<uint32_t>(bytes.size()));
    putWord(bytes, 10, offset);
    putWord(bytes, 14, 40);
    putWord(bytes, 18, width);
    // A negative height marks a file whose rows run top to bottom.
    putWord(bytes, 22, topDown ? uint32_t(-height) : uint32_t(height));
    // One plane at offset 26 and 8 bits per pixel at offset 28.
    bytes[26] = 1;
    bytes[28] = 8;
    // The number of palette entries used, at offset 46.
    putWord(bytes, 46, static_cast<uint32_t>(palette.size() / 4));
    std::copy(palette.begin(), palette.end(), bytes.begin() + 54);
    for (int y = 0; y < height; ++y) {
        // In a bottom-up file the last image row comes first.
        const int fileRow = topDown ? y : height - 1 - y;
        std::copy(indices.begin() + y * width, indices.begin() + (y + 1) * width,
                  bytes.begin() + offset + fileRow * stored);
    }
    return bytes;
}

class BMPFile : public ::testing::Test
{
  protected:
    ScratchFolder folder;
};

} // namespace

TEST_F(BMPFile, ColourRowsArePaddedToFourBytes)
{
    const niImage<unsigned char> image = pattern(3, 2, 3);
    ASSERT_TRUE(niTypes::saveBMP(image, folder.file("c.bmp")));
    const std::vector<unsigned char> bytes = fileBytes(folder.file("c.bmp"));
    // Three pixels of 3 bytes make 9, padded to 12 per row; two rows give 54 + 24 bytes.
    ASSERT_EQ(54u + 12 * 2, bytes.size());
    EXPECT_EQ(54u, word(bytes, 10));
    EXPECT_EQ(24u, bytes[28]);
    // Offset 34 holds the size of the pixel data, 12 * 2.
    EXPECT_EQ(24u, word(bytes, 34));
    // The first stored row is image row 1, as rows are written bottom-up.
    EXPECT_EQ(image.row(1)[0], bytes[54]);
    // Bytes 9..11 of a stored row are padding and must be zero.
    EXPECT_EQ(0, bytes[54 + 9]);

    niImage<unsigned char> back;
    ASSERT_TRUE(niTypes::loadBMP(back, folder.wide("c.bmp")));
    EXPECT_EQ(3, back.channels);
    EXPECT_EQ(samples(image), samples(back));
}

TEST_F(BMPFile, GreyImagesGetAPalette)
{
    const niImage<unsigned char> image = pattern(5, 3, 1);
    ASSERT_TRUE(niTypes::saveBMP(image, folder.wide("g.bmp")));
    const std::vector<unsigned char> bytes = fileBytes(folder.file("g.bmp"));
    // 1078 is 54 + 256 four-byte palette entries; width 5 pads to 8 bytes per row, three rows.
    ASSERT_EQ(1078u + 8 * 3, bytes.size());
    EXPECT_EQ(1078u, word(bytes, 10));
    // Entry 200 of the grey palette has 200 in its colour bytes and 0 in its fourth byte.
    EXPECT_EQ(200u, bytes[54 + 200 * 4 + 1]);
    EXPECT_EQ(0u, bytes[54 + 200 * 4 + 3]);

    niImage<unsigned char> back;
    ASSERT_TRUE(niTypes::loadBMP(back, folder.wide("g.bmp")));
    EXPECT_EQ(samples(image), samples(back));
}

TEST_F(BMPFile, AlphaAndPaddedSourceRows)
{
    // Row length 16 exceeds the 12 packed bytes, so the source rows carry padding that samples()
    // ignores.
    niImage<unsigned char> image(3, 2, 4, 16);
    for (int i = 0; i < image.size; ++i) {
        image.data[i] = static_cast<unsigned char>(i);
    }
    ASSERT_TRUE(niTypes::saveBMP(image, folder.wide("a.bmp")));
    niImage<unsigned char> back;
    ASSERT_TRUE(niTypes::loadBMP(back, folder.wide("a.bmp")));
    EXPECT_EQ(4, back.channels);
    EXPECT_EQ(samples(image), samples(back));
}

TEST_F(BMPFile, PaletteEntriesBecomeGrey)
{
    // Three four-byte entries: entry 1 (10, 200, 30) is expected back as 200 and entry 2 (90, 5,
    // 7) as 90, and index 255, past the three entries, as 255.
    const std::vector<unsigned char> palette = {0, 0, 0, 0, 10, 200, 30, 0, 90, 5, 7, 0};
    const std::vector<unsigned char> indices = {1, 2, 0, 255, 1, 1};
    for (bool topDown : {false, true}) {
        writeBytes(folder.file("p.bmp"), eightBitFile(3, 2, palette, indices, topDown));
        niImage<unsigned char> image;
        ASSERT_TRUE(niTypes::loadBMP(image, folder.wide("p.bmp")));
        const std::vector<unsigned char> expected = {200, 90, 0, 255, 200, 200};
        EXPECT_EQ(expected, samples(image)) << "top-down " << topDown;
    }
}

TEST_F(BMPFile, OneBitImagesThrowInvalidSize)
{
    std::vector<unsigned char> bytes = eightBitFile(8, 1, {}, std::vector<unsigned char>(8, 0), false);
    // Changes the bit count to 1; loadBMP throws rather than returning false.
    bytes[28] = 1;
    writeBytes(folder.file("one.bmp"), bytes);
    niImage<unsigned char> image;
    EXPECT_THROW(niTypes::loadBMP(image, folder.wide("one.bmp")), std::invalid_argument);
}

TEST_F(BMPFile, DamagedFilesFail)
{
    // A 4 x 4 file with no palette and every index 9, 54 + 16 bytes long.
    const std::vector<unsigned char> good = eightBitFile(4, 4, {}, std::vector<unsigned char>(16, 9), false);
    struct Case
    {
        const char* what;
        size_t at;
        uint32_t value;
        size_t length;
    };
    const Case cases[] = {
        {"bad magic", 0, 0x4D43, good.size()},
        {"truncated pixels", 0, 0x4D42, good.size() - 1},
        {"truncated header", 0, 0x4D42, 30},
        {"pixel offset past the end", 10, 5000, good.size()},
        {"image size smaller than the rows", 34, 4, good.size()},
        {"huge image size", 34, 0xFFFFFFF0u, good.size()},
        {"huge palette", 46, 0x40000000u, good.size()},
        {"huge width", 18, 0x7FFFFFFFu, good.size()},
        {"huge height", 22, 0x7FFFFFFFu, good.size()},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = good;
        // Offset 0 patches the two magic bytes; 0x4D42 writes 'B', 'M' back, so those cases differ
        // from the good file only by the length cut below.
        if (c.at == 0) {
            bytes[0] = static_cast<unsigned char>(c.value);
            bytes[1] = static_cast<unsigned char>(c.value >> 8);
        } else {
            putWord(bytes, c.at, c.value);
        }
        // Shortens the file for the truncation cases; other cases keep the full length.
        bytes.resize(c.length);
        writeBytes(folder.file("bad.bmp"), bytes);
        niImage<unsigned char> image;
        EXPECT_FALSE(niTypes::loadBMP(image, folder.wide("bad.bmp"))) << c.what;
    }
    niImage<unsigned char> image;
    // A file that does not exist fails the same way.
    EXPECT_FALSE(niTypes::loadBMP(image, folder.wide("missing.bmp")));
}

TEST_F(BMPFile, SaveFailures)
{
    EXPECT_FALSE(niTypes::saveBMP(niImage<unsigned char>(), folder.wide("empty.bmp")));
    // A folder that does not exist makes the save fail.
    EXPECT_FALSE(niTypes::saveBMP(pattern(2, 2, 3), folder.wide("no/such/folder.bmp")));
    // Grey with alpha has no BMP layout other programs read.
    EXPECT_FALSE(niTypes::saveBMP(pattern(2, 2, 2), folder.wide("grey-alpha.bmp")));
    // The refused save creates no file.
    EXPECT_FALSE(std::filesystem::exists(folder.file("grey-alpha.bmp")));
}
