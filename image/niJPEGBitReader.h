#pragma once

#include "image/niJPEGHuffmanDecoder.h"

#include <cstdint>
#include <stdexcept>

namespace niTypes {
namespace niImageJPEG {

// Reads the entropy-coded bits of a scan, most significant bit first, removing the
// zero byte stuffed after every 0xFF.
class niJPEGBitReader
{
  public:
    niJPEGBitReader(const uint8_t* position, const uint8_t* end) : position_(position), end_(end) {}

    const uint8_t* position() const { return position_; }
    // Whole bytes that were read ahead into the buffer but not used.
    int bufferedBytes() const { return bits_ / 8; }

    void refill()
    {
        while (bits_ <= 56 && position_ < end_) {
            const uint64_t byte = *position_++;
            if (byte == 0xFF) {
                if (position_ == end_) {
                    throw std::runtime_error("JPEGDecoder: Corrupted image");
                }
                ++position_;
            }
            buffer_ |= byte << (56 - bits_);
            bits_ += 8;
        }
    }

    // The next n bits (1..16) as a JPEG-signed value.
    int32_t receive(int n)
    {
        if (bits_ < n) {
            refill();
            if (bits_ < n) {
                throw std::runtime_error("JPEGDecoder: Corrupted image");
            }
        }
        const int32_t value = static_cast<int32_t>(buffer_ >> (64 - n));
        buffer_ <<= n;
        bits_ -= n;
        return value < (1 << (n - 1)) ? value - (1 << n) + 1 : value;
    }

    int decode(const niJPEGHuffmanDecoder& table)
    {
        if (bits_ < 16) {
            refill();
        }
        const uint32_t look = static_cast<uint32_t>(buffer_ >> 56);
        if (look < table.lookLimit) {
            const int length = table.lookLength[look];
            if (length > bits_) {
                throw std::runtime_error("JPEGDecoder: Huffman decoding error");
            }
            buffer_ <<= length;
            bits_ -= length;
            return table.lookSymbol[look];
        }
        for (int length = 9; length <= 16 && length <= bits_; ++length) {
            const int32_t code = static_cast<int32_t>(buffer_ >> (64 - length));
            if (code <= table.maxCode[length]) {
                buffer_ <<= length;
                bits_ -= length;
                return table.symbols[code + table.indexOffset[length]];
            }
        }
        throw std::runtime_error("JPEGDecoder: Huffman decoding error");
    }

  private:
    const uint8_t* position_;
    const uint8_t* end_;
    uint64_t buffer_ = 0;
    int bits_ = 0;
};

} // namespace niImageJPEG
} // namespace niTypes
