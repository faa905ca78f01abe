#pragma once

#include <cstddef>

namespace niTypes {
namespace niImageJPEG {

// Output forms of niIJPEGDecoder::decode.
enum niJPEGOutputForm
{
    niJPEGOutputRGB555 = 0, // 16-bit pixels, red in bits 10-14, green 5-9, blue 0-4
    niJPEGOutputBGR = 1,    // 3 bytes blue, green, red
    niJPEGOutputBGRA = 2,   // 4 bytes blue, green, red, 255
};

// A decoder of baseline sequential and progressive JPEG data in memory. Call setData, getSize, decode
// and finish in this order. Failures throw std::runtime_error with texts beginning
// "JPEGDecoder: "; the decoder is then only good for destruction.
class niIJPEGDecoder
{
  public:
    virtual ~niIJPEGDecoder() = default;
    // The bytes are used in place and must stay unchanged until decoding ends.
    virtual void setData(const unsigned char* data, size_t length) = 0;
    // Reads up to the frame header.
    virtual void getSize(int& width, int& height) = 0;
    // Decodes the rest into rows of rowBytes bytes, top row first.
    virtual void decode(unsigned char* output, int rowBytes, int form) = 0;
    virtual void finish() = 0;
};

// A new decoder, owned by the caller.
niIJPEGDecoder* niCreateJPEGDecoder();

} // namespace niImageJPEG
} // namespace niTypes
