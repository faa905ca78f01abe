#pragma once

namespace niControls {

class niRenderWindow;

// Makes the view's editing tools and hands them to it, with their context menus: the one place
// where the tools are put together. The view's selector, if any, is installed first.
void addViewTools(niRenderWindow& view);

} // namespace niControls
