#pragma once

#include "formats/detail/niBufferedFile.h"

#include <streambuf>
#include <string>

namespace niTypes {

// The input of the VRML reader: a stream buffer over a niBufferedFile that the tokenizer
// reads character by character, and whose unread bytes the reader of long number lists
// scans in place.
class niVrmlInput : public std::streambuf
{
  public:
    bool open(const std::string& path);

    // The unread bytes; the byte at end() is 0.
    const char* begin() const { return gptr(); }
    const char* end() const { return egptr(); }
    // Marks the bytes before p as read.
    void advance(const char* p) { setg(eback(), const_cast<char*>(p), egptr()); }
    // Fetches more of the file until n bytes are unread or the file ends.
    void ensure(std::size_t n);
    // True when the unread bytes are the rest of the file.
    bool atEnd() const { return m_file.atEnd(); }
    // The file offset of the next unread byte.
    std::uint64_t offset() const { return m_file.offset() + std::uint64_t(gptr() - eback()); }

  protected:
    int_type underflow() override;

  private:
    void window();

    niBufferedFile m_file;
};

} // namespace niTypes
