// Decoding and encoding 4096 x 4096 photo-like 4:2:0 JPEGs (a smooth and a grainy
// picture) with our codec, beside libjpeg-turbo and stb_image measured in the same run, and
// decoding the same pictures as progressive files. Prints medians and ratios.
#include "image/niIJPEGDecoder.h"
#include "image/niJPEGFile.h"

#include "SyntheticPicture.h"

#include <stb_image.h>
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int side = 4096;
constexpr int quality = 90;
// Odd, so medianMilliseconds can take the middle element: with 7 runs it returns times[3], the
// fourth fastest.
constexpr int runs = 7;

using Bytes = std::vector<unsigned char>;

// Times each run separately, sorts and returns the middle time, so one slow run on a busy machine
// does not move the result.
double medianMilliseconds(const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[runs / 2];
}

// Compresses into the caller's buffer; TJFLAG_NOREALLOC forbids growing it, so it must already
// hold tjBufSize bytes. A failure prints the library's message and ends the process.
Bytes turboEncode(tjhandle handle, const niTypes::niImage<unsigned char>& picture, Bytes& buffer,
                  int flags = 0)
{
    unsigned char* out = buffer.data();
    unsigned long size = buffer.size();
    if (tjCompress2(handle, picture.data, picture.width, picture.rowLength, picture.height, TJPF_BGR, &out,
                    &size, TJSAMP_420, quality, TJFLAG_NOREALLOC | flags) != 0) {
        std::fprintf(stderr, "libjpeg-turbo: %s\n", tjGetErrorStr());
        std::exit(1);
    }
    // out points into buffer, so the bytes are copied out before the next encode reuses it.
    return Bytes(out, out + size);
}

// The benchmark's JPEG file, made by libjpeg-turbo once and kept in the cache folder.
Bytes photoJPEG(tjhandle encoder, const niTypes::niImage<unsigned char>& picture, int grain, Bytes& buffer,
                bool progressive)
{
    // Without ORVANE_BENCH_CACHE the file lives in the system temporary directory.
    const char* cache = std::getenv("ORVANE_BENCH_CACHE");
    const std::filesystem::path folder = cache != nullptr ? cache : std::filesystem::temp_directory_path();
    // The name carries grain and progressive, so each grain gets a baseline and a progressive
    // file.
    const std::filesystem::path path = folder / ("jpeg-photo-4096-grain" + std::to_string(grain) +
                                                 "-q90-420" + (progressive ? "-progressive" : "") + ".jpg");
    std::ifstream in(path, std::ios::binary);
    // A file already present is read whole and used as it is, so encoding happens only on the
    // first run.
    if (in) {
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const Bytes bytes = turboEncode(encoder, picture, buffer, progressive ? TJFLAG_PROGRESSIVE : 0);
    std::filesystem::create_directories(folder);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return bytes;
}

// Below 1 means our code was faster; for example 30 ms against 40 ms prints 0.75.
void report(const char* task, double ours, const char* peer, double theirs)
{
    std::printf("%-8s ours %8.1f ms   %-14s %8.1f ms   ours/peer %.2f\n", task, ours, peer, theirs,
                ours / theirs);
}

double oursDecode(const Bytes& jpeg, Bytes& pixels)
{
    // The decoder is created and destroyed inside the timed work, so its setup cost counts in
    // every run.
    return medianMilliseconds([&] {
        std::unique_ptr<niTypes::niImageJPEG::niIJPEGDecoder> decoder(
            niTypes::niImageJPEG::niCreateJPEGDecoder());
        decoder->setData(jpeg.data(), jpeg.size());
        int width = 0;
        int height = 0;
        decoder->getSize(width, height);
        // Rows are written width * 3 bytes apart into pixels, which measure sizes for a side x
        // side BGR picture.
        decoder->decode(pixels.data(), width * 3, niTypes::niImageJPEG::niJPEGOutputBGR);
        decoder->finish();
    });
}

double turboDecode(tjhandle decompressor, const Bytes& jpeg, Bytes& pixels)
{
    return medianMilliseconds([&] {
        tjDecompress2(decompressor, jpeg.data(), jpeg.size(), pixels.data(), side, side * 3, side, TJPF_BGR,
                      0);
    });
}

void measure(tjhandle compressor, tjhandle decompressor, int grain)
{
    const niTypes::niImage<unsigned char> picture = syntheticPicture(side, side, grain);
    // Sized by tjBufSize as turboEncode's TJFLAG_NOREALLOC needs; it serves the cached files'
    // encodes and every timed libjpeg-turbo encode.
    Bytes encodeBuffer(tjBufSize(side, side, TJSAMP_420));
    const Bytes jpeg = photoJPEG(compressor, picture, grain, encodeBuffer, false);
    std::printf("%d x %d grain %d, 4:2:0 quality %d, %zu bytes, median of %d runs\n", side, side, grain,
                quality, jpeg.size(), runs);

    // 4096 * 4096 * 3 = 50,331,648 bytes, allocated once outside the timings and shared by both
    // decoders.
    Bytes pixels(size_t(side) * side * 3);
    const double ours = oursDecode(jpeg, pixels);
    // stb_image allocates its own output, so that allocation and its free are part of each timed
    // run.
    const double stbDecode = medianMilliseconds([&] {
        int width = 0;
        int height = 0;
        int channels = 0;
        stbi_image_free(
            stbi_load_from_memory(jpeg.data(), static_cast<int>(jpeg.size()), &width, &height, &channels, 3));
    });
    report("decode", ours, "libjpeg-turbo", turboDecode(decompressor, jpeg, pixels));
    report("decode", ours, "stb_image", stbDecode);

    Bytes oursFile;
    const double oursEncode = medianMilliseconds([&] { niTypes::encodeJPEG(picture, oursFile, quality); });
    const double turboEncodeTime =
        medianMilliseconds([&] { turboEncode(compressor, picture, encodeBuffer); });
    report("encode", oursEncode, "libjpeg-turbo", turboEncodeTime);
    std::printf("encoded sizes: ours %zu bytes, libjpeg-turbo %zu bytes\n", oursFile.size(), jpeg.size());

    const Bytes progressive = photoJPEG(compressor, picture, grain, encodeBuffer, true);
    std::printf("progressive, %zu bytes\n", progressive.size());
    report("decode", oursDecode(progressive, pixels), "libjpeg-turbo",
           turboDecode(decompressor, progressive, pixels));
    std::printf("\n");
}

} // namespace

int main()
{
    tjhandle compressor = tjInitCompress();
    tjhandle decompressor = tjInitDecompress();
    // Each grain value gets its own picture, cached files and block of report lines.
    for (int grain : {2, 10}) {
        measure(compressor, decompressor, grain);
    }
    tjDestroy(compressor);
    tjDestroy(decompressor);
    return 0;
}
