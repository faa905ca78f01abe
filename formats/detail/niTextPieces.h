#pragma once

#include "formats/detail/niBufferedFile.h"
#include "formats/niTextPieceBytes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace niTypes {

// The read buffer of a text reader: small enough to stay in the core's own cache between the
// copy from the file and the parse, which matters most when both cores read at once.
inline constexpr std::size_t kPieceChunkBytes = std::size_t(128) << 10;

// A run of whole lines of a text file: [begin, end) in file offsets, begin at a line start and
// end at a line start or the end of the file.
struct niTextPiece
{
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
};

// The pieces of [begin, end) of the file, each about textPieceBytes() long and ending just
// after a line feed (the last one at end). One piece when the span is short, the machine has
// one core, or the file cannot be read.
std::vector<niTextPiece> cutAtLineStarts(const std::string& path, std::uint64_t begin, std::uint64_t end);

// Runs work(i) for every i below count on every core, each thread taking the next piece in
// turn. An exception of any piece is thrown again once all threads have ended.
void forEachPiece(std::size_t count, const std::function<void(std::size_t)>& work);

// The number of lines of the piece: its line feeds, and a last line without one.
std::uint64_t countLines(niBufferedFile& file, const niTextPiece& piece);

// Passes the lines of the piece to line(first, last) in order, last at the line feed or the end
// of the file, while it returns true. Returns the 1-based number within the piece of the line
// that returned false, or 0 when every line was read; a piece the file cannot be moved to
// fails at its first line.
template <typename Line> std::size_t forEachLine(niBufferedFile& file, const niTextPiece& piece, Line line)
{
    if (!file.seek(piece.begin))
        return 1;
    std::size_t lineNumber = 0;
    while (file.offset() < piece.end && (file.refill() || file.available() > 0)) {
        const char* p = file.begin();
        const char* end = file.end();
        for (;;) {
            if (file.offset() + std::uint64_t(p - file.begin()) >= piece.end)
                return 0;
            const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
            if (!lineEnd) {
                if (!file.atEnd())
                    break;
                lineEnd = end;
            }
            ++lineNumber;
            if (!line(p, lineEnd))
                return lineNumber;
            if (lineEnd == end) {
                p = end;
                break;
            }
            p = lineEnd + 1;
        }
        file.consume(p);
    }
    return 0;
}

} // namespace niTypes
