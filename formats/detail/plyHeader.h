#pragma once

#include "formats/detail/plyEntry.h"
#include "formats/detail/plyInput.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace niTypes {

// The header of a PLY file: its encoding and its elements in header order.
struct plyHeader
{
    int format = 0;
    std::vector<std::shared_ptr<plyElement>> elements;
    // The image names of "comment TextureFile <name>" lines, in header order.
    std::vector<std::string> textureFiles;

    // The fewest bytes a body of these elements can take; every instance counts at least one
    // byte, so that counts of instances without properties are bounded by the file too.
    std::uint64_t minimumBodySize() const;
};

// Reads the header up to and including its "end_header" line. Returns false with the reason
// (naming the header line) for a malformed header; throws std::runtime_error "unknown ply file format" for a
// format keyword other than "ascii", "binary_little_endian" and "binary_big_endian".
bool readPlyHeader(plyInput& in, plyHeader& header, std::string& reason);

} // namespace niTypes
