#pragma once

#include <cstdint>

namespace niTypes {

// Geometry of a raster: rowLength and size count elements of the pixel type, not bytes.
struct niImageHeader
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t channels = 0;
    int32_t rowLength = 0;
    int32_t size = 0;
};

} // namespace niTypes
