/*
 * create works out the row length and element count, checks them, then reuses, allocates or adopts
 * a buffer before storing the geometry, and the other members build on it. Copies go through
 * create and copy every element, row padding included. Moves hand over the buffer and header and
 * leave the source empty. Only owned buffers are ever freed.
 */
#include "image/niImage.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

namespace niTypes {

namespace {

// Element counts at or above this fail like an allocation: the size field is 32-bit
// and float pictures keep their byte count below 4 GiB.
template <typename T> constexpr int64_t elementLimit()
{
    // For floats, 2^30 elements of 4 bytes is exactly 4 GiB, so the check in create, which rejects
    // a total at or above the limit, keeps the byte count under it.
    return sizeof(T) == 1 ? int64_t(INT_MAX) + 1 : int64_t(0x40000000);
}

} // namespace

template <typename T>
niImage<T>::niImage(int newWidth, int newHeight, int newChannels, int newRowLength, T* external)
{
    create(newWidth, newHeight, newChannels, newRowLength, external);
}

template <typename T> niImage<T>::niImage(const niImage& other) : niImageHeader()
{
    *this = other;
}

template <typename T>
niImage<T>::niImage(niImage&& other) noexcept
    : niImageHeader(other), data(other.data), ownsData(other.ownsData)
{
    // The source is reset to an empty header with no buffer, so its destructor frees nothing and
    // the buffer is freed only once.
    static_cast<niImageHeader&>(other) = niImageHeader();
    other.data = nullptr;
    other.ownsData = false;
}

template <typename T> niImage<T>& niImage<T>::operator=(const niImage& other)
{
    if (this == &other) {
        return *this;
    }
    if (other.data == nullptr) {
        release();
        return *this;
    }
    // The same geometry, rowLength included, lets the flat copy of size elements line up row for
    // row; an owned buffer of equal size is reused.
    create(other.width, other.height, other.channels, other.rowLength);
    std::copy(other.data, other.data + other.size, data);
    return *this;
}

template <typename T> niImage<T>& niImage<T>::operator=(niImage&& other) noexcept
{
    if (this == &other) {
        return *this;
    }
    release();
    static_cast<niImageHeader&>(*this) = other;
    data = other.data;
    ownsData = other.ownsData;
    static_cast<niImageHeader&>(other) = niImageHeader();
    other.data = nullptr;
    other.ownsData = false;
    return *this;
}

template <typename T> niImage<T>::~niImage()
{
    if (ownsData) {
        delete[] data;
    }
}

template <typename T> void niImage<T>::release() noexcept
{
    if (ownsData) {
        delete[] data;
    }
    static_cast<niImageHeader&>(*this) = niImageHeader();
    data = nullptr;
    ownsData = false;
}

template <typename T>
void niImage<T>::create(int newWidth, int newHeight, int newChannels, int newRowLength, T* external)
{
    if (newWidth < 1 || newHeight < 1 || newChannels < 1 || newRowLength == 0) {
        throw std::invalid_argument("niImage::create - invalid image size");
    }
    int64_t rowElements = newRowLength;
    if (newRowLength < 0) {
        const int64_t alignment = -int64_t(newRowLength);
        const int64_t tight = int64_t(newWidth) * newChannels;
        // Example: width 5, 3 channels and rowLength -4 give 15 elements, rounded up to 16 per
        // row.
        rowElements = (tight + alignment - 1) / alignment * alignment;
    }
    const int64_t total = rowElements * newHeight;
    if (rowElements > INT_MAX || total >= elementLimit<T>()) {
        throw std::bad_alloc();
    }

    // An owned buffer with the same element count is kept even if width, height or channels
    // differ; a caller's buffer always replaces it.
    const bool keep = ownsData && size == total && external == nullptr;
    if (!keep) {
        // The new buffer is obtained before the old one is freed, so a bad_alloc here leaves the
        // image as it was.
        T* buffer = external != nullptr ? external : new T[static_cast<size_t>(total)];
        if (ownsData) {
            delete[] data;
        }
        data = buffer;
        ownsData = external == nullptr;
    }
    width = newWidth;
    height = newHeight;
    channels = newChannels;
    rowLength = static_cast<int32_t>(rowElements);
    size = static_cast<int32_t>(total);
}

template <typename T> void niImage<T>::mirror(int axis)
{
    if (axis != 0 && axis != 1) {
        throw std::invalid_argument("niImage::mirror error");
    }
    if (data == nullptr) {
        return;
    }
    if (axis == 0) {
        // Rows are swapped whole, padding included; with an odd height the middle row stays put.
        std::unique_ptr<T[]> swapRow(new T[static_cast<size_t>(rowLength)]);
        for (int y = 0; y < height / 2; ++y) {
            T* top = row(y);
            T* bottom = row(height - 1 - y);
            std::memcpy(swapRow.get(), top, sizeof(T) * rowLength);
            std::memcpy(top, bottom, sizeof(T) * rowLength);
            std::memcpy(bottom, swapRow.get(), sizeof(T) * rowLength);
        }
        return;
    }
    for (int y = 0; y < height; ++y) {
        T* line = row(y);
        for (int x = 0; x < width / 2; ++x) {
            // Swaps the channels of pixel x with those of its mirror pixel; width 5 swaps 0 with 4
            // and 1 with 3 and leaves 2.
            std::swap_ranges(line + x * channels, line + (x + 1) * channels,
                             line + (width - 1 - x) * channels);
        }
    }
}

template <> void niImage<unsigned char>::rotate(int kind)
{
    if (!ownsData) {
        throw std::invalid_argument("niImage::rotate - external data");
    }
    if (kind < 0 || kind > 2) {
        throw std::invalid_argument("niImage::rotate error");
    }
    // Quarter turns swap width and height; the 180-degree turn keeps them.
    const int newWidth = kind == 2 ? width : height;
    const int newHeight = kind == 2 ? height : width;
    const size_t pixelBytes = static_cast<size_t>(channels);
    const size_t tightRow = static_cast<size_t>(width) * pixelBytes;
    const size_t newRow = static_cast<size_t>(newWidth) * pixelBytes;
    std::unique_ptr<unsigned char[]> turned(new unsigned char[newRow * newHeight]);
    for (int y = 0; y < height; ++y) {
        const unsigned char* source = data + y * tightRow;
        for (int x = 0; x < width; ++x) {
            int toRow = height - 1 - y;
            int toColumn = width - 1 - x;
            if (kind == 0) {
                // Counter-clockwise: column x becomes row width-1-x and row y becomes column y, so
                // the top-right pixel lands at the top-left.
                toRow = width - 1 - x;
                toColumn = y;
            } else if (kind == 1) {
                // Clockwise: column x becomes row x and row y becomes column height-1-y, so the
                // top-left pixel lands at the top-right.
                toRow = x;
                toColumn = height - 1 - y;
            }
            std::memcpy(turned.get() + toRow * newRow + toColumn * pixelBytes, source + x * pixelBytes,
                        pixelBytes);
        }
    }
    delete[] data;
    data = turned.release();
    width = newWidth;
    height = newHeight;
    rowLength = static_cast<int32_t>(newRow);
    size = static_cast<int32_t>(newRow * newHeight);
}

template class niImage<unsigned char>;
template class niImage<float>;

} // namespace niTypes
