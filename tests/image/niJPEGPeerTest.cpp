// Our codec against libjpeg-turbo's command-line tools: files made by cjpeg decode to
// nearly the pixels djpeg gives, and djpeg reads the files we write.
#include "image/niBMPFile.h"
#include "image/niIJPEGDecoder.h"
#include "image/niJPEGFile.h"

#include "SyntheticPicture.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using niTypes::niImage;
using OrvaneTests::ScratchFolder;

namespace {

using Bytes = std::vector<unsigned char>;

// Reads the whole file; a file that cannot be opened yields an empty vector.
Bytes readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file's contents; an open failure is not reported.
void writeBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Mean absolute difference per channel and the largest single difference, filled in by compare.
struct Difference
{
    double meanPerChannel[3] = {};
    int largest = 0;
};

// Compares a 3-channel picture with a 3- or 1-channel one of the same size.
Difference compare(const niImage<unsigned char>& ours, const niImage<unsigned char>& theirs)
{
    Difference d;
    double sums[3] = {};
    for (int y = 0; y < ours.height; ++y) {
        for (int x = 0; x < ours.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                // A 1-channel reference, as djpeg gives for grayscale files, supplies its one
                // sample for all three of our channels.
                const int reference = theirs.row(y)[x * theirs.channels + (theirs.channels == 3 ? c : 0)];
                const int delta = std::abs(ours.row(y)[3 * x + c] - reference);
                sums[c] += delta;
                d.largest = std::max(d.largest, delta);
            }
        }
    }
    for (int c = 0; c < 3; ++c) {
        // Means are per pixel; for 211x157 the divisor is 33127.
        d.meanPerChannel[c] = sums[c] / (double(ours.width) * ours.height);
    }
    return d;
}

// Peak signal-to-noise ratio over all three channels of two same-sized 3-channel pictures: 10
// log10(255² / mean squared error). Identical pictures make the error 0 and the result infinite,
// which passes any lower bound.
double psnr(const niImage<unsigned char>& a, const niImage<unsigned char>& b)
{
    double squares = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int i = 0; i < a.width * 3; ++i) {
            const double delta = double(a.row(y)[i]) - b.row(y)[i];
            squares += delta * delta;
        }
    }
    return 10 * std::log10(255.0 * 255.0 / (squares / (double(a.width) * a.height * 3)));
}

// Drives the decoder directly to get the text of the runtime_error it throws. An empty string
// means the whole decode succeeded.
std::string decoderError(const Bytes& bytes)
{
    std::unique_ptr<niTypes::niImageJPEG::niIJPEGDecoder> decoder(
        niTypes::niImageJPEG::niCreateJPEGDecoder());
    try {
        decoder->setData(bytes.data(), bytes.size());
        int width = 0;
        int height = 0;
        // The size is read after setData and before allocating, so the buffer holds width × height
        // × 3 bytes.
        decoder->getSize(width, height);
        std::vector<unsigned char> out(size_t(width) * height * 3);
        decoder->decode(out.data(), width * 3, 1);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

class JPEGPeer : public ::testing::Test
{
  protected:
    // Odd sizes, so neither dimension is a multiple of 8 or 16 and every layout ends in partial
    // blocks.
    static constexpr int width = 211;
    static constexpr int height = 157;

    void SetUp() override { usePicture(width, height); }

    // Each call overwrites source.ppm, the file every later cjpeg run encodes.
    void usePicture(int pictureWidth, int pictureHeight)
    {
        picture = syntheticPicture(pictureWidth, pictureHeight);
        ASSERT_TRUE(writePPM(picture, folder.file("source.ppm")));
    }

    // Runs cjpeg with the options on the source picture and returns the file's bytes.
    Bytes cjpeg(const std::string& options)
    {
        // Paths are wrapped in single quotes for the shell.
        run("cjpeg " + options + " -outfile '" + folder.file("peer.jpg") + "' '" + folder.file("source.ppm") +
            "'");
        return readBytes(folder.file("peer.jpg"));
    }

    // djpeg's decoding of the bytes, read back through our BMP reader.
    niImage<unsigned char> djpeg(const Bytes& bytes)
    {
        writeBytes(folder.file("in.jpg"), bytes);
        // djpeg writes BMP, so its pixels come back through our BMP reader rather than our JPEG
        // decoder.
        run("djpeg -bmp -outfile '" + folder.file("out.bmp") + "' '" + folder.file("in.jpg") + "'");
        niImage<unsigned char> decoded;
        // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(niTypes::loadBMP(decoded, folder.wide("out.bmp")));
        return decoded;
    }

    // A file made with the cjpeg options decodes to djpeg's pixels within the tolerance.
    void expectLikeDjpeg(const std::string& options)
    {
        const Bytes bytes = cjpeg(options);
        niImage<unsigned char> ours;
        ASSERT_TRUE(niTypes::decodeJPEG(ours, bytes.data(), bytes.size())) << options;
        const niImage<unsigned char> theirs = djpeg(bytes);
        ASSERT_EQ(theirs.width, ours.width) << options;
        ASSERT_EQ(theirs.height, ours.height) << options;
        const Difference d = compare(ours, theirs);
        // Tolerances shared by the peer tests: at most 1 on average per channel and 8 at any one
        // sample.
        for (double mean : d.meanPerChannel) {
            EXPECT_LE(mean, 1.0) << options;
        }
        EXPECT_LE(d.largest, 8) << options;
    }

    static void run(const std::string& command) { ASSERT_EQ(0, std::system(command.c_str())) << command; }

    // One scratch folder per test, holding the files the helpers pass between the programs.
    ScratchFolder folder;
    niImage<unsigned char> picture;
};

} // namespace

TEST_F(JPEGPeer, DecodesLikeLibjpegTurbo)
{
    // Five layouts times three restart settings make 15 files. The B suffix gives the restart
    // interval in MCUs instead of MCU rows.
    const char* layouts[] = {"-sample 2x2", "-sample 2x1", "-sample 1x2", "-sample 1x1", "-grayscale"};
    const char* restarts[] = {"", "-restart 1", "-restart 5B"};
    for (const char* layout : layouts) {
        for (const char* restart : restarts) {
            const std::string options = std::string(layout) + " " + restart + " -quality 85";
            const Bytes bytes = cjpeg(options);
            niImage<unsigned char> ours;
            ASSERT_TRUE(niTypes::decodeJPEG(ours, bytes.data(), bytes.size())) << options;
            const niImage<unsigned char> theirs = djpeg(bytes);
            ASSERT_EQ(width, ours.width);
            ASSERT_EQ(height, ours.height);
            ASSERT_EQ(width, theirs.width);
            const Difference d = compare(ours, theirs);
            for (double mean : d.meanPerChannel) {
                EXPECT_LE(mean, 1.0) << options;
            }
            EXPECT_LE(d.largest, 8) << options;
        }
    }
}

TEST_F(JPEGPeer, EvenSizesMatchUpToTheLastRowAndColumn)
{
    // 212x158 is even both ways but not a multiple of 16, so the last column and row sit in a
    // partial block. Only those are compared, at a tolerance of 4.
    usePicture(212, 158);
    for (const char* layout : {"-sample 2x2", "-sample 2x1", "-sample 1x2"}) {
        const Bytes bytes = cjpeg(std::string(layout) + " -quality 95");
        niImage<unsigned char> ours;
        ASSERT_TRUE(niTypes::decodeJPEG(ours, bytes.data(), bytes.size())) << layout;
        const niImage<unsigned char> theirs = djpeg(bytes);
        for (int y = 0; y < 158; ++y) {
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(theirs.row(y)[211 * 3 + c], ours.row(y)[211 * 3 + c], 4)
                    << layout << " row " << y;
            }
        }
        for (int i = 0; i < 212 * 3; ++i) {
            EXPECT_NEAR(theirs.row(157)[i], ours.row(157)[i], 4) << layout << " column " << i / 3;
        }
    }
}

TEST_F(JPEGPeer, DecodesOneScanPerComponent)
{
    // One scan per component, so no scan interleaves components.
    std::ofstream(folder.file("scans.txt")) << "0;\n1;\n2;\n";
    for (const char* layout : {"-sample 2x2", "-sample 2x1", "-sample 1x1"}) {
        const std::string options =
            std::string(layout) + " -restart 2 -quality 80 -scans '" + folder.file("scans.txt") + "'";
        const Bytes bytes = cjpeg(options);
        niImage<unsigned char> ours;
        ASSERT_TRUE(niTypes::decodeJPEG(ours, bytes.data(), bytes.size())) << options;
        const Difference d = compare(ours, djpeg(bytes));
        for (double mean : d.meanPerChannel) {
            EXPECT_LE(mean, 1.0) << options;
        }
        EXPECT_LE(d.largest, 8) << options;
    }
}

TEST_F(JPEGPeer, DecodesProgressiveFilesLikeLibjpegTurbo)
{
    // cjpeg's own progression: DC with successive approximation, spectral bands of luma,
    // refinement scans and runs of empty blocks.
    const char* layouts[] = {"-sample 2x2", "-sample 2x1", "-sample 1x2", "-sample 1x1", "-grayscale"};
    const char* restarts[] = {"", "-restart 1", "-restart 3B"};
    for (const char* layout : layouts) {
        for (const char* restart : restarts) {
            // Fifteen progressive files, with the restart settings mirroring the sequential test.
            expectLikeDjpeg(std::string("-progressive ") + layout + " " + restart + " -quality 85");
        }
    }
}

TEST_F(JPEGPeer, DecodesOtherProgressions)
{
    // DC of one component alone and of the two chroma components interleaved, DC without
    // successive approximation, several AC bands, refinement over two bits.
    std::ofstream(folder.file("colour.txt")) << "0: 0 0 0 0;\n1 2: 0 0 0 1;\n1 2: 0 0 1 0;\n"
                                                "0: 1 2 0 2;\n0: 3 20 0 2;\n0: 21 63 0 3;\n"
                                                "1: 1 63 0 0;\n2: 1 10 0 1;\n2: 11 63 0 0;\n"
                                                "0: 21 63 3 2;\n0: 1 63 2 1;\n0: 1 63 1 0;\n2: 1 10 1 0;\n";
    std::ofstream(folder.file("grey.txt")) << "0: 0 0 0 2;\n0: 1 63 0 1;\n0: 0 0 2 1;\n"
                                              "0: 0 0 1 0;\n0: 1 63 1 0;\n";
    // Each script runs at 211x157, at 9x7, which is smaller than a 16x16 MCU, and at a single
    // pixel.
    for (const auto& size : {std::pair(211, 157), std::pair(9, 7), std::pair(1, 1)}) {
        usePicture(size.first, size.second);
        for (const char* layout : {"-sample 2x2", "-sample 1x2", "-sample 1x1"}) {
            expectLikeDjpeg(std::string(layout) + " -restart 2B -quality 90 -scans '" +
                            folder.file("colour.txt") + "'");
        }
        expectLikeDjpeg("-grayscale -quality 70 -scans '" + folder.file("grey.txt") + "'");
    }
}

TEST_F(JPEGPeer, FlatProgressivePicturesAreNotTakenForShortData)
{
    // A DC scan without successive approximation codes each block of a flat picture with one
    // bit, and runs of empty blocks cost next to nothing: far more pixels per byte than a
    // sequential file can hold.
    niImage<unsigned char> flat(1024, 1024, 3, -1);
    // Every sample is 90. The scripts code DC without successive approximation and each AC band in
    // its own scan.
    std::fill(flat.data, flat.data + 1024 * 1024 * 3, 90);
    ASSERT_TRUE(writePPM(flat, folder.file("source.ppm")));
    std::ofstream(folder.file("grey.txt")) << "0: 0 0 0 0;\n0: 1 63 0 0;\n";
    std::ofstream(folder.file("colour.txt")) << "0 1 2: 0 0 0 0;\n0: 1 63 0 0;\n1: 1 63 0 0;\n2: 1 63 0 0;\n";
    for (const auto& [layout, script] : {std::pair("-grayscale", "grey.txt"), std::pair("", "colour.txt")}) {
        const std::string options = std::string(layout) + " -scans '" + folder.file(script) + "'";
        const Bytes bytes = cjpeg(options);
        niImage<unsigned char> ours;
        // The file size is printed on failure to show how few bytes hold the 1024x1024 picture.
        ASSERT_TRUE(niTypes::decodeJPEG(ours, bytes.data(), bytes.size())) << options << ", " << bytes.size();
        // Checks the blue sample of the centre pixel.
        EXPECT_NEAR(90, ours.row(512)[512 * 3], 1) << options;
    }
}

TEST_F(JPEGPeer, TruncatedProgressiveFilesFail)
{
    const Bytes bytes = cjpeg("-progressive -sample 2x2 -quality 85");
    niImage<unsigned char> image;
    ASSERT_TRUE(niTypes::decodeJPEG(image, bytes.data(), bytes.size()));
    // Every cut, within a scan or between two (where what was read makes a blurred picture).
    for (size_t length = 2; length < bytes.size(); length += 37) {
        // Lengths 2, 39, 76 and onwards in steps of 37 bytes.
        EXPECT_FALSE(niTypes::decodeJPEG(image, bytes.data(), length)) << "length " << length;
    }
    // Coded data never holds 0xFF followed by these codes, because each 0xFF there is stuffed or
    // starts a restart marker. So every hit is a real scan, end-of-image or Huffman-table marker,
    // and the cut falls just before a segment.
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xDA || bytes[i + 1] == 0xD9 || bytes[i + 1] == 0xC4)) {
            EXPECT_FALSE(niTypes::decodeJPEG(image, bytes.data(), i)) << "cut at " << i;
        }
    }
    // Dropping only the end-of-image marker is reported as a corrupted image.
    EXPECT_EQ("JPEGDecoder: Corrupted image", decoderError(Bytes(bytes.begin(), bytes.end() - 2)));
}

TEST_F(JPEGPeer, MutatedProgressiveFilesNeverCrash)
{
    usePicture(48, 40);
    const Bytes good = cjpeg("-progressive -sample 2x2 -restart 1 -quality 75");
    uint32_t random = 7;
    // 400 rounds, each overwriting 1 to 4 bytes (1 + round % 4). Positions and values come from a
    // fixed-seed LCG, so every run mutates the same bytes.
    for (int round = 0; round < 400; ++round) {
        Bytes bytes = good;
        for (int k = 0; k < 1 + round % 4; ++k) {
            random = random * 1664525u + 1013904223u;
            bytes[(random >> 8) % bytes.size()] = static_cast<unsigned char>(random >> 24);
        }
        niImage<unsigned char> image;
        // Failure is allowed; a success must still give packed 3-channel rows.
        if (niTypes::decodeJPEG(image, bytes.data(), bytes.size())) {
            EXPECT_EQ(image.width * 3, image.rowLength);
        }
    }
}

TEST_F(JPEGPeer, EndlesslyRepeatedScansAreRefused)
{
    usePicture(40, 24);
    // DC of all components in one scan, then one first AC scan per component. The last scan is
    // component 2's full AC band.
    std::ofstream(folder.file("scans.txt")) << "0 1 2: 0 0 0 0;\n0: 1 63 0 0;\n1: 1 63 0 0;\n2: 1 63 0 0;\n";
    const Bytes bytes = cjpeg("-sample 1x1 -quality 80 -scans '" + folder.file("scans.txt") + "'");
    // Ends as the offset of the last 0xFFDA, where that final scan starts.
    size_t lastScan = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA) {
            lastScan = i;
        }
    }
    ASSERT_GT(lastScan, 0u);
    // The last scan again before the end-of-image marker: it codes the same values again.
    auto repeated = [&](int times) {
        Bytes file(bytes.begin(), bytes.end() - 2);
        for (int i = 0; i < times; ++i) {
            file.insert(file.end(), bytes.begin() + lastScan, bytes.end() - 2);
        }
        file.insert(file.end(), bytes.end() - 2, bytes.end());
        return file;
    };
    niImage<unsigned char> once;
    ASSERT_TRUE(niTypes::decodeJPEG(once, bytes.data(), bytes.size()));
    const Bytes fewTimes = repeated(5);
    niImage<unsigned char> again;
    ASSERT_TRUE(niTypes::decodeJPEG(again, fewTimes.data(), fewTimes.size()));
    // Repeating a first AC scan sets the same coefficients again, so five copies decode to
    // identical pixels.
    EXPECT_TRUE(std::equal(once.data, once.data + 40 * 24 * 3, again.data));
    // A thousand copies are refused as corrupt.
    EXPECT_EQ("JPEGDecoder: Corrupted image", decoderError(repeated(1000)));
}

TEST_F(JPEGPeer, ArithmeticFilesAreRefused)
{
    // Arithmetic-coded frames are rejected by their SOF marker, each with its own message.
    EXPECT_EQ("JPEGDecoder: Unsupported encoding (SOF9 marker found).", decoderError(cjpeg("-arithmetic")));
    EXPECT_EQ("JPEGDecoder: Unsupported encoding (SOF10 marker found).",
              decoderError(cjpeg("-arithmetic -progressive")));
}

TEST_F(JPEGPeer, RestartMarkersResynchroniseAfterDamage)
{
    const Bytes bytes = cjpeg("-sample 2x2 -restart 1 -quality 85");
    std::vector<size_t> markers;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        // Restart markers run from 0xFFD0 to 0xFFD7.
        if (bytes[i] == 0xFF && bytes[i + 1] >= 0xD0 && bytes[i + 1] <= 0xD7) {
            markers.push_back(i);
        }
    }
    // With 2x2 sampling an MCU row is 16 pixel rows, so 157 rows make 10 intervals separated by 9
    // markers.
    ASSERT_GE(markers.size(), 8u);

    // Garbage inside one restart segment spoils at most that band of rows.
    Bytes damaged = bytes;
    // Overwrites every third byte inside the segment after the fourth marker, keeping clear of its
    // ends; 0x55 never forms a marker. That segment is MCU row 4, pixel rows 64 to 79, away from
    // the rows checked below.
    for (size_t i = markers[3] + 6; i < markers[4] - 4; i += 3) {
        damaged[i] = 0x55;
    }
    niImage<unsigned char> ours;
    ASSERT_TRUE(niTypes::decodeJPEG(ours, damaged.data(), damaged.size()));
    // The reference is djpeg's decoding of the undamaged file.
    const niImage<unsigned char> theirs = djpeg(bytes);
    for (int y : {0, 15, 100, height - 1}) {
        for (int i = 0; i < width * 3; ++i) {
            EXPECT_NEAR(theirs.row(y)[i], ours.row(y)[i], 8) << "row " << y;
        }
    }

    // Without its markers the decoder cannot find the next segment.
    Bytes stripped;
    size_t next = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (next < markers.size() && i == markers[next]) {
            // Skips both bytes of the marker, this increment plus the loop's.
            ++i;
            ++next;
            continue;
        }
        stripped.push_back(bytes[i]);
    }
    EXPECT_EQ("JPEGDecoder: Derailed while trying to find RST.", decoderError(stripped));
}

TEST_F(JPEGPeer, OurFilesDecodeWithDjpeg)
{
    struct Case
    {
        int quality;
        double minimumPSNR;
    };
    // Each quality has its own PSNR floor against the source picture from SetUp.
    for (const Case c : {Case{90, 38.0}, Case{100, 45.0}, Case{50, 32.0}}) {
        Bytes bytes;
        ASSERT_TRUE(niTypes::encodeJPEG(picture, bytes, c.quality));
        const niImage<unsigned char> theirs = djpeg(bytes);
        ASSERT_EQ(width, theirs.width);
        ASSERT_EQ(3, theirs.channels);
        EXPECT_GE(psnr(picture, theirs), c.minimumPSNR) << "quality " << c.quality;

        niImage<unsigned char> ours;
        ASSERT_TRUE(niTypes::decodeJPEG(ours, bytes.data(), bytes.size()));
        // Our decoder must also agree with djpeg on our own files.
        const Difference d = compare(ours, theirs);
        EXPECT_LE(d.largest, 8) << "quality " << c.quality;
    }
}
