#pragma once

#include <wx/dnd.h>

#include <functional>

namespace Zantor::Viewer3d::Gui {

// Accepts files dropped on a window and hands their names, in the dropped order, to a handler.
class FileDropTarget : public wxFileDropTarget
{
  public:
    using Handler = std::function<void(const wxArrayString& files)>;

    explicit FileDropTarget(Handler handler);

    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

  private:
    Handler m_handler;
};

} // namespace Zantor::Viewer3d::Gui
