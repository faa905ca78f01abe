#include "tools/niViewTools.h"

#include "tools/niEraseManipulator.h"
#include "tools/niSmoothManipulator.h"
#include "tools/niTransformManipulator.h"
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
    addTool(view, std::make_unique<niSmoothManipulator>(view));
    addTool(view, std::make_unique<niEraseManipulator>(view));
}

} // namespace niControls
