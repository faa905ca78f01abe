/*
 * Checks a settings file. Folders and unreadable files are problems, while missing or empty files
 * are not. The bytes must then decode as UTF-8 without NUL bytes, and every line must pass
 * isWellFormedLine. The first problem found comes back as a message.
 */
#include "platform/wx/IniFileCheck.h"

#include <wx/filefn.h>
#include <wx/tokenzr.h>

#include <fstream>
#include <iterator>
#include <string>

namespace Zantor::Platform {

namespace {

bool isWellFormedLine(wxString line)
{
    line.Trim(true).Trim(false);
    if (line.empty() || line[0] == '#' || line[0] == ';')
        return true;
    if (line[0] == '[') {
        const size_t close = line.find(']');
        // "[]" or a header with no closing bracket is damaged. After the bracket only a comment
        // may follow, so "[main] # x" passes.
        if (close == wxString::npos || close == 1)
            return false;
        wxString rest = line.Mid(close + 1);
        rest.Trim(false);
        return rest.empty() || rest[0] == '#' || rest[0] == ';';
    }
    const size_t equals = line.find('=');
    // A key must come before the '=': "=x" fails, while "a=" passes.
    return equals != wxString::npos && equals > 0;
}

} // namespace

wxString iniFileProblem(const wxString& path)
{
    if (wxDirExists(path))
        return path + " is a folder";
    if (!wxFileExists(path))
        return {};
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Reaching the end also sets failbit, so only a failure without eof counts as unreadable.
    if (!in.good() && !in.eof())
        return "cannot read " + path;
    if (bytes.empty())
        return {};
    const wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    // FromUTF8 gives an empty text for invalid UTF-8, so non-empty bytes decoding to nothing are
    // not text.
    if (text.empty() || bytes.find('\0') != std::string::npos)
        return path + " is not a text file";
    // Splitting on both CR and LF while skipping empty pieces accepts CRLF line ends and blank
    // lines.
    wxStringTokenizer lines(text, "\r\n", wxTOKEN_STRTOK);
    while (lines.HasMoreTokens()) {
        if (!isWellFormedLine(lines.GetNextToken()))
            return path + " is damaged";
    }
    return {};
}

} // namespace Zantor::Platform
