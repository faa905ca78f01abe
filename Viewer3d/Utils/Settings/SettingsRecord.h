#pragma once

#include "Viewer3d/Utils/Settings/wiRegConfig.h"

#include <any>
#include <array>
#include <memory>

namespace Zantor::Viewer3d::Utils::Settings {

// The keys of the settings record, in the order they are loaded and saved.
enum class SettingKey
{
    SurfClrR,
    SurfClrG,
    SurfClrB,
    AopSizeX,
    AopSizeY,
    AopEdgeQuality,
    Locale,
    NumSimpleRenderVerts,
    PanesPerspective,
    LanguageChange,
    OpenFileInExistInstance,
    UseRotationCenter,
    MoveToOrigin,
    AopInterpolateHoles,
    AopCutEdges,
    RenderSurfacesInUniqueColors,
    WindowLeft,
    WindowTop,
    WindowWidth,
    WindowHeight,
    WindowMaximized,
    RecentFiles,
    // The memory budget of the edit history in MiB (at most a quarter of the machine's memory).
    EditHistoryMiB,
    Count
};

// The viewer's user settings: named values with defaults, kept in the group "Settings" of
// the settings store. All are integers except PanesPerspective and RecentFiles (a path a line),
// texts. The main window's
// normal (not maximised) rectangle is stored with a width of 0 until it was first saved.
class SettingsRecord
{
  public:
    static constexpr size_t keyCount = static_cast<size_t>(SettingKey::Count);

    // Every value at its default.
    SettingsRecord();

    // Replaces the values with those found in the store; missing ones keep their
    // current values. Reads key by key: a value of the wrong kind takes its default and
    // a damaged file is skipped as a whole, while every other value is still loaded.
    // Throws std::runtime_error afterwards, naming what was skipped, so the caller can
    // report it and go on with the loaded record.
    void load(const wxString& appName);

    // Writes all values. Throws std::runtime_error when they cannot be written;
    // the stored settings are then unchanged.
    void save(const wxString& appName);

    int number(SettingKey key) const;
    void setNumber(SettingKey key, int value);
    wxString text(SettingKey key) const;
    void setText(SettingKey key, const wxString& value);

    static const char* keyName(SettingKey key);

    // The stored "Locale" without a record; 0 when missing or unreadable.
    static int readLocale(const wxString& appName);

  private:
    std::array<std::any, keyCount> m_values;
    std::shared_ptr<wiRegConfig> m_config;
};

} // namespace Zantor::Viewer3d::Utils::Settings
