/*
 * Cuts a span of a text file into line-aligned pieces, counts their lines and runs work on many
 * pieces at once. cutAtLineStarts finds each cut with its own buffered file by searching for the
 * first line feed near the target offset. forEachPiece gives out piece indices from a shared
 * atomic counter, keeps each piece's exception, and rethrows one after every thread has joined.
 */
#include "formats/detail/niTextPieces.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

namespace niTypes {

namespace {

// The offset just after the first line feed at or after offset, or end when there is none.
std::uint64_t nextLineStart(niBufferedFile& file, std::uint64_t offset, std::uint64_t end)
{
    // If the seek fails, the rest of the span becomes one final piece.
    if (!file.seek(offset))
        return end;
    while (file.offset() < end && (file.available() > 0 || file.refill())) {
        const void* found = std::memchr(file.begin(), '\n', file.available());
        if (found) {
            const char* next = static_cast<const char*>(found) + 1;
            // offset() is the file offset of begin(), so the pointer difference turns into a file
            // offset, which is then clipped to end.
            return std::min(end, file.offset() + std::uint64_t(next - file.begin()));
        }
        // When the window holds no line feed, all of it is consumed and the search refills.
        file.consume(file.end());
    }
    return end;
}

} // namespace

std::vector<niTextPiece> cutAtLineStarts(const std::string& path, std::uint64_t begin, std::uint64_t end)
{
    const std::uint64_t size = textPieceBytes();
    // The span must be at least twice the piece size; a span of 1.5 pieces stays whole.
    if (end <= begin || (end - begin) / 2 < size || std::thread::hardware_concurrency() < 2)
        return {{begin, end}};
    niBufferedFile file(std::size_t(1) << 16);
    if (!file.open(path))
        return {{begin, end}};
    std::vector<niTextPiece> pieces;
    std::uint64_t start = begin;
    while (start < end) {
        // The search starts at the last byte of the nominal piece, so a line feed exactly there
        // ends the piece at start + size. A remainder of at most size bytes becomes the last
        // piece.
        const std::uint64_t stop = end - start <= size ? end : nextLineStart(file, start + size - 1, end);
        pieces.push_back({start, stop});
        start = stop;
    }
    return pieces;
}

std::uint64_t countLines(niBufferedFile& file, const niTextPiece& piece)
{
    if (!file.seek(piece.begin))
        return 0;
    std::uint64_t lines = 0;
    // Starting at '\n' makes an empty piece count 0 lines.
    char last = '\n';
    while (file.offset() < piece.end && (file.available() > 0 || file.refill())) {
        const std::size_t n =
            std::size_t(std::min<std::uint64_t>(file.available(), piece.end - file.offset()));
        // A plain count over the window, which the compiler turns into vector code.
        lines += std::uint64_t(std::count(file.begin(), file.begin() + n, '\n'));
        last = file.begin()[n - 1];
        file.consume(file.begin() + n);
    }
    // A last line without a line feed still counts: "a\nb" gives 1 + 1 = 2.
    return lines + (last != '\n' ? 1 : 0);
}

void forEachPiece(std::size_t count, const std::function<void(std::size_t)>& work)
{
    if (count == 0)
        return;
    std::atomic<std::size_t> next{0};
    std::vector<std::exception_ptr> failures(count);
    const auto run = [&] {
        // Each post-increment claims a distinct index, so every index runs on exactly one thread.
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (...) {
                // The failure is stored instead of ending the loop, so the remaining indices still
                // run.
                failures[i] = std::current_exception();
            }
        }
    };
    // The calling thread also runs work, so one fewer helper than the number of cores is started.
    const std::size_t helpers = std::min<std::size_t>(count, std::thread::hardware_concurrency()) - 1;
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < helpers && count > 1; ++t) {
        try {
            threads.emplace_back(run);
        } catch (const std::system_error&) {
            // When a thread cannot be started, the threads already running and the caller do the
            // rest.
            break;
        }
    }
    run();
    for (std::thread& thread : threads)
        thread.join();
    // The lowest-numbered failure is the one rethrown; any others are dropped.
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace niTypes
