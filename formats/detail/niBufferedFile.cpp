/*
 * Implements the buffered reader: open measures the file and sizes the buffer, and seek empties
 * the window and repositions. refill slides the unconsumed bytes to the buffer's front and reads
 * more after them, writing a 0 after the last valid byte. The buffer always keeps one byte beyond
 * its readable room for that 0. ensure loops over refill, and lineNumberAt walks the same window
 * to count newlines up to an offset.
 */
#include "formats/detail/niBufferedFile.h"

#include <algorithm>
#include <cstring>

namespace niTypes {

// The one-byte buffer holds only the terminating 0, so begin and end are valid before open.
niBufferedFile::niBufferedFile(std::size_t chunkSize) : m_buffer(1, 0), m_chunk(chunkSize) {}

niBufferedFile::~niBufferedFile()
{
    if (m_file)
        std::fclose(m_file);
}

bool niBufferedFile::open(const std::string& path)
{
    if (m_file)
        std::fclose(m_file);
    m_file = std::fopen(path.c_str(), "rb");
    if (!m_file)
        return false;
    // Turns off stdio's own buffering, so reads go straight into this object's buffer.
    std::setvbuf(m_file, nullptr, _IONBF, 0);
    if (fseeko(m_file, 0, SEEK_END) != 0) {
        std::fclose(m_file);
        m_file = nullptr;
        return false;
    }
    m_size = static_cast<std::uint64_t>(ftello(m_file));
    // A file smaller than a chunk gets a buffer of its own size: opening many small files
    // costs no chunk-sized allocation each.
    m_buffer.assign(static_cast<std::size_t>(std::min<std::uint64_t>(m_chunk, m_size)) + 1, 0);
    return seek(0);
}

bool niBufferedFile::seek(std::uint64_t offset)
{
    // An offset at or past the size marks the end at once, so refill then reads nothing.
    m_pos = m_end = 0;
    m_buffer[0] = 0;
    m_next = offset;
    m_eof = offset >= m_size;
    return fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool niBufferedFile::refill()
{
    if (m_eof)
        return false;
    // Unconsumed bytes move to the front so the read can append after them.
    const std::size_t kept = m_end - m_pos;
    if (m_pos > 0)
        std::memmove(m_buffer.data(), m_buffer.data() + m_pos, kept);
    m_pos = 0;
    m_end = kept;
    // Grows only when the free room is short of both half a chunk and the rest of the file.
    const std::uint64_t rest = m_size - m_next;
    // Example: with a 1 MiB chunk, a buffer full of 1 MiB of kept bytes and 3 MiB of file left,
    // the free room of 0 is below 512 KiB, so the buffer grows by one chunk.
    if (m_buffer.size() - 1 - kept < std::min<std::uint64_t>(m_chunk / 2, rest))
        m_buffer.resize(m_buffer.size() + m_chunk);
    const std::size_t got = std::fread(m_buffer.data() + m_end, 1, m_buffer.size() - 1 - m_end, m_file);
    m_end += got;
    m_next += got;
    m_buffer[m_end] = 0;
    // The end is taken as reached on an empty read, at the recorded size, or on end-of-file or
    // error, so later refills return false.
    if (got == 0 || m_next >= m_size || std::feof(m_file) || std::ferror(m_file))
        m_eof = true;
    return got > 0;
}

std::size_t lineNumberAt(const std::string& path, std::uint64_t offset)
{
    niBufferedFile file;
    if (!file.open(path))
        return 0;
    std::size_t line = 1;
    // Each pass counts newlines only up to offset, then consumes them; an offset past the end
    // gives one more than the file's newline count.
    while (file.offset() < offset && (file.available() > 0 || file.refill())) {
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(file.available(), offset - file.offset()));
        line += static_cast<std::size_t>(std::count(file.begin(), file.begin() + n, '\n'));
        file.consume(file.begin() + n);
    }
    return line;
}

bool niBufferedFile::ensure(std::size_t n)
{
    while (available() < n)
        if (!refill())
            return false;
    return true;
}

} // namespace niTypes
