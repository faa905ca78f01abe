/*
 * Places the common settings panel over the OK/Cancel row. The panel takes all the growth, and
 * fitAtLeast applies the caller's size with the controls' needs as the floor.
 */
#include "Viewer3d/Gui/Dialogs/SettingsDlg.h"

#include "Viewer3d/Gui/Dialogs/DialogLayout.h"
#include "Viewer3d/Gui/Panels/CommonSettPanel.h"

#include <wx/sizer.h>

namespace Zantor::Viewer3d::Gui::Dialogs {

SettingsDlg::SettingsDlg(wxWindow* parent, Utils::Settings::SettingsRecord& settings, const wxString& title,
                         const wxSize& size)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    // The panel gets the record by reference; the dialog keeps no copy of it.
    m_panel = new Panels::CommonSettPanel(this, settings);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_panel, 1, wxEXPAND | wxALL, 5);
    column->AddSpacer(5);
    column->Add(okCancelRow(*this), 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizer(column);
    fitAtLeast(*this, size);
}

} // namespace Zantor::Viewer3d::Gui::Dialogs
