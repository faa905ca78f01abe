/*
 * Keeps the recent-files list newest first, deduplicated and capped at kMaxCount. It converts the
 * list to and from the single text the settings store, one path per line.
 */
#include "Viewer3d/Utils/RecentFiles.h"

#include <wx/filename.h>
#include <wx/tokenzr.h>

#include <algorithm>

namespace Zantor::Viewer3d::Utils {

void RecentFiles::add(const wxString& path)
{
    // A line break would split the path into two entries when fromText reads it back, so such a
    // path is rejected together with an empty one.
    if (path.empty() || path.find_first_of("\r\n") != wxString::npos)
        return;
    wxFileName name(path);
    name.MakeAbsolute();
    const wxString absolute = name.GetFullPath();
    // Matching is done on the absolute path, so "a.ply" and "/home/u/a.ply" from that folder count
    // as one file. Removing before inserting moves a repeat to the front instead of duplicating
    // it.
    m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), absolute), m_paths.end());
    m_paths.insert(m_paths.begin(), absolute);
    if (m_paths.size() > kMaxCount)
        m_paths.resize(kMaxCount);
}

wxString RecentFiles::toText() const
{
    wxString text;
    for (const wxString& path : m_paths)
        text << (text.empty() ? "" : "\n") << path;
    return text;
}

RecentFiles RecentFiles::fromText(const wxString& text)
{
    RecentFiles files;
    // wxTOKEN_STRTOK drops empty tokens, so blank lines and a trailing "\n" add nothing. Stored
    // paths are taken as they are, without being made absolute again.
    for (const wxString& line : wxStringTokenize(text, "\n", wxTOKEN_STRTOK)) {
        if (files.m_paths.size() < kMaxCount &&
            std::find(files.m_paths.begin(), files.m_paths.end(), line) == files.m_paths.end())
            files.m_paths.push_back(line);
    }
    return files;
}

} // namespace Zantor::Viewer3d::Utils
