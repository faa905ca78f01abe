/*
 * Keeps the tools (not owned) in insertion order, along with the listeners that hear their
 * activation. activate enables tools by id and reports each change. getActive takes the first
 * enabled tool. beginActive, draw and OnCommand hand work to the tools according to which of them
 * are enabled.
 */
#include "view/niManipulatorCollection.h"

#include "view/niCommandTables.h"

#include <algorithm>

namespace niControls {

void niManipulatorCollection::addManipulator(iManipulator* manipulator)
{
    // A null pointer or a tool already in the list is ignored, so each pointer is held at most
    // once.
    if (!manipulator ||
        std::find(manipulators.begin(), manipulators.end(), manipulator) != manipulators.end())
        return;
    // A new tool starts disabled, so adding one never changes which tool is active.
    manipulator->setEnabled(false);
    manipulators.push_back(manipulator);
}

void niManipulatorCollection::addListener(niManipulatorCollEvent* listener)
{
    if (!listener || std::find(listeners.begin(), listeners.end(), listener) != listeners.end())
        return;
    listeners.push_back(listener);
}

iManipulator* niManipulatorCollection::getActive() const
{
    for (iManipulator* m : manipulators) {
        if (m->isEnabled())
            return m;
    }
    return nullptr;
}

int niManipulatorCollection::getActiveId() const
{
    const iManipulator* active = getActive();
    return active ? active->getId() : iManipulator::ID_NONE;
}

iManipulator* niManipulatorCollection::find(int id) const
{
    for (iManipulator* m : manipulators) {
        if (m->getId() == id)
            return m;
    }
    return nullptr;
}

void niManipulatorCollection::activate(int id)
{
    for (iManipulator* m : manipulators) {
        const int mId = m->getId();
        // Tools whose state already matches are left alone and not reported. When several tools
        // share the id, each of them is enabled.
        if (mId == id && !m->isEnabled()) {
            m->setEnabled(true);
            notify(mId, true);
        } else if (mId != id && m->isEnabled()) {
            m->setEnabled(false);
            notify(mId, false);
        }
    }
}

bool niManipulatorCollection::beginActive(const std::vector<std::shared_ptr<iRenderer>>& selected,
                                          RenderContext& renderContext)
{
    for (iManipulator* m : manipulators) {
        // A disabled tool, or one whose begin refuses the selection, is passed over. context
        // changes only on success, so a failed call keeps the earlier context.
        if (!m->isEnabled() || !m->begin(selected, renderContext))
            continue;
        context = &renderContext;
        return true;
    }
    return false;
}

void niManipulatorCollection::draw(RenderContext& renderContext, int pass)
{
    iManipulator* active = getActive();
    // Nothing is drawn when no tool is enabled or when the active tool's layer is another pass.
    if (active && active->getLayer() == pass)
        active->render(renderContext);
}

bool niManipulatorCollection::OnCommand(const std::string& command, niCommandResults* results)
{
    // After switching every tool off, the command is still offered to each tool below.
    if (command == kManipulatorOffCommand) {
        for (iManipulator* m : manipulators)
            m->setEnabled(false);
    }
    for (iManipulator* m : manipulators) {
        if (!m->OnCommand(command, results))
            continue;
        // When the tool that handled the command ends up enabled, the others are disabled without
        // notifying listeners. When it ends up disabled, the others keep their state.
        if (m->isEnabled()) {
            for (iManipulator* other : manipulators) {
                if (other != m)
                    other->setEnabled(false);
            }
        }
        return true;
    }
    return false;
}

void niManipulatorCollection::notify(int id, bool active) const
{
    for (niManipulatorCollEvent* listener : listeners)
        listener->manipulatorChanged(id, active);
}

} // namespace niControls
