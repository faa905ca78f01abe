#pragma once

#include <wx/string.h>

class wxWindow;

namespace Zantor::Viewer3d::Gui::Controls {

class ProgerssInfoFrame;

// Shows a busy window with a progress gauge for as long as it lives. The window is painted at
// once and again at every update, together with the window it belongs to, so it stays current while the
// caller works without returning to the event loop.
class ProgressBusyInfo
{
  public:
    ProgressBusyInfo(const wxString& message, int range, wxWindow* parent);
    ~ProgressBusyInfo();

    ProgressBusyInfo(const ProgressBusyInfo&) = delete;
    ProgressBusyInfo& operator=(const ProgressBusyInfo&) = delete;

    void update(int value);
    ProgerssInfoFrame* frame() const { return m_frame; }

  private:
    void repaint();

    ProgerssInfoFrame* m_frame;
    wxWindow* m_owner;
};

} // namespace Zantor::Viewer3d::Gui::Controls
