#pragma once

#include <cstdint>

namespace niTypes {
namespace niImageJPEG {

// A Huffman table of a JPEG file, read in place: 16 code-length counts followed by the
// symbols. Codes of up to 8 bits are found with one lookup of the next 8 bits; longer
// ones by the canonical walk.
struct niJPEGHuffmanDecoder
{
    const uint8_t* symbols = nullptr;
    // Canonical walk per code length 1..16: largest code (-1 when none) and the
    // difference between a code's value and its symbol index.
    int32_t maxCode[18] = {};
    int32_t indexOffset[17] = {};
    // By the next 8 bits: code length (0 when longer) and symbol.
    uint8_t lookLength[256] = {};
    uint8_t lookSymbol[256] = {};
    // Next-8-bit values below this are covered by the lookup.
    uint32_t lookLimit = 0;
    // AC symbols whose code and value bits fit in the next 9 bits, by those bits:
    // value * 256 + run * 16 + bits used; 0 where the slower path must decode.
    int16_t fastAC[512] = {};

    bool defined() const { return symbols != nullptr; }
    // counts points at the 16 counts, the symbols follow them.
    void build(const uint8_t* counts);

  private:
    void buildFastAC(const uint8_t* counts);
};

} // namespace niImageJPEG
} // namespace niTypes
