/*
 * Checks niImage's creation, row lengths, ownership of external buffers, copying, mirroring and
 * rotation, and the key-colour and stretch helpers that work on it. Helpers build numbered images,
 * read single pixels through row(), and turn an invalid_argument into its message so tests can
 * compare texts.
 */
#include "image/niImage.h"
#include "image/niImageKeyColour.h"
#include "image/niImageStretch.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

using niTypes::niImage;

namespace {

// A tightly packed image whose samples count up from 0.
niImage<unsigned char> numbered(int width, int height, int channels)
{
    niImage<unsigned char> image(width, height, channels, -1);
    for (int i = 0; i < image.size; ++i) {
        image.data[i] = static_cast<unsigned char>(i);
    }
    return image;
}

std::vector<unsigned char> pixel(const niImage<unsigned char>& image, int x, int y)
{
    // row() honours the row length, so padded images read the right bytes.
    const unsigned char* p = image.row(y) + x * image.channels;
    return std::vector<unsigned char>(p, p + image.channels);
}

// Other exception types pass through; no exception gives an empty string.
template <typename F> std::string thrownText(F f)
{
    try {
        f();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(niImage, DefaultIsEmpty)
{
    niImage<unsigned char> image;
    EXPECT_TRUE(image.empty());
    EXPECT_EQ(0, image.width + image.height + image.channels + image.rowLength + image.size);
    EXPECT_FALSE(image.ownsData);
}

TEST(niImage, CreateRowLengths)
{
    struct Case
    {
        int width, height, channels, rowLength, expectedRow, expectedSize;
    };
    // Row length -4 rounds width * channels up to a multiple of four (10 to 12, 9 to 12), -1 keeps
    // it exact, and a positive value is taken as given; size is row length times height.
    const Case cases[] = {
        {10, 5, 1, -4, 12, 60}, {10, 5, 1, -1, 10, 50}, {3, 2, 3, -4, 12, 24}, {4, 4, 3, 20, 20, 80}};
    for (const Case& c : cases) {
        niImage<unsigned char> image;
        image.create(c.width, c.height, c.channels, c.rowLength);
        EXPECT_EQ(c.expectedRow, image.rowLength);
        EXPECT_EQ(c.expectedSize, image.size);
        EXPECT_TRUE(image.ownsData);
    }
}

TEST(niImage, CreateRejectsBadSizesAndKeepsImage)
{
    niImage<unsigned char> image(2, 2, 1, -1);
    unsigned char* before = image.data;
    // Zero width, height, channels or row length, and a negative width, are all refused.
    const int bad[][4] = {{0, 5, 1, -1}, {5, 0, 1, -1}, {5, 5, 0, -1}, {5, 5, 1, 0}, {-3, 5, 1, 10}};
    for (const auto& b : bad) {
        EXPECT_EQ("niImage::create - invalid image size",
                  thrownText([&] { image.create(b[0], b[1], b[2], b[3]); }));
    }
    // A refused create leaves the old buffer and width in place.
    EXPECT_EQ(before, image.data);
    EXPECT_EQ(2, image.width);
}

TEST(niImage, CreateTooLargeIsAllocationFailure)
{
    niImage<unsigned char> bytes;
    // Each of these requests needs at least 2^32 bytes and throws bad_alloc rather than
    // invalid_argument.
    EXPECT_THROW(bytes.create(65536, 65536, 3, -1), std::bad_alloc);
    EXPECT_THROW(bytes.create(1 << 30, 1, 4, -1), std::bad_alloc);
    niImage<float> depth;
    EXPECT_THROW(depth.create(0x8000, 0x8000, 1, -1), std::bad_alloc);
    // The failed create leaves the image empty.
    EXPECT_TRUE(depth.empty());
}

TEST(niImage, RecreateSameSizeKeepsBuffer)
{
    niImage<unsigned char> image = numbered(4, 3, 1);
    unsigned char* before = image.data;
    // 3 x 4 has the same 12 samples as 4 x 3, so the buffer and its contents are kept: data[5] is
    // still 5.
    image.create(3, 4, 1, -1);
    EXPECT_EQ(before, image.data);
    EXPECT_EQ(5, image.data[5]);
    image.create(5, 5, 1, -1);
    EXPECT_TRUE(image.ownsData);
    EXPECT_EQ(25, image.size);
}

TEST(niImage, ExternalDataIsNeverFreedAndCopiesOwn)
{
    std::vector<unsigned char> buffer(12, 7);
    // Row length 6 is 2 pixels of 3 bytes; the image points into the vector and does not own it.
    niImage<unsigned char> image(2, 2, 3, 6, buffer.data());
    EXPECT_FALSE(image.ownsData);
    EXPECT_EQ(buffer.data(), image.data);

    // Copying an image over external data allocates the copy's own buffer.
    niImage<unsigned char> copy(image);
    EXPECT_TRUE(copy.ownsData);
    EXPECT_NE(buffer.data(), copy.data);
    EXPECT_EQ(7, copy.data[11]);

    niImage<unsigned char> owned = numbered(3, 3, 1);
    // Creating over an owned image with a given pointer switches it to that external buffer.
    owned.create(2, 2, 3, 6, buffer.data());
    EXPECT_FALSE(owned.ownsData);
    EXPECT_EQ(buffer.data(), owned.data);
}

TEST(niImage, AssigningEmptyEmpties)
{
    niImage<unsigned char> image = numbered(3, 3, 1);
    image = niImage<unsigned char>();
    EXPECT_TRUE(image.empty());
    EXPECT_EQ(0, image.size);
    EXPECT_FALSE(image.ownsData);
    // Self-assignment of an empty image keeps it empty.
    image = image;
    EXPECT_TRUE(image.empty());
}

TEST(niImage, MirrorOddSizesKeepsMiddle)
{
    niImage<unsigned char> image = numbered(3, 3, 2);
    const niImage<unsigned char> original = image;
    // mirror(0) swaps rows: pixel (0,0) becomes the old (0,2) and the middle row stays.
    image.mirror(0);
    EXPECT_EQ(pixel(original, 0, 2), pixel(image, 0, 0));
    EXPECT_EQ(pixel(original, 2, 1), pixel(image, 2, 1));
    image.mirror(0);
    // After undoing the row swap, mirror(1) swaps columns: (0,0) becomes the old (2,0) and the
    // middle column stays.
    image.mirror(1);
    EXPECT_EQ(pixel(original, 2, 0), pixel(image, 0, 0));
    EXPECT_EQ(pixel(original, 1, 2), pixel(image, 1, 2));
    EXPECT_EQ("niImage::mirror error", thrownText([&] { image.mirror(2); }));

    niImage<float> depth(1, 2, 1, -1);
    depth.data[0] = 1.0f;
    depth.data[1] = 2.0f;
    depth.mirror(0);
    EXPECT_EQ(2.0f, depth.data[0]);
}

TEST(niImage, MirrorHonoursRowPadding)
{
    // Row length -4 gives 4-byte rows for width 3; the padding bytes 99 and 98 must stay in place.
    niImage<unsigned char> image(3, 2, 1, -4);
    const unsigned char values[] = {1, 2, 3, 99, 4, 5, 6, 98};
    std::copy(values, values + 8, image.data);
    image.mirror(1);
    const unsigned char expected[] = {3, 2, 1, 99, 6, 5, 4, 98};
    EXPECT_EQ(std::vector<unsigned char>(expected, expected + 8),
              std::vector<unsigned char>(image.data, image.data + 8));
}

TEST(niImage, Rotate)
{
    const niImage<unsigned char> original = numbered(3, 2, 3);
    struct Case
    {
        int kind, width, height;
        int (*mapX)(int x, int y), (*mapY)(int x, int y);
    };
    // Where each original pixel (x, y) lands: kind 0 moves (2,0) to (0,0), kind 1 moves (0,1) to
    // (0,0), and kind 2 turns the image half round.
    const Case cases[] = {
        {0, 2, 3, [](int, int y) { return y; }, [](int x, int) { return 2 - x; }},
        {1, 2, 3, [](int, int y) { return 1 - y; }, [](int x, int) { return x; }},
        {2, 3, 2, [](int x, int) { return 2 - x; }, [](int, int y) { return 1 - y; }},
    };
    for (const Case& c : cases) {
        niImage<unsigned char> image = original;
        image.rotate(c.kind);
        ASSERT_EQ(c.width, image.width);
        ASSERT_EQ(c.height, image.height);
        // Rotated images come out packed, width * 3 bytes per row.
        EXPECT_EQ(c.width * 3, image.rowLength);
        for (int y = 0; y < original.height; ++y) {
            for (int x = 0; x < original.width; ++x) {
                EXPECT_EQ(pixel(original, x, y), pixel(image, c.mapX(x, y), c.mapY(x, y)))
                    << "kind " << c.kind << " at " << x << "," << y;
            }
        }
    }
}

TEST(niImage, RotateChecksOwnershipFirst)
{
    std::vector<unsigned char> buffer(4);
    niImage<unsigned char> external(2, 2, 1, 2, buffer.data());
    // Kind 7 is also invalid, but the external-data check comes first.
    EXPECT_EQ("niImage::rotate - external data", thrownText([&] { external.rotate(7); }));
    niImage<unsigned char> owned = numbered(2, 2, 1);
    EXPECT_EQ("niImage::rotate error", thrownText([&] { owned.rotate(3); }));
}

TEST(niImageKeyColour, KeyPixelBecomesTransparent)
{
    niImage<unsigned char> image(2, 1, 3, -1);
    const unsigned char values[] = {1, 2, 3, 1, 2, 4};
    std::copy(values, values + 6, image.data);
    // The first pixel matches niIconKeyColour and gets alpha 0; the second differs in its last
    // byte and gets 255.
    ASSERT_TRUE(niTypes::niKeyColourToAlpha(image, niTypes::niIconKeyColour));
    EXPECT_EQ(4, image.channels);
    EXPECT_EQ(8, image.rowLength);
    const unsigned char expected[] = {1, 2, 3, 0, 1, 2, 4, 255};
    EXPECT_EQ(std::vector<unsigned char>(expected, expected + 8),
              std::vector<unsigned char>(image.data, image.data + 8));

    // A second call on the four-channel result returns false and leaves the channel count alone.
    EXPECT_FALSE(niTypes::niKeyColourToAlpha(image, 0));
    EXPECT_EQ(4, image.channels);
}

TEST(niImageStretch, WidensByRepeatingColumn)
{
    const niImage<unsigned char> source = numbered(4, 2, 1);
    niImage<unsigned char> wide;
    ASSERT_TRUE(niTypes::niStretchImage(source, wide, 7, 1));
    ASSERT_EQ(7, wide.width);
    ASSERT_EQ(2, wide.height);
    // Going from 4 to 7 columns repeats source column 1 four times and keeps columns 0, 2 and 3
    // once.
    const unsigned char firstRow[] = {0, 1, 1, 1, 1, 2, 3};
    EXPECT_EQ(std::vector<unsigned char>(firstRow, firstRow + 7),
              std::vector<unsigned char>(wide.row(0), wide.row(0) + 7));
    EXPECT_EQ(7, wide.row(1)[6]);

    niImage<unsigned char> narrow;
    ASSERT_TRUE(niTypes::niStretchImage(source, narrow, 3, 1));
    // Going to 3 columns drops column 1.
    const unsigned char narrowRow[] = {0, 2, 3};
    EXPECT_EQ(std::vector<unsigned char>(narrowRow, narrowRow + 3),
              std::vector<unsigned char>(narrow.data, narrow.data + 3));
}

TEST(niImageStretch, TwoAxes)
{
    const niImage<unsigned char> source = numbered(3, 3, 1);
    niImage<unsigned char> big;
    ASSERT_TRUE(niTypes::niStretchImage(source, big, 5, 4, 1, 1));
    // Columns 0, 1, 1, 1, 2 and rows 0, 1, 1, 2 of the source fill the 5 x 4 result.
    const unsigned char expected[] = {0, 1, 1, 1, 2, 3, 4, 4, 4, 5, 3, 4, 4, 4, 5, 6, 7, 7, 7, 8};
    EXPECT_EQ(std::vector<unsigned char>(expected, expected + 20),
              std::vector<unsigned char>(big.data, big.data + 20));
}

TEST(niImageStretch, Failures)
{
    const niImage<unsigned char> source = numbered(3, 3, 1);
    niImage<unsigned char> destination = numbered(1, 1, 1);
    EXPECT_FALSE(niTypes::niStretchImage(source, destination, 5, 3));
    EXPECT_FALSE(niTypes::niStretchImage(source, destination, 5, -1));
    EXPECT_FALSE(niTypes::niStretchImage(source, destination, 5, 5, 1, 3));
    // These calls return false and leave the destination as it was.
    EXPECT_EQ(1, destination.width);
    // A zero width instead reaches create and throws.
    EXPECT_EQ("niImage::create - invalid image size",
              thrownText([&] { niTypes::niStretchImage(source, destination, 0, 1); }));
}
