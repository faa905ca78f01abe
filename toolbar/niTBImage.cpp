/*
 * Draws a stored picture as a toolbar element. The listener may change the picture to be drawn
 * first, and it is then drawn either at the element's screen rectangle or at its projected 3-D
 * point.
 */
#include "toolbar/niTBImage.h"

#include "toolbar/niPictureDrawing.h"
#include "toolbar/niToolbarGL.h"
#include "toolbar/niToolbarGLEvent.h"

namespace niControls {

niTBImage::niTBImage()
{
    kind = KIND_IMAGE;
}

niTBImage::niTBImage(const niTypes::niImage<unsigned char>& picture_, int x, int y, int anchor_,
                     niToolbarGLEvent* listener_, bool visible_, niToolbarGL* toolbar_, int* id_)
    : picture(picture_)
{
    kind = KIND_IMAGE;
    setPosition({static_cast<float>(x), static_cast<float>(y), 0.0f});
    setAnchor(anchor_);
    setListener(listener_);
    setVisible(visible_);
    if (!toolbar_)
        return;
    // The constructor registers the image with the toolbar. The returned id is written out only
    // when an id pointer was passed.
    const int added = toolbar_->addElement(this);
    if (id_)
        *id_ = added;
}

std::array<int, 2> niTBImage::getSize() const
{
    return {picture.width, picture.height};
}

void niTBImage::draw()
{
    if (picture.empty())
        return;
    niTypes::niImage<unsigned char> shown = niTightCopy(picture);
    niToolbarGL* owner = getToolbar();
    // The listener receives shown and its data pointer, and whatever shown holds afterwards is
    // what gets drawn.
    if (getListener())
        getListener()->onImageDraw(TBEventInfo{getId(), 0, owner}, shown, shown.data);
    const bool stereo = owner && owner->isStereo();
    if (isScreenAnchored()) {
        // Uses the toolbar's rectOf when there is an owner; otherwise it uses getRect with the
        // current GL viewport and no reference.
        const niTBRect rect = owner ? owner->rectOf(*this) : getRect();
        niDrawPictureAt(shown, rect.left, rect.top, true, !stereo);
        return;
    }
    niDrawPictureAtPoint(shown, getPosition(), !stereo);
}

} // namespace niControls
