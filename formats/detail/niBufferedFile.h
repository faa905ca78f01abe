#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace niTypes {

// Reads a file front to back through one reused buffer. A parser works on the window
// [begin, end) of bytes not yet consumed; the byte at end is always 0, so scanning loops
// stop there without a bounds test. The whole file is never copied into fresh memory.
class niBufferedFile
{
  public:
    explicit niBufferedFile(std::size_t chunkSize = std::size_t(1) << 20);
    ~niBufferedFile();
    niBufferedFile(const niBufferedFile&) = delete;
    niBufferedFile& operator=(const niBufferedFile&) = delete;

    // Opens the file in binary mode and records its size; the window starts empty.
    bool open(const std::string& path);
    bool isOpen() const { return m_file != nullptr; }
    std::uint64_t size() const { return m_size; }

    const char* begin() const { return m_buffer.data() + m_pos; }
    const char* end() const { return m_buffer.data() + m_end; }
    std::size_t available() const { return m_end - m_pos; }
    // The file offset of the first unconsumed byte.
    std::uint64_t offset() const { return m_next - (m_end - m_pos); }
    // Marks every byte before p as consumed; p lies within the window.
    void consume(const char* p) { m_pos = static_cast<std::size_t>(p - m_buffer.data()); }
    // True when the window holds the rest of the file.
    bool atEnd() const { return m_eof; }

    // Keeps the unconsumed bytes and appends more of the file after them, growing the
    // buffer when those bytes already fill it. False when the file has nothing more.
    bool refill();
    // Refills until at least n bytes are available or the file ends.
    bool ensure(std::size_t n);
    // Moves to a byte offset of the file; the window becomes empty.
    bool seek(std::uint64_t offset);

  private:
    std::FILE* m_file = nullptr;
    std::vector<char> m_buffer;
    std::size_t m_chunk;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    std::uint64_t m_size = 0;
    // File offset of the next byte to read.
    std::uint64_t m_next = 0;
    bool m_eof = false;
};

// The 1-based number of the line that holds the byte at offset in the file (0 when the file
// cannot be read). Used to tell where a text file went wrong.
std::size_t lineNumberAt(const std::string& path, std::uint64_t offset);

} // namespace niTypes
