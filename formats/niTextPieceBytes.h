#pragma once

#include <cstdint>

namespace niTypes {

// The size of the pieces the text readers (ASCII PLY, OBJ, ASCII STL) cut a file into, to read
// the pieces on all cores; a file shorter than two pieces is read on one thread. The default
// suits big scans. A small size lets small files take the path of big ones (tests); a huge one
// keeps every file on one thread (benchmarks of that path). 0 restores the default.
std::uint64_t textPieceBytes();
void setTextPieceBytes(std::uint64_t bytes);

} // namespace niTypes
