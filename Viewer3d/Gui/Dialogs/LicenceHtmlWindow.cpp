/*
 * An HTML window that loads its page at construction only if the file exists, and routes link
 * clicks: web links go to the default browser, anything else goes to the window's usual handling.
 */
#include "Viewer3d/Gui/Dialogs/LicenceHtmlWindow.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

namespace Zantor::Viewer3d::Gui::Dialogs {

LicenceHtmlWindow::LicenceHtmlWindow(wxWindow* parent, const wxString& pagePath, const wxSize& size)
    : wxHtmlWindow(parent, wxID_ANY, wxDefaultPosition, size)
{
    // Loading a missing page would pop up an error box: the view then stays empty instead.
    if (wxFileName::FileExists(pagePath))
        LoadFile(wxFileName(pagePath));
    Bind(wxEVT_HTML_LINK_CLICKED, &LicenceHtmlWindow::onLinkClicked, this);
}

wxString LicenceHtmlWindow::pagesFolder()
{
    // GetPath drops the executable's file name, giving the program's folder followed by
    // Resources/Licenses.
    wxFileName folder(wxStandardPaths::Get().GetExecutablePath());
    folder.AppendDir("Resources");
    folder.AppendDir("Licenses");
    return folder.GetPath();
}

void LicenceHtmlWindow::onLinkClicked(wxHtmlLinkEvent& event)
{
    const wxString target = event.GetLinkInfo().GetHref();
    // Only http and https links leave the window; any other href is skipped on to the default
    // handling.
    if (target.StartsWith("https://") || target.StartsWith("http://"))
        wxLaunchDefaultBrowser(target);
    else
        event.Skip();
}

} // namespace Zantor::Viewer3d::Gui::Dialogs
