#pragma once

namespace niControls {

// Told when a tool of the view is switched on or off through the manipulator collection.
class niManipulatorCollEvent
{
  public:
    virtual void manipulatorChanged(int /*manipulatorId*/, bool /*active*/) {}
    virtual ~niManipulatorCollEvent() = default;
};

} // namespace niControls
