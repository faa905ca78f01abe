#pragma once

#include "view/iManipulator.h"
#include "view/niCommandListener.h"
#include "view/niManipulatorCollEvent.h"

#include <memory>
#include <vector>

namespace niControls {

// The view's tools (neither they nor the listeners are owned). Activation through activate
// keeps at most one tool enabled; commands and the per-frame drawing go to the tools.
class niManipulatorCollection : public niCommandListener
{
  public:
    // Ignored when m is already held; otherwise m is disabled and appended.
    void addManipulator(iManipulator* manipulator);
    // Ignored when already present.
    void addListener(niManipulatorCollEvent* listener);

    // The first enabled tool in insertion order, or null.
    iManipulator* getActive() const;
    int getActiveId() const;
    // The first tool with that id, or null.
    iManipulator* find(int id) const;
    const std::vector<iManipulator*>& getManipulators() const { return manipulators; }

    // Enables the tool with that id and disables every other, telling the listeners of each
    // change in collection order; 0 switches everything off.
    void activate(int id);
    // Offers the selection to each enabled tool in turn; true at the first that takes it.
    bool beginActive(const std::vector<std::shared_ptr<iRenderer>>& selected, RenderContext& context);
    // Draws the active tool when its layer is this pass.
    void draw(RenderContext& context, int pass);
    // The context of the last successful beginActive, or null.
    RenderContext* getContext() const { return context; }

    // "Manipulator: Off" disables every tool without telling the listeners; then the tools are
    // offered the command in order until one handles it.
    bool OnCommand(const std::string& command, niCommandResults* results) override;

  private:
    void notify(int id, bool active) const;

    std::vector<iManipulator*> manipulators;
    std::vector<niManipulatorCollEvent*> listeners;
    RenderContext* context = nullptr;
};

} // namespace niControls
