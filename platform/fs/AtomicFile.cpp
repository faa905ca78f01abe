/*
 * Replaces a file by writing a uniquely named temporary file beside it and renaming that file over
 * the target. The constructor resolves links, creates the temporary file and copies the old
 * permissions. write and finish fill the file and force it to disk, and commit renames it and then
 * syncs the folder. m_state gates every step: after any failure, discard closes and removes the
 * temporary file, and every later call returns false. The stream helpers let writers with streams
 * of their own fill the same temporary file by path.
 */
#include "platform/fs/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Zantor::Platform {

namespace {

// The file a symbolic link points to (through every link), or the path itself.
std::string resolvedTarget(const std::string& path)
{
    std::error_code error;
    // A path that is not a link, or whose check fails, is used as given.
    if (!std::filesystem::is_symlink(path, error))
        return path;
    // weakly_canonical follows every link in the path; if resolution fails, the original path is
    // kept.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? path : resolved.string();
}

// A name beside target that no file has: the descriptor of the new empty file, or -1.
int createBeside(const std::string& target, std::string& name)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::minstd_rand random(device());
    // sizeof counts the terminating NUL, so the upper bound is the last of the 62 letters.
    std::uniform_int_distribution<int> pick(0, int(sizeof kLetters) - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + ".";
        for (int i = 0; i < 6; ++i)
            name += kLetters[pick(random)];
        name += ".tmp";
        // O_EXCL never opens an existing file; the mode is then reduced by the process umask.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name clash retries. Any other error returns -1 with errno kept for the
        // constructor's message; after 100 clashes, -1 comes with EEXIST.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Makes the rename itself durable.
void syncFolder(const std::string& target)
{
    const std::string folder = std::filesystem::path(target).parent_path().string();
    // A target without a folder part lies in the current directory. Open and sync failures are
    // ignored, since the rename has already happened.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

AtomicFile::AtomicFile(const std::string& target) : m_target(resolvedTarget(target))
{
    m_fd = createBeside(m_target, m_temporary);
    if (m_fd < 0) {
        m_error = "cannot create a temporary file beside " + m_target + ": " + std::strerror(errno);
        return;
    }
    // A failed constructor leaves the state Failed, so every later call returns false.
    m_state = State::Writing;
    // A replaced file keeps its permissions.
    struct stat old
    {
    };
    if (::stat(m_target.c_str(), &old) == 0)
        ::fchmod(m_fd, old.st_mode & 07777);
}

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::fail(const std::string& what, const std::string& path, int error)
{
    // error is errno as the caller captured it, before discard's close and unlink could change it.
    m_error = what + " " + path + ": " + std::strerror(error);
    discard();
    return false;
}

void AtomicFile::discard()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    // After a commit the temporary name is the target, so nothing is unlinked; setting Failed
    // makes a second discard harmless.
    if (m_state == State::Writing || m_state == State::Finished)
        ::unlink(m_temporary.c_str());
    m_state = State::Failed;
}

bool AtomicFile::write(const void* bytes, std::size_t count)
{
    if (m_state != State::Writing)
        return false;
    const char* next = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t written = ::write(m_fd, next, count);
        // An interrupted write is retried, and partial writes advance next and loop.
        if (written < 0 && errno == EINTR)
            continue;
        // Writing zero bytes of a non-empty request is reported as ENOSPC.
        if (written <= 0)
            return fail("cannot write", m_temporary, written < 0 ? errno : ENOSPC);
        next += written;
        count -= std::size_t(written);
    }
    return true;
}

bool AtomicFile::finish()
{
    // A second finish, including the one inside commit after an explicit finish, does nothing.
    if (m_state == State::Finished)
        return true;
    if (m_state != State::Writing)
        return false;
    // The sync comes before the close, so its failure is reported while the descriptor is still
    // open.
    if (::fsync(m_fd) != 0)
        return fail("cannot write", m_temporary, errno);
    // Closing can report a write the disk refused late (network file systems do).
    if (::close(std::exchange(m_fd, -1)) != 0)
        return fail("cannot write", m_temporary, errno);
    m_state = State::Finished;
    return true;
}

bool AtomicFile::commit()
{
    if (!finish())
        return false;
    // rename replaces the target in one step within a file system, which creating the temporary
    // file beside the target ensures.
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return fail("cannot replace", m_target, errno);
    // The state is Committed before the folder sync, and a failed sync does not undo the rename.
    m_state = State::Committed;
    syncFolder(m_target);
    return true;
}

bool finishThroughStream(AtomicFile& file, const std::function<bool(std::ostream&)>& write)
{
    if (!file.isOpen())
        return false;
    // The stream opens the temporary file by path while m_fd stays open; finish then syncs and
    // closes m_fd.
    std::ofstream out(file.temporaryPath(), std::ios::binary | std::ios::trunc);
    bool written = out && write(out);
    // Closing flushes the stream, and the later fail() check catches a failed final write.
    out.close();
    return written && !out.fail() && file.finish();
}

bool replaceFileThroughStream(const std::string& path, const std::function<bool(std::ostream&)>& write,
                              std::string* error)
{
    AtomicFile file(path);
    if (finishThroughStream(file, write) && file.commit())
        return true;
    // A failure inside write or the stream records nothing in the AtomicFile, so a generic message
    // is used.
    if (error)
        *error = !file.error().empty() ? file.error() : "cannot write " + path;
    return false;
}

void replaceFileContents(const std::string& path, const std::string& bytes)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error) &&
        !std::filesystem::create_directories(folder, error))
        throw std::runtime_error("cannot create the folder " + folder.string() + ": " + error.message());
    AtomicFile file(path);
    // Empty bytes still commit an empty file. After a failed constructor, write returns false and
    // error() holds the reason; the temporary file is removed with the object.
    if (!file.write(bytes.data(), bytes.size()) || !file.commit())
        throw std::runtime_error(file.error());
}

} // namespace Zantor::Platform
