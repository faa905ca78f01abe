#pragma once

#include <wx/dialog.h>

namespace Zantor::Viewer3d::Gui::Dialogs {

class LicenceHtmlWindow;

// The About window: the logo, the version, a link to the product's web site and the end-user
// licence ("EULA.html" in pagesFolder). "More..." shows the third-party licences.
class AboutDlg : public wxDialog
{
  public:
    static constexpr const char* kWebSite = "https://orvane.zantor.example/";

    explicit AboutDlg(wxWindow* parent, const wxString& pagesFolder = {});

    LicenceHtmlWindow& page() const { return *m_page; }
    static wxString versionText();

  private:
    void onMore(wxCommandEvent& event);

    wxString m_pagesFolder;
    LicenceHtmlWindow* m_page = nullptr;
};

} // namespace Zantor::Viewer3d::Gui::Dialogs
