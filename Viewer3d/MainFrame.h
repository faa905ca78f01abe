#pragma once

#include "Viewer3d/Utils/Settings/SettingsRecord.h"

#include <wx/frame.h>

namespace Zantor::Viewer3d {

// The program's single top-level window. It loads the settings record when it is
// built and saves it when it closes.
class MainFrame : public wxFrame
{
  public:
    MainFrame(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size,
              long style = wxDEFAULT_FRAME_STYLE);

    Utils::Settings::SettingsRecord& settings() { return m_settings; }

  private:
    void loadSettings();
    void saveSettings();
    void onClose(wxCloseEvent& event);

    Utils::Settings::SettingsRecord m_settings;
};

} // namespace Zantor::Viewer3d
