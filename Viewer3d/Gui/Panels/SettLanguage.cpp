/*
 * Offers the user-interface languages in a drop-down and maps between its rows and the numbers
 * kept in the Locale setting through a fixed table. The constructor selects the row whose number
 * matches the stored one. When none matches, it resets the setting to 0 and logs a warning.
 * transferTo writes a different chosen number only after the user answers yes to a question.
 */
#include "Viewer3d/Gui/Panels/SettLanguage.h"

#include "Viewer3d/Utils/Settings/SettingsRecord.h"

#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <iterator>

namespace Zantor::Viewer3d::Gui::Panels {

namespace {

using Utils::Settings::SettingKey;

// One row of the list: the untranslated text, translated only when the list is built, and the
// number stored for that language.
struct Language
{
    const char* text;
    int locale;
};

// The rows of the list, with the numbers kept in the "Locale" setting.
const Language languages[] = {
    {wxTRANSLATE("System default"), 0},
    {wxTRANSLATE("Russian"), 156},
    {wxTRANSLATE("English (US)"), 58},
};

// Linear search of the table: a stored 0 gives row 0, 58 gives row 2, and a number not in the
// table gives wxNOT_FOUND.
int rowOfLocale(int locale)
{
    for (size_t row = 0; row < std::size(languages); ++row) {
        if (languages[row].locale == locale)
            return static_cast<int>(row);
    }
    return wxNOT_FOUND;
}

} // namespace

SettLanguage::SettLanguage(wxWindow* parent, Utils::Settings::SettingsRecord& settings) : wxPanel(parent)
{
    // Texts are added in table order, so a row of the drop-down and an index into languages are
    // the same number.
    wxArrayString texts;
    for (const Language& language : languages)
        texts.Add(wxGetTranslation(language.text));
    m_choice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, texts);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, _("Language:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    row->Add(m_choice, 1, wxALIGN_CENTER_VERTICAL);
    SetSizer(row);

    const int stored = settings.number(SettingKey::Locale);
    const int selected = rowOfLocale(stored);
    if (selected != wxNOT_FOUND) {
        m_choice->SetSelection(selected);
        return;
    }
    // The record passed in is changed at once, before any transfer, and the drop-down is left with
    // no row selected.
    settings.setNumber(SettingKey::Locale, 0);
    wxLogWarning(_("Set system default language. Settings lacale id was set to %d"), stored);
}

bool SettLanguage::transferTo(Utils::Settings::SettingsRecord& target)
{
    // With no row selected, or when the chosen number equals the stored one, it returns false
    // without asking anything.
    const int selected = m_choice->GetSelection();
    if (selected == wxNOT_FOUND)
        return false;
    const int locale = languages[selected].locale;
    if (locale == target.number(SettingKey::Locale))
        return false;
    // The dialog holding the panel is closed by now: the question belongs to its owner.
    wxWindow* owner = wxGetTopLevelParent(this)->GetParent();
    if (wxMessageBox(_("Do you really want to change the language?"), _("Info"), wxYES_NO | wxICON_QUESTION,
                     owner) != wxYES)
        return false;
    target.setNumber(SettingKey::Locale, locale);
    return true;
}

} // namespace Zantor::Viewer3d::Gui::Panels
