#pragma once

#include "image/niImage.h"
#include "toolbar/niTBElement.h"

namespace niControls {

// A picture in the toolbar: 3-channel pictures are drawn opaque, 4-channel ones blended,
// both in blue-green-red(-alpha) order with the top row first.
class niTBImage : public niTBElement
{
  public:
    niTBImage();
    // With a toolbar the image is added to it at once; id then receives its id.
    niTBImage(const niTypes::niImage<unsigned char>& picture, int x, int y, int anchor,
              niToolbarGLEvent* listener, bool visible, niToolbarGL* toolbar = nullptr, int* id = nullptr);

    std::array<int, 2> getSize() const override;
    void draw() override;

    const niTypes::niImage<unsigned char>& getPicture() const { return picture; }
    void setPicture(const niTypes::niImage<unsigned char>& value) { picture = value; }

  protected:
    niTypes::niImage<unsigned char> picture;
};

} // namespace niControls
