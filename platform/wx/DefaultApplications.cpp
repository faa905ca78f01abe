#include "platform/wx/DefaultApplications.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <memory>
#include <sstream>
#include <vector>

namespace Zantor::Platform {

namespace {

struct ObjectRelease
{
    void operator()(gpointer object) const { g_object_unref(object); }
};

struct ErrorRelease
{
    void operator()(GError* error) const { g_error_free(error); }
};

struct KeyFileRelease
{
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};

using AppInfo = std::unique_ptr<GAppInfo, ObjectRelease>;
using DesktopAppInfo = std::unique_ptr<GDesktopAppInfo, ObjectRelease>;
using Error = std::unique_ptr<GError, ErrorRelease>;
using KeyFile = std::unique_ptr<GKeyFile, KeyFileRelease>;

const char* const defaultsGroup = "Default Applications";

bool report(GError* raw, std::string* error)
{
    const Error owned(raw);
    if (!owned)
        return true;
    if (error)
        *error = owned->message;
    return false;
}

// The user's lists of one desktop ("$XDG_CONFIG_HOME/gnome-mimeapps.list" for GNOME) come
// before the common "mimeapps.list", so a default kept there would hide the one written to the
// common list.
std::vector<std::string> desktopSpecificLists()
{
    std::vector<std::string> lists;
    const char* desktops = g_getenv("XDG_CURRENT_DESKTOP");
    std::istringstream names(desktops ? desktops : "");
    for (std::string name; std::getline(names, name, ':');) {
        if (name.empty())
            continue;
        char* lower = g_ascii_strdown(name.c_str(), -1);
        char* path = g_build_filename(g_get_user_config_dir(),
                                      (std::string(lower) + "-mimeapps.list").c_str(), nullptr);
        lists.emplace_back(path);
        g_free(path);
        g_free(lower);
    }
    return lists;
}

// Drops the type's default from the user's desktop-specific lists, leaving the rest as it is.
void dropDesktopSpecificDefaults(const std::string& mimeType)
{
    for (const std::string& path : desktopSpecificLists()) {
        const KeyFile list(g_key_file_new());
        if (!g_key_file_load_from_file(list.get(), path.c_str(),
                                       GKeyFileFlags(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS),
                                       nullptr))
            continue;
        if (!g_key_file_remove_key(list.get(), defaultsGroup, mimeType.c_str(), nullptr))
            continue;
        g_key_file_save_to_file(list.get(), path.c_str(), nullptr);
    }
}

} // namespace

bool isDesktopEntryInstalled(const std::string& desktopId)
{
    return DesktopAppInfo(g_desktop_app_info_new(desktopId.c_str())) != nullptr;
}

std::string defaultApplicationFor(const std::string& mimeType)
{
    const AppInfo application(g_app_info_get_default_for_type(mimeType.c_str(), FALSE));
    if (!application)
        return {};
    const char* id = g_app_info_get_id(application.get());
    return id ? id : "";
}

bool setDefaultApplication(const std::string& mimeType, const std::string& desktopId, std::string* error)
{
    const DesktopAppInfo application(g_desktop_app_info_new(desktopId.c_str()));
    if (!application) {
        if (error)
            *error = "no installed desktop entry " + desktopId;
        return false;
    }
    dropDesktopSpecificDefaults(mimeType);
    GError* raw = nullptr;
    g_app_info_set_as_default_for_type(G_APP_INFO(application.get()), mimeType.c_str(), &raw);
    return report(raw, error);
}

void resetDefaultApplication(const std::string& mimeType)
{
    g_app_info_reset_type_associations(mimeType.c_str());
}

} // namespace Zantor::Platform
