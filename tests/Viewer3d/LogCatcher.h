#pragma once

// Collects what is logged while it lives, with its level, and then gives the log
// back to the previous target.

#include <wx/log.h>

#include <string>
#include <vector>

namespace OrvaneTests {

class LogCatcher : public wxLog
{
  public:
    struct Entry
    {
        wxLogLevel level;
        std::string text;
    };

    LogCatcher() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCatcher() override { wxLog::SetActiveTarget(m_previous); }

    const std::vector<Entry>& entries() const { return m_entries; }

    size_t count(wxLogLevel level) const
    {
        size_t n = 0;
        for (const Entry& entry : m_entries)
            n += entry.level == level ? 1 : 0;
        return n;
    }

  protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        m_entries.push_back({level, text.utf8_string()});
    }

  private:
    wxLog* m_previous;
    std::vector<Entry> m_entries;
};

} // namespace OrvaneTests
