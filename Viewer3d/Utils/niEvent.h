#pragma once

#include "platform/wx/NamedEvent.h"

#include <string>

namespace Zantor::Viewer3d::Utils {

// One named event of the system, created or opened by name and closed when this
// object goes.
class niEvent
{
  public:
    explicit niEvent(const std::wstring& name) : m_event(wxString(name)) {}
    virtual ~niEvent() = default;
    niEvent(const niEvent&) = delete;
    niEvent& operator=(const niEvent&) = delete;

  protected:
    Platform::NamedEvent m_event;
};

} // namespace Zantor::Viewer3d::Utils
