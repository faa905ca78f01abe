#include "formats/niTextPieceBytes.h"

#include <atomic>

namespace niTypes {

namespace {

// Big enough that starting the threads and the pieces' seams cost little, small enough that a
// few pieces per thread even out their speeds.
constexpr std::uint64_t kDefaultPieceBytes = std::uint64_t(16) << 20;

std::atomic<std::uint64_t> pieceBytes{kDefaultPieceBytes};

} // namespace

std::uint64_t textPieceBytes()
{
    return pieceBytes.load();
}

void setTextPieceBytes(std::uint64_t bytes)
{
    pieceBytes.store(bytes > 0 ? bytes : kDefaultPieceBytes);
}

} // namespace niTypes
