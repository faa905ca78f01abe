/*
 * Builds decoding tables from a JPEG Huffman table read in place. build derives the canonical walk
 * data and an 8-bit prefix lookup, then buildFastAC fills a 9-bit table that decodes an AC code
 * and its value bits in one step.
 */
#include "image/niJPEGHuffmanDecoder.h"

#include <algorithm>

namespace niTypes {
namespace niImageJPEG {

void niJPEGHuffmanDecoder::build(const uint8_t* counts)
{
    symbols = counts + 16;
    int32_t code = 0;
    int32_t index = 0;
    lookLimit = 0;
    for (int length = 1; length <= 16; ++length) {
        const int count = counts[length - 1];
        // A code of this length maps to symbols[code + indexOffset[length]].
        indexOffset[length] = index - code;
        maxCode[length] = count != 0 ? code + count - 1 : -1;
        for (int i = 0; i < count && length <= 8; ++i) {
            const uint32_t first = uint32_t(code + i) << (8 - length);
            const uint32_t last = first + (1u << (8 - length));
            // Every 8-bit prefix beginning with the code gets its entry; lookLimit ends just above
            // the last one filled.
            for (uint32_t prefix = first; prefix < last && prefix < 255; ++prefix) {
                lookLength[prefix] = static_cast<uint8_t>(length);
                lookSymbol[prefix] = symbols[index + i];
                lookLimit = prefix + 1;
            }
        }
        code = (code + count) << 1;
        index += count;
    }
    // Sentinel that ends the walk at length 17.
    maxCode[17] = INT32_MAX;
    buildFastAC(counts);
}

void niJPEGHuffmanDecoder::buildFastAC(const uint8_t* counts)
{
    constexpr int lookBits = 9;
    std::fill(fastAC, fastAC + 512, int16_t(0));
    int32_t code = 0;
    int index = 0;
    for (int length = 1; length <= lookBits; ++length) {
        for (int i = 0; i < counts[length - 1]; ++i, ++code, ++index) {
            const int run = symbols[index] >> 4;
            const int size = symbols[index] & 15;
            const int used = length + size;
            // Size-0 symbols and codes whose value bits do not fit stay 0 for the slow path.
            if (size == 0 || used > lookBits) {
                continue;
            }
            const int first = code << (lookBits - length);
            for (int prefix = first; prefix < first + (1 << (lookBits - length)); ++prefix) {
                const int raw = (prefix >> (lookBits - used)) & ((1 << size) - 1);
                // Example: size 3, raw 2 gives -5; raw 5 stays 5.
                const int value = raw < (1 << (size - 1)) ? raw - (1 << size) + 1 : raw;
                if (value >= -128 && value <= 127) {
                    fastAC[prefix] = static_cast<int16_t>(value * 256 + run * 16 + used);
                }
            }
        }
        code <<= 1;
    }
}

} // namespace niImageJPEG
} // namespace niTypes
