#include "platform/wx/RecentlyUsed.h"
#include "tests/support/EventPump.h"
#include "tests/support/ScratchFolder.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using OrvaneTests::pumpUntil;
using Zantor::Platform::addToRecentlyUsed;
namespace fs = std::filesystem;

namespace {

// The test main points the desktop's data folder into a scratch folder before the toolkit
// starts: the list GTK writes there is this test program's own.
fs::path listFile()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    return fs::path(data ? data : "") / "recently-used.xbel";
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string uriOf(const std::string& path)
{
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    const std::string text = uri ? uri : "";
    g_free(uri);
    return text;
}

// The entry of the file in the list on disk, read through a recent-files manager of its own.
struct Entry
{
    bool found = false;
    std::string mimeType;
    bool byOrvane = false;
    std::string exec;
    unsigned count = 0;
};

Entry readBack(const std::string& uri)
{
    Entry entry;
    GtkRecentManager* manager =
        GTK_RECENT_MANAGER(g_object_new(GTK_TYPE_RECENT_MANAGER, "filename", listFile().c_str(), nullptr));
    GtkRecentInfo* info = gtk_recent_manager_lookup_item(manager, uri.c_str(), nullptr);
    if (info) {
        entry.found = true;
        entry.mimeType = gtk_recent_info_get_mime_type(info);
        entry.byOrvane = gtk_recent_info_has_application(info, "Orvane");
        const gchar* exec = nullptr;
        guint count = 0;
        time_t stamp = 0;
        if (gtk_recent_info_get_application_info(info, "Orvane", &exec, &count, &stamp)) {
            entry.exec = exec;
            entry.count = count;
        }
        gtk_recent_info_unref(info);
    }
    g_object_unref(manager);
    return entry;
}

TEST(RecentlyUsed, AnOpenedAndSavedFileIsListedForOtherProgramsWithOurName)
{
    const OrvaneTests::ScratchFolder folder("orvane-recent");
    const std::string path = folder.write("scan & co.stl", "solid s\nendsolid s\n");
    const std::string uri = uriOf(path);
    ASSERT_FALSE(uri.empty());

    ASSERT_TRUE(addToRecentlyUsed(wxString::FromUTF8(path.c_str()), "Orvane", "/opt/orvane dir/Orvane"));
    // GTK writes the list from the event loop, a moment later.
    ASSERT_TRUE(pumpUntil([&] { return readBack(uri).found; }, 5000)) << readFile(listFile());
    Entry entry = readBack(uri);
    ASSERT_TRUE(entry.found);
    EXPECT_TRUE(entry.byOrvane);
    // The command that opens it again, with the file's address in place of %u.
    EXPECT_EQ(entry.exec, "'/opt/orvane dir/Orvane' " + uri);
    EXPECT_EQ(entry.count, 1u);
    gchar* guessed = g_content_type_guess(path.c_str(), nullptr, 0, nullptr);
    gchar* mime = g_content_type_get_mime_type(guessed);
    EXPECT_EQ(entry.mimeType, mime);
    g_free(mime);
    g_free(guessed);

    // Saved again later: the same entry, used twice.
    ASSERT_TRUE(addToRecentlyUsed(wxString::FromUTF8(path.c_str()), "Orvane", "/opt/orvane dir/Orvane"));
    ASSERT_TRUE(pumpUntil([&] { return readBack(uri).count == 2; }, 5000));

    // The program's own manager knows it as well.
    EXPECT_TRUE(gtk_recent_manager_has_item(gtk_recent_manager_get_default(), uri.c_str()));
}

} // namespace
