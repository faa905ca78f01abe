/*
 * Hands files from a second start to the running instance over a Unix stream socket in
 * $XDG_RUNTIME_DIR. handOver connects, sends each name followed by a NUL, shuts its writing side
 * and waits for the single byte kTaken. listen binds the socket and calls Start(kPollMs), after
 * which each Notify accepts all pending connections. serve checks the peer's user, reads to the
 * end of the stream within a time limit, answers and passes the names to the handler. The
 * destructor stops polling, closes the socket and removes its file.
 */
#include "platform/wx/InstanceChannel.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Zantor::Platform {

namespace {

constexpr int kPollMs = 150;
// A peer gets this long to send its names before it is dropped.
constexpr int kReadTimeoutSeconds = 2;
constexpr char kTaken = '1';

bool addressOf(const wxString& path, sockaddr_un& address)
{
    const wxScopedCharBuffer bytes = path.utf8_str();
    // sun_path must also hold the terminating NUL, which the memset supplies, so a length equal to
    // its size is rejected. An empty path is rejected too.
    if (path.empty() || bytes.length() >= sizeof(address.sun_path))
        return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.data(), bytes.length());
    return true;
}

// A connected socket to the channel, or -1; errno tells why not.
int connectTo(const wxString& path)
{
    sockaddr_un address;
    if (!addressOf(path, address)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // close may change errno, so the connect error is saved and restored.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a vanished peer into a failed send instead of a SIGPIPE that ends the
        // process.
        const ssize_t written = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool samePeerUser(int connection)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    // SO_PEERCRED gives the connecting process's credentials. Connections from other users are
    // closed without an answer.
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// Each name ends at a NUL, and empty pieces are skipped: "a\0\0b" gives "a" and "b". A last piece
// without a NUL still counts.
std::vector<wxString> splitNames(const std::string& bytes)
{
    std::vector<wxString> names;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\0', start);
        const std::size_t stop = end == std::string::npos ? bytes.size() : end;
        if (stop > start)
            names.push_back(wxString::FromUTF8(bytes.data() + start, stop - start));
        start = stop + 1;
    }
    return names;
}

} // namespace

wxString InstanceChannel::socketPath(const wxString& name)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An unset or relative runtime folder gives an empty path, which addressOf rejects, so both
    // listen and handOver fail.
    if (!runtime || runtime[0] != '/')
        return wxString();
    return wxString::FromUTF8(runtime) + "/" + name;
}

bool InstanceChannel::handOver(const wxString& name, const std::vector<wxString>& files)
{
    const int fd = connectTo(socketPath(name));
    if (fd < 0)
        return false;
    std::string bytes;
    for (const wxString& file : files) {
        // With no files an empty message is still sent. The listener then answers and calls its
        // handler with an empty list.
        bytes += file.utf8_string();
        bytes += '\0';
    }
    char answer = 0;
    // The shutdown marks the end of the names, so the listener's recv returns 0. Only the answer
    // byte kTaken counts as taken, and a close without an answer gives false.
    const bool taken = writeAll(fd, bytes) && ::shutdown(fd, SHUT_WR) == 0 &&
                       ::recv(fd, &answer, 1, 0) == 1 && answer == kTaken;
    ::close(fd);
    return taken;
}

InstanceChannel::~InstanceChannel()
{
    // Polling stops before the socket closes, so Notify never runs on a closed descriptor.
    Stop();
    // Only an object that is listening removes the socket file, so an object used only for
    // handOver never deletes another instance's socket.
    if (m_fd < 0)
        return;
    ::close(m_fd);
    ::unlink(m_path.utf8_str());
}

bool InstanceChannel::listen(const wxString& name, Handler handler)
{
    const wxString path = socketPath(name);
    sockaddr_un address;
    // A second listen on the same object fails.
    if (m_fd >= 0 || !addressOf(path, address))
        return false;
    struct stat existing
    {
    };
    // lstat does not follow links. An existing path is taken over only when it is a socket owned
    // by this user and nothing answers on it; a live answer means another instance is running.
    if (::lstat(path.utf8_str(), &existing) == 0) {
        // Only our own socket is replaced, and only when nobody answers on it any more.
        if (!S_ISSOCK(existing.st_mode) || existing.st_uid != ::geteuid())
            return false;
        const int live = connectTo(path);
        if (live >= 0) {
            ::close(live);
            return false;
        }
        ::unlink(path.utf8_str());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // The socket is made with no rights for others from the start, not opened up and closed again.
    const mode_t previous = ::umask(0177);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::umask(previous);
    if (!bound || ::chmod(path.utf8_str(), 0600) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    m_handler = std::move(handler);
    Start(kPollMs);
    return true;
}

void InstanceChannel::Notify()
{
    for (;;) {
        // The listening socket is nonblocking, so accept4 fails once no connection is pending, and
        // that ends the loop. Accepted sockets do not get O_NONBLOCK.
        const int connection = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            return;
        serve(connection);
    }
}

void InstanceChannel::serve(int connection)
{
    if (!samePeerUser(connection)) {
        ::close(connection);
        return;
    }
    // The time limit applies to each recv. A recv that times out returns -1, which makes the read
    // incomplete, so nothing is answered or handled.
    timeval timeout{kReadTimeoutSeconds, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string bytes;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::recv(connection, buffer, sizeof buffer, 0)) > 0)
        bytes.append(buffer, static_cast<std::size_t>(got));
    // Only end of stream (recv returning 0) counts as a complete message.
    const bool complete = got == 0;
    if (complete)
        writeAll(connection, std::string(1, kTaken));
    ::close(connection);
    // The handler runs after the connection is closed, so the sender's handOver has its answer
    // before the files are handled.
    if (complete && m_handler)
        m_handler(splitNames(bytes));
}

} // namespace Zantor::Platform
