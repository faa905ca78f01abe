#pragma once

#include "Viewer3d/Gui/Widgets/SurfaceEntry.h"
#include "view/niEditStep.h"

#include <vector>

namespace Zantor::Viewer3d::Gui::Widgets {

class RegisterWindow;

// What the surface list shows: its entries in order (their surfaces shared, not copied), the
// selected rows and the default colour.
struct SurfaceListState
{
    std::vector<SurfaceEntry> entries;
    std::vector<long> selected;
    Utils::Colour defaultColour{{0, 0, 0}};
};

// One edit of the surface list (remove, clear all, rename, colour, order): the list before and
// after it. A surface taken out of the list lives on in the step until the step goes.
class SurfaceListStep : public niControls::niEditStep
{
  public:
    SurfaceListStep(std::wstring name, RegisterWindow& list, SurfaceListState before, SurfaceListState after);

    void undo() override;
    void redo() override;
    // The step itself, and the surfaces it alone keeps: those of the list before that the list
    // after lacks.
    std::size_t bytes() const override;

  private:
    RegisterWindow& m_list;
    SurfaceListState m_before;
    SurfaceListState m_after;
};

} // namespace Zantor::Viewer3d::Gui::Widgets
