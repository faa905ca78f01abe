#pragma once

#include "image/niIJPEGDecoder.h"
#include "image/niJPEGCoefficients.h"
#include "image/niJPEGColourOutput.h"
#include "image/niJPEGHuffmanDecoder.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace niTypes {
namespace niImageJPEG {

class niJPEGBitReader;
class niJPEGProgressiveScan;

// Baseline sequential and progressive JPEG: 8-bit samples, Huffman coding, grey or YCbCr
// with luma sampling 1x1, 2x1, 1x2 or 2x2 and full-size chroma blocks. Sequential scans are
// decoded into sample planes, which are converted to the output; progressive scans gather
// coefficients, which are transformed and converted once the last scan is read.
class niJPEGDecoder : public niIJPEGDecoder
{
  public:
    void setData(const unsigned char* data, size_t length) override;
    void getSize(int& width, int& height) override;
    void decode(unsigned char* output, int rowBytes, int form) override;
    void finish() override {}

  private:
    struct Component
    {
        int id = 0;
        int blocksWide = 1;
        int blocksHigh = 1;
        int quantTable = 0;
    };
    struct Plane
    {
        std::unique_ptr<uint8_t, decltype(&std::free)> samples{nullptr, &std::free};
        size_t rowLength = 0;
        size_t rows = 0;
        // Every block has been written by a complete scan.
        bool scanned = false;
    };
    struct BlockRecord
    {
        const niJPEGHuffmanDecoder* dc = nullptr;
        const niJPEGHuffmanDecoder* ac = nullptr;
        const int32_t* quant = nullptr;
        int component = 0;
        uint8_t* origin = nullptr;
        size_t mcuStep = 0;
        size_t rowStep = 0;
    };
    // One block of a scan's MCU: which of the scan's components it belongs to (and that
    // component's index in the frame), its place in the MCU and the MCU's size in blocks of
    // that component.
    struct MCUBlock
    {
        size_t scanIndex = 0;
        int component = 0;
        int x = 0;
        int y = 0;
        int wide = 1;
        int high = 1;
    };
    struct CoefficientRecord
    {
        const niJPEGHuffmanDecoder* table = nullptr;
        int component = 0;
        int16_t* origin = nullptr;
        size_t mcuStep = 0;
        size_t rowStep = 0;
    };

    // Reads markers until a frame header (stopAtFrame) or the end of the data.
    void parseMarkers(bool stopAtFrame);
    // The payload of the segment at the read position; moves the position past it.
    const uint8_t* segment(size_t& length);
    void readFrame(bool progressive);
    // Sample planes are made when the first scan needs them, after the caller has seen the
    // size: rings of three MCU rows when that scan holds every component (each MCU row is
    // converted as soon as the next is decoded), whole planes otherwise.
    void allocatePlanes(bool rings);
    void readQuantTables();
    void readHuffmanTables();
    void readRestartInterval();
    void readScan();
    // Decodes columns x rows MCUs. A scan of every component converts each MCU row to the
    // output once the next one is decoded, while its samples are still in the cache.
    void decodeScan(const BlockRecord* records, int recordCount, int columns, int rows, bool everyComponent);
    niJPEGPlanes planeView() const;
    void writeRows(int firstRow, int endRow) const;
    void decodeBlock(niJPEGBitReader& bits, const BlockRecord& record, uint8_t* samples);
    // The blocks of one MCU of the scan whose header (after the length field) codes count
    // components, in coding order; returns how many.
    int layOutMCU(const uint8_t* header, size_t count, MCUBlock* blocks) const;
    // MCUs across and down in a scan of count components, the first of which is given.
    void scanMCUs(size_t count, int component, int& columns, int& rows) const;
    // Blocks across and down that a scan of the component alone codes.
    void componentBlocks(int component, int& columns, int& rows) const;
    // Coefficient buffers are made at the first scan of a progressive frame.
    void allocateCoefficients();
    // header is the scan header after its length field.
    void decodeProgressiveScan(const uint8_t* header, size_t count, niJPEGProgressiveScan& scan);
    // Transforms the gathered coefficients and converts them to the output, MCU row by MCU row.
    void writeProgressiveFrame();
    // Moves the reader past the next restart marker and resets the DC predictors.
    void restart(niJPEGBitReader& bits, const uint8_t*& segmentStart, int& restartIndex, int32_t predictor);
    const uint8_t* findRestartMarker(const uint8_t* position, const uint8_t* segmentStart, int index) const;

    const uint8_t* start_ = nullptr;
    const uint8_t* end_ = nullptr;
    const uint8_t* position_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int restartInterval_ = 0;
    int componentCount_ = 0;
    int mcuColumns_ = 0;
    int mcuRows_ = 0;
    Component components_[3];
    Plane planes_[3];
    int32_t predictors_[3] = {};
    int32_t quant_[4][64] = {};
    niJPEGHuffmanDecoder dcTables_[4];
    niJPEGHuffmanDecoder acTables_[4];
    int32_t coefficients_[64] = {};
    niJPEGOutput output_;
    // The output holds every row of the planes' present state.
    bool outputComplete_ = false;
    bool rings_ = false;
    bool progressive_ = false;
    // The end-of-image marker of a progressive frame was read.
    bool ended_ = false;
    niJPEGCoefficients progressiveBlocks_;
    // Progressive scans read so far, per component.
    int progressiveScans_[3] = {};
};

} // namespace niImageJPEG
} // namespace niTypes
