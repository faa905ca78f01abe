#pragma once

#include <wx/panel.h>

class wxButton;
class wxCheckBox;
class wxColourPickerCtrl;

namespace Zantor::Viewer3d::Utils::Settings {
class SettingsRecord;
}

namespace Zantor::Viewer3d::Gui::Panels {

class SettLanguage;

// The settings of the settings dialog: language, the default-viewer registration, the default
// surface colour and how files are opened. It starts from the given settings and writes the
// edited values back when the caller asks it to.
class CommonSettPanel : public wxPanel
{
  public:
    // settings belongs to the caller and outlives the panel.
    CommonSettPanel(wxWindow* parent, Utils::Settings::SettingsRecord& settings);

    // Writes the colour and the two file-open choices into target, then the language once the
    // user confirms its change. True when the language changed.
    bool transferTo(Utils::Settings::SettingsRecord& target);

    SettLanguage& language() const { return *m_language; }
    wxButton& defaultViewerButton() const { return *m_defaultViewer; }
    wxColourPickerCtrl& colourPicker() const { return *m_colour; }
    wxCheckBox& rotationCentreBox() const { return *m_rotationCentre; }
    wxCheckBox& moveToOriginBox() const { return *m_moveToOrigin; }

  private:
    void onDefaultViewer(wxCommandEvent& event);

    SettLanguage* m_language = nullptr;
    wxButton* m_defaultViewer = nullptr;
    wxColourPickerCtrl* m_colour = nullptr;
    wxCheckBox* m_rotationCentre = nullptr;
    wxCheckBox* m_moveToOrigin = nullptr;
};

} // namespace Zantor::Viewer3d::Gui::Panels
