#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace niTypes {

// Writes a text (or binary) file through one large buffer. Numbers are formatted with
// '.' as decimal separator whatever the locale, as a stream in default floating notation
// with the chosen precision would print them.
class niTextWriter
{
  public:
    niTextWriter();
    ~niTextWriter();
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

    // Flushes and closes; true when every byte reached the file.
    bool close();

  private:
    void reserve(std::size_t bytes);
    void flush();

    std::FILE* m_file = nullptr;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
    int m_precision = 6;
    bool m_failed = false;
};

} // namespace niTypes
