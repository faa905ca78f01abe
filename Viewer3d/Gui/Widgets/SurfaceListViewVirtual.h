#pragma once

#include <wx/listctrl.h>

namespace Zantor::Viewer3d::Gui::Widgets {

class RegisterWindow;

// The report-style list of the surface list panel. It holds no rows itself: texts and swatch
// images are read from the panel's entries when the list draws them. Keys and clicks that act
// on the surfaces are handed to the panel.
class SurfaceListViewVirtual : public wxListCtrl
{
  public:
    static constexpr int kSwatchColumnWidth = 20;

    SurfaceListViewVirtual(RegisterWindow& owner, wxWindow* parent);

    // The row at a point in the coordinates of the window that draws the rows, or -1; swatch
    // tells whether the point lies in the colour swatch column.
    long rowAt(const wxPoint& point, bool& swatch) const;
    // The window that draws the rows and receives the mouse and keys.
    wxWindow* rowsWindow() const;

  protected:
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemColumnImage(long item, long column) const override;

  private:
    void onSize(wxSizeEvent& event);
    void onKeyDown(wxKeyEvent& event);
    void onMouseDown(wxMouseEvent& event);
    // Leaves the event to the list and has the selection applied afterwards.
    void skipAndApply(wxEvent& event);

    RegisterWindow& m_owner;
};

} // namespace Zantor::Viewer3d::Gui::Widgets
