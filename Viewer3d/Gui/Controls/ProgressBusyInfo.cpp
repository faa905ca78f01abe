#include "Viewer3d/Gui/Controls/ProgressBusyInfo.h"

#include "Viewer3d/Gui/Controls/ProgerssInfoFrame.h"

#include <wx/app.h>
#include <wx/window.h>

namespace Zantor::Viewer3d::Gui::Controls {

ProgressBusyInfo::ProgressBusyInfo(const wxString& message, int range, wxWindow* parent)
    : m_frame(new ProgerssInfoFrame(parent, message, range)),
      m_owner(parent ? wxGetTopLevelParent(parent) : nullptr)
{
    m_frame->Show();
    repaint();
}

ProgressBusyInfo::~ProgressBusyInfo()
{
    m_frame->Hide();
    // The frame's default close handling destroys it.
    m_frame->Close(true);
}

void ProgressBusyInfo::update(int value)
{
    m_frame->setValue(value);
    repaint();
}

// Paints now and lets the windowing system show it. Only this window takes input meanwhile,
// so nothing the user does can reach the work in progress.
void ProgressBusyInfo::repaint()
{
    // The window behind shows what has been loaded so far instead of an unpainted area.
    if (m_owner && m_owner->IsShown()) {
        m_owner->Refresh(false);
        m_owner->Update();
    }
    m_frame->Refresh();
    m_frame->Update();
    wxSafeYield(m_frame, true);
}

} // namespace Zantor::Viewer3d::Gui::Controls
