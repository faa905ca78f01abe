#include "platform/wx/RecentlyUsed.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <memory>

namespace Zantor::Platform {

namespace {

struct FreeGlib
{
    void operator()(gchar* text) const { g_free(text); }
};
using GlibText = std::unique_ptr<gchar, FreeGlib>;

} // namespace

bool addToRecentlyUsed(const wxString& path, const wxString& programName, const wxString& programPath)
{
    const wxScopedCharBuffer file = path.fn_str();
    GlibText uri(g_filename_to_uri(file.data(), nullptr, nullptr));
    if (!uri)
        return false;
    // The file's type as the desktop knows it, from its name (a surface file is read by no one
    // else to guess it).
    GlibText contentType(g_content_type_guess(file.data(), nullptr, 0, nullptr));
    GlibText mimeType(contentType ? g_content_type_get_mime_type(contentType.get()) : nullptr);
    const wxScopedCharBuffer name = programName.utf8_str();
    // The command that opens the file again: the program with the file's address.
    GlibText quoted(g_shell_quote(programPath.fn_str().data()));
    GlibText exec(g_strconcat(quoted.get(), " %u", nullptr));
    GtkRecentData data{};
    data.mime_type = mimeType ? mimeType.get() : const_cast<gchar*>("application/octet-stream");
    data.app_name = const_cast<gchar*>(name.data());
    data.app_exec = exec.get();
    return gtk_recent_manager_add_full(gtk_recent_manager_get_default(), uri.get(), &data) != FALSE;
}

} // namespace Zantor::Platform
