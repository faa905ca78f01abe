/*
 * Builds a resizable 800 x 500 dialog that shows the third-party licence page above a single Close
 * button.
 */
#include "Viewer3d/Gui/Dialogs/wiLicensesDlg.h"

#include "Viewer3d/Gui/Dialogs/LicenceHtmlWindow.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>

namespace Zantor::Viewer3d::Gui::Dialogs {

wiLicensesDlg::wiLicensesDlg(wxWindow* parent, const wxString& pagesFolder)
    : wxDialog(parent, wxID_ANY, _("More..."), wxDefaultPosition, wxSize(800, 500),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    m_page = new LicenceHtmlWindow(this, pagesFolder + "/Zantor3rdPartyLibrariesDoc.html");
    auto* close = new wxButton(this, wxID_OK, _("Close"));
    // Close answers both Enter and Escape: it is the default button and the escape id, and as
    // wxID_OK it ends the modal loop.
    close->SetDefault();
    SetEscapeId(wxID_OK);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_page, 1, wxEXPAND);
    sizer->AddSpacer(10);
    sizer->Add(new wxStaticLine(this), 0, wxEXPAND);
    sizer->Add(close, 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizer(sizer);
    Centre();
}

} // namespace Zantor::Viewer3d::Gui::Dialogs
