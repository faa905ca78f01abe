#pragma once

#include <wx/artprov.h>

namespace Zantor::Viewer3d::Gui {

// Serves the program's built-in pictures by art id: "delete_selected_scans",
// "open_scan", "select_all", "unique_colors", "up", "down" (16 x 16) and
// "zantor3d_logo" (133 x 40). Any other id gives the null bitmap.
class wiScannerArtProvider : public wxArtProvider
{
  protected:
    wxBitmap CreateBitmap(const wxArtID& id, const wxArtClient& client, const wxSize& size) override;
};

} // namespace Zantor::Viewer3d::Gui
