/*
 * Presents the niBufferedFile's buffer as the get area of this stream buffer. ensure and underflow
 * hand the bytes already read to consume, fetch more of the file, and then point the get area at
 * the new buffer.
 */
#include "formats/detail/niVrmlInput.h"

namespace niTypes {

bool niVrmlInput::open(const std::string& path)
{
    if (!m_file.open(path))
        return false;
    window();
    return true;
}

void niVrmlInput::window()
{
    char* first = const_cast<char*>(m_file.begin());
    setg(first, first, const_cast<char*>(m_file.end()));
}

void niVrmlInput::ensure(std::size_t n)
{
    m_file.consume(gptr());
    m_file.ensure(n);
    window();
}

niVrmlInput::int_type niVrmlInput::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    m_file.consume(gptr());
    m_file.refill();
    window();
    // An empty window after refilling means the file has ended.
    if (gptr() == egptr())
        return traits_type::eof();
    return traits_type::to_int_type(*gptr());
}

} // namespace niTypes
