/*
 * Loads and saves 8-bit PNG images through libpng, with a stream or a file path at either end.
 * Each load or save builds a session that owns the libpng structures and the row-pointer array,
 * then calls readPNG or writePNG. In those functions libpng errors long-jump back to a setjmp and
 * return false. Reading sets expansion, channel order and transparency transforms after the
 * header, then decodes straight into the image's rows. Saving by path goes through
 * replaceFileThroughStream, so the target changes only after a complete write.
 */
#include "image/niPNGFile.h"

#include "platform/fs/AtomicFile.h"

#include <png.h>

#include <csetjmp>
#include <filesystem>
#include <fstream>
#include <new>
#include <vector>

namespace niTypes {

namespace {

// libpng reports errors by a long jump back to the setjmp of the function that drives
// it. Those functions keep only trivially destructible locals; everything that needs
// cleaning up lives in the session objects of their callers.
void jumpOnError(png_structp png, png_const_charp)
{
    // libpng needs an error handler that does not return; this one jumps to the setjmp in readPNG
    // or writePNG.
    png_longjmp(png, 1);
}

// Warnings are dropped; only errors stop reading or writing.
void ignoreWarning(png_structp, png_const_charp) {}

void readFromStream(png_structp png, png_bytep target, png_size_t length)
{
    auto* in = static_cast<std::istream*>(png_get_io_ptr(png));
    in->read(reinterpret_cast<char*>(target), static_cast<std::streamsize>(length));
    // A short read is raised as a libpng error, so a truncated file ends in readPNG's false.
    if (static_cast<png_size_t>(in->gcount()) != length) {
        png_error(png, "short read");
    }
}

void writeToStream(png_structp png, png_bytep source, png_size_t length)
{
    auto* out = static_cast<std::ostream*>(png_get_io_ptr(png));
    out->write(reinterpret_cast<const char*>(source), static_cast<std::streamsize>(length));
    // A failed write leaves the stream failed and is raised as a libpng error.
    if (!*out) {
        png_error(png, "short write");
    }
}

void flushStream(png_structp png)
{
    // The flush result is not checked here; savePNG tests output.good() afterwards.
    static_cast<std::ostream*>(png_get_io_ptr(png))->flush();
}

struct ReadSession
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_bytep> rows;

    ReadSession()
    {
        // info stays null when either creation fails, so callers need test only info.
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpOnError, ignoreWarning);
        if (png != nullptr) {
            info = png_create_info_struct(png);
        }
    }
    ~ReadSession() { png_destroy_read_struct(&png, &info, nullptr); }
};

struct WriteSession
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_bytep> rows;

    WriteSession()
    {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpOnError, ignoreWarning);
        if (png != nullptr) {
            info = png_create_info_struct(png);
        }
    }
    ~WriteSession() { png_destroy_write_struct(&png, &info); }
};

// Chooses the transformations after the header is read; false for depths not handled.
bool setReadTransforms(png_structp png, png_infop info)
{
    const int colourType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    // Grey below 8 bits is widened to 8; any other type below 8 bits, such as 1, 2 or 4-bit
    // palettes, is refused.
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    } else if (depth != 8 && depth != 16) {
        return false;
    }
    // Palette images also carry the colour mask bit, so they are swapped to BGR as well.
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colourType & PNG_COLOR_MASK_COLOR) {
        png_set_bgr(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
    }
    png_set_strip_16(png);
    // png_read_image then runs every interlace pass and returns whole rows.
    png_set_interlace_handling(png);
    // After this update the channel count and row bytes describe the transformed rows, which
    // readPNG reads next.
    png_read_update_info(png, info);
    return true;
}

bool readPNG(ReadSession& session, std::istream& in, niImage<unsigned char>& image)
{
    png_structp png = session.png;
    png_infop info = session.info;
    // Errors land here; the image may by then be created and partly filled.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_read_fn(png, &in, readFromStream);
    // loadPNG has already consumed the eight signature bytes.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    if (!setReadTransforms(png, info)) {
        return false;
    }
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int channels = png_get_channels(png, info);
    // Rows must be exactly width * channels bytes, the packed layout that create makes, and both
    // sizes must fit an int.
    if (width > PNG_UINT_31_MAX || height > PNG_UINT_31_MAX ||
        png_get_rowbytes(png, info) != png_size_t(width) * channels) {
        return false;
    }
    image.create(static_cast<int>(width), static_cast<int>(height), channels,
                 static_cast<int>(width) * channels);
    // The row pointers point into the image itself, so libpng decodes in place.
    session.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        session.rows[y] = image.row(static_cast<int>(y));
    }
    png_read_image(png, session.rows.data());
    // Reads the remaining chunks up to the end of the file and discards them.
    png_read_end(png, nullptr);
    return true;
}

int colourTypeFor(int channels)
{
    // Any other count, 3 included, maps to RGB; savePNG has already refused more than 4.
    switch (channels) {
    case 1:
        return PNG_COLOR_TYPE_GRAY;
    case 2:
        return PNG_COLOR_TYPE_GRAY_ALPHA;
    case 4:
        return PNG_COLOR_TYPE_RGB_ALPHA;
    default:
        return PNG_COLOR_TYPE_RGB;
    }
}

bool writePNG(WriteSession& session, std::ostream& out, const niImage<unsigned char>& image,
              int compressionLevel)
{
    png_structp png = session.png;
    png_infop info = session.info;
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_write_fn(png, &out, writeToStream, flushStream);
    // A negative level leaves zlib's default in place.
    if (compressionLevel >= 0) {
        png_set_compression_level(png, compressionLevel);
    }
    // Choosing a filter for each row costs more time than it saves at the fastest levels.
    if (compressionLevel == 0 || compressionLevel == 1) {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    }
    // Interlacing is never written, and rowLength reaches libpng only through session.rows.
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 colourTypeFor(image.channels), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // This is set after png_write_info, as libpng expects of transforms; memory BGR(A) becomes
    // RGB(A) in the file.
    if (image.channels >= 3) {
        png_set_bgr(png);
    }
    png_write_image(png, session.rows.data());
    png_write_end(png, info);
    return true;
}

} // namespace

bool loadPNG(niImage<unsigned char>& image, std::istream& input)
{
    png_byte signature[8];
    input.read(reinterpret_cast<char*>(signature), 8);
    // Input without the eight-byte PNG signature fails before libpng is set up.
    if (input.gcount() != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        return false;
    }
    ReadSession session;
    if (session.info == nullptr) {
        return false;
    }
    // A std::bad_alloc from image or row storage also gives false.
    try {
        return readPNG(session, input, image);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool loadPNG(niImage<unsigned char>& image, const std::wstring& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    // A file that cannot be opened gives false.
    return in && loadPNG(image, in);
}

bool savePNG(const niImage<unsigned char>& image, std::ostream& output, int compressionLevel)
{
    // Rejects a missing buffer, more than 4 channels, and rows shorter than width * channels
    // bytes.
    if (image.data == nullptr || image.channels > 4 || image.rowLength < image.width * image.channels) {
        return false;
    }
    WriteSession session;
    if (session.info == nullptr) {
        return false;
    }
    session.rows.resize(static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        session.rows[y] = const_cast<png_bytep>(image.row(y));
    }
    // flushStream reports no failure, so the stream state is checked last.
    return writePNG(session, output, image, compressionLevel) && output.good();
}

bool savePNG(const niImage<unsigned char>& image, const std::wstring& path)
{
    // Uses the default compression level; the file is replaced only when the whole PNG was written
    // and forced to disk.
    return Zantor::Platform::replaceFileThroughStream(
        std::filesystem::path(path).string(), [&image](std::ostream& out) { return savePNG(image, out); });
}

} // namespace niTypes
