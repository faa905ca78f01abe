/*
 * Checks RecentFiles on its own: newest-first order, one entry per file, the cap of kMaxCount,
 * making paths absolute and normalised, and the newline-separated text it writes and reads back.
 */
#include "Viewer3d/Utils/RecentFiles.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <string>
#include <vector>

using Zantor::Viewer3d::Utils::RecentFiles;

namespace {

// Builds an expected list from plain string literals.
std::vector<wxString> named(std::initializer_list<const char*> paths)
{
    return std::vector<wxString>(paths.begin(), paths.end());
}

TEST(RecentFiles, NewestFirstEachFileOnceAndAtMostTen)
{
    RecentFiles recent;
    recent.add("/scans/a.ply");
    recent.add("/scans/b.stl");
    recent.add("/scans/c.obj");
    EXPECT_EQ(recent.paths(), named({"/scans/c.obj", "/scans/b.stl", "/scans/a.ply"}));
    // Opened again, or saved, a file moves to the front.
    recent.add("/scans/a.ply");
    EXPECT_EQ(recent.paths(), named({"/scans/a.ply", "/scans/c.obj", "/scans/b.stl"}));

    // Twelve more on top of three: only the newest kMaxCount stay. The list then runs from 11.wrl
    // down to 2.wrl, and a.ply, c.obj and b.stl have dropped out.
    for (int i = 0; i < 12; ++i)
        recent.add(wxString::Format("/scans/%d.wrl", i));
    ASSERT_EQ(recent.paths().size(), RecentFiles::kMaxCount);
    EXPECT_EQ(recent.paths().front(), "/scans/11.wrl");
    EXPECT_EQ(recent.paths().back(), "/scans/2.wrl");

    recent.clear();
    EXPECT_TRUE(recent.paths().empty());
}

TEST(RecentFiles, PathsAreKeptAbsoluteAndThoseATextCannotHoldAreLeftOut)
{
    RecentFiles recent;
    // A relative name is joined to the current directory. An empty path and one with a line break
    // are refused, because a one-path-per-line text could not hold them.
    recent.add("scan.ply");
    recent.add("");
    recent.add("/scans/two\nlines.ply");
    ASSERT_EQ(recent.paths().size(), 1u);
    EXPECT_EQ(recent.paths().front(), wxGetCwd() + "/scan.ply");
    // The "/./" is normalised away, so this is the same file and no second entry appears.
    recent.add(wxGetCwd() + "/./scan.ply");
    EXPECT_EQ(recent.paths().size(), 1u);
}

TEST(RecentFiles, TheSettingsTextHoldsTheListInOrder)
{
    RecentFiles recent;
    for (const char* path : {"/a b/1.ply", "/c/2.stl", "/d/3.obj"})
        recent.add(path);
    // One path per line, newest first, with no trailing newline; spaces inside a path are kept.
    EXPECT_EQ(recent.toText(), "/d/3.obj\n/c/2.stl\n/a b/1.ply");
    EXPECT_EQ(RecentFiles::fromText(recent.toText()).paths(), recent.paths());
    EXPECT_TRUE(RecentFiles::fromText("").paths().empty());

    // A text edited by hand: empty lines, repeats and more than ten entries.
    wxString text = "\n/x.ply\n\n/x.ply\n";
    for (int i = 0; i < 12; ++i)
        text << wxString::Format("/%d.ply\n", i);
    // Blank lines are skipped and the repeated /x.ply is kept once, at its first place. Reading
    // therefore gives /x.ply, then /0.ply through /8.ply: ten in all, with /9.ply to /11.ply cut
    // off.
    const RecentFiles read = RecentFiles::fromText(text);
    ASSERT_EQ(read.paths().size(), RecentFiles::kMaxCount);
    EXPECT_EQ(read.paths()[0], "/x.ply");
    EXPECT_EQ(read.paths()[1], "/0.ply");
}

} // namespace
