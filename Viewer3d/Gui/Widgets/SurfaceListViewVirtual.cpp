/*
 * Shows the panel's surfaces as a virtual report list with a swatch column and a title column,
 * reading each cell from the owner's entries when it is drawn. Keys and presses are caught on the
 * child window that draws the rows. Shortcuts go straight to the owner; any other input goes on to
 * the list, and afterwards the owner applies the selection again, because the virtual list does
 * not report every row a range changes.
 */
#include "Viewer3d/Gui/Widgets/SurfaceListViewVirtual.h"

#include "Viewer3d/Gui/Widgets/RegisterWindow.h"

namespace Zantor::Viewer3d::Gui::Widgets {

SurfaceListViewVirtual::SurfaceListViewVirtual(RegisterWindow& owner, wxWindow* parent)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL,
                 wxDefaultValidator, "listCtrl"),
      m_owner(owner)
{
    // Column 0 holds only the swatch image and column 1 the name; onSize gives column 1 the rest
    // of the client width.
    InsertColumn(0, wxEmptyString, wxLIST_FORMAT_LEFT, kSwatchColumnWidth);
    InsertColumn(1, _("Title"));
    Bind(wxEVT_SIZE, &SurfaceListViewVirtual::onSize, this);
    rowsWindow()->Bind(wxEVT_KEY_DOWN, &SurfaceListViewVirtual::onKeyDown, this);
    rowsWindow()->Bind(wxEVT_LEFT_DOWN, &SurfaceListViewVirtual::onMouseDown, this);
    rowsWindow()->Bind(wxEVT_RIGHT_DOWN, &SurfaceListViewVirtual::onMouseDown, this);
}

// The list creates the window of its rows before its column header.
wxWindow* SurfaceListViewVirtual::rowsWindow() const
{
    return GetChildren().GetFirst()->GetData();
}

// The list's hit test takes positions in the rows window, below the column header.
long SurfaceListViewVirtual::rowAt(const wxPoint& point, bool& swatch) const
{
    int flags = 0;
    const long row = HitTest(point, flags);
    // A point on no item gives -1, so a press there leaves the selection alone.
    if (row == wxNOT_FOUND || !(flags & wxLIST_HITTEST_ONITEM))
        return -1;
    wxRect column;
    // The swatch flag is true when the point is at or left of column 0's right edge; when no
    // sub-item rectangle is found it is false.
    swatch = GetSubItemRect(row, 0, column) && point.x <= column.GetRight();
    return row;
}

wxString SurfaceListViewVirtual::OnGetItemText(long item, long column) const
{
    const auto& entries = m_owner.entries();
    // Any column but the title, or a row outside the entries, is drawn empty; an unsaved surface
    // gets a trailing asterisk.
    if (column != 1 || item < 0 || static_cast<std::size_t>(item) >= entries.size())
        return wxEmptyString;
    return wxString(entries[static_cast<std::size_t>(item)].name) + (m_owner.isUnsaved(item) ? "*" : "");
}

int SurfaceListViewVirtual::OnGetItemColumnImage(long item, long column) const
{
    // Row N shows image N of the panel's swatch list, so the swatches have to be rebuilt in row
    // order whenever rows change.
    return column == 0 ? static_cast<int>(item) : -1;
}

void SurfaceListViewVirtual::onSize(wxSizeEvent& event)
{
    SetColumnWidth(1, GetClientSize().x - GetColumnWidth(0));
    event.Skip();
}

void SurfaceListViewVirtual::onKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (event.ControlDown() && (key == 'A' || key == 'a'))
        m_owner.selectAll();
    else if (key == WXK_DELETE)
        m_owner.removeSelected();
    else if (key == WXK_F2)
        m_owner.renameSelected();
    else
        skipAndApply(event);
}

// A press beside the rows keeps the selection as it is; a left press on a swatch offers a new
// colour for its surface.
void SurfaceListViewVirtual::onMouseDown(wxMouseEvent& event)
{
    bool swatch = false;
    const long row = rowAt(event.GetPosition(), swatch);
    if (row < 0)
        return;
    if (event.LeftDown() && swatch) {
        m_owner.chooseRowColour(row);
        return;
    }
    skipAndApply(event);
}

void SurfaceListViewVirtual::skipAndApply(wxEvent& event)
{
    // The list handles the event first; the owner is asked to apply the selection only after that.
    event.Skip();
    m_owner.selectionMayHaveChanged();
}

} // namespace Zantor::Viewer3d::Gui::Widgets
