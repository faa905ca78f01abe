#pragma once

#include <cstdint>

namespace niTypes {
namespace niImageJPEG {

// A marker is this prefix byte followed by one of the codes below.
inline constexpr uint8_t niJPEGMarkerPrefix = 0xFF;

// The second byte of a marker.
enum niJPEGMarker : uint8_t
{
    SOF0 = 0xC0,  // Start of frame: baseline sequential DCT, Huffman coded
    SOF1 = 0xC1,  // Start of frame: extended sequential DCT
    SOF2 = 0xC2,  // Start of frame: progressive DCT
    SOF3 = 0xC3,  // Start of frame: lossless
    DHT = 0xC4,   // Define Huffman tables
    SOF5 = 0xC5,  // Start of frame: differential sequential DCT
    SOF6 = 0xC6,  // Start of frame: differential progressive DCT
    SOF7 = 0xC7,  // Start of frame: differential lossless
    JPG = 0xC8,   // Reserved for extensions
    SOF9 = 0xC9,  // Start of frame: extended sequential DCT, arithmetic coded
    SOF10 = 0xCA, // Start of frame: progressive DCT, arithmetic coded
    SOF11 = 0xCB, // Start of frame: lossless, arithmetic coded
    DAC = 0xCC,   // Define arithmetic coding conditioning
    SOF13 = 0xCD, // Start of frame: differential sequential DCT, arithmetic coded
    SOF14 = 0xCE, // Start of frame: differential progressive DCT, arithmetic coded
    SOF15 = 0xCF, // Start of frame: differential lossless, arithmetic coded
    RST0 = 0xD0,  // Restart marker 0; RST1 to RST7 follow in order
    SOI = 0xD8,   // Start of image
    EOI = 0xD9,   // End of image
    SOS = 0xDA,   // Start of scan
    DQT = 0xDB,   // Define quantisation tables
    DRI = 0xDD,   // Define restart interval
    APP0 = 0xE0,  // Application segment 0 (JFIF); APP1 to APP15 follow in order
    APP15 = 0xEF, // Last application segment
    COM = 0xFE,   // Comment
};

} // namespace niImageJPEG
} // namespace niTypes
