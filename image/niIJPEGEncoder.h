#pragma once

#include <vector>

namespace niTypes {
namespace niImageJPEG {

// Input forms of niIJPEGEncoder::encode.
enum niJPEGInputForm
{
    niJPEGInputBGR = 1, // 3 bytes per pixel: blue, green, red
};

// Chroma subsampling modes of niIJPEGEncoder::setup.
enum niJPEGSubsampling
{
    niJPEGSubsampling420 = 2, // chroma halved in both directions
};

// A baseline JFIF encoder with the standard Huffman tables.
class niIJPEGEncoder
{
  public:
    virtual ~niIJPEGEncoder() = default;
    // quality 1..100; optimise must be false; subsampling niJPEGSubsampling420.
    virtual void setup(int quality, bool optimise, int subsampling) = 0;
    // Appends a complete JPEG file of the pixels (rows rowBytes apart, top first) to output.
    virtual void encode(std::vector<unsigned char>& output, const unsigned char* pixels, int rowBytes,
                        int form, int width, int height) = 0;
};

// A new encoder, owned by the caller.
niIJPEGEncoder* niCreateJPEGEncoder();

} // namespace niImageJPEG
} // namespace niTypes
