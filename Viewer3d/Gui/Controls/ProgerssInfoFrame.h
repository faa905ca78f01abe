#pragma once

#include <wx/frame.h>

class wxGauge;

namespace Zantor::Viewer3d::Gui::Controls {

// The small borderless "Busy" window shown while surfaces load: a message and a progress gauge
// along the bottom edge, centred on the window it belongs to.
class ProgerssInfoFrame : public wxFrame
{
  public:
    ProgerssInfoFrame(wxWindow* parent, const wxString& message, int range);

    void setValue(int value);
    int value() const;

  private:
    void centreOnOwner(wxWindow* parent);

    wxGauge* m_gauge = nullptr;
};

} // namespace Zantor::Viewer3d::Gui::Controls
