#pragma once

#include "formats/detail/niBufferedFile.h"
#include "formats/detail/plyValue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace niTypes {

// Reads a PLY file through the buffered file's one reused buffer: header lines, raw binary
// values and ASCII numbers. The whole file is never held in memory.
class plyInput
{
  public:
    // file is open and stays open while this input reads it.
    explicit plyInput(niBufferedFile& file) : file_(file) {}

    // The next line without its line feed; false at the end of the input or for a line longer
    // than a megabyte.
    bool readLine(std::string& line);

    // Bytes of the input not read yet.
    std::uint64_t remaining() const { return file_.size() - file_.offset(); }

    // Makes at least n bytes available at data(); false when the input ends first.
    bool fill(std::size_t n) { return available() >= n || file_.ensure(n); }
    const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(file_.begin()); }
    std::size_t available() const { return file_.available(); }
    void consume(std::size_t n) { file_.consume(file_.begin() + n); }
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
    // Skips white space and finds the end of the token that follows; false at the end.
    bool token(const char*& first, const char*& last);
    template <typename T> bool readNumberText(T& value);

    niBufferedFile& file_;
};

} // namespace niTypes
