#pragma once

#include <wx/translation.h>

namespace Zantor::Viewer3d::Utils {

// Finds message catalogues below one folder first, "<folder>/LC_MESSAGES/<name>.mo"
// or "<folder>/<name>.mo", whatever the language, and otherwise where the toolkit
// usually looks.
class CatalogueLoader : public wxFileTranslationsLoader
{
  public:
    explicit CatalogueLoader(const wxString& folder) : m_folder(folder) {}

    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& lang) override;

  private:
    wxString m_folder;
};

} // namespace Zantor::Viewer3d::Utils
