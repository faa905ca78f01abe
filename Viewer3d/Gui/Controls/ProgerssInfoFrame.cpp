#include "Viewer3d/Gui/Controls/ProgerssInfoFrame.h"

#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>

namespace Zantor::Viewer3d::Gui::Controls {

namespace {

constexpr int kGaugeHeight = 12;

// Stays on top when the window it belongs to does.
long frameStyle(wxWindow* parent)
{
    const long style = wxFRAME_TOOL_WINDOW | wxBORDER_SIMPLE | wxFRAME_NO_TASKBAR;
    const wxWindow* owner = parent ? wxGetTopLevelParent(parent) : nullptr;
    return owner && owner->HasFlag(wxSTAY_ON_TOP) ? style | wxSTAY_ON_TOP : style;
}

// 400 x 80 for a short message; a long or tall one gets room around it.
wxSize frameSizeFor(const wxSize& text)
{
    const int width = text.x < 341 ? 400 : text.x + 60;
    const int height = text.y < 41 ? 80 : text.y + 40;
    return {width, height};
}

} // namespace

ProgerssInfoFrame::ProgerssInfoFrame(wxWindow* parent, const wxString& message, int range)
    : wxFrame(parent, wxID_ANY, "Busy", wxDefaultPosition, wxDefaultSize, frameStyle(parent))
{
    auto* panel = new wxPanel(this);
    auto* text = new wxStaticText(panel, wxID_ANY, message);
    const wxSize textSize = text->GetBestSize();
    const wxSize size = frameSizeFor(textSize);
    SetClientSize(size);
    panel->SetSize(size);
    text->Move((size.x - textSize.x) / 2, std::max(0, (size.y - kGaugeHeight - textSize.y) / 2));
    m_gauge = new wxGauge(panel, wxID_ANY, std::max(range, 1), wxPoint(0, size.y - kGaugeHeight),
                          wxSize(size.x, kGaugeHeight), wxGA_HORIZONTAL);
    panel->SetCursor(*wxHOURGLASS_CURSOR);
    text->SetCursor(*wxHOURGLASS_CURSOR);
    centreOnOwner(parent);
}

// Over the middle of the window it belongs to, where the user looks; on the screen without one.
void ProgerssInfoFrame::centreOnOwner(wxWindow* parent)
{
    const wxWindow* owner = parent ? wxGetTopLevelParent(parent) : nullptr;
    if (!owner || !owner->IsShown()) {
        CentreOnScreen();
        return;
    }
    const wxRect area = owner->GetScreenRect();
    const wxSize size = GetSize();
    Move(area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2);
}

void ProgerssInfoFrame::setValue(int value)
{
    m_gauge->SetValue(std::clamp(value, 0, m_gauge->GetRange()));
}

int ProgerssInfoFrame::value() const
{
    return m_gauge->GetValue();
}

} // namespace Zantor::Viewer3d::Gui::Controls
