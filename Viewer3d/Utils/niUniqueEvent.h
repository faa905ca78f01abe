#pragma once

#include "Viewer3d/Utils/niEvent.h"

namespace Zantor::Viewer3d::Utils {

// A named event that is set for as long as this object lives: the mark of a
// running instance of the program.
class niUniqueEvent : public niEvent
{
  public:
    explicit niUniqueEvent(const std::wstring& name) : niEvent(name) { m_event.set(); }
    ~niUniqueEvent() override { m_event.reset(); }
};

} // namespace Zantor::Viewer3d::Utils
