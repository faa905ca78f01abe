/*
 * Collects text and bytes in a 1 MiB buffer and passes them to an atomic file in large writes.
 * Each operator reserves room first, flushing when the item would not fit, and numbers are
 * formatted straight into the buffer. Nothing clears m_failed once a write sets it, so finish
 * reports any failure in the whole run. commit replaces the earlier file only after finish has
 * succeeded.
 */
#include "formats/detail/niTextWriter.h"

#include "formats/detail/niNumberText.h"

#include <charconv>

#include <cstring>

namespace niTypes {

namespace {
constexpr std::size_t kBufferSize = std::size_t(1) << 20;
// This many bytes are reserved before each number, and the same count is to_chars's limit.
constexpr std::size_t kNumberRoom = 64;

char* format(char* out, double value, int precision)
{
    return std::to_chars(out, out + kNumberRoom, value, std::chars_format::general, precision).ptr;
}
} // namespace

niTextWriter::niTextWriter() : m_buffer(kBufferSize) {}

bool niTextWriter::open(const std::string& path)
{
    m_file = std::make_unique<Zantor::Platform::AtomicFile>(path);
    // A writer that fails to open stays failed.
    m_failed = !m_file->isOpen();
    return !m_failed;
}

void niTextWriter::flush()
{
    if (m_used > 0 && m_file && !m_file->write(m_buffer.data(), m_used))
        m_failed = true;
    // The buffer is emptied even after a failed write; only m_failed remembers the failure.
    m_used = 0;
}

void niTextWriter::reserve(std::size_t bytes)
{
    // Flushing beforehand keeps every item in one piece within the buffer.
    if (m_buffer.size() - m_used < bytes)
        flush();
}

niTextWriter& niTextWriter::operator<<(std::string_view text)
{
    write(text.data(), text.size());
    return *this;
}

niTextWriter& niTextWriter::operator<<(char c)
{
    reserve(1);
    m_buffer[m_used++] = c;
    return *this;
}

niTextWriter& niTextWriter::operator<<(double value)
{
    reserve(kNumberRoom);
    m_used = format(m_buffer.data() + m_used, value, m_precision) - m_buffer.data();
    return *this;
}

niTextWriter& niTextWriter::operator<<(int value)
{
    reserve(kNumberRoom);
    m_used = writeNumber(m_buffer.data() + m_used, static_cast<std::int64_t>(value)) - m_buffer.data();
    return *this;
}

niTextWriter& niTextWriter::operator<<(unsigned value)
{
    return *this << static_cast<std::size_t>(value);
}

niTextWriter& niTextWriter::operator<<(std::size_t value)
{
    reserve(kNumberRoom);
    m_used = writeNumber(m_buffer.data() + m_used, static_cast<std::int64_t>(value)) - m_buffer.data();
    return *this;
}

void niTextWriter::write(const void* bytes, std::size_t count)
{
    // Data larger than the buffer goes straight to the file, after the pending bytes are flushed
    // so the order stays right.
    if (count > m_buffer.size()) {
        flush();
        if (m_file && !m_file->write(bytes, count))
            m_failed = true;
        return;
    }
    reserve(count);
    std::memcpy(m_buffer.data() + m_used, bytes, count);
    m_used += count;
}

bool niTextWriter::finish()
{
    // Without a successful open call there is no file, and finish reports failure.
    if (!m_file)
        return false;
    flush();
    return !m_failed && m_file->finish();
}

bool niTextWriter::commit()
{
    // commit runs only when finish succeeded.
    return finish() && m_file->commit();
}

} // namespace niTypes
