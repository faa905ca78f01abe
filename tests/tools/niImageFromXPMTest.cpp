/*
 * Checks that niImageFromXPM turns an XPM line array into a four-channel image and that input
 * without a picture throws. The first test reads each pixel through pixelAt: every colour keeps
 * its red, green and blue bytes, with alpha 255, except the icons' key colour, whose alpha is 0.
 * The second test expects each bad input, a null pointer included, to fail with the same
 * invalid_argument message from niImage::create.
 */
#include "tools/niImageFromXPM.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using niTypes::niImageFromXPM;

namespace {

// Red 1, green 2, blue 3 is the icons' key colour.
const char* const kIcon[] = {
    "3 2 4 1", "k c #010203", "r c #FF0000", "b c #0000FF", "s c #030201", "krb", "bsk",
};

using Bytes = std::vector<int>;

// Steps four bytes per column, which holds because the first test checks that channels is 4. The
// result is ints so that expectations can be written as brace lists of numbers.
Bytes pixelAt(const niTypes::niImage<unsigned char>& image, int row, int column)
{
    const unsigned char* p = image.row(row) + 4 * column;
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

TEST(niImageFromXPM, GivesRedGreenBlueWithTheKeyColourTransparent)
{
    const niTypes::niImage<unsigned char> image = niImageFromXPM(kIcon);
    ASSERT_FALSE(image.empty());
    EXPECT_TRUE(image.ownsData);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.channels, 4);
    // Each row is 3 pixels of 4 bytes, so 12 bytes, and 2 such rows make 24.
    EXPECT_EQ(image.rowLength, 12);
    EXPECT_EQ(image.size, 24);

    // The key colour keeps its red, green and blue bytes and gets alpha 0; other colours get alpha
    // 255.
    EXPECT_EQ(pixelAt(image, 0, 0), (Bytes{1, 2, 3, 0}));
    EXPECT_EQ(pixelAt(image, 0, 1), (Bytes{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 0, 2), (Bytes{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(image, 1, 0), (Bytes{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(image, 1, 1), (Bytes{3, 2, 1, 255})) << "the key read in the other order stays opaque";
    EXPECT_EQ(pixelAt(image, 1, 2), (Bytes{1, 2, 3, 0}));
}

TEST(niImageFromXPM, LinesWithoutAPictureThrow)
{
    const char* const noPixels[] = {"0 0 1 1", "k c #010203"};
    const char* const badHeader[] = {"not an icon"};
    // The null pointer is cast to the arrays' type so that the braced list deduces a single
    // element type.
    for (const char* const* xpm : {noPixels, badHeader, static_cast<const char* const*>(nullptr)}) {
        try {
            niImageFromXPM(xpm);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& error) {
            // A zero size, a header that does not parse and a null pointer all fail with the same
            // message.
            EXPECT_STREQ(error.what(), "niImage::create - invalid image size");
        }
    }
}
