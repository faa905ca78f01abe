#pragma once

#include "image/niImageHeader.h"

#include <cstddef>

namespace niTypes {

// A raster of interleaved samples, row 0 on top. The buffer is either owned (allocated
// here with size elements) or external (a caller's buffer that is never freed here).
// Instantiated for unsigned char (8-bit pixels) and float (depth pictures).
template <typename T> class niImage : public niImageHeader
{
  public:
    T* data = nullptr;
    bool ownsData = false;

    niImage() = default;
    // A negative rowLength is an alignment: rows of width * channels rounded up to a
    // multiple of -rowLength elements.
    niImage(int width, int height, int channels, int rowLength, T* external = nullptr);
    niImage(const niImage& other);
    niImage(niImage&& other) noexcept;
    niImage& operator=(const niImage& other);
    niImage& operator=(niImage&& other) noexcept;
    virtual ~niImage();

    // Keeps an owned buffer of the same size (contents untouched); throws
    // std::invalid_argument for a size below one and std::bad_alloc when the element
    // count does not fit. The image is unchanged after a failure.
    void create(int width, int height, int channels, int rowLength, T* external = nullptr);
    // Axis 0 flips the rows, axis 1 the pixels within each row.
    void mirror(int axis);
    // 0 turns 90 degrees counter-clockwise, 1 clockwise, 2 by 180 degrees; owned data only.
    // Only niImage<unsigned char> has it.
    void rotate(int kind);

    bool empty() const { return data == nullptr; }
    T* row(int y) { return data + static_cast<std::ptrdiff_t>(y) * rowLength; }
    const T* row(int y) const { return data + static_cast<std::ptrdiff_t>(y) * rowLength; }

  private:
    void release() noexcept;
};

template <> void niImage<unsigned char>::rotate(int kind);

extern template class niImage<unsigned char>;
extern template class niImage<float>;

} // namespace niTypes
