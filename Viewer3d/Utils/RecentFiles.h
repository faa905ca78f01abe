#pragma once

#include <wx/string.h>

#include <cstddef>
#include <vector>

namespace Zantor::Viewer3d::Utils {

// The surface files the user opened or saved last, newest first, at most kMaxCount of them, each
// once, by its absolute path. The settings keep them as one text, a path a line.
class RecentFiles
{
  public:
    static constexpr std::size_t kMaxCount = 10;

    // Puts the file first; an entry of the same file moves there and the oldest beyond the limit
    // goes. A path with a line break in it is not kept, as the text could not hold it.
    void add(const wxString& path);
    void clear() { m_paths.clear(); }
    const std::vector<wxString>& paths() const { return m_paths; }

    wxString toText() const;
    // The list a text of toText holds; empty lines and entries beyond the limit are left out.
    static RecentFiles fromText(const wxString& text);

  private:
    std::vector<wxString> m_paths;
};

} // namespace Zantor::Viewer3d::Utils
