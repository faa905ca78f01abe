/*
 * Tests the file-system AtomicFile layer. replaceFileContents writes bytes from memory,
 * replaceFileThroughStream hands an ostream to a writer callback, and AtomicFile is written piece
 * by piece and takes effect only on commit. A replace must keep the target's permissions and any
 * symbolic link to it. A full disk, a read-only folder, a folder in the file's place, a failing
 * writer or a missing commit must each keep the earlier contents and leave no stray entry, as
 * folderEntries checks.
 */
#include "platform/fs/AtomicFile.h"
#include "tests/platform/ConfigSandbox.h"
#include "tests/platform/FileSizeLimit.h"
#include "tests/platform/FolderEntries.h"
#include "tests/platform/ReadOnlyFolder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <sys/stat.h>

using OrvaneTests::ConfigSandbox;
using OrvaneTests::folderEntries;
using Zantor::Platform::AtomicFile;
using Zantor::Platform::replaceFileContents;
using Zantor::Platform::replaceFileThroughStream;

namespace {

const std::string kEarlier = "[Settings]\nLocale=156\n";

// Returns only the permission bits, including setuid, setgid and sticky. If stat fails, the
// zero-initialized struct gives 0.
mode_t permissionsOf(const std::filesystem::path& path)
{
    struct stat status
    {
    };
    stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// The two ways of writing a whole file: from bytes in memory and through a stream.
void replaceBothWays(const std::filesystem::path& path, const std::string& bytes, bool throughStream)
{
    // Both ways report failure as std::runtime_error, so one EXPECT_THROW covers them. The stream
    // way turns its false result and error text into that exception.
    if (!throughStream) {
        replaceFileContents(path.string(), bytes);
        return;
    }
    std::string error;
    if (!replaceFileThroughStream(
            path.string(), [&bytes](std::ostream& out) { return bool(out << bytes); }, &error))
        throw std::runtime_error(error);
}

} // namespace

TEST(AtomicFileTest, CreatesMissingFoldersAndReplacesContentsKeepingPermissions)
{
    ConfigSandbox sandbox;
    const auto path = sandbox.root() / "a/b/settings.conf";
    replaceFileContents(path.string(), "first\n");
    // umask can only be read by setting it, so it is set to 0 and immediately put back.
    const mode_t mask = umask(0);
    umask(mask);
    // With a umask of 022, for example, this gives 0644.
    EXPECT_EQ(permissionsOf(path), 0666 & ~mask) << "a new file gets the usual permissions";
    chmod(path.c_str(), 0640);
    replaceFileContents(path.string(), "second\n");
    EXPECT_EQ(ConfigSandbox::readFile(path), "second\n");
    // The replace keeps the 0640 set by hand instead of falling back to the default permissions.
    EXPECT_EQ(permissionsOf(path), 0640u);
    EXPECT_EQ(folderEntries(path.parent_path()), std::set<std::string>{"settings.conf"});
}

TEST(AtomicFileTest, ReplacingThroughALinkKeepsTheLink)
{
    ConfigSandbox sandbox;
    const auto real = sandbox.root() / "real.conf";
    const auto link = sandbox.root() / "link.conf";
    ConfigSandbox::writeFile(real, kEarlier);
    std::filesystem::create_symlink(real, link);
    replaceFileContents(link.string(), "new\n");
    // The link stays a link and the file it points to gets the new contents, so the replacement
    // happens at the link's target.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ConfigSandbox::readFile(real), "new\n");
}

// Each failure keeps the earlier contents, reports itself and leaves no temporary file.
TEST(AtomicFileTest, FailuresKeepTheEarlierFileAndLeaveNothingBehind)
{
    // Each pass makes a fresh sandbox, so the stream pass starts from the same seeded file as the
    // bytes pass.
    for (bool throughStream : {false, true}) {
        ConfigSandbox sandbox;
        const auto folder = sandbox.root() / "work";
        const auto path = folder / "settings.conf";
        ConfigSandbox::writeFile(path, kEarlier);
        {
            OrvaneTests::FileSizeLimit limit(64);
            EXPECT_THROW(replaceBothWays(path, std::string(4096, 'x'), throughStream), std::runtime_error);
        }
        {
            OrvaneTests::ReadOnlyFolder readOnly(folder);
            // When ReadOnlyFolder's probe shows the folder still accepts new files, the read-only
            // case is skipped and only the other checks run.
            if (readOnly.ok()) {
                EXPECT_THROW(replaceBothWays(path, "new\n", throughStream), std::runtime_error);
            }
        }
        EXPECT_EQ(ConfigSandbox::readFile(path), kEarlier);
        // Only settings.conf remains, so neither failure left a temporary file behind.
        EXPECT_EQ(folderEntries(folder), std::set<std::string>{"settings.conf"});

        // A folder where the file should be cannot be replaced by a file.
        const auto target = folder / "target";
        ConfigSandbox::writeFile(target / "inside", "kept");
        EXPECT_THROW(replaceBothWays(target, "new", throughStream), std::runtime_error);
        EXPECT_EQ(ConfigSandbox::readFile(target / "inside"), "kept");
        // Only settings.conf and target remain, so the failed replace of target left nothing
        // behind either.
        EXPECT_EQ(folderEntries(folder), (std::set<std::string>{"settings.conf", "target"}));
    }
}

TEST(AtomicFileTest, WriterFailureOrNoCommitKeepsTheEarlierFile)
{
    ConfigSandbox sandbox;
    const auto path = sandbox.root() / "work/scan.ply";
    ConfigSandbox::writeFile(path, kEarlier);
    std::string error;
    EXPECT_FALSE(replaceFileThroughStream(
        path.string(), [](std::ostream& out) { return !(out << "part of a file"); }, &error));
    EXPECT_FALSE(error.empty());
    {
        AtomicFile file(path.string());
        ASSERT_TRUE(file.isOpen()) << file.error();
        // The write succeeds, but the object ends at the brace without a commit, so the earlier
        // file must stay.
        EXPECT_TRUE(file.write("abandoned", 9));
    }
    EXPECT_EQ(ConfigSandbox::readFile(path), kEarlier);
    EXPECT_EQ(folderEntries(path.parent_path()), std::set<std::string>{"scan.ply"});
}

TEST(AtomicFileTest, ReadOnlyFolderIsReportedWithTheReason)
{
    ConfigSandbox sandbox;
    const auto folder = sandbox.root() / "work";
    std::filesystem::create_directories(folder);
    OrvaneTests::ReadOnlyFolder readOnly(folder);
    if (!readOnly.ok())
        GTEST_SKIP() << "no way to make a folder read-only here";
    AtomicFile file((folder / "scan.stl").string());
    EXPECT_FALSE(file.isOpen());
    // The error text must name the file the open failed on.
    EXPECT_NE(file.error().find("scan.stl"), std::string::npos) << file.error();
    // commit on an object that never opened must return false rather than creating the file.
    EXPECT_FALSE(file.commit());
}
