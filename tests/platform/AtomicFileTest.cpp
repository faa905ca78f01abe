/*
 * Tests replaceFileContents from the wx platform layer inside a sandboxed folder. It covers a
 * normal replace, a write cut short by a lowered file-size limit, and a target that is a folder.
 * Each failure case expects std::runtime_error, then checks that the old data survives and that
 * filesIn finds no extra entry.
 */
#include "platform/wx/AtomicFile.h"
#include "tests/platform/ConfigSandbox.h"
#include "tests/platform/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <stdexcept>

using OrvaneTests::ConfigSandbox;
using Zantor::Platform::replaceFileContents;

namespace {

// Counts every entry directly inside the folder, files and subfolders alike, without descending
// into them.
size_t filesIn(const std::filesystem::path& folder)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

TEST(AtomicFileTest, CreatesMissingFoldersAndReplacesContents)
{
    ConfigSandbox sandbox;
    const auto path = sandbox.root() / "a/b/settings.conf";
    replaceFileContents(path.string(), "first\n");
    replaceFileContents(path.string(), "second\n");
    EXPECT_EQ(ConfigSandbox::readFile(path), "second\n");
    // A single entry in a/b shows that the second write replaced the file in place, with no
    // temporary file left beside it.
    EXPECT_EQ(filesIn(path.parent_path()), 1u);
}

TEST(AtomicFileTest, FullDiskKeepsTheOldContentsAndLeavesNoTemporaryFile)
{
    ConfigSandbox sandbox;
    const auto path = sandbox.root() / "settings.conf";
    ConfigSandbox::writeFile(path, "[Settings]\nLocale=156\n");
    {
        // The 64-byte limit makes the 4096-byte write fail partway through. The limit and signal
        // handler are restored at the closing brace, before the file is read back.
        OrvaneTests::FileSizeLimit limit(64);
        EXPECT_THROW(replaceFileContents(path.string(), std::string(4096, 'x')), std::runtime_error);
    }
    EXPECT_EQ(ConfigSandbox::readFile(path), "[Settings]\nLocale=156\n");
    EXPECT_EQ(filesIn(path.parent_path()), 5u); // home, etc1, etc2, run and the file
}

TEST(AtomicFileTest, UnreplaceableTargetKeepsItAndLeavesNoTemporaryFile)
{
    ConfigSandbox sandbox;
    const auto path = sandbox.root() / "target";
    ConfigSandbox::writeFile(path / "inside", "kept");
    EXPECT_THROW(replaceFileContents(path.string(), "new"), std::runtime_error);
    EXPECT_EQ(ConfigSandbox::readFile(path / "inside"), "kept");
    // The four folders ConfigSandbox creates plus target itself make five, so the failed replace
    // left no temporary file next to target.
    EXPECT_EQ(filesIn(sandbox.root()), 5u);
}

} // namespace
