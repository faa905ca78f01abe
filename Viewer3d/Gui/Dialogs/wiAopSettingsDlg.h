#pragma once

#include <wx/dialog.h>

class wxPropertyGrid;

namespace Zantor::Viewer3d::Utils::Settings {
class SettingsRecord;
}

namespace Zantor::Viewer3d::Gui::Dialogs {

// The five settings of the AOP export.
struct AopSettings
{
    int sizeX = 100;
    int sizeY = 100;
    bool interpolateHoles = false;
    bool cutEdges = false;
    int edgeQuality = 80;

    static AopSettings of(const Utils::Settings::SettingsRecord& settings);
    void storeIn(Utils::Settings::SettingsRecord& settings) const;
    // Width and height of at least 3 cells, a quality factor within 0..100.
    AopSettings clamped() const;
};

// Shows the AOP export settings, with the caution that the model must be placed and aligned
// for the export, in a property grid the user edits. The values read back are clamped.
class wiAopSettingsDlg : public wxDialog
{
  public:
    explicit wiAopSettingsDlg(const AopSettings& settings);

    // The values in the grid, clamped.
    AopSettings values() const;

    wxPropertyGrid& grid() const { return *m_grid; }

    bool TransferDataFromWindow() override;

  private:
    wxPropertyGrid* m_grid = nullptr;
};

} // namespace Zantor::Viewer3d::Gui::Dialogs
