/*
 * Turns a blue-green-red picture into a baseline JPEG byte stream appended to the caller's vector.
 * setup must run before encode: it scales the quantisation tables by quality, folds the
 * transform's scale factors into reciprocal_, and builds the canonical Huffman codes indexed by
 * symbol. encode writes the headers, then for each band of 16 rows convertRows fills work_ with
 * luma and averaged chroma, and encodeBlock transforms, quantises and Huffman-codes six blocks per
 * 16 x 16 unit into the shared BitWriter. The writer packs bits in a 64-bit accumulator, stuffs a
 * zero after each 0xFF byte and is flushed before the end marker.
 */
#include "image/niJPEGEncoder.h"

#include "image/niJPEGMarkers.h"
#include "image/niJPEGZigzag.h"
#include "image/niVectorClones.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

namespace niTypes {
namespace niImageJPEG {

namespace {

// The example tables of the JPEG standard (annex K), natural order.
const uint8_t standardQuant[2][64] = {
    {16, 11,  10,  16, 24, 40, 51, 61, 12,  12,  14,  19,  26, 58, 60, 55,  14,  13,  16,  24, 40, 57,
     69, 56,  14,  17, 22, 29, 51, 87, 80,  62,  18,  22,  37, 56, 68, 109, 103, 77,  24,  35, 55, 64,
     81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98,  112, 100, 103, 99},
    {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
     99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
     99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99}};

// Code counts per code length 1 to 16; setup assigns canonical codes to the symbols in this order,
// and writeHeaders copies both arrays into the DHT segment.
const uint8_t dcLumaCounts[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
const uint8_t dcChromaCounts[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
const uint8_t dcSymbols[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const uint8_t acLumaCounts[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
const uint8_t acLumaSymbols[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22,
    0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33,
    0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34,
    0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55,
    0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76,
    0x77, 0x78, 0x79, 0x7a, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96,
    0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5,
    0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4,
    0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1,
    0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
const uint8_t acChromaCounts[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
const uint8_t acChromaSymbols[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13,
    0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62,
    0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29,
    0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54,
    0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75,
    0x76, 0x77, 0x78, 0x79, 0x7a, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94,
    0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3,
    0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2,
    0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea,
    0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

// Pairs a counts array with its symbols; symbolCount(counts) says how many symbols are read.
struct StandardTable
{
    const uint8_t* counts;
    const uint8_t* symbols;
};
// In the order of the file's table segment: DC 0, DC 1, AC 0, AC 1.
const StandardTable standardTables[4] = {{dcLumaCounts, dcSymbols},
                                         {dcChromaCounts, dcSymbols},
                                         {acLumaCounts, acLumaSymbols},
                                         {acChromaCounts, acChromaSymbols}};

// The sum of the 16 per-length counts is the number of symbols in a table, used both for the DHT
// length and for how many symbol bytes are copied.
int symbolCount(const uint8_t* counts)
{
    int total = 0;
    for (int i = 0; i < 16; ++i) {
        total += counts[i];
    }
    return total;
}

void put8(std::vector<unsigned char>& out, int value)
{
    out.push_back(static_cast<unsigned char>(value));
}

// High byte first, the order of JPEG's 16-bit fields.
void put16(std::vector<unsigned char>& out, int value)
{
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}

// Markers go through put8 directly and are never stuffed; only BitWriter::emit stuffs.
void putMarker(std::vector<unsigned char>& out, niJPEGMarker marker)
{
    put8(out, niJPEGMarkerPrefix);
    put8(out, marker);
}

// A segment's length field counts its own two bytes along with the payload.
void putSegmentStart(std::vector<unsigned char>& out, niJPEGMarker marker, size_t payloadBytes)
{
    putMarker(out, marker);
    put16(out, static_cast<int>(payloadBytes + 2));
}

// One-dimensional scaled forward transform (Arai, Agui and Nakajima) on eight lanes:
// element k of lane j is in[k * 8 + j]; results go to out[j * 8 + k].
inline void forwardLanes(const float* in, float* out)
{
    for (int j = 0; j < 8; ++j) {
        const float t0 = in[0 * 8 + j] + in[7 * 8 + j];
        const float t7 = in[0 * 8 + j] - in[7 * 8 + j];
        const float t1 = in[1 * 8 + j] + in[6 * 8 + j];
        const float t6 = in[1 * 8 + j] - in[6 * 8 + j];
        const float t2 = in[2 * 8 + j] + in[5 * 8 + j];
        const float t5 = in[2 * 8 + j] - in[5 * 8 + j];
        const float t3 = in[3 * 8 + j] + in[4 * 8 + j];
        const float t4 = in[3 * 8 + j] - in[4 * 8 + j];

        const float e10 = t0 + t3;
        const float e13 = t0 - t3;
        const float e11 = t1 + t2;
        const float e12 = t1 - t2;
        out[j * 8 + 0] = e10 + e11;
        out[j * 8 + 4] = e10 - e11;
        const float z1 = (e12 + e13) * 0.707106781f;
        out[j * 8 + 2] = e13 + z1;
        out[j * 8 + 6] = e13 - z1;

        const float o10 = t4 + t5;
        const float o11 = t5 + t6;
        const float o12 = t6 + t7;
        const float z5 = (o10 - o12) * 0.382683433f;
        const float z2 = o10 * 0.541196100f + z5;
        const float z4 = o12 * 1.306562965f + z5;
        const float z3 = o11 * 0.707106781f;
        const float z11 = t7 + z3;
        const float z13 = t7 - z3;
        out[j * 8 + 5] = z13 + z2;
        out[j * 8 + 3] = z13 - z2;
        out[j * 8 + 1] = z11 + z4;
        out[j * 8 + 7] = z11 - z4;
    }
}

// Transforms a block and divides every coefficient by its quantiser, rounding towards zero
// (natural order, clamped to the 10 bits of baseline AC values). Returns the unquantised
// DC term, the standard's transform of the unshifted samples.
NI_VECTOR_CLONES float transformAndQuantise(const uint8_t* samples, int stride, const float* reciprocal,
                                            int16_t* quantised)
{
    float input[64];
    float rows[64];
    float coefficients[64];
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Samples go in without subtracting 128: a constant offset changes only the DC term,
            // which encodeBlock handles by starting each predictor at 1024.
            input[y * 8 + x] = samples[y * stride + x];
        }
    }
    // The first pass transforms columns and writes them transposed, the second transforms rows and
    // transposes back, so coefficients ends in natural row-major order with vertical frequency in
    // the row index.
    forwardLanes(input, rows);
    forwardLanes(rows, coefficients);
    // The int cast truncates towards zero, so 2.7 becomes 2 and -2.7 becomes -2.
    for (int i = 0; i < 64; ++i) {
        quantised[i] =
            static_cast<int16_t>(std::clamp(static_cast<int>(coefficients[i] * reciprocal[i]), -1023, 1023));
    }
    // Returned before the truncation and clamp, so encodeBlock can rebuild the full-scale DC with
    // q0 and code it against its running predictor instead of using quantised[0].
    return coefficients[0] * reciprocal[0];
}

// JFIF colour conversion of one row of blue-green-red pixels, rounded to nearest.
NI_VECTOR_CLONES void convertRow(const unsigned char* bgr, int count, uint8_t* luma, uint8_t* cb, uint8_t* cr)
{
    for (int x = 0; x < count; ++x) {
        const int b = bgr[3 * x];
        const int g = bgr[3 * x + 1];
        const int r = bgr[3 * x + 2];
        // Weights are fixed point with 16 fraction bits and sum to 65536; adding 32768 rounds to
        // nearest, and 255 in every channel gives 255, so the cast never wraps.
        luma[x] = static_cast<uint8_t>((19595 * r + 38470 * g + 7471 * b + 32768) >> 16);
        // Adding 128 << 16 centres chroma on 128; the extremes work out to exactly 0 and 255, so
        // these casts do not wrap either.
        cb[x] = static_cast<uint8_t>((-11059 * r - 21709 * g + 32768 * b + (128 << 16) + 32767) >> 16);
        cr[x] = static_cast<uint8_t>((32768 * r - 27439 * g - 5329 * b + (128 << 16) + 32767) >> 16);
    }
}

int bitLength(int value)
{
    // Bits of the magnitude, the JPEG size category: 0 for 0, 3 for 5 or -5, 11 for 1500.
    return value == 0 ? 0 : 32 - __builtin_clz(static_cast<unsigned>(value < 0 ? -value : value));
}

// The low bits of a value as JPEG writes them: negative values as value - 1.
uint32_t valueBits(int value, int bits)
{
    // Example: -5 in 3 bits gives -6 & 7 = 2 (binary 010) while 5 gives 101, so the leading bit
    // tells the sign.
    return static_cast<uint32_t>(value < 0 ? value - 1 : value) & ((1u << bits) - 1);
}

} // namespace

niIJPEGEncoder* niCreateJPEGEncoder()
{
    // The caller owns the returned encoder; encodeJPEG holds it in a unique_ptr.
    return new niJPEGEncoder();
}

// The second and third parameters are ignored: output always uses the standard Huffman tables and
// 2x2 luma sampling. quality must be positive, since it divides below; encodeJPEG passes only
// 1..100.
void niJPEGEncoder::setup(int quality, bool, int)
{
    // Scale in percent: quality 50 gives 100 (tables as listed), 75 gives 50, 25 gives 200, and
    // 100 gives 0, which the clamp below raises to 1 for every entry.
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    const double pi = 3.14159265358979323846;
    double aan[8];
    aan[0] = 1.0;
    for (int k = 1; k < 8; ++k) {
        // aan[k] is how much larger the scaled transform's output k is than the standard DCT's,
        // per dimension.
        aan[k] = std::sqrt(2.0) * std::cos(k * pi / 16);
    }
    for (int t = 0; t < 2; ++t) {
        for (int i = 0; i < 64; ++i) {
            // Example: entry 16 at scale 50 gives (800 + 50) / 100 = 8.
            const int q = std::clamp((scale * standardQuant[t][i] + 50) / 100, 1, 255);
            quant_[t][i] = static_cast<uint8_t>(q);
            // Folding the transform scale into the divisor lets transformAndQuantise quantise with
            // one multiply per coefficient; i / 8 is the vertical and i % 8 the horizontal
            // frequency.
            reciprocal_[t][i] = static_cast<float>(1.0 / (q * 8.0 * aan[i / 8] * aan[i % 8]));
        }
    }
    for (int t = 0; t < 4; ++t) {
        // Same order as standardTables: two DC tables, then two AC tables.
        HuffmanCode& codes = t < 2 ? dcCodes_[t] : acCodes_[t - 2];
        const uint8_t* symbol = standardTables[t].symbols;
        uint32_t code = 0;
        // Canonical assignment: codes of one length are consecutive, and moving to the next length
        // doubles the code, so one 2-bit and two 3-bit symbols get 00, 010 and 011. Symbols absent
        // from a table keep length 0.
        for (int length = 1; length <= 16; ++length) {
            for (int i = 0; i < standardTables[t].counts[length - 1]; ++i, ++symbol, ++code) {
                codes.code[*symbol] = static_cast<uint16_t>(code);
                codes.length[*symbol] = static_cast<uint8_t>(length);
            }
            code <<= 1;
        }
    }
}

void niJPEGEncoder::BitWriter::put(uint32_t bits, int length)
{
    // Fewer than 32 bits are pending on entry, so adding up to 32 more fits in 64 bits; bits
    // already emitted simply shift out of the top.
    accumulator = accumulator << length | bits;
    count += length;
    if (count >= 32) {
        count -= 32;
        // The oldest 32 pending bits sit just above the count bits still pending.
        emit(static_cast<uint32_t>(accumulator >> count), 4);
    }
}

void niJPEGEncoder::BitWriter::emit(uint32_t word, int bytes)
{
    // Four bytes without 0xFF, the common case, need no stuffing.
    const uint32_t inverted = ~word;
    // inverted has a zero byte exactly where word has 0xFF, and this expression is nonzero only
    // when some byte of inverted is zero.
    if (bytes == 4 && ((inverted - 0x01010101u) & ~inverted & 0x80808080u) == 0) {
        const unsigned char four[4] = {
            static_cast<unsigned char>(word >> 24), static_cast<unsigned char>(word >> 16),
            static_cast<unsigned char>(word >> 8), static_cast<unsigned char>(word)};
        out->insert(out->end(), four, four + 4);
        return;
    }
    // Partial words and words holding 0xFF go byte by byte, highest first, with a zero after each
    // 0xFF so a decoder does not read it as a marker.
    for (int i = bytes - 1; i >= 0; --i) {
        const unsigned char byte = static_cast<unsigned char>(word >> (8 * i));
        out->push_back(byte);
        if (byte == niJPEGMarkerPrefix) {
            out->push_back(0);
        }
    }
}

void niJPEGEncoder::BitWriter::finish()
{
    // Example: 13 pending bits get 3 one bits, making 16, and two bytes are written. If padding
    // brings the count to 32, put emits them and emit then writes nothing.
    if (count % 8 != 0) {
        const int padding = 8 - count % 8;
        put((1u << padding) - 1, padding);
    }
    // The mask keeps only the pending bits, dropping older ones still left above them in the
    // accumulator.
    emit(static_cast<uint32_t>(accumulator & ((uint64_t(1) << count) - 1)), count / 8);
    accumulator = 0;
    count = 0;
}

void niJPEGEncoder::writeHeaders(std::vector<unsigned char>& out, int width, int height) const
{
    putMarker(out, SOI);

    // JFIF 1.02, no density units, 1:1 pixel aspect, no thumbnail.
    const unsigned char jfif[] = {'J', 'F', 'I', 'F', 0, 1, 2, 0, 0, 1, 0, 1, 0, 0};
    putSegmentStart(out, APP0, sizeof jfif);
    out.insert(out.end(), jfif, jfif + sizeof jfif);

    // Each Huffman table: its class and id byte, 16 code counts, then its symbols.
    size_t huffmanBytes = 0;
    for (const StandardTable& table : standardTables) {
        // Per table: one class and id byte, sixteen counts, then its symbols.
        huffmanBytes += 1 + 16 + symbolCount(table.counts);
    }
    putSegmentStart(out, DHT, huffmanBytes);
    // High nibble is the class (0 DC, 1 AC), low nibble the table id, matching standardTables and
    // the ids the scan header names.
    const int classIds[4] = {0x00, 0x01, 0x10, 0x11};
    for (int t = 0; t < 4; ++t) {
        put8(out, classIds[t]);
        out.insert(out.end(), standardTables[t].counts, standardTables[t].counts + 16);
        out.insert(out.end(), standardTables[t].symbols,
                   standardTables[t].symbols + symbolCount(standardTables[t].counts));
    }

    // Each quantisation table: its precision and id byte, then 64 eight-bit entries.
    putSegmentStart(out, DQT, std::size(quant_) * (1 + std::size(quant_[0])));
    for (int t = 0; t < 2; ++t) {
        put8(out, t);
        for (int k = 0; k < 64; ++k) {
            // quant_ is in natural order but DQT wants zigzag order; niJPEGZigzag maps a zigzag
            // position to its natural index, as in encodeBlock.
            put8(out, quant_[t][niJPEGZigzag[k]]);
        }
    }

    // Three components: id, sampling factors (luma 2x2, chroma 1x1), quantisation table.
    const unsigned char components[] = {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1};
    // Sample precision, then height and width.
    putSegmentStart(out, SOF0, 1 + 2 + 2 + sizeof components);
    put8(out, 8);
    put16(out, height);
    put16(out, width);
    out.insert(out.end(), components, components + sizeof components);

    // Three components with their DC/AC tables, spectral range 0-63, no approximation.
    const unsigned char scan[] = {3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0};
    putSegmentStart(out, SOS, sizeof scan);
    out.insert(out.end(), scan, scan + sizeof scan);
}

// Fills the work planes from up to 16 source rows starting at firstRow; missing rows and
// columns repeat the last real ones.
void niJPEGEncoder::convertRows(const unsigned char* pixels, int rowBytes, int width, int height,
                                int firstRow)
{
    const int half = workWidth_ / 2;
    uint8_t* fullChroma[2] = {pairChroma_.data(), pairChroma_.data() + 2 * workWidth_};
    // Eight row pairs make the 16 luma rows of one band; each pair yields one row of each chroma
    // plane.
    for (int pair = 0; pair < 8; ++pair) {
        for (int k = 0; k < 2; ++k) {
            // Rows past the picture repeat the last one: with height 20 and firstRow 16, rows 16
            // to 19 are real and rows 20 to 31 copy row 19.
            const int y = std::min(firstRow + 2 * pair + k, height - 1);
            uint8_t* luma = work_[0].data() + static_cast<size_t>(2 * pair + k) * workWidth_;
            uint8_t* cb = fullChroma[0] + k * workWidth_;
            uint8_t* cr = fullChroma[1] + k * workWidth_;
            convertRow(pixels + static_cast<ptrdiff_t>(y) * rowBytes, width, luma, cb, cr);
            // Columns from width up to workWidth_ repeat the last pixel; width is at least 1, so
            // width - 1 is valid.
            std::fill(luma + width, luma + workWidth_, luma[width - 1]);
            std::fill(cb + width, cb + workWidth_, cb[width - 1]);
            std::fill(cr + width, cr + workWidth_, cr[width - 1]);
        }
        // Averages the two rows just converted over 2 x 2 pixels, with +2 rounding to nearest.
        for (int c = 0; c < 2; ++c) {
            const uint8_t* top = fullChroma[c];
            const uint8_t* bottom = top + workWidth_;
            uint8_t* out = work_[c + 1].data() + static_cast<size_t>(pair) * half;
            for (int x = 0; x < half; ++x) {
                out[x] = static_cast<uint8_t>(
                    (top[2 * x] + top[2 * x + 1] + bottom[2 * x] + bottom[2 * x + 1] + 2) >> 2);
            }
        }
    }
}

void niJPEGEncoder::encodeBlock(const uint8_t* samples, int stride, int table, int32_t& predictor)
{
    const float* reciprocal = reciprocal_[table];
    const HuffmanCode& dc = dcCodes_[table];
    const HuffmanCode& ac = acCodes_[table];
    int16_t quantised[64];
    const float dcTerm = transformAndQuantise(samples, stride, reciprocal, quantised);

    // The DC is coded as a difference from predictor, which tracks the decoder's reconstruction,
    // so rounding errors do not accumulate. Example with q0 16 and predictor 1024: a DC of 1500
    // gives 476 / 16 = 29 and predictor 1488; a next DC of 1500 gives 12 / 16 = 0.
    const int q0 = quant_[table][0];
    // dcTerm * q0 undoes the quantisation, giving the full-scale DC, eight times the block mean.
    const int dcValue = static_cast<int>(std::lround(dcTerm * q0));
    const int difference = (dcValue - predictor) / q0;
    predictor += difference * q0;
    // The DC symbol is the bit length; its code and the value bits go out in one put.
    const int dcBits = bitLength(difference);
    writer_.put(uint32_t(dc.code[dcBits]) << dcBits | valueBits(difference, dcBits),
                dc.length[dcBits] + dcBits);

    int16_t zigzagged[64];
    // Bit k is set when zigzag position k is nonzero; bit 0, the DC, is never set.
    uint64_t nonZero = 0;
    for (int k = 1; k < 64; ++k) {
        zigzagged[k] = quantised[niJPEGZigzag[k]];
        nonZero |= uint64_t(zigzagged[k] != 0) << k;
    }
    int previous = 0;
    // Visits nonzero positions from lowest to highest, clearing the lowest set bit each time.
    for (; nonZero != 0; nonZero &= nonZero - 1) {
        const int k = __builtin_ctzll(nonZero);
        // Zeros since the previous nonzero position. Each 0xF0 symbol stands for 16 zeros: a run
        // of 19 gives one 0xF0, then run 3 in the next symbol.
        int run = k - previous - 1;
        for (; run >= 16; run -= 16) {
            writer_.put(ac.code[0xF0], ac.length[0xF0]);
        }
        const int value = zigzagged[k];
        const int bits = bitLength(value);
        // Run in the high nibble, bit length in the low.
        const int symbol = run << 4 | bits;
        writer_.put(uint32_t(ac.code[symbol]) << bits | valueBits(value, bits), ac.length[symbol] + bits);
        previous = k;
    }
    // End-of-block follows unless position 63 was nonzero; an all-zero block gets just this
    // symbol.
    if (previous < 63) {
        writer_.put(ac.code[0], ac.length[0]);
    }
}

void niJPEGEncoder::encode(std::vector<unsigned char>& output, const unsigned char* pixels, int rowBytes,
                           int form, int width, int height)
{
    // Only blue-green-red input and sizes that fit SOF0's 16-bit fields; encodeJPEG catches the
    // exception.
    if (form != niJPEGInputBGR || width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF) {
        throw std::invalid_argument("JPEGEncoder: unsupported input");
    }
    writeHeaders(output, width, height);
    // Rounded up to whole 16-pixel units: width 17 gives 32.
    workWidth_ = (width + 15) / 16 * 16;
    work_[0].assign(static_cast<size_t>(workWidth_) * 16, 0);
    // Chroma planes are half width and 8 rows deep, one row per luma row pair.
    work_[1].assign(static_cast<size_t>(workWidth_ / 2) * 8, 0);
    work_[2].assign(static_cast<size_t>(workWidth_ / 2) * 8, 0);
    pairChroma_.assign(static_cast<size_t>(workWidth_) * 4, 0);
    writer_.out = &output;
    output.reserve(output.size() + static_cast<size_t>(width) * height / 4 + 4096);
    // Reset so a reused encoder carries no bits over from a previous picture.
    writer_.accumulator = 0;
    writer_.count = 0;
    // One predictor per component; 1024 is the DC of a block of all 128s, so each first difference
    // is relative to mid grey.
    int32_t predictors[3] = {1024, 1024, 1024};
    const int half = workWidth_ / 2;
    for (int firstRow = 0; firstRow < height; firstRow += 16) {
        convertRows(pixels, rowBytes, width, height, firstRow);
        // Each unit codes four luma blocks left to right and top to bottom, then one Cb and one Cr
        // block, the order the three-component scan header implies.
        for (int x = 0; x < workWidth_; x += 16) {
            const uint8_t* luma = work_[0].data() + x;
            encodeBlock(luma, workWidth_, 0, predictors[0]);
            encodeBlock(luma + 8, workWidth_, 0, predictors[0]);
            encodeBlock(luma + 8 * workWidth_, workWidth_, 0, predictors[0]);
            encodeBlock(luma + 8 * workWidth_ + 8, workWidth_, 0, predictors[0]);
            encodeBlock(work_[1].data() + x / 2, half, 1, predictors[1]);
            encodeBlock(work_[2].data() + x / 2, half, 1, predictors[2]);
        }
    }
    // Pads and flushes the entropy data, which must come before the unstuffed end marker.
    writer_.finish();
    putMarker(output, EOI);
}

} // namespace niImageJPEG
} // namespace niTypes
