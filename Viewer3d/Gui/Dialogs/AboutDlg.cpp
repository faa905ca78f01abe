/*
 * Builds the About dialog from top to bottom: the built-in logo, a row with the version text on
 * the left and the web site link pushed to the right, the licence page, then the Close and More...
 * buttons. The pages folder is chosen once in the constructor and kept, so the licence page here
 * and the third-party page opened by More... come from the same folder. More... opens the licences
 * dialog modally on the stack, and the handler returns only when that dialog is closed.
 */
#include "Viewer3d/Gui/Dialogs/AboutDlg.h"

#include "Viewer3d/Gui/Dialogs/LicenceHtmlWindow.h"
#include "Viewer3d/Gui/Dialogs/wiLicensesDlg.h"
#include "Viewer3d/Gui/EmbeddedBitmap.h"

#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace Zantor::Viewer3d::Gui::Dialogs {

namespace {

// Appended to the dialog's title after the translated word "About".
const char* const kProductTitle = "Orvane beta for Windows";

} // namespace

AboutDlg::AboutDlg(wxWindow* parent, const wxString& pagesFolder)
    : wxDialog(parent, wxID_ANY, _("About") + " " + kProductTitle, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_pagesFolder(pagesFolder.empty() ? LicenceHtmlWindow::pagesFolder() : pagesFolder)
{
    auto* version = new wxBoxSizer(wxHORIZONTAL);
    version->Add(new wxStaticText(this, wxID_ANY, versionText()), 0, wxALIGN_CENTER_VERTICAL);
    version->AddStretchSpacer();
    version->Add(new wxHyperlinkCtrl(this, wxID_ANY, _("Visit our web site"), kWebSite), 0,
                 wxALIGN_CENTER_VERTICAL);

    // The page is the only item with proportion 1, so it takes all the room the user adds by
    // resizing the dialog.
    m_page = new LicenceHtmlWindow(this, m_pagesFolder + "/EULA.html", wxSize(100, 200));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, _("Close")), 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_MORE, _("More...")), 0, wxALL, 5);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticBitmap(this, wxID_ANY, embeddedBitmap("zantor3d_logo")), 0, wxALL, 5);
    sizer->Add(version, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    sizer->Add(m_page, 1, wxEXPAND | wxALL, 5);
    sizer->AddSpacer(10);
    sizer->Add(new wxStaticLine(this), 0, wxEXPAND);
    sizer->Add(buttons, 0, wxALIGN_RIGHT);
    SetSizerAndFit(sizer);

    Bind(wxEVT_BUTTON, &AboutDlg::onMore, this, wxID_MORE);
}

// The program's version and the processor family it was built for.
wxString AboutDlg::versionText()
{
    // The pointer size tells which build is running: 8 bytes gives " x64", any other size gives "
    // x86".
    const char* const architecture = sizeof(void*) == 8 ? " x64" : " x86";
    return wxString::Format(_("Version %s"), wxString(ORVANE_VERSION) + architecture);
}

void AboutDlg::onMore(wxCommandEvent&)
{
    wiLicensesDlg licences(this, m_pagesFolder);
    licences.ShowModal();
}

} // namespace Zantor::Viewer3d::Gui::Dialogs
