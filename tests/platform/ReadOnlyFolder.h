#pragma once

// Makes a folder refuse new entries, renames and removals while the object lives. Tests run
// as root, whom missing write permission does not stop, so the folder gets the file system's
// immutable attribute (root may set it on ext4 and most other Linux file systems); another
// user's folder loses its write permission instead. ok() tells whether the folder really
// refuses a new file here.

#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OrvaneTests {

class ReadOnlyFolder
{
  public:
    explicit ReadOnlyFolder(const std::filesystem::path& folder) : m_folder(folder)
    {
        m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (m_fd >= 0 && ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            m_immutable = ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (!m_immutable)
            ::chmod(folder.c_str(), 0555);
        const std::filesystem::path probe = folder / "probe";
        const int created = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        m_ok = created < 0;
        if (created >= 0) {
            ::close(created);
            ::unlink(probe.c_str());
        }
    }

    ~ReadOnlyFolder()
    {
        int flags = 0;
        if (m_immutable && ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags);
        }
        if (!m_immutable)
            ::chmod(m_folder.c_str(), 0755);
        if (m_fd >= 0)
            ::close(m_fd);
    }

    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool ok() const { return m_ok; }

  private:
    std::filesystem::path m_folder;
    int m_fd = -1;
    bool m_immutable = false;
    bool m_ok = false;
};

} // namespace OrvaneTests
