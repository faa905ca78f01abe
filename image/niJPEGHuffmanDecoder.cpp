#include "image/niJPEGHuffmanDecoder.h"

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
        indexOffset[length] = index - code;
        maxCode[length] = count != 0 ? code + count - 1 : -1;
        for (int i = 0; i < count && length <= 8; ++i) {
            const uint32_t first = uint32_t(code + i) << (8 - length);
            const uint32_t last = first + (1u << (8 - length));
            for (uint32_t prefix = first; prefix < last && prefix < 255; ++prefix) {
                lookLength[prefix] = static_cast<uint8_t>(length);
                lookSymbol[prefix] = symbols[index + i];
                lookLimit = prefix + 1;
            }
        }
        code = (code + count) << 1;
        index += count;
    }
    maxCode[17] = INT32_MAX;
}

} // namespace niImageJPEG
} // namespace niTypes
