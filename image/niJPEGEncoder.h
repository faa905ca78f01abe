#pragma once

#include "image/niIJPEGEncoder.h"

#include <cstdint>
#include <vector>

namespace niTypes {
namespace niImageJPEG {

// Baseline JFIF with 2x2 luma sampling: the standard quantisation tables scaled by the
// quality, the standard Huffman tables, 16 x 16 MCUs with edge pixels repeated.
class niJPEGEncoder : public niIJPEGEncoder
{
  public:
    void setup(int quality, bool optimise, int subsampling) override;
    void encode(std::vector<unsigned char>& output, const unsigned char* pixels, int rowBytes, int form,
                int width, int height) override;

  private:
    struct HuffmanCode
    {
        uint16_t code[256] = {};
        uint8_t length[256] = {};
    };
    struct BitWriter
    {
        std::vector<unsigned char>* out = nullptr;
        uint64_t accumulator = 0;
        int count = 0;

        // bits holds exactly length bits (at most 32 with those pending).
        void put(uint32_t bits, int length);
        // Pads the last byte with 1 bits and writes out everything pending.
        void finish();
        // The low bytes of word, highest first, with a 0 stuffed after every 0xFF.
        void emit(uint32_t word, int bytes);
    };

    void writeHeaders(std::vector<unsigned char>& output, int width, int height) const;
    void convertRows(const unsigned char* pixels, int rowBytes, int width, int height, int firstRow);
    void encodeBlock(const uint8_t* samples, int stride, int table, int32_t& predictor);

    uint8_t quant_[2][64] = {};
    // Per natural position: 1 / (quantiser * transform scale).
    float reciprocal_[2][64] = {};
    HuffmanCode dcCodes_[2];
    HuffmanCode acCodes_[2];
    // One MCU row of Y at full resolution and of Cb and Cr averaged over 2 x 2 pixels.
    std::vector<uint8_t> work_[3];
    // Two full-resolution rows of Cb, then two of Cr, before averaging.
    std::vector<uint8_t> pairChroma_;
    int workWidth_ = 0;
    BitWriter writer_;
};

} // namespace niImageJPEG
} // namespace niTypes
