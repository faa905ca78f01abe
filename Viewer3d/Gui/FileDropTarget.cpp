/*
 * Forwards the names of dropped files to the stored handler.
 */
#include "Viewer3d/Gui/FileDropTarget.h"

namespace Zantor::Viewer3d::Gui {

FileDropTarget::FileDropTarget(Handler handler) : m_handler(std::move(handler)) {}

bool FileDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files)
{
    // An empty drop is refused and the handler is not called; returning false tells the drag
    // source that nothing was accepted.
    if (files.empty())
        return false;
    m_handler(files);
    return true;
}

} // namespace Zantor::Viewer3d::Gui
