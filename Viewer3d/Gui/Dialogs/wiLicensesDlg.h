#pragma once

#include <wx/dialog.h>

namespace Zantor::Viewer3d::Gui::Dialogs {

class LicenceHtmlWindow;

// Lists the third-party libraries the program uses with their licences
// ("Zantor3rdPartyLibrariesDoc.html" in pagesFolder).
class wiLicensesDlg : public wxDialog
{
  public:
    wiLicensesDlg(wxWindow* parent, const wxString& pagesFolder);

    LicenceHtmlWindow& page() const { return *m_page; }

  private:
    LicenceHtmlWindow* m_page = nullptr;
};

} // namespace Zantor::Viewer3d::Gui::Dialogs
