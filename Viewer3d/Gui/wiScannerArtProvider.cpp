/*
 * Serves built-in pictures by art id: an id found in the table is passed to embeddedBitmap, any
 * other id gives the null bitmap, and client and size are ignored.
 */
#include "Viewer3d/Gui/wiScannerArtProvider.h"

#include "Viewer3d/Gui/EmbeddedBitmap.h"

namespace Zantor::Viewer3d::Gui {

namespace {

const char* const artIds[] = {
    "delete_selected_scans", "open_scan", "select_all", "unique_colors", "up", "down", "zantor3d_logo",
};

} // namespace

wxBitmap wiScannerArtProvider::CreateBitmap(const wxArtID& id, const wxArtClient&, const wxSize&)
{
    for (const char* artId : artIds) {
        if (id == artId)
            return embeddedBitmap(artId);
    }
    return wxNullBitmap;
}

} // namespace Zantor::Viewer3d::Gui
