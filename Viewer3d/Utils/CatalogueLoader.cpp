/*
 * Looks for a domain's .mo file in the fixed folder first, the LC_MESSAGES sub-folder before the
 * folder itself, whatever lang is; only when neither exists does the toolkit's usual search run.
 */
#include "Viewer3d/Utils/CatalogueLoader.h"

#include <wx/filefn.h>

namespace Zantor::Viewer3d::Utils {

wxMsgCatalog* CatalogueLoader::LoadCatalog(const wxString& domain, const wxString& lang)
{
    const wxString candidates[] = {
        m_folder + "/LC_MESSAGES/" + domain + ".mo",
        m_folder + "/" + domain + ".mo",
    };
    for (const wxString& candidate : candidates) {
        if (wxFileExists(candidate))
            return wxMsgCatalog::CreateFromFile(candidate, domain);
    }
    return wxFileTranslationsLoader::LoadCatalog(domain, lang);
}

} // namespace Zantor::Viewer3d::Utils
