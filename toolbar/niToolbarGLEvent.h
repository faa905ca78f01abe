#pragma once

#include "image/niImage.h"

namespace niControls {

class niToolbarGL;

// What a toolbar element tells its listener about itself with every event.
struct TBEventInfo
{
    enum Flags
    {
        // The element is a button in its pressed state.
        FLAG_PRESSED = 0x1,
        // The event is a button click.
        FLAG_CLICK = 0x2
    };

    int id = 0;
    int flags = 0;
    niToolbarGL* toolbar = nullptr;
};

// Hears the events of toolbar elements. x and y are the mouse position relative to the
// element's top-left corner. Every operation does nothing by default.
class niToolbarGLEvent
{
  public:
    virtual void onPress(const TBEventInfo& /*info*/, int /*x*/, int /*y*/) {}
    virtual void onRelease(const TBEventInfo& /*info*/, int /*x*/, int /*y*/) {}
    virtual void onLeave(const TBEventInfo& /*info*/, int /*x*/, int /*y*/) {}
    virtual void onEnter(const TBEventInfo& /*info*/, int /*x*/, int /*y*/) {}
    virtual void onMotion(const TBEventInfo& /*info*/, int /*x*/, int /*y*/) {}
    // Once per frame before the elements are drawn.
    virtual void onBeforeDraw(const TBEventInfo& /*info*/) {}
    // Just before an image element draws: image is a copy of its picture that may be changed.
    virtual void onImageDraw(const TBEventInfo& /*info*/, niTypes::niImage<unsigned char>& /*image*/,
                             unsigned char* /*pixels*/)
    {
    }
    virtual ~niToolbarGLEvent() = default;
};

} // namespace niControls
