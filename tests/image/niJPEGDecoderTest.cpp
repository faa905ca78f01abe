/*
 * Encodes synthetic pictures, then damages their bytes at fixed offsets and checks that the
 * decoder interface throws the expected message, calling setData, getSize, decode and finish in
 * that order. Further tests cover progressive scan headers, truncated entropy data, the three
 * output pixel forms, headers that ask for huge images and randomly mutated files.
 */
#include "image/niIJPEGDecoder.h"
#include "image/niJPEGFile.h"

#include "SyntheticPicture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using niTypes::niImage;
using namespace niTypes::niImageJPEG;

namespace {

using Bytes = std::vector<unsigned char>;

// Our encoder's layout: SOI, APP0 at 2, DHT at 20, DQT at 440, SOF0 at 574, SOS at 593,
// entropy-coded data from 607.
constexpr size_t dhtAt = 20;
constexpr size_t dqtAt = 440;
constexpr size_t frameAt = 574;
constexpr size_t scanAt = 593;
constexpr size_t dataAt = 607;

Bytes encoded(int width, int height, int quality = 90)
{
    Bytes bytes;
    // Reports an encoder failure but still returns the bytes, so the caller goes on.
    EXPECT_TRUE(niTypes::encodeJPEG(syntheticPicture(width, height), bytes, quality));
    return bytes;
}

// Runs the decoder's calls in order; returns the exception text, empty on success.
std::string decodeError(const Bytes& bytes, std::vector<unsigned char>* pixels = nullptr, int form = 1)
{
    // Only runtime_error is caught; other exceptions reach the test.
    std::unique_ptr<niIJPEGDecoder> decoder(niCreateJPEGDecoder());
    try {
        decoder->setData(bytes.data(), bytes.size());
        int width = 0;
        int height = 0;
        decoder->getSize(width, height);
        // Form 0 gives 2 bytes per pixel, form 1 gives 3, and any other form is given 4.
        const int pixelBytes = form == 0 ? 2 : form == 1 ? 3 : 4;
        // Filled with 0xAB so bytes the decoder never writes stay visible; size_t keeps the
        // product from overflowing int.
        std::vector<unsigned char> out(static_cast<size_t>(width) * height * pixelBytes, 0xAB);
        decoder->decode(out.data(), width * pixelBytes, form);
        decoder->finish();
        if (pixels != nullptr) {
            *pixels = out;
        }
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

Bytes patched(Bytes bytes, size_t at, std::initializer_list<unsigned char> values)
{
    std::copy(values.begin(), values.end(), bytes.begin() + at);
    return bytes;
}

Bytes inserted(Bytes bytes, size_t at, std::initializer_list<unsigned char> values)
{
    bytes.insert(bytes.begin() + at, values.begin(), values.end());
    return bytes;
}

} // namespace

TEST(niJPEGDecoder, ReportsEveryDamageWithItsMessage)
{
    const Bytes good = encoded(40, 24);
    // Confirms the fixed layout before any patch relies on it.
    ASSERT_EQ(0xC0, good[frameAt + 1]);
    ASSERT_EQ(0xDA, good[scanAt + 1]);
    struct Case
    {
        Bytes bytes;
        const char* message;
    };
    // Offsets in the messages are hexadecimal: 0240 is 576, frameAt + 2; 0253 is 595, scanAt + 2;
    // 01bc is 444, dqtAt + 4; 0018 is 24, dhtAt + 4.
    const Case cases[] = {
        {patched(good, frameAt + 1, {0xC9}), "JPEGDecoder: Unsupported encoding (SOF9 marker found)."},
        {patched(good, frameAt + 1, {0xCA}), "JPEGDecoder: Unsupported encoding (SOF10 marker found)."},
        {patched(good, frameAt + 1, {0xC2, 0, 17, 12}), "JPEGDecoder: Image must be 8-bit precision"},
        // As progressive, the sequential scan's band 0..63 mixes DC and AC.
        {patched(good, frameAt + 1, {0xC2}), "JPEGDecoder: Malformed scan header at offset 0253"},
        {patched(good, frameAt + 1, {0xC1}), "JPEGDecoder: Unsupported encoding (SOF1 marker found)."},
        {patched(good, frameAt + 4, {12}), "JPEGDecoder: Image must be 8-bit precision"},
        {patched(good, frameAt + 5, {0, 0}), "JPEGDecoder: Image has invalid dimensions"},
        {patched(good, frameAt + 7, {0, 0}), "JPEGDecoder: Image has invalid dimensions"},
        {patched(good, frameAt + 9, {4}), "JPEGDecoder: Image is not in YCbCr format"},
        {patched(good, frameAt + 9, {2}), "JPEGDecoder: Image is not in YCbCr format"},
        {patched(good, frameAt + 10, {0}), "JPEGDecoder: Image is not in Y or YCbCr format"},
        {patched(good, frameAt + 13, {3}), "JPEGDecoder: Image is not in Y or YCbCr format"},
        {patched(good, frameAt + 11, {0x13}), "JPEGDecoder: Unsupported luma sampling format"},
        {patched(good, frameAt + 11, {0x11, 0, 2, 0x22}),
         "JPEGDecoder: Unsupported chroma subsampling format"},
        {patched(good, frameAt + 18, {4}), "JPEGDecoder: Bad frame header"},
        {patched(good, frameAt + 2, {0, 8}), "JPEGDecoder: Malformed frame header at offset 0240"},
        {patched(good, frameAt + 2, {0, 18}), "JPEGDecoder: Malformed frame header at offset 0240"},
        {patched(good, 4, {0xFF, 0xFF}), "JPEGDecoder: Damaged JPEG block at offset    4"},
        {patched(good, 4, {0, 1}), "JPEGDecoder: Damaged JPEG block at offset    4"},
        {patched(good, dqtAt + 4, {0x04}), "JPEGDecoder: Damaged JPEG quantization table at offset 01bc"},
        {patched(good, dqtAt + 3, {66}), "JPEGDecoder: Damaged JPEG quantization table at offset 01bc"},
        {patched(good, dhtAt + 4, {0x24}), "JPEGDecoder: Damaged JPEG huffman table at offset 0018"},
        {patched(good, dhtAt + 5, {3}), "JPEGDecoder: Damaged JPEG huffman table at offset 0018"},
        {patched(good, dhtAt + 2, {0, 20}), "JPEGDecoder: Damaged JPEG huffman table at offset 0018"},
        {patched(good, scanAt + 4, {4}), "JPEGDecoder: Malformed scan header at offset 0253"},
        {patched(good, scanAt + 5, {4}), "JPEGDecoder: Malformed scan header at offset 0253"},
        {patched(good, scanAt + 6, {0x40}), "JPEGDecoder: Malformed scan header at offset 0253"},
        {patched(good, scanAt + 3, {11}), "JPEGDecoder: Malformed scan header at offset 0253"},
        {patched(good, scanAt + 6, {0x22}), "JPEGDecoder: Huffman decoding error"},
        {inserted(good, frameAt, {0xFF, 0xDD, 0, 5, 0, 1, 0}), "JPEGDecoder: Bad DRI marker."},
        {Bytes(good.begin(), good.begin() + frameAt), "JPEGDecoder: JPEG image data is missing."},
        {Bytes(good.begin(), good.begin() + scanAt), "JPEGDecoder: JPEG image data is missing."},
        {Bytes(), "JPEGDecoder: JPEG image data is missing."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.message, decodeError(c.bytes)) << c.message;
    }
}

TEST(niJPEGDecoder, ProgressiveScanHeadersAreChecked)
{
    // Our sequential file made progressive, its scan header replaced.
    const Bytes good = encoded(40, 24);
    // Replaces the 14-byte sequential scan header with the given one after switching the frame
    // marker to progressive.
    auto withScan = [&](std::initializer_list<unsigned char> header) {
        Bytes bytes = patched(good, frameAt + 1, {0xC2});
        bytes.erase(bytes.begin() + scanAt, bytes.begin() + dataAt);
        bytes.insert(bytes.begin() + scanAt, header.begin(), header.end());
        return bytes;
    };
    const char* malformed = "JPEGDecoder: Malformed scan header at offset 0253";
    struct Case
    {
        Bytes bytes;
        const char* message;
    };
    const Case cases[] = {
        {withScan({0xFF, 0xDA, 0, 8, 1, 1, 0x00, 1, 64, 0x00}), malformed},
        {withScan({0xFF, 0xDA, 0, 8, 1, 1, 0x00, 5, 3, 0x00}), malformed},
        {withScan({0xFF, 0xDA, 0, 12, 3, 1, 0x00, 2, 0x11, 3, 0x11, 1, 63, 0x00}), malformed},
        {withScan({0xFF, 0xDA, 0, 8, 1, 1, 0x00, 0, 0, 0x0E}), malformed},
        {withScan({0xFF, 0xDA, 0, 8, 1, 1, 0x00, 0, 0, 0x20}), malformed},
        {withScan({0xFF, 0xDA, 0, 8, 1, 1, 0x03, 1, 63, 0x00}), "JPEGDecoder: Huffman decoding error"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.message, decodeError(c.bytes));
    }
}

TEST(niJPEGDecoder, TruncatedDataIsCorruptOrUndecodable)
{
    const Bytes good = encoded(64, 48);
    // Cuts the file at every seventh byte inside the entropy-coded data, stopping before its last
    // two bytes.
    for (size_t length = dataAt + 1; length < good.size() - 2; length += 7) {
        const std::string error = decodeError(Bytes(good.begin(), good.begin() + length));
        EXPECT_TRUE(error == "JPEGDecoder: Corrupted image" || error == "JPEGDecoder: Huffman decoding error")
            << "length " << length << ": " << error;
    }
    // A lone 0xFF at the end of the data must be reported as corruption.
    Bytes endsInFF(good.begin(), good.begin() + dataAt + 10);
    endsInFF.push_back(0xFF);
    EXPECT_EQ("JPEGDecoder: Corrupted image", decodeError(endsInFF));
}

TEST(niJPEGDecoder, OutputForms)
{
    niImage<unsigned char> picture(2, 1, 3, -1);
    // Two pixels stored blue, green, red, encoded at quality 100.
    const unsigned char bgr[] = {200, 100, 40, 16, 240, 128};
    std::copy(bgr, bgr + 6, picture.data);
    Bytes bytes;
    ASSERT_TRUE(niTypes::encodeJPEG(picture, bytes, 100));

    std::vector<unsigned char> threeBytes;
    ASSERT_EQ("", decodeError(bytes, &threeBytes, niJPEGOutputBGR));
    std::vector<unsigned char> fourBytes;
    ASSERT_EQ("", decodeError(bytes, &fourBytes, niJPEGOutputBGRA));
    std::vector<unsigned char> packed;
    ASSERT_EQ("", decodeError(bytes, &packed, niJPEGOutputRGB555));
    for (int x = 0; x < 2; ++x) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(threeBytes[3 * x + c], fourBytes[4 * x + c]);
        }
        // The four-byte form repeats the three-byte samples and adds alpha 255.
        EXPECT_EQ(255, fourBytes[4 * x + 3]);
        uint16_t pixel;
        std::memcpy(&pixel, &packed[2 * x], 2);
        // The packed form keeps the top 5 bits of each sample: byte 0 in bits 0..4, byte 1 in
        // 5..9, byte 2 in 10..14.
        EXPECT_EQ(threeBytes[3 * x] >> 3, pixel & 31);
        EXPECT_EQ(threeBytes[3 * x + 1] >> 3, (pixel >> 5) & 31);
        EXPECT_EQ(threeBytes[3 * x + 2] >> 3, (pixel >> 10) & 31);
    }
    std::vector<unsigned char> untouched;
    ASSERT_EQ("", decodeError(bytes, &untouched, 7));
    // Form 7 raises no error and writes nothing: all 8 bytes of 2 pixels at 4 bytes stay 0xAB.
    EXPECT_EQ(std::vector<unsigned char>(8, 0xAB), untouched);
}

TEST(niJPEGDecoder, HostileHeadersFailCleanly)
{
    const Bytes good = encoded(40, 24);
    // 65535 x 65535 pixels do not fit an image: refused before any pixel is decoded.
    niImage<unsigned char> image;
    // decodeJPEG returns false here rather than throwing.
    EXPECT_FALSE(
        niTypes::decodeJPEG(image, patched(good, frameAt + 5, {0xFF, 0xFF, 0xFF, 0xFF}).data(), good.size()));
    // 20000 x 20000 fits, and the short data runs out at once.
    const Bytes large = patched(good, frameAt + 5, {0x4E, 0x20, 0x4E, 0x20});
    EXPECT_FALSE(niTypes::decodeJPEG(image, large.data(), large.size()));
    // Sequential files code each component in one scan only.
    Bytes twice(good.begin(), good.end() - 2);
    twice.insert(twice.end(), good.begin() + scanAt, good.end());
    EXPECT_FALSE(niTypes::decodeJPEG(image, twice.data(), twice.size()));
    // Failed decodes leave the image empty.
    EXPECT_TRUE(image.empty());
}

TEST(niJPEGDecoder, MutatedFilesNeverCrash)
{
    const Bytes good = encoded(48, 40, 75);
    uint32_t random = 99;
    // Fixed seed, so the 400 mutated files are the same on every run.
    for (int round = 0; round < 400; ++round) {
        Bytes bytes = good;
        // Round r overwrites 1 + r % 4 bytes, from one to four.
        for (int k = 0; k < 1 + round % 4; ++k) {
            random = random * 1664525u + 1013904223u;
            const size_t at = (random >> 8) % bytes.size();
            bytes[at] = static_cast<unsigned char>(random >> 24);
        }
        niImage<unsigned char> image;
        if (niTypes::decodeJPEG(image, bytes.data(), bytes.size())) {
            // A successful decode must give packed three-byte rows.
            EXPECT_EQ(image.width * 3, image.rowLength);
        }
    }
}
