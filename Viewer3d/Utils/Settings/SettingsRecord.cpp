/*
 * Holds the viewer's settings as an array of std::any, indexed by SettingKey. Each slot holds an
 * int, or a wxString for the two text keys, and the two tables below give each index its store
 * name and number default. load and save go through wiRegConfig under "/Settings": load reads both
 * scopes key by key and collects problems to throw once at the end, and save writes every value to
 * the user scope. The accessors depend on each slot keeping the type the constructor gave it.
 */
#include "Viewer3d/Utils/Settings/SettingsRecord.h"

#include <climits>
#include <stdexcept>
#include <string>

namespace Zantor::Viewer3d::Utils::Settings {

namespace {

const char* const groupPath = "/Settings";

// This table and numberDefaults are indexed by SettingKey's numeric value, so both must keep the
// enum's order and length; the size keyCount enforces only the length.
const char* const keyNames[SettingsRecord::keyCount] = {
    "SurfClrR",
    "SurfClrG",
    "SurfClrB",
    "AopSizeX",
    "AopSizeY",
    "AopEdgeQuality",
    "Locale",
    "NumSimpleRenderVerts",
    "PanesPerspective",
    "LanguageChange",
    "OpenFileInExistInstance",
    "UseRotationCenter",
    "MoveToOrigin",
    "AopInterpolateHoles",
    "AopCutEdges",
    "RenderSurfacesInUniqueColors",
    "WindowLeft",
    "WindowTop",
    "WindowWidth",
    "WindowHeight",
    "WindowMaximized",
    "RecentFiles",
    "EditHistoryMiB",
};

// Entries for the text keys (PanesPerspective at index 8, RecentFiles at 21) are placeholders that
// the constructor never reads.
const int numberDefaults[SettingsRecord::keyCount] = {24, 111, 173, 100, 100, 80, 0, 50000, 0, 0, 1,   1,
                                                      1,  0,   0,   1,   0,   0,  0, 0,     0, 0, 1024};

size_t indexOf(SettingKey key)
{
    return static_cast<size_t>(key);
}

// This decides each slot's stored type; the accessors cast to that type, and std::any_cast throws
// std::bad_any_cast when number is called on a text key or the reverse.
bool isText(size_t index)
{
    return index == indexOf(SettingKey::PanesPerspective) || index == indexOf(SettingKey::RecentFiles);
}

enum class ReadResult
{
    Missing,
    Read,
    Unreadable
};

// An integer value of the store: missing, read into value, or present but not a number that
// fits an int.
ReadResult readNumber(const wxConfigBase& config, const wxString& name, int* value)
{
    if (!config.HasEntry(name))
        return ReadResult::Missing;
    long stored = 0;
    // The range check matters where long is wider than int. For example, a stored 3000000000 is
    // reported as unreadable rather than wrapping around.
    if (!config.Read(name, &stored) || stored < INT_MIN || stored > INT_MAX)
        return ReadResult::Unreadable;
    *value = static_cast<int>(stored);
    return ReadResult::Read;
}

void appendProblem(std::string& problems, const std::string& problem)
{
    if (!problems.empty())
        problems += "; ";
    problems += problem;
}

} // namespace

SettingsRecord::SettingsRecord()
{
    for (size_t i = 0; i < keyCount; ++i) {
        if (isText(i))
            m_values[i] = wxString();
        else
            m_values[i] = numberDefaults[i];
    }
}

const char* SettingsRecord::keyName(SettingKey key)
{
    return keyNames[indexOf(key)];
}

int SettingsRecord::number(SettingKey key) const
{
    return std::any_cast<int>(m_values[indexOf(key)]);
}

void SettingsRecord::setNumber(SettingKey key, int value)
{
    std::any_cast<int&>(m_values[indexOf(key)]) = value;
}

wxString SettingsRecord::text(SettingKey key) const
{
    return std::any_cast<const wxString&>(m_values[indexOf(key)]);
}

void SettingsRecord::setText(SettingKey key, const wxString& value)
{
    std::any_cast<wxString&>(m_values[indexOf(key)]) = value;
}

void SettingsRecord::load(const wxString& appName)
{
    // The store is opened with the default scope, so user values override machine-wide ones, and
    // it stays held in m_config after loading.
    m_config = std::make_shared<wiRegConfig>(appName);
    // Problems the store met while opening it come first in the message, before the per-key ones.
    std::string problems(m_config->loadProblem().utf8_str());
    m_config->SetPath(groupPath);

    for (size_t i = 0; i < keyCount; ++i) {
        if (isText(i)) {
            // The current text is copied before the slot is reassigned, and is used as the
            // default, so a missing key keeps it.
            const wxString current = std::any_cast<const wxString&>(m_values[i]);
            m_values[i] = m_config->Read(keyNames[i], current);
            continue;
        }
        int value = 0;
        const ReadResult result = readNumber(*m_config, keyNames[i], &value);
        if (result == ReadResult::Read) {
            m_values[i] = value;
        } else if (result == ReadResult::Unreadable) {
            m_values[i] = numberDefaults[i];
            appendProblem(problems, "the setting " + std::string(keyNames[i]) + " is not a number");
        }
    }
    // Throwing only after the loop lets every readable value be loaded first; the record stays
    // usable after the exception.
    if (!problems.empty())
        throw std::runtime_error(problems);
}

void SettingsRecord::save(const wxString& appName)
{
    wiRegConfig(appName).save();

    // UserOnly scope makes the writes go to the user's values and not the machine-wide ones.
    m_config = std::make_shared<wiRegConfig>(appName, wiRegConfig::Scope::UserOnly);
    m_config->SetPath(groupPath);
    for (size_t i = 0; i < keyCount; ++i) {
        if (isText(i))
            m_config->Write(keyNames[i], std::any_cast<const wxString&>(m_values[i]));
        else
            m_config->Write(keyNames[i], static_cast<long>(std::any_cast<int>(m_values[i])));
    }
    m_config->save();
}

int SettingsRecord::readLocale(const wxString& appName)
{
    // A damaged file is skipped by the store, so the other one still counts.
    const wiRegConfig config(appName);
    int value = 0;
    // The full "/Settings/Locale" path is given because this store's path was never set to the
    // group; readNumber's result is ignored, so value stays 0 when the key is missing or
    // unreadable.
    readNumber(config, wxString(groupPath) + "/" + keyNames[indexOf(SettingKey::Locale)], &value);
    return value;
}

} // namespace Zantor::Viewer3d::Utils::Settings
