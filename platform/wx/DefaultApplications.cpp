#include "platform/wx/DefaultApplications.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <memory>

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

using AppInfo = std::unique_ptr<GAppInfo, ObjectRelease>;
using DesktopAppInfo = std::unique_ptr<GDesktopAppInfo, ObjectRelease>;
using Error = std::unique_ptr<GError, ErrorRelease>;

bool report(GError* raw, std::string* error)
{
    const Error owned(raw);
    if (!owned)
        return true;
    if (error)
        *error = owned->message;
    return false;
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
    GError* raw = nullptr;
    g_app_info_set_as_default_for_type(G_APP_INFO(application.get()), mimeType.c_str(), &raw);
    return report(raw, error);
}

void resetDefaultApplication(const std::string& mimeType)
{
    g_app_info_reset_type_associations(mimeType.c_str());
}

} // namespace Zantor::Platform
