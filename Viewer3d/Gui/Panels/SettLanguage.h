#pragma once

#include <wx/panel.h>

class wxChoice;

namespace Zantor::Viewer3d::Utils::Settings {
class SettingsRecord;
}

namespace Zantor::Viewer3d::Gui::Panels {

// "Language:" with a drop-down of the user-interface languages. It starts on the language of
// the "Locale" setting; a stored language the program does not offer is set back to the
// system's language (with a warning) and the list then starts with no choice made.
class SettLanguage : public wxPanel
{
  public:
    // settings belongs to the caller and outlives the panel.
    SettLanguage(wxWindow* parent, Utils::Settings::SettingsRecord& settings);

    // Takes a newly chosen language into target's "Locale" once the user confirms the change.
    // True when the language changed.
    bool transferTo(Utils::Settings::SettingsRecord& target);

    wxChoice& choice() const { return *m_choice; }

  private:
    wxChoice* m_choice = nullptr;
};

} // namespace Zantor::Viewer3d::Gui::Panels
