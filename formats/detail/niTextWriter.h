#pragma once

#include "platform/fs/AtomicFile.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace niTypes {

// Writes a text (or binary) file through one large buffer. Numbers are formatted with
// '.' as decimal separator whatever the locale, as a stream in default floating notation
// with the chosen precision would print them. The file replaces an earlier one of the same
// name only when close() succeeds; until then, and after any failure, the earlier file is
// untouched.
class niTextWriter
{
  public:
    niTextWriter();
    niTextWriter(const niTextWriter&) = delete;
    niTextWriter& operator=(const niTextWriter&) = delete;

    bool open(const std::string& path);
    // Significant digits of the floating numbers written from now on (6 on construction).
    void precision(int digits) { m_precision = digits; }

    niTextWriter& operator<<(std::string_view text);
    niTextWriter& operator<<(char c);
    niTextWriter& operator<<(double value);
    niTextWriter& operator<<(int value);
    niTextWriter& operator<<(unsigned value);
    niTextWriter& operator<<(std::size_t value);
    void write(const void* bytes, std::size_t count);

    // Flushes the buffer and finishes the file without replacing the earlier one yet; true
    // when every byte reached the disk. A save of several files finishes them all first.
    bool finish();
    // Replaces the earlier file (finishing first when that is not done); false on failure.
    bool commit();
    // finish() and commit() in one.
    bool close() { return commit(); }

  private:
    void reserve(std::size_t bytes);
    void flush();

    std::unique_ptr<Zantor::Platform::AtomicFile> m_file;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
    int m_precision = 6;
    bool m_failed = false;
};

} // namespace niTypes
