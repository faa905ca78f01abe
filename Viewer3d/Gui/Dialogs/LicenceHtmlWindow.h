#pragma once

#include <wx/html/htmlwin.h>

namespace Zantor::Viewer3d::Gui::Dialogs {

// An HTML view of one of the licence pages installed beside the program. A page that is missing
// leaves the view empty; links to web sites open in the default browser.
class LicenceHtmlWindow : public wxHtmlWindow
{
  public:
    LicenceHtmlWindow(wxWindow* parent, const wxString& pagePath, const wxSize& size = wxDefaultSize);

    // The folder of the licence pages: Resources/Licenses beside the program.
    static wxString pagesFolder();

  private:
    void onLinkClicked(wxHtmlLinkEvent& event);
};

} // namespace Zantor::Viewer3d::Gui::Dialogs
