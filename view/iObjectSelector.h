#pragma once

#include "geometry/niPoint3.h"
#include "view/iMenu.h"
#include "view/niEventListener.h"

#include <memory>
#include <vector>

namespace niControls {

class iRenderer;
class niObjectSelectorlListener;

// What the view needs of its selector: it sees the mouse after the camera, contributes to the
// context menu, draws its feedback over the finished scene and picks the surface point under
// the cursor. The render window owns the one it is given (niRenderWindow::setSelector). The
// listener flag isEnabled tells whether the mouse selects.
class iObjectSelector : public niEventListener, public iMenu
{
  public:
    using RendererList = std::vector<std::shared_ptr<iRenderer>>;

    // Element kinds, as iRenderer::SelectionType, with the edge kind that selects nothing.
    enum Type
    {
        TYPE_OBJECT = 1,
        TYPE_POLYGON = 2,
        TYPE_EDGE = 3,
        TYPE_VERTEX = 4
    };

    virtual void setListener(niObjectSelectorlListener* listener) = 0;
    virtual int getSelectionType() const = 0;
    // Stores the type and reports the current selection to the listener.
    virtual void setSelectionType(int type) = 0;
    // True: only elements not hidden by other geometry are selected; false: through the surface.
    virtual bool isVisibleOnly() const = 0;
    virtual void setVisibleOnly(bool visibleOnly) = 0;
    // The renderers that hold a selection, as of the last change.
    virtual RendererList getSelectedRenderers() const = 0;
    // Empties the selection of every renderer of the view and reports it.
    virtual void clearAll() = 0;
    // The point of the nearest surface under the window point; false over the background.
    virtual bool pointUnderCursor(int x, int y, niTypes::niPoint3<float>& point) = 0;
    // Draws the rectangle or the brush outline; called in the view's overlay pass with the
    // camera's matrices set.
    virtual void drawFeedback() = 0;
};

} // namespace niControls
