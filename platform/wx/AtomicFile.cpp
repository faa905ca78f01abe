/*
 * Replaces a file in these steps: create the target's folder, write the bytes to a mkstemp file
 * beside the target, fsync and close it, rename it over the target, then fsync the folder. Any
 * failure before the rename removes the temporary file and throws through fail, whose message
 * holds the path and the strerror text.
 */
#include "platform/wx/AtomicFile.h"

#include <wx/filename.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace Zantor::Platform {

namespace {

[[noreturn]] void fail(const std::string& what, const wxString& path, int error)
{
    throw std::runtime_error(what + " " + std::string(path.utf8_str()) + ": " + std::strerror(error));
}

void writeAll(int fd, const std::string& bytes, const wxString& path)
{
    const char* next = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        // An interrupted write is retried. A write of zero bytes is reported as ENOSPC, so the
        // loop cannot spin forever.
        const ssize_t written = ::write(fd, next, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            fail("cannot write", path, written < 0 ? errno : ENOSPC);
        next += written;
        left -= static_cast<size_t>(written);
    }
}

// Makes the rename itself durable.
void syncFolder(const wxString& folder)
{
    const int fd = ::open(folder.utf8_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void replaceFileContents(const wxString& path, const std::string& bytes)
{
    const wxFileName name(path);
    const wxString folder = name.GetPath();
    if (!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        fail("cannot create the folder", folder, errno);

    // mkstemp replaces the trailing "XXXXXX" in a writable buffer. The file sits in the target's
    // folder, so the rename stays within one file system.
    const std::string pattern = std::string(path.utf8_str()) + ".XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        fail("cannot create a temporary file beside", path, errno);
    const wxString temporaryPath = wxString::FromUTF8(temporary.data());

    try {
        writeAll(fd, bytes, temporaryPath);
        // The data must reach the disk before the rename makes the name point at it.
        if (::fsync(fd) != 0)
            fail("cannot write", temporaryPath, errno);
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.data());
        throw;
    }
    // close can report write errors that surfaced late, and these fail the call as well.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.data());
        fail("cannot write", temporaryPath, error);
    }
    if (::rename(temporary.data(), path.utf8_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.data());
        fail("cannot replace", path, error);
    }
    // Errors while syncing the folder are ignored; the new contents are already in place.
    syncFolder(folder);
}

} // namespace Zantor::Platform
