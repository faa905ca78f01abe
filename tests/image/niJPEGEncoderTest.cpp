/*
 * Checks encodeJPEG on small flat pictures, both byte by byte and by round trips through
 * decodeJPEG. Fixed offsets locate the quantization segment, the frame and scan headers, and the
 * first entropy-coded byte. They hold only while the encoder writes the same segments in the same
 * order. The tests then check how quality scales the tables, edge padding, byte stuffing and the
 * inputs the encoder refuses.
 */
#include "image/niJPEGFile.h"

#include "SyntheticPicture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using niTypes::niImage;

namespace {

using Bytes = std::vector<unsigned char>;

// Offset of the quantization segment's marker, which comes right after the segment that the
// checked prefix starts.
constexpr size_t dqtAt = 440;
// First entropy-coded byte. The frame header starts at 574 = 440 + 2 + 132 (the marker, then the
// length 132 read from the quantization header). The frame and scan headers then add 2 + 17 and 2
// + 12 bytes, which reaches 607.
constexpr size_t dataAt = 607;

// Every pixel gets the same three bytes, with b at the lowest address of each pixel.
niImage<unsigned char> flat(int width, int height, unsigned char b, unsigned char g, unsigned char r)
{
    niImage<unsigned char> image(width, height, 3, -1);
    for (int i = 0; i < image.size; i += 3) {
        image.data[i] = b;
        image.data[i + 1] = g;
        image.data[i + 2] = r;
    }
    return image;
}

} // namespace

TEST(niJPEGEncoder, HeaderLayout)
{
    Bytes bytes;
    ASSERT_TRUE(niTypes::encodeJPEG(flat(5, 3, 1, 2, 3), bytes, 100));
    const Bytes start = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I',  'F',  0,    1,
                         2,    0,    0,    1,    0, 1,  0,   0,   0xFF, 0xC4, 0x01, 0xA2};
    EXPECT_EQ(start, Bytes(bytes.begin(), bytes.begin() + start.size()));
    const Bytes quantHeader = {0xFF, 0xDB, 0, 132, 0};
    // The length 132 counts its own two bytes plus two tables of 1 + 64 bytes. So the first
    // table's entries start 5 bytes in and the second's at 70 = 5 + 64 + 1.
    ASSERT_EQ(quantHeader, Bytes(bytes.begin() + dqtAt, bytes.begin() + dqtAt + 5));
    // At quality 100 every entry of both tables is 1.
    for (size_t i = 0; i < 64; ++i) {
        EXPECT_EQ(1, bytes[dqtAt + 5 + i]);
        EXPECT_EQ(1, bytes[dqtAt + 70 + i]);
    }
    const Bytes frame = {0xFF, 0xC0, 0,    17,   8, 0,  3, 0, 5, 3, 1,    0x22, 0,    2, 0x11, 1, 3,
                         0x11, 1,    0xFF, 0xDA, 0, 12, 3, 1, 0, 2, 0x11, 3,    0x11, 0, 63,   0};
    EXPECT_EQ(frame, Bytes(bytes.begin() + 574, bytes.begin() + dataAt));
    // The file must end with the end-of-image marker.
    EXPECT_EQ(0xFF, bytes[bytes.size() - 2]);
    EXPECT_EQ(0xD9, bytes.back());
}

TEST(niJPEGEncoder, QualityScalesTheTables)
{
    Bytes bytes;
    // The expected values fit the usual libjpeg scaling. At quality 50 the factor is 100 percent,
    // so the first entries stay 16 and 17. At quality 1 the factor of 5000 percent gives 800,
    // clamped to 255. At quality 90 the factor is 200 - 180 = 20 percent, turning 16 into 3.
    ASSERT_TRUE(niTypes::encodeJPEG(flat(8, 8, 0, 0, 0), bytes, 50));
    EXPECT_EQ(16, bytes[dqtAt + 5]);
    EXPECT_EQ(17, bytes[dqtAt + 70]);
    ASSERT_TRUE(niTypes::encodeJPEG(flat(8, 8, 0, 0, 0), bytes, 1));
    EXPECT_EQ(255, bytes[dqtAt + 5]);
    ASSERT_TRUE(niTypes::encodeJPEG(flat(8, 8, 0, 0, 0), bytes, 90));
    EXPECT_EQ(3, bytes[dqtAt + 5]);
}

TEST(niJPEGEncoder, SmallAndOddSizesRoundTrip)
{
    struct Case
    {
        int width, height;
        unsigned char b, g, r;
    };
    // Sizes cover one pixel, one past a 16-pixel block, a single row, a tall strip and odd
    // squares. The colours include pure white and black to probe clamping at 0 and 255.
    const Case cases[] = {{1, 1, 30, 140, 220}, {17, 17, 30, 140, 220}, {16, 1, 255, 0, 0},
                          {3, 40, 0, 0, 255},   {9, 9, 255, 255, 255},  {2, 2, 0, 0, 0}};
    for (const Case& c : cases) {
        const niImage<unsigned char> source = flat(c.width, c.height, c.b, c.g, c.r);
        Bytes bytes;
        ASSERT_TRUE(niTypes::encodeJPEG(source, bytes, 95));
        niImage<unsigned char> back;
        ASSERT_TRUE(niTypes::decodeJPEG(back, bytes.data(), bytes.size()));
        ASSERT_EQ(c.width, back.width);
        ASSERT_EQ(c.height, back.height);
        for (int i = 0; i < back.size; ++i) {
            // Flat colour keeps every sample within 3 of the source at quality 95.
            EXPECT_NEAR(source.data[i], back.data[i], 3) << c.width << "x" << c.height << " at " << i;
        }
    }
}

TEST(niJPEGEncoder, EdgePaddingRepeatsTheLastPixels)
{
    // Column 16 fills a partial block on its own. The decoded green there stays near white only
    // when the padding repeats that white column.
    niImage<unsigned char> picture = syntheticPicture(17, 17);
    for (int y = 0; y < 17; ++y) {
        picture.row(y)[16 * 3] = 255;
        picture.row(y)[16 * 3 + 1] = 255;
        picture.row(y)[16 * 3 + 2] = 255;
    }
    Bytes bytes;
    ASSERT_TRUE(niTypes::encodeJPEG(picture, bytes, 100));
    niImage<unsigned char> back;
    ASSERT_TRUE(niTypes::decodeJPEG(back, bytes.data(), bytes.size()));
    for (int y = 0; y < 17; ++y) {
        EXPECT_GE(back.row(y)[16 * 3 + 1], 235) << "row " << y;
    }
}

TEST(niJPEGEncoder, EveryFFInTheDataIsStuffed)
{
    // An LCG fills every byte with noise, which at quality 100 gives many 0xFF bytes in the coded
    // data.
    niImage<unsigned char> noise(64, 64, 3, -1);
    uint32_t random = 7;
    for (int i = 0; i < noise.size; ++i) {
        random = random * 1664525u + 1013904223u;
        noise.data[i] = static_cast<unsigned char>(random >> 24);
    }
    Bytes bytes;
    ASSERT_TRUE(niTypes::encodeJPEG(noise, bytes, 100));
    int stuffed = 0;
    // Stops short of the last two bytes so the closing 0xFF 0xD9 is left out. Every other 0xFF
    // from dataAt on must be followed by a stuffed 0x00.
    for (size_t i = dataAt; i + 2 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF) {
            ASSERT_EQ(0, bytes[i + 1]) << "at " << i;
            ++stuffed;
        }
    }
    // Keeps the test from passing when no 0xFF was produced at all.
    EXPECT_GT(stuffed, 0);
}

TEST(niJPEGEncoder, RefusesWhatItCannotEncode)
{
    Bytes bytes = {1, 2, 3};
    // Four channels, one channel and an empty image are all refused, and bytes keeps its three old
    // values.
    EXPECT_FALSE(niTypes::encodeJPEG(niImage<unsigned char>(4, 4, 4, -1), bytes, 90));
    EXPECT_FALSE(niTypes::encodeJPEG(niImage<unsigned char>(4, 4, 1, -1), bytes, 90));
    EXPECT_FALSE(niTypes::encodeJPEG(niImage<unsigned char>(), bytes, 90));
    EXPECT_EQ(3u, bytes.size());
    // A width of 70000 does not fit the 16-bit width field of a JPEG frame header.
    EXPECT_FALSE(niTypes::encodeJPEG(niImage<unsigned char>(70000, 1, 3, -1), bytes, 90));
}
