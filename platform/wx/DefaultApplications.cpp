#include "platform/wx/DefaultApplications.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <functional>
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

// The names of the lists of the current desktops ("gnome-mimeapps.list" for GNOME), which come
// before the common "mimeapps.list" of the same folder.
std::vector<std::string> desktopListNames()
{
    std::vector<std::string> names;
    const char* desktops = g_getenv("XDG_CURRENT_DESKTOP");
    std::istringstream list(desktops ? desktops : "");
    for (std::string name; std::getline(list, name, ':');) {
        if (name.empty())
            continue;
        char* lower = g_ascii_strdown(name.c_str(), -1);
        names.push_back(std::string(lower) + "-mimeapps.list");
        g_free(lower);
    }
    return names;
}

std::string pathIn(const char* folder, const std::string& name)
{
    char* path = g_build_filename(folder, name.c_str(), nullptr);
    std::string result(path);
    g_free(path);
    return result;
}

// The lists of one folder, the desktops' before the common one.
void addListsOf(const std::string& folder, std::vector<std::string>& lists)
{
    for (const std::string& name : desktopListNames())
        lists.push_back(pathIn(folder.c_str(), name));
    lists.push_back(pathIn(folder.c_str(), "mimeapps.list"));
}

// The user's own lists, the first the desktop reads.
std::vector<std::string> userLists()
{
    std::vector<std::string> lists;
    addListsOf(g_get_user_config_dir(), lists);
    return lists;
}

// Every list in the order the desktop reads them: the user's and the system's configuration,
// then the user's and the system's application folders.
std::vector<std::string> allLists()
{
    std::vector<std::string> lists = userLists();
    for (const gchar* const* folder = g_get_system_config_dirs(); *folder; ++folder)
        addListsOf(*folder, lists);
    addListsOf(pathIn(g_get_user_data_dir(), "applications"), lists);
    for (const gchar* const* folder = g_get_system_data_dirs(); *folder; ++folder)
        addListsOf(pathIn(*folder, "applications"), lists);
    return lists;
}

KeyFile loadList(const std::string& path)
{
    KeyFile list(g_key_file_new());
    if (!g_key_file_load_from_file(list.get(), path.c_str(),
                                   GKeyFileFlags(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS),
                                   nullptr))
        return nullptr;
    return list;
}

// The ids a list names as the type's default, in their order.
std::vector<std::string> defaultsIn(GKeyFile* list, const std::string& mimeType)
{
    std::vector<std::string> ids;
    gchar** values = g_key_file_get_string_list(list, defaultsGroup, mimeType.c_str(), nullptr, nullptr);
    for (gchar** value = values; value && *value; ++value) {
        if (**value)
            ids.emplace_back(*value);
    }
    g_strfreev(values);
    return ids;
}

// Rewrites the type's default in the user's lists without the ids that dropped says go, and
// leaves a list that names none of them untouched.
void dropDefaults(const std::vector<std::string>& lists, const std::string& mimeType,
                  const std::function<bool(const std::string&)>& dropped)
{
    for (const std::string& path : lists) {
        const KeyFile list = loadList(path);
        if (!list)
            continue;
        const std::vector<std::string> ids = defaultsIn(list.get(), mimeType);
        std::vector<const gchar*> kept;
        for (const std::string& id : ids) {
            if (!dropped(id))
                kept.push_back(id.c_str());
        }
        if (kept.size() == ids.size())
            continue;
        if (kept.empty())
            g_key_file_remove_key(list.get(), defaultsGroup, mimeType.c_str(), nullptr);
        else
            g_key_file_set_string_list(list.get(), defaultsGroup, mimeType.c_str(), kept.data(), kept.size());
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

std::string chosenDefaultFor(const std::string& mimeType)
{
    for (const std::string& path : allLists()) {
        const KeyFile list = loadList(path);
        if (!list)
            continue;
        for (const std::string& id : defaultsIn(list.get(), mimeType)) {
            if (isDesktopEntryInstalled(id))
                return id;
        }
    }
    return {};
}

bool setDefaultApplication(const std::string& mimeType, const std::string& desktopId, std::string* error)
{
    const DesktopAppInfo application(g_desktop_app_info_new(desktopId.c_str()));
    if (!application) {
        if (error)
            *error = "no installed desktop entry " + desktopId;
        return false;
    }
    // A default kept for the current desktop only would hide the one written to the common list.
    std::vector<std::string> desktopLists = userLists();
    desktopLists.pop_back();
    dropDefaults(desktopLists, mimeType, [](const std::string&) { return true; });
    GError* raw = nullptr;
    g_app_info_set_as_default_for_type(G_APP_INFO(application.get()), mimeType.c_str(), &raw);
    return report(raw, error);
}

// GIO's own reset clears the type in every section of the user's list, other programs'
// associations included: only our entry of the defaults is taken out here.
void dropDefaultApplication(const std::string& mimeType, const std::string& desktopId)
{
    dropDefaults(userLists(), mimeType, [&desktopId](const std::string& id) { return id == desktopId; });
}

} // namespace Zantor::Platform
