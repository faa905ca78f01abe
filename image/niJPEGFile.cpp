#include "image/niJPEGFile.h"

#include "image/niIJPEGDecoder.h"
#include "image/niIJPEGEncoder.h"
#include "platform/fs/AtomicFile.h"

#include <climits>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <system_error>

namespace niTypes {

namespace {

bool writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    Zantor::Platform::AtomicFile file(path.string());
    return file.write(bytes.data(), bytes.size()) && file.commit();
}

bool saveJPEGTo(const niImage<unsigned char>& image, const std::filesystem::path& path, int quality)
{
    std::vector<unsigned char> bytes;
    return encodeJPEG(image, bytes, quality) && writeFile(path, bytes);
}

} // namespace

bool decodeJPEG(niImage<unsigned char>& image, const unsigned char* bytes, size_t length)
{
    try {
        std::unique_ptr<niImageJPEG::niIJPEGDecoder> decoder(niImageJPEG::niCreateJPEGDecoder());
        decoder->setData(bytes, length);
        int width = 0;
        int height = 0;
        decoder->getSize(width, height);
        // The picture must fit the image's 32-bit element count.
        if (int64_t(width) * 3 * height > INT_MAX) {
            return false;
        }
        // Huffman coding spends one bit at the least on every 8x8 block (a progressive DC scan;
        // sequential files spend two), so no more than 512 pixels come from one byte: a picture
        // the data cannot hold fails before it is allocated and decoded from filler bits.
        if (int64_t(width) * height > int64_t(512) * int64_t(length)) {
            return false;
        }
        niImage<unsigned char> decoded(width, height, 3, width * 3);
        decoder->decode(decoded.data, decoded.rowLength, niImageJPEG::niJPEGOutputBGR);
        decoder->finish();
        image = std::move(decoded);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool loadJPEG(niImage<unsigned char>& image, const std::wstring& path)
{
    // The whole file is read at once, so its size comes from the file system, which gives one
    // only for a regular file: a folder opens as a stream too, and its reported end is no size.
    const std::filesystem::path file(path);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    if (error || size == 0 || size > std::uintmax_t(std::numeric_limits<std::streamsize>::max()) || !in) {
        return false;
    }
    const auto length = static_cast<std::streamsize>(size);
    try {
        std::vector<unsigned char> bytes(static_cast<size_t>(length));
        in.read(reinterpret_cast<char*>(bytes.data()), length);
        return in.gcount() == length && decodeJPEG(image, bytes.data(), bytes.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool encodeJPEG(const niImage<unsigned char>& image, std::vector<unsigned char>& bytes, int quality)
{
    if (image.data == nullptr || image.channels != 3 || quality < 1 || quality > 100) {
        return false;
    }
    bytes.clear();
    try {
        std::unique_ptr<niImageJPEG::niIJPEGEncoder> encoder(niImageJPEG::niCreateJPEGEncoder());
        encoder->setup(quality, false, niImageJPEG::niJPEGSubsampling420);
        encoder->encode(bytes, image.data, image.rowLength, niImageJPEG::niJPEGInputBGR, image.width,
                        image.height);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool saveJPEG(const niImage<unsigned char>& image, const std::string& path, int quality)
{
    return saveJPEGTo(image, std::filesystem::path(path), quality);
}

bool saveJPEG(const niImage<unsigned char>& image, const std::wstring& path, int quality)
{
    return saveJPEGTo(image, std::filesystem::path(path), quality);
}

} // namespace niTypes
