#pragma once

#include <wx/dialog.h>

namespace Zantor::Viewer3d::Utils::Settings {
class SettingsRecord;
}

namespace Zantor::Viewer3d::Gui::Panels {
class CommonSettPanel;
}

namespace Zantor::Viewer3d::Gui::Dialogs {

// The settings dialog: the common settings panel above OK and Cancel. Confirming it changes
// nothing by itself; the caller takes the panel's values (CommonSettPanel::transferTo).
class SettingsDlg : public wxDialog
{
  public:
    // settings belongs to the caller and outlives the dialog. The dialog takes size, or the
    // size its controls need where the desktop's fonts make them larger.
    SettingsDlg(wxWindow* parent, Utils::Settings::SettingsRecord& settings, const wxString& title,
                const wxSize& size);

    Panels::CommonSettPanel& panel() const { return *m_panel; }

  private:
    Panels::CommonSettPanel* m_panel = nullptr;
};

} // namespace Zantor::Viewer3d::Gui::Dialogs
