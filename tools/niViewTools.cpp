#include "tools/niViewTools.h"

#include "tools/niEraseManipulator.h"
#include "tools/niSmoothManipulator.h"
#include "tools/niTransformManipulator.h"
#include "view/iObjectSelector.h"
#include "view/niRenderWindow.h"

#include <memory>
#include <type_traits>

namespace niControls {

namespace {

template <typename Tool> void addTool(niRenderWindow& view, std::unique_ptr<Tool> tool)
{
    if constexpr (std::is_base_of_v<iMenu, Tool>)
        view.getMenuCollection().addMenu(tool.get());
    view.addManipulator(std::move(tool));
}

} // namespace

void addViewTools(niRenderWindow& view)
{
    addTool(view, std::make_unique<niTransformManipulator>(view));
    // The brushes pause the selector while they run, and the eraser reaches through the surface
    // when the selector does.
    iObjectSelector* selector = view.getSelector();
    auto smooth = std::make_unique<niSmoothManipulator>(view);
    smooth->setSelector(selector);
    addTool(view, std::move(smooth));
    auto eraser = std::make_unique<niEraseManipulator>(view);
    if (selector)
        eraser->setSelector(selector, [selector] { return selector->isVisibleOnly(); });
    addTool(view, std::move(eraser));
}

} // namespace niControls
