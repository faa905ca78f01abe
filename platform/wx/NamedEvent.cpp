/*
 * Backs the named marker with a lock file. Each instance keeps the file open; set() takes a shared
 * flock on it and reset() drops that lock. isSet() opens the same file anew and tries an exclusive
 * lock without waiting. The marker counts as set while any open descriptor holds the shared lock.
 */
#include "platform/wx/NamedEvent.h"

#include <wx/filename.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Zantor::Platform {

namespace {

// O_NOFOLLOW: in a shared temporary folder the name must not lead elsewhere.
int openMarker(const wxString& name)
{
    return ::open(NamedEvent::pathFor(name).utf8_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

} // namespace

wxString NamedEvent::pathFor(const wxString& name)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Only an absolute runtime path is used. In the shared temporary folder the user id is
    // appended instead, e.g. "name-1000".
    if (runtime && runtime[0] == '/')
        return wxString::FromUTF8(runtime) + "/" + name;
    return wxFileName::GetTempDir() + "/" + name +
           wxString::Format("-%lu", static_cast<unsigned long>(getuid()));
}

NamedEvent::NamedEvent(const wxString& name) : m_fd(openMarker(name)) {}

NamedEvent::~NamedEvent()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void NamedEvent::set()
{
    if (m_fd >= 0)
        ::flock(m_fd, LOCK_SH);
}

void NamedEvent::reset()
{
    if (m_fd >= 0)
        ::flock(m_fd, LOCK_UN);
}

bool NamedEvent::isSet(const wxString& name)
{
    const int fd = openMarker(name);
    if (fd < 0)
        return false;
    // Any failure of the exclusive try counts as held, not only a conflicting shared lock.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

} // namespace Zantor::Platform
