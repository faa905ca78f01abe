#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

namespace Zantor::Platform {

// Replaces a file in one step. The new contents go to a temporary file in the target's
// folder (so that the rename stays within one file system); commit() forces them to the disk
// and renames the temporary file over the target. Until then, and after any failure, the
// target keeps its old contents, and the temporary file goes away with the object: a crash or
// a full disk leaves either the old or the whole new file, never a part of one. A new file
// gets the permissions any file the process creates gets; a replaced one keeps its own. A
// symbolic link stays a link: the file it points to is replaced.
class AtomicFile
{
  public:
    explicit AtomicFile(const std::string& target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // False when no temporary file could be made; error() says why.
    bool isOpen() const { return m_state == State::Writing; }
    // The empty file made for the new contents. A writer that has a stream of its own opens it
    // by this path and closes it, checking every write and the close, before commit().
    const std::string& temporaryPath() const { return m_temporary; }
    // Appends bytes to the temporary file; false when not all of them were written.
    bool write(const void* bytes, std::size_t count);
    // Forces the temporary file to the disk and closes it; commit() then only renames. A save
    // of several files finishes them all before it commits the first. False when a step
    // fails; the temporary file is then removed and the target untouched.
    bool finish();
    // Finishes the temporary file when that is not done yet and renames it over the target.
    // False when a step fails; the temporary file is then removed and the target untouched.
    bool commit();
    // The reason of the last failure: what failed, the path and the system's message.
    const std::string& error() const { return m_error; }

  private:
    bool fail(const std::string& what, const std::string& path, int error);
    void discard();

    enum class State
    {
        Failed,
        Writing,
        Finished,
        Committed
    };

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    State m_state = State::Failed;
    std::string m_error;
};

// Fills the temporary file of file through a binary output stream and finishes it (see
// AtomicFile::finish). write fills the stream and returns false on a failure of its own.
// False when anything failed; the caller commits.
bool finishThroughStream(AtomicFile& file, const std::function<bool(std::ostream&)>& write);

// Writes a file through a binary output stream on an AtomicFile. write fills the stream and
// returns false on a failure of its own; path is replaced only when write succeeded and every
// byte reached the disk. The reason of a failure goes to error when it is given.
bool replaceFileThroughStream(const std::string& path, const std::function<bool(std::ostream&)>& write,
                              std::string* error = nullptr);

// Replaces the contents of path with bytes through an AtomicFile, creating missing folders
// first. Throws std::runtime_error with the reason on failure; the old file is then untouched.
void replaceFileContents(const std::string& path, const std::string& bytes);

} // namespace Zantor::Platform
