#pragma once

#include "view/niManipulatorCollEvent.h"

namespace Zantor::Viewer3d {
class MainFrame;
}

// Tells the main frame when a tool of the view is switched on or off.
class ManipulatorEvent : public niControls::niManipulatorCollEvent
{
  public:
    explicit ManipulatorEvent(Zantor::Viewer3d::MainFrame& mainFrame) : frame(mainFrame) {}

    void manipulatorChanged(int manipulatorId, bool active) override;

  private:
    Zantor::Viewer3d::MainFrame& frame;
};
