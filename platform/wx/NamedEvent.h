#pragma once

#include <wx/string.h>

namespace Zantor::Platform {

// A named marker shared between processes of one user, in the manner of a named
// manual-reset event: any number of processes open the same name; each one that
// sets it keeps it set until it resets it, closes it or ends. It is a lock file in
// $XDG_RUNTIME_DIR (or the temporary folder) that setters hold a shared lock on.
class NamedEvent
{
  public:
    // Creates the marker of that name, or opens the existing one.
    explicit NamedEvent(const wxString& name);
    ~NamedEvent();
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;

    void set();
    void reset();

    // Whether some process (this one included) has the marker of that name set.
    static bool isSet(const wxString& name);

    // The file behind the marker of that name.
    static wxString pathFor(const wxString& name);

  private:
    int m_fd;
};

} // namespace Zantor::Platform
