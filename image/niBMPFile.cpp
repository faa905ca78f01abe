/*
 * Reads and writes uncompressed BMP images as niImage<unsigned char>. transferHeader moves
 * BMPHeader field by field through either a little-endian reader or writer, so both directions
 * share one field order. Loading checks the header against the file length before allocating,
 * turns palette entries into grey values for 8-bit pictures and flips bottom-up rows. Saving
 * writes a grey palette for one-channel images, pads rows to 4 bytes and goes through a
 * file-replacement helper. Short reads and failed writes throw io_error, which the callers turn
 * into false.
 */
#include "image/niBMPFile.h"

#include "platform/fs/AtomicFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <vector>

namespace niTypes {

namespace {

// Thrown at any short read or write of a BMP file and caught by the same loader or saver.
struct io_error
{
};

constexpr uint16_t bmpMagic = 0x4D42;
constexpr uint32_t fileHeaderBytes = 14;
constexpr uint32_t infoHeaderBytes = 40;

struct BMPHeader
{
    uint16_t magic = 0;
    uint32_t fileSize = 0;
    uint16_t reserved1 = 0;
    uint16_t reserved2 = 0;
    uint32_t dataOffset = 0;
    uint32_t headerSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    int32_t xResolution = 0;
    int32_t yResolution = 0;
    uint32_t coloursUsed = 0;
    uint32_t importantColours = 0;
};

class LittleEndianReader
{
  public:
    explicit LittleEndianReader(std::istream& in) : in_(in) {}

    void bytes(void* target, size_t count)
    {
        in_.read(static_cast<char*>(target), static_cast<std::streamsize>(count));
        if (static_cast<size_t>(in_.gcount()) != count) {
            throw io_error();
        }
    }

    template <typename T> void field(T& value)
    {
        // Bytes are combined least significant first into 32 bits and then narrowed to T, so a
        // negative height stored in 32 bits comes out negative again.
        unsigned char raw[sizeof(T)];
        bytes(raw, sizeof(T));
        uint32_t bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i) {
            bits |= uint32_t(raw[i]) << (8 * i);
        }
        value = static_cast<T>(bits);
    }

  private:
    std::istream& in_;
};

class LittleEndianWriter
{
  public:
    explicit LittleEndianWriter(std::ostream& out) : out_(out) {}

    void bytes(const void* source, size_t count)
    {
        out_.write(static_cast<const char*>(source), static_cast<std::streamsize>(count));
        if (!out_) {
            throw io_error();
        }
    }

    template <typename T> void field(T value)
    {
        unsigned char raw[sizeof(T)];
        for (size_t i = 0; i < sizeof(T); ++i) {
            raw[i] = static_cast<unsigned char>(uint32_t(value) >> (8 * i));
        }
        bytes(raw, sizeof(T));
    }

  private:
    std::ostream& out_;
};

// Field by field in file order, so that one list serves reading and writing.
template <typename Stream, typename Header> void transferHeader(Stream& stream, Header& h)
{
    stream.field(h.magic);
    stream.field(h.fileSize);
    stream.field(h.reserved1);
    stream.field(h.reserved2);
    stream.field(h.dataOffset);
    stream.field(h.headerSize);
    stream.field(h.width);
    stream.field(h.height);
    stream.field(h.planes);
    stream.field(h.bitCount);
    stream.field(h.compression);
    stream.field(h.imageSize);
    stream.field(h.xResolution);
    stream.field(h.yResolution);
    stream.field(h.coloursUsed);
    stream.field(h.importantColours);
}

std::streamoff streamLength(std::istream& in)
{
    // The length is measured once so header values can be checked against it, and the stream is
    // rewound to read the header.
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    return length;
}

// Index to grey value for 8-bit pictures; indices without an entry stay as they are.
void readGreyPalette(LittleEndianReader& reader, uint32_t entries, unsigned char grey[256])
{
    for (int i = 0; i < 256; ++i) {
        grey[i] = static_cast<unsigned char>(i);
    }
    for (uint32_t i = 0; i < entries; ++i) {
        unsigned char entry[4];
        reader.bytes(entry, 4);
        if (i < 256) {
            // The brightest of the first three bytes becomes the grey value. Entries past 256 are
            // still read, so the stream moves past the whole palette.
            grey[i] = std::max({entry[0], entry[1], entry[2]});
        }
    }
}

bool readBMP(std::istream& in, niImage<unsigned char>& image)
{
    const std::streamoff fileLength = streamLength(in);
    LittleEndianReader reader(in);
    BMPHeader header;
    transferHeader(reader, header);
    if (header.magic != bmpMagic) {
        return false;
    }
    // A negative height marks rows stored top-down, so only its size counts here.
    const int64_t rows = std::abs(int64_t(header.height));
    // These are the bytes per row that reach the image. Example: width 5 at 24 bits copies 15
    // bytes, stored padded to (24 * 5 + 31) / 32 * 4 = 16.
    const int64_t copyBytes = int64_t(header.bitCount) * header.width / 8;
    // Without an image size the rows are as the format stores them, padded to 4 bytes.
    const int64_t paddedRow = (int64_t(header.bitCount) * header.width + 31) / 32 * 4;
    // Rows the file cannot hold fail before the image is allocated.
    if (header.width <= 0 || rows == 0 || copyBytes > INT32_MAX || rows > INT32_MAX ||
        (header.imageSize == 0 && paddedRow > fileLength / rows)) {
        return false;
    }
    const int64_t imageSize = header.imageSize != 0 ? int64_t(header.imageSize) : paddedRow * rows;
    // A given imageSize sets the stored row length, which must hold at least copyBytes; all rows
    // must also fit in the file length.
    const int64_t storedRow = imageSize / rows;
    if (storedRow < copyBytes || storedRow > fileLength / rows ||
        int64_t(header.coloursUsed) * 4 > fileLength) {
        return false;
    }

    image.create(header.width, static_cast<int>(rows), header.bitCount / 8, static_cast<int>(copyBytes));
    // The created image must hold exactly the copied bytes of all rows; any other size is refused.
    if (int64_t(image.size) != copyBytes * rows) {
        return false;
    }

    unsigned char grey[256];
    const bool hasPalette = header.coloursUsed != 0;
    if (hasPalette) {
        readGreyPalette(reader, header.coloursUsed, grey);
    }
    // The palette is read straight after the header, and pixel data starts at dataOffset whatever
    // lies between.
    in.seekg(header.dataOffset, std::ios::beg);
    std::vector<unsigned char> stored(static_cast<size_t>(storedRow));
    for (int64_t i = 0; i < rows; ++i) {
        reader.bytes(stored.data(), stored.size());
        // A positive height means bottom-up storage, so file row i goes to image row rows - 1 - i;
        // with 3 rows, file row 0 lands in row 2.
        const int64_t y = header.height > 0 ? rows - 1 - i : i;
        unsigned char* target = image.row(static_cast<int>(y));
        std::copy(stored.begin(), stored.begin() + copyBytes, target);
        // Only 8-bit pictures go through the grey table; palettes of other depths are read but not
        // used.
        if (hasPalette && header.bitCount == 8) {
            std::for_each(target, target + copyBytes, [&](unsigned char& index) { index = grey[index]; });
        }
    }
    return true;
}

bool writeBMP(std::ostream& out, const niImage<unsigned char>& image)
{
    const uint32_t copyBytes = uint32_t(image.width) * image.channels;
    const uint32_t storedRow = (copyBytes + 3) / 4 * 4;
    const bool grey = image.channels == 1;
    BMPHeader header;
    header.magic = bmpMagic;
    // One-channel images get a 256-entry palette of 4 bytes each (1024 bytes) between the headers
    // and the pixels.
    header.dataOffset = fileHeaderBytes + infoHeaderBytes + (grey ? 1024 : 0);
    header.fileSize = header.dataOffset + storedRow * image.height;
    header.headerSize = infoHeaderBytes;
    header.width = image.width;
    header.height = image.height;
    header.planes = 1;
    header.bitCount = static_cast<uint16_t>(image.channels * 8);
    header.imageSize = storedRow * image.height;

    LittleEndianWriter writer(out);
    transferHeader(writer, header);
    // Each entry repeats i in its first three bytes, so indices read back as themselves.
    for (int i = 0; grey && i < 256; ++i) {
        const unsigned char entry[4] = {static_cast<unsigned char>(i), static_cast<unsigned char>(i),
                                        static_cast<unsigned char>(i), 0};
        writer.bytes(entry, 4);
    }
    out.seekp(header.dataOffset, std::ios::beg);
    std::vector<unsigned char> stored(storedRow, 0);
    // Rows are written bottom-up to match the positive height in the header. The padding bytes of
    // stored stay 0, since only copyBytes are copied over.
    for (int y = image.height - 1; y >= 0; --y) {
        std::copy(image.row(y), image.row(y) + copyBytes, stored.begin());
        writer.bytes(stored.data(), stored.size());
    }
    return true;
}

bool saveBMPTo(const niImage<unsigned char>& image, const std::filesystem::path& path)
{
    // Grey with alpha has no BMP layout other programs read.
    if (image.data == nullptr || image.channels < 1 || image.channels == 2 || image.channels > 4) {
        return false;
    }
    // io_error from writeBMP is turned into false inside the callback, so the replacement helper
    // receives a plain result.
    return Zantor::Platform::replaceFileThroughStream(path.string(), [&image](std::ostream& out) {
        try {
            return writeBMP(out, image);
        } catch (const io_error&) {
            return false;
        }
    });
}

} // namespace

bool loadBMP(niImage<unsigned char>& image, const std::wstring& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in) {
        return false;
    }
    // A short read or a failed allocation, for example from a huge header, ends the load with
    // false. image may already have been created by then.
    try {
        return readBMP(in, image);
    } catch (const io_error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool saveBMP(const niImage<unsigned char>& image, const std::string& path)
{
    return saveBMPTo(image, std::filesystem::path(path));
}

bool saveBMP(const niImage<unsigned char>& image, const std::wstring& path)
{
    return saveBMPTo(image, std::filesystem::path(path));
}

} // namespace niTypes
