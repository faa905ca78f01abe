#include "Viewer3d/Utils/Settings/SettingsRecord.h"

#include <climits>
#include <stdexcept>
#include <string>

namespace Zantor::Viewer3d::Utils::Settings {

namespace {

const char* const groupPath = "/Settings";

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
};

const int numberDefaults[SettingsRecord::keyCount] = {24, 111, 173, 100, 100, 80, 0, 50000,
                                                      0,  0,   1,   1,   1,   0,  0, 1};

size_t indexOf(SettingKey key)
{
    return static_cast<size_t>(key);
}

bool isText(size_t index)
{
    return index == indexOf(SettingKey::PanesPerspective);
}

// An integer value of the store; false when it is missing. Throws when it is
// present but not a number that fits an int.
bool readNumber(const wxConfigBase& config, const wxString& name, int* value)
{
    if (!config.HasEntry(name))
        return false;
    long stored = 0;
    if (!config.Read(name, &stored) || stored < INT_MIN || stored > INT_MAX)
        throw std::runtime_error("the setting " + std::string(name.utf8_str()) + " is not a number");
    *value = static_cast<int>(stored);
    return true;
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
    m_config = std::make_shared<wiRegConfig>(appName);
    const wxString problem = m_config->loadProblem();
    if (!problem.empty())
        throw std::runtime_error(std::string(problem.utf8_str()));
    m_config->SetPath(groupPath);

    std::array<std::any, keyCount> loaded = m_values;
    for (size_t i = 0; i < keyCount; ++i) {
        if (isText(i)) {
            const wxString current = std::any_cast<const wxString&>(loaded[i]);
            loaded[i] = m_config->Read(keyNames[i], current);
            continue;
        }
        int value = 0;
        if (readNumber(*m_config, keyNames[i], &value))
            loaded[i] = value;
    }
    m_values = loaded;
}

void SettingsRecord::save(const wxString& appName)
{
    wiRegConfig(appName).save();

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
    const wiRegConfig config(appName);
    if (!config.loadProblem().empty())
        return 0;
    int value = 0;
    try {
        readNumber(config, wxString(groupPath) + "/" + keyNames[indexOf(SettingKey::Locale)], &value);
    } catch (const std::runtime_error&) {
        return 0;
    }
    return value;
}

} // namespace Zantor::Viewer3d::Utils::Settings
