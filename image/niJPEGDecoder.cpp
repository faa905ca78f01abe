/*
 * Decodes 8-bit Huffman-coded JPEG data held in a caller's buffer. Marker parsing walks the buffer
 * through position_ and dispatches frame, table, restart-interval and scan segments. A sequential
 * scan decodes blocks straight into sample planes and, when it holds every component, writes each
 * MCU row to the output once the next row is decoded. A progressive scan adds to coefficient
 * buffers, which decode transforms and converts only after the end-of-image marker. getSize parses
 * up to the frame header and leaves position_ there, so decode resumes from that point. The
 * tables, planes and predictors are shared by all scans.
 */
#include "image/niJPEGDecoder.h"

#include "image/niJPEGBitReader.h"
#include "image/niJPEGColourOutput.h"
#include "image/niJPEGInverseDCT.h"
#include "image/niJPEGMarkers.h"
#include "image/niJPEGProgressiveScan.h"
#include "image/niJPEGZigzag.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

namespace niTypes {
namespace niImageJPEG {

namespace {

// Throws the decoder's error, its text made by putting value into format.
[[noreturn]] void throwDecodeError(const char* format, long value)
{
    char text[128];
    // snprintf cuts the text to fit the 128-byte buffer.
    std::snprintf(text, sizeof text, format, value);
    throw std::runtime_error(text);
}

int bigEndian16(const uint8_t* p)
{
    // Two bytes 0x01 0x40 give 320.
    return p[0] << 8 | p[1];
}

// A component's coefficients are 64 positions of at most 14 bits, and each scan of a sound
// progression codes one (position, bit) pair at the least for the first time. More scans only
// repeat what was coded, while each costs a pass over all the component's blocks, however few
// bytes it takes: so many are refused instead of keeping the reader busy for minutes.
constexpr int maxScansPerComponent = 64 * 14;

// The bands and bit positions a progressive scan may code: a DC scan codes any components,
// an AC scan one component's band of positions, and a refinement adds exactly one bit.
bool validProgression(int first, int last, int high, int low, size_t count)
{
    // A band starting at 0 is a DC scan and must end at 0. Any other band must lie within 1..63
    // and cover one component, so first 1, last 5 with count 3 fails.
    if (first == 0 ? last != 0 : (last < first || last > 63 || count != 1)) {
        return false;
    }
    // A first pass has high 0; a refinement must lower the bit by exactly one, as high 2 with low
    // 1.
    return low <= 13 && (high == 0 || low == high - 1);
}

} // namespace

niIJPEGDecoder* niCreateJPEGDecoder()
{
    return new niJPEGDecoder();
}

void niJPEGDecoder::setData(const unsigned char* data, size_t length)
{
    // Only the pointer is kept, so the buffer must stay valid while it is parsed and decoded.
    start_ = data;
    end_ = data + length;
    position_ = data;
    width_ = 0;
    height_ = 0;
    restartInterval_ = 0;
    progressive_ = false;
    ended_ = false;
}

void niJPEGDecoder::getSize(int& width, int& height)
{
    // Stops right after the frame header, so decode carries on from there.
    parseMarkers(true);
    if (width_ == 0 || height_ == 0) {
        throw std::runtime_error("JPEGDecoder: JPEG image data is missing.");
    }
    width = width_;
    height = height_;
}

void niJPEGDecoder::decode(unsigned char* output, int rowBytes, int form)
{
    output_ = niJPEGOutput{output, rowBytes, form};
    // Continues from where getSize stopped; without getSize, this call also reads the frame
    // header.
    parseMarkers(false);
    if (width_ == 0 || height_ == 0) {
        throw std::runtime_error("JPEGDecoder: JPEG image data is missing.");
    }
    if (progressive_) {
        // Progressive output is produced only here, after every scan has been read.
        writeProgressiveFrame();
        return;
    }
    if (!planes_[0].samples) {
        throw std::runtime_error("JPEGDecoder: JPEG image data is missing.");
    }
    // The last scan that held every component has already written the whole output.
    if (outputComplete_) {
        return;
    }
    for (int c = 0; c < componentCount_; ++c) {
        Plane& plane = planes_[c];
        // Components that no scan covered are zeroed, so the whole-plane conversion below reads
        // defined samples.
        if (!plane.scanned) {
            std::memset(plane.samples.get(), 0, plane.rowLength * plane.rows);
        }
    }
    writeRows(0, height_);
}

niJPEGPlanes niJPEGDecoder::planeView() const
{
    niJPEGPlanes planes;
    for (int c = 0; c < componentCount_; ++c) {
        planes.plane[c] = planes_[c].samples.get();
        planes.rowLength[c] = static_cast<int>(planes_[c].rowLength);
        planes.rows[c] = static_cast<int>(planes_[c].rows);
    }
    planes.components = componentCount_;
    // Chroma blocks are always 1x1 per MCU, so luma's block counts equal the chroma subsampling
    // factors.
    planes.lumaH = components_[0].blocksWide;
    planes.lumaV = components_[0].blocksHigh;
    return planes;
}

void niJPEGDecoder::writeRows(int firstRow, int endRow) const
{
    // Clamps to the picture height, because the last MCU row may extend past it.
    niJPEGWriteRows(planeView(), width_, height_, firstRow, std::min(endRow, height_), output_);
}

void niJPEGDecoder::parseMarkers(bool stopAtFrame)
{
    while (position_ < end_) {
        if (*position_ != niJPEGMarkerPrefix) {
            ++position_;
            continue;
        }
        // Runs of prefix bytes are padding before the marker code.
        while (position_ < end_ && *position_ == niJPEGMarkerPrefix) {
            ++position_;
        }
        if (position_ == end_) {
            return;
        }
        const int marker = *position_++;
        switch (marker) {
        case SOF0:
        case SOF2:
            readFrame(marker == SOF2);
            if (stopAtFrame) {
                return;
            }
            break;
        case SOF1:
        case SOF3:
        case SOF5:
        case SOF6:
        case SOF7:
        case SOF9:
        case SOF10:
        case SOF11:
        case SOF13:
        case SOF14:
        case SOF15:
            // The printed number is the marker's offset from SOF0, e.g. 1 for SOF1.
            throwDecodeError("JPEGDecoder: Unsupported encoding (SOF%d marker found).", marker - SOF0);
        case DHT:
            readHuffmanTables();
            break;
        case DQT:
            readQuantTables();
            break;
        case SOS:
            // Decodes the scan's entropy-coded data as well and leaves position_ after it.
            readScan();
            break;
        case DRI:
            readRestartInterval();
            break;
        case EOI:
            // A progressive frame ends at its end-of-image marker: a file cut between two scans
            // would otherwise give a picture that lacks detail without a word.
            if (progressive_) {
                ended_ = true;
                // Jumping to the end stops the loop. A sequential frame instead keeps looking for
                // markers after EOI.
                position_ = end_;
            }
            break;
        default:
            // Application and comment segments are skipped by their length; any other marker is
            // skipped by its code byte alone.
            if ((marker >= APP0 && marker <= APP15) || marker == COM) {
                size_t length = 0;
                segment(length);
            }
            break;
        }
    }
}

const uint8_t* niJPEGDecoder::segment(size_t& length)
{
    const long offset = static_cast<long>(position_ - start_);
    if (end_ - position_ < 2) {
        throwDecodeError("JPEGDecoder: Damaged JPEG block at offset %4x", offset);
    }
    const int declared = bigEndian16(position_);
    // The declared length counts its own two bytes: 17 gives a 15-byte payload and moves position_
    // 17 bytes on.
    if (declared < 2 || declared > end_ - position_) {
        throwDecodeError("JPEGDecoder: Damaged JPEG block at offset %4x", offset);
    }
    const uint8_t* payload = position_ + 2;
    length = static_cast<size_t>(declared - 2);
    position_ += declared;
    return payload;
}

void niJPEGDecoder::readFrame(bool progressive)
{
    const long offset = static_cast<long>(position_ - start_);
    size_t length = 0;
    const uint8_t* p = segment(length);
    // A second frame could change the size the caller's buffer was made for.
    if (length < 9 || width_ != 0) {
        throwDecodeError("JPEGDecoder: Malformed frame header at offset %04x", offset);
    }
    if (p[0] != 8) {
        throw std::runtime_error("JPEGDecoder: Image must be 8-bit precision");
    }
    // The header stores height before width.
    const int height = bigEndian16(p + 1);
    const int width = bigEndian16(p + 3);
    if (width == 0 || height == 0) {
        throw std::runtime_error("JPEGDecoder: Image has invalid dimensions");
    }
    const int count = p[5];
    if (count != 1 && count != 3) {
        throw std::runtime_error("JPEGDecoder: Image is not in YCbCr format");
    }
    // Six fixed bytes plus three per component: 9 for grey, 15 for YCbCr.
    if (length != size_t(6 + 3 * count)) {
        throwDecodeError("JPEGDecoder: Malformed frame header at offset %04x", offset);
    }
    const uint8_t* spec = p + 6;
    for (int c = 0; c < count; ++c, spec += 3) {
        // Ids must be 1, 2, 3 in order, so a component's index is always its id minus 1, as
        // readScan and layOutMCU assume.
        if (spec[0] != c + 1) {
            throw std::runtime_error("JPEGDecoder: Image is not in Y or YCbCr format");
        }
    }
    spec = p + 6;
    if (count == 3) {
        const int luma = spec[1];
        // The high nibble is blocks across and the low nibble blocks down, so 0x21 is 2 wide and 1
        // high.
        if (luma != 0x11 && luma != 0x12 && luma != 0x21 && luma != 0x22) {
            throw std::runtime_error("JPEGDecoder: Unsupported luma sampling format");
        }
        if (spec[4] != 0x11 || spec[7] != 0x11) {
            throw std::runtime_error("JPEGDecoder: Unsupported chroma subsampling format");
        }
    }
    for (int c = 0; c < count; ++c) {
        // Table ids index the four rows of quant_.
        if (spec[3 * c + 2] > 3) {
            throw std::runtime_error("JPEGDecoder: Bad frame header");
        }
    }

    Component luma;
    luma.id = 1;
    // A grey image is one block per MCU whatever sampling it declares.
    luma.blocksWide = count == 3 ? spec[1] >> 4 : 1;
    luma.blocksHigh = count == 3 ? spec[1] & 15 : 1;
    luma.quantTable = spec[2];
    components_[0] = luma;
    for (int c = 1; c < count; ++c) {
        components_[c] = Component{c + 1, 1, 1, spec[3 * c + 2]};
    }
    componentCount_ = count;
    // Rounds up to whole MCUs: width 100 with 2-wide luma gives 16-pixel MCUs and (100 + 15) / 16
    // = 7 columns.
    mcuColumns_ = (width + 8 * luma.blocksWide - 1) / (8 * luma.blocksWide);
    mcuRows_ = (height + 8 * luma.blocksHigh - 1) / (8 * luma.blocksHigh);
    width_ = width;
    height_ = height;
    progressive_ = progressive;
}

void niJPEGDecoder::allocatePlanes(bool rings)
{
    rings_ = rings;
    for (int c = 0; c < componentCount_; ++c) {
        Plane& plane = planes_[c];
        plane.rowLength = size_t(mcuColumns_) * 8 * components_[c].blocksWide;
        // A ring holds three MCU rows: one being decoded, the one being converted, and the one
        // before it, which the vertical chroma blend reads. Because every ring is a multiple of
        // the MCU height, planeRow's y % rows matches the slot the row was written to.
        plane.rows = size_t(rings ? std::min(3, mcuRows_) : mcuRows_) * 8 * components_[c].blocksHigh;
        plane.samples.reset(static_cast<uint8_t*>(std::malloc(plane.rowLength * plane.rows)));
        plane.scanned = false;
        if (!plane.samples) {
            // The buffer is freed by the plane's deleter.
            throw std::bad_alloc();
        }
    }
}

void niJPEGDecoder::readQuantTables()
{
    size_t length = 0;
    const uint8_t* p = segment(length);
    const uint8_t* end = p + length;
    const int32_t* scale = niJPEGDequantScale();
    while (p < end) {
        const long offset = static_cast<long>(p - start_);
        const int info = *p++;
        const int entryBytes = (info >> 4) + 1;
        // The info byte's high nibble chooses 8- or 16-bit entries and its low two bits the table.
        // The 0xEC mask rejects precision above 1 and ids above 3, so 0x11 means table 1 with 128
        // bytes of entries.
        if ((info & 0xEC) != 0 || end - p < 64 * entryBytes) {
            throwDecodeError("JPEGDecoder: Damaged JPEG quantization table at offset %04x", offset);
        }
        // Entries stay in zigzag order, matching decodeBlock's quant[k]. The scale is looked up at
        // each entry's natural position and folded in with 8 fraction bits, rounded.
        int32_t* table = quant_[info & 3];
        for (int k = 0; k < 64; ++k, p += entryBytes) {
            const int64_t q = entryBytes == 1 ? p[0] : bigEndian16(p);
            // Only 16-bit tables reach the cap, which keeps every product in 32 bits.
            table[k] =
                static_cast<int32_t>(std::min<int64_t>((scale[niJPEGZigzag[k]] * q + 128) >> 8, 0xFFFF));
        }
    }
}

void niJPEGDecoder::readHuffmanTables()
{
    size_t length = 0;
    const uint8_t* p = segment(length);
    const uint8_t* end = p + length;
    while (p < end) {
        const long offset = static_cast<long>(p - start_);
        // 17 bytes are the class/id byte and 16 code-length counts. The same mask allows class 0
        // or 1 and ids 0..3.
        if (end - p < 17 || (p[0] & 0xEC) != 0) {
            throwDecodeError("JPEGDecoder: Damaged JPEG huffman table at offset %04x", offset);
        }
        const uint8_t* counts = p + 1;
        long total = 0;
        long space = 0;
        for (int bits = 1; bits <= 16; ++bits) {
            total += counts[bits - 1];
            // Each code of length bits takes 2^(16-bits) of a 2^16 code space. Two codes of length
            // 1 already fill all 65536, which is refused because the all-ones code must stay
            // unused.
            space += long(counts[bits - 1]) << (16 - bits);
        }
        // The symbols that follow the counts must fit in the segment.
        if (space > 0xFFFF || total > end - p - 17) {
            throwDecodeError("JPEGDecoder: Damaged JPEG huffman table at offset %04x", offset);
        }
        niJPEGHuffmanDecoder& table = (p[0] >> 4) == 0 ? dcTables_[p[0] & 3] : acTables_[p[0] & 3];
        table.build(counts);
        // Steps over the counts and their symbols to the next table in the same segment.
        p += 17 + total;
    }
}

void niJPEGDecoder::readRestartInterval()
{
    size_t length = 0;
    const uint8_t* p = segment(length);
    if (length != 2) {
        throw std::runtime_error("JPEGDecoder: Bad DRI marker.");
    }
    // Counts MCUs between restart markers; 0 turns restart handling off.
    restartInterval_ = bigEndian16(p);
}

void niJPEGDecoder::readScan()
{
    const long offset = static_cast<long>(position_ - start_);
    size_t length = 0;
    const uint8_t* p = segment(length);
    const size_t count = length > 0 ? p[0] : 0;
    // Count byte, two bytes per component and three band bytes: count 3 needs 10.
    if (count < 1 || count > 3 || length != 4 + 2 * count) {
        throwDecodeError("JPEGDecoder: Malformed scan header at offset %04x", offset);
    }
    if (width_ == 0) {
        throw std::out_of_range("JPEGDecoder: scan before the frame header");
    }
    const uint8_t* band = p + 1 + 2 * count;
    // Band bytes are start, end, and the high and low bit nibbles.
    niJPEGProgressiveScan progression(band[0], band[1], band[2] >> 4, band[2] & 15);
    if (progressive_ && !validProgression(band[0], band[1], band[2] >> 4, band[2] & 15, count)) {
        throwDecodeError("JPEGDecoder: Malformed scan header at offset %04x", offset);
    }
    // Sequential scans take both tables of each component; progressive ones only the kind
    // their band needs, and the others may be defined only later in the file.
    const bool needDC = !progressive_ || progression.usesDCTable();
    const bool needAC = !progressive_ || progression.usesACTable();
    bool inScan[3] = {};
    for (size_t i = 0; i < count; ++i) {
        const int id = p[1 + 2 * i];
        // The high nibble selects the DC table and the low nibble the AC table.
        const int dc = p[2 + 2 * i] >> 4;
        const int ac = p[2 + 2 * i] & 15;
        if (id < 1 || id > 3 || dc > 3 || ac > 3) {
            throwDecodeError("JPEGDecoder: Malformed scan header at offset %04x", offset);
        }
        if (id > componentCount_) {
            throw std::out_of_range("JPEGDecoder: scan component not in the frame");
        }
        if ((needDC && !dcTables_[dc].defined()) || (needAC && !acTables_[ac].defined())) {
            throw std::runtime_error("JPEGDecoder: Huffman decoding error");
        }
        inScan[id - 1] = true;
    }
    if (progressive_) {
        decodeProgressiveScan(p, count, progression);
        return;
    }
    // Only a scan holding every component can be converted while it is decoded.
    const bool everyComponent = std::count(inScan, inScan + 3, true) == componentCount_;
    if (!planes_[0].samples) {
        allocatePlanes(everyComponent);
    } else if (rings_) {
        throw std::out_of_range("JPEGDecoder: components coded in a second scan");
    }

    MCUBlock layout[6];
    const int recordCount = layOutMCU(p, count, layout);
    BlockRecord records[6];
    for (int r = 0; r < recordCount; ++r) {
        const MCUBlock& block = layout[r];
        const int tables = p[2 + 2 * block.scanIndex];
        const Plane& plane = planes_[block.component];
        BlockRecord& record = records[r];
        record.dc = &dcTables_[tables >> 4];
        record.ac = &acTables_[tables & 15];
        record.quant = quant_[components_[block.component].quantTable];
        record.component = block.component;
        // x and y are the block's offset within the MCU, in blocks of its component.
        record.origin = plane.samples.get() + block.y * 8 * plane.rowLength + block.x * 8;
        // Bytes to the next MCU across and to the next MCU row; in a one-component scan, wide and
        // high are 1, so these step block by block.
        record.mcuStep = size_t(8) * block.wide;
        record.rowStep = plane.rowLength * 8 * block.high;
    }
    int columns = 0;
    int rows = 0;
    // A one-component scan's size comes from that component alone, which its first record gives.
    scanMCUs(count, records[0].component, columns, rows);
    decodeScan(records, recordCount, columns, rows, everyComponent);
    for (int c = 0; c < 3; ++c) {
        planes_[c].scanned = planes_[c].scanned || inScan[c];
    }
}

int niJPEGDecoder::layOutMCU(const uint8_t* header, size_t count, MCUBlock* blocks) const
{
    int blockCount = 0;
    for (size_t i = 0; i < count; ++i) {
        const int c = header[1 + 2 * i] - 1;
        // A scan of one component codes its blocks one by one in rows across the component.
        const int wide = count == 1 ? 1 : components_[c].blocksWide;
        const int high = count == 1 ? 1 : components_[c].blocksHigh;
        for (int y = 0; y < high; ++y) {
            for (int x = 0; x < wide; ++x) {
                // Six fits the largest layout: 2x2 luma plus one block for each chroma component.
                if (blockCount == 6) {
                    throw std::out_of_range("JPEGDecoder: too many blocks in one MCU");
                }
                blocks[blockCount++] = MCUBlock{i, c, x, y, wide, high};
            }
        }
    }
    return blockCount;
}

void niJPEGDecoder::scanMCUs(size_t count, int component, int& columns, int& rows) const
{
    // A lone component is coded only over the blocks its samples cover, not the padded MCU grid.
    if (count == 1) {
        componentBlocks(component, columns, rows);
        return;
    }
    columns = mcuColumns_;
    rows = mcuRows_;
}

void niJPEGDecoder::componentBlocks(int component, int& columns, int& rows) const
{
    const Component& sampling = components_[component];
    // Scales the picture to the component, rounding up: width 100 with 2-wide luma gives chroma 50
    // samples, i.e. 7 block columns, and luma 100 samples, i.e. 13 columns, where the MCU grid has
    // 14.
    const int sampledWidth =
        (width_ * sampling.blocksWide + components_[0].blocksWide - 1) / components_[0].blocksWide;
    const int sampledHeight =
        (height_ * sampling.blocksHigh + components_[0].blocksHigh - 1) / components_[0].blocksHigh;
    columns = (sampledWidth + 7) / 8;
    rows = (sampledHeight + 7) / 8;
}

void niJPEGDecoder::allocateCoefficients()
{
    int wide[3] = {};
    int high[3] = {};
    int64_t codedBlocks = 0;
    for (int c = 0; c < componentCount_; ++c) {
        // Buffers span the padded MCU grid, while codedBlocks counts only what the DC scans must
        // code.
        wide[c] = mcuColumns_ * components_[c].blocksWide;
        high[c] = mcuRows_ * components_[c].blocksHigh;
        int columns = 0;
        int rows = 0;
        componentBlocks(c, columns, rows);
        codedBlocks += int64_t(columns) * rows;
    }
    // The DC scans spend one bit at the least on every block of every component, so data too
    // short for that fails before buffers the size of the picture are made.
    if (codedBlocks > 8 * int64_t(end_ - position_)) {
        throw std::runtime_error("JPEGDecoder: Corrupted image");
    }
    progressiveBlocks_.allocate(wide, high, componentCount_);
}

void niJPEGDecoder::decodeProgressiveScan(const uint8_t* header, size_t count, niJPEGProgressiveScan& scan)
{
    if (!progressiveBlocks_.allocated()) {
        allocateCoefficients();
    }
    for (size_t i = 0; i < count; ++i) {
        // Component ids here were already checked to be 1..3.
        if (++progressiveScans_[header[1 + 2 * i] - 1] > maxScansPerComponent) {
            throw std::runtime_error("JPEGDecoder: Corrupted image");
        }
    }
    MCUBlock layout[6];
    const int recordCount = layOutMCU(header, count, layout);
    CoefficientRecord records[6];
    for (int r = 0; r < recordCount; ++r) {
        const MCUBlock& block = layout[r];
        const int tables = header[2 + 2 * block.scanIndex];
        progressiveBlocks_.keepQuantTable(block.component, quant_[components_[block.component].quantTable]);
        CoefficientRecord& record = records[r];
        // A progressive scan decodes with a single table, of the kind its band uses.
        record.table = scan.usesACTable() ? &acTables_[tables & 15] : &dcTables_[tables >> 4];
        record.component = block.component;
        record.origin = progressiveBlocks_.block(block.component, block.x, block.y);
        record.mcuStep = size_t(64) * block.wide;
        record.rowStep = progressiveBlocks_.rowStep(block.component) * block.high;
    }
    int columns = 0;
    int rows = 0;
    scanMCUs(count, records[0].component, columns, rows);

    // Progressive DC predictors hold coefficient differences and start at 0, unlike the sequential
    // ones.
    std::fill(predictors_, predictors_ + 3, 0);
    const uint8_t* segmentStart = position_;
    niJPEGBitReader bits(position_, end_, restartInterval_ > 0);
    int restartIndex = 0;
    long mcu = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column, ++mcu) {
            if (restartInterval_ > 0 && mcu > 0 && mcu % restartInterval_ == 0) {
                restart(bits, segmentStart, restartIndex, 0);
                scan.restart();
            }
            for (int r = 0; r < recordCount; ++r) {
                const CoefficientRecord& record = records[r];
                scan.decodeBlock(bits, *record.table,
                                 record.origin + row * record.rowStep + column * record.mcuStep,
                                 predictors_[record.component]);
            }
        }
    }
    // Moves back over bytes the reader buffered but did not use, never before the segment start,
    // so marker parsing sees the next marker.
    position_ = std::max(bits.position() - bits.bufferedBytes(), segmentStart);
}

void niJPEGDecoder::writeProgressiveFrame()
{
    if (!progressiveBlocks_.allocated()) {
        throw std::runtime_error("JPEGDecoder: JPEG image data is missing.");
    }
    if (!ended_) {
        // Without EOI, the data may have been cut between scans.
        throw std::runtime_error("JPEGDecoder: Corrupted image");
    }
    allocatePlanes(true);
    const int mcuHeight = 8 * components_[0].blocksHigh;
    for (int row = 0; row < mcuRows_; ++row) {
        // Each MCU row of samples goes into ring slot row % 3.
        const int slot = row % 3;
        for (int c = 0; c < componentCount_; ++c) {
            const Plane& plane = planes_[c];
            const int blockRows = components_[c].blocksHigh;
            progressiveBlocks_.transformRows(
                c, row * blockRows, blockRows,
                plane.samples.get() + size_t(slot) * blockRows * 8 * plane.rowLength, plane.rowLength);
        }
        // Row r-1 is written only once row r is transformed, because the vertical chroma blend can
        // read chroma from the following MCU row.
        if (row > 0) {
            writeRows((row - 1) * mcuHeight, row * mcuHeight);
        }
    }
    // The final call covers the last MCU row up to the picture's height.
    writeRows((mcuRows_ - 1) * mcuHeight, height_);
}

void niJPEGDecoder::restart(niJPEGBitReader& bits, const uint8_t*& segmentStart, int& restartIndex,
                            int32_t predictor)
{
    // The byte the reader has actually consumed, not counting what it holds buffered.
    const uint8_t* at = std::max(bits.position() - bits.bufferedBytes(), segmentStart);
    // Adding 2 steps over the marker's two bytes.
    segmentStart = findRestartMarker(at, segmentStart, restartIndex) + 2;
    bits = niJPEGBitReader(segmentStart, end_, true);
    std::fill(predictors_, predictors_ + 3, predictor);
    // Restart markers cycle through eight codes, so index 7 is followed by 0.
    restartIndex = (restartIndex + 1) & 7;
}

const uint8_t* niJPEGDecoder::findRestartMarker(const uint8_t* position, const uint8_t* segmentStart,
                                                int index) const
{
    const uint8_t expected = static_cast<uint8_t>(RST0 + index);
    // First tries the four bytes on either side of where the reader stopped, then falls back to a
    // search from the segment start. windowEnd stops one byte short of the end, so p[1] stays in
    // range.
    if (position - segmentStart > 4) {
        const uint8_t* windowEnd = std::min(position + 4, end_ - 1);
        for (const uint8_t* p = position - 4; p < windowEnd; ++p) {
            if (p[0] == niJPEGMarkerPrefix && p[1] == expected) {
                return p;
            }
        }
    }
    for (const uint8_t* p = segmentStart; p + 1 < end_; ++p) {
        if (p[0] == niJPEGMarkerPrefix && p[1] == expected) {
            return p;
        }
    }
    throw std::runtime_error("JPEGDecoder: Derailed while trying to find RST.");
}

void niJPEGDecoder::decodeScan(const BlockRecord* records, int recordCount, int columns, int rows,
                               bool everyComponent)
{
    outputComplete_ = false;
    const int mcuHeight = 8 * components_[0].blocksHigh;
    // Differences are added already multiplied by quant[0], so each predictor carries the
    // dequantised DC level directly, starting from niJPEGLevelShift.
    std::fill(predictors_, predictors_ + 3, niJPEGLevelShift);
    const uint8_t* segmentStart = position_;
    niJPEGBitReader bits(position_, end_, restartInterval_ > 0);
    int restartIndex = 0;
    long mcu = 0;
    for (int row = 0; row < rows; ++row) {
        // Rings reuse three slots; whole planes keep each row in its own place.
        const int slot = rings_ ? row % 3 : row;
        for (int column = 0; column < columns; ++column, ++mcu) {
            if (restartInterval_ > 0 && mcu > 0 && mcu % restartInterval_ == 0) {
                restart(bits, segmentStart, restartIndex, niJPEGLevelShift);
            }
            for (int r = 0; r < recordCount; ++r) {
                const BlockRecord& record = records[r];
                decodeBlock(bits, record, record.origin + slot * record.rowStep + column * record.mcuStep);
            }
        }
        if (everyComponent && row > 0) {
            // Conversion stays one MCU row behind decoding, for the vertical chroma blend.
            writeRows((row - 1) * mcuHeight, row * mcuHeight);
        }
    }
    position_ = std::max(bits.position() - bits.bufferedBytes(), segmentStart);
    if (everyComponent) {
        writeRows((rows - 1) * mcuHeight, height_);
        outputComplete_ = true;
    }
}

void niJPEGDecoder::decodeBlock(niJPEGBitReader& bits, const BlockRecord& record, uint8_t* samples)
{
    const int32_t* quant = record.quant;
    const int stride = static_cast<int>(planes_[record.component].rowLength);
    int32_t& predictor = predictors_[record.component];
    const int category = bits.decode(*record.dc);
    // Categories above 16 cannot come from valid data.
    if (category > 16) {
        throw std::runtime_error("JPEGDecoder: Corrupted image");
    }
    if (category != 0) {
        // Computed in 64 bits and then clamped, so a large difference times a large quantiser
        // cannot overflow.
        const int64_t sum = predictor + int64_t(bits.receive(category)) * quant[0];
        predictor = static_cast<int32_t>(std::clamp<int64_t>(sum, -niJPEGDCLimit, niJPEGDCLimit));
    }
    int last = 0;
    for (int k = 1; k < 64;) {
        const int fast = bits.fastAC(*record.ac);
        // A nonzero result packs the run of zeros in bits 4..7 and the value from bit 8 up; 0
        // means the slow path is needed.
        if (fast != 0) {
            k += (fast >> 4) & 15;
            if (k > 63) {
                break;
            }
            // Coefficients go to their natural position, while quant stays in zigzag order. last
            // records the highest zigzag index set, which the transform receives.
            coefficients_[niJPEGZigzag[k]] = (fast >> 8) * quant[k];
            last = k++;
            continue;
        }
        const int symbol = bits.decode(*record.ac);
        // Symbol 0 ends the block; 0xF0 skips sixteen zero coefficients.
        if (symbol == 0) {
            break;
        }
        if (symbol == 0xF0) {
            k += 16;
            continue;
        }
        // The high nibble is a run of zeros and the low nibble the size of the next value's bits.
        k += symbol >> 4;
        if (k > 63) {
            break;
        }
        const int size = symbol & 15;
        if (size != 0) {
            coefficients_[niJPEGZigzag[k]] = bits.receive(size) * quant[k];
            last = k;
        }
        ++k;
    }
    // The predictor serves as the block's DC level, and last tells the transform how far the AC
    // coefficients reach.
    niJPEGTransformBlock(predictor, coefficients_, last, samples, stride);
}

} // namespace niImageJPEG
} // namespace niTypes
