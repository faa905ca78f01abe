#pragma once

#include "formats/detail/plyValue.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace niTypes {

// Reads a PLY file through one reused buffer: header lines, raw binary values and ASCII
// numbers. The whole file is never held in memory.
class plyInput
{
  public:
    explicit plyInput(std::istream& stream);

    // The next line without its line feed; false at the end of the input or for a line longer
    // than the buffer.
    bool readLine(std::string& line);

    // Bytes of the input not read yet.
    std::uint64_t remaining() const { return size_ - consumed(); }

    // Makes at least n bytes (at most the buffer's capacity) available at data(); false when
    // the input ends first.
    bool fill(std::size_t n) { return available() >= n || fillSlow(n); }
    const unsigned char* data() const { return buffer_.data() + position_; }
    std::size_t available() const { return end_ - position_; }
    void consume(std::size_t n) { position_ += n; }
    // Passes over n bytes; false when the input ends first.
    bool skip(std::uint64_t n);

    // The next binary value of the type, its byte order reversed when swap is set.
    bool readBinary(plyType type, bool swap, plyValue& value);
    // The next ASCII value of the type, checked against the type's range.
    bool readText(plyType type, plyValue& value);

    // ASCII numbers of one C++ type, read as a classic stream reads them.
    bool readText(float& value);
    bool readText(double& value);
    bool readText(std::int64_t& value);
    bool readText(std::uint64_t& value);

  private:
    std::uint64_t consumed() const { return read_ - (end_ - position_); }
    bool fillSlow(std::size_t n);
    // Moves the unread bytes to the front and reads more behind them; false when none came.
    bool refill();
    // Skips white space and finds the end of the token that follows; false at the end.
    bool token(const char*& first, const char*& last);
    template <typename T> bool readNumberText(T& value);

    std::istream& stream_;
    std::vector<unsigned char> buffer_;
    std::size_t position_ = 0;
    std::size_t end_ = 0;
    std::uint64_t read_ = 0;
    std::uint64_t size_ = 0;
};

} // namespace niTypes
