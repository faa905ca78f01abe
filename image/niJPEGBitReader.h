#pragma once

#include "image/niJPEGHuffmanDecoder.h"
#include "image/niJPEGMarkers.h"

#include <cstdint>
#include <stdexcept>

namespace niTypes {
namespace niImageJPEG {

// Reads the entropy-coded bits of a scan, most significant bit first, removing the
// zero byte stuffed after every 0xFF.
//
// The unread bits sit at the top of a 64-bit buffer: bit 63 is the next one, bits_ of them
// are valid and everything below is zero. Taking n bits is a right shift by 64 - n (which
// leaves just those n bits) followed by a left shift by n (which drops them and brings the
// next bit to the top); the zeros that the left shift brings in are never read as data
// because bits_ drops by n at the same time.
class niJPEGBitReader
{
  public:
    // With zerosAtMarker a marker ends the data with zero bits, so that a damaged segment
    // runs on to the next restart point instead of failing.
    niJPEGBitReader(const uint8_t* position, const uint8_t* end, bool zerosAtMarker)
        : position_(position), end_(end), zerosAtMarker_(zerosAtMarker)
    {
    }

    const uint8_t* position() const { return position_; }
    // Whole bytes that were read ahead into the buffer but not used; none once the
    // reader stands at a marker.
    int bufferedBytes() const { return atMarker_ ? 0 : bits_ / 8; }

    // Stops in front of a marker, so that the marker is still there for the next reader.
    // Each byte lands right below the valid bits (a left shift by 56 - bits_); the loop
    // stops once more than 56 bits are held, so the shift never becomes negative and at
    // least 57 bits are at hand after a refill that did not meet a marker or the end.
    // At a marker with zerosAtMarker the buffer claims 64 valid bits: everything still
    // to be read is then the zeros below the last real bit.
    void refill()
    {
        while (bits_ <= 56 && position_ < end_) {
            const uint64_t byte = *position_;
            if (byte == niJPEGMarkerPrefix) {
                if (position_ + 1 == end_) {
                    throw std::runtime_error("JPEGDecoder: Corrupted image");
                }
                if (position_[1] != 0) {
                    atMarker_ = true;
                    if (zerosAtMarker_) {
                        bits_ = 64;
                    }
                    return;
                }
                ++position_;
            }
            ++position_;
            buffer_ |= byte << (56 - bits_);
            bits_ += 8;
        }
    }

    // An AC symbol with its value from the table's fast lookup, or 0 when the slower path
    // must decode it.
    int fastAC(const niJPEGHuffmanDecoder& table)
    {
        if (bits_ < 16) {
            refill();
        }
        // The top 9 bits index the table, which covers every code of at most 9 bits
        // together with its value bits.
        const int entry = table.fastAC[buffer_ >> 55];
        const int used = entry & 15;
        if (entry == 0 || used > bits_) {
            return 0;
        }
        buffer_ <<= used;
        bits_ -= used;
        return entry;
    }

    // The next n bits (1..16) as an unsigned number.
    int32_t bits(int n)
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
        return value;
    }

    // The next n bits (1..16) as a JPEG-signed value: a first bit of 0 marks a negative
    // value, stored as value + 2^n - 1.
    int32_t receive(int n)
    {
        const int32_t value = bits(n);
        return value < (1 << (n - 1)) ? value - (1 << n) + 1 : value;
    }

    int decode(const niJPEGHuffmanDecoder& table)
    {
        if (bits_ < 16) {
            refill();
        }
        // The top 8 bits find every code of at most 8 bits at once; longer codes take the
        // canonical walk from length 9, each step comparing the top `length` bits.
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
    bool zerosAtMarker_;
    bool atMarker_ = false;
    uint64_t buffer_ = 0;
    int bits_ = 0;
};

} // namespace niImageJPEG
} // namespace niTypes
