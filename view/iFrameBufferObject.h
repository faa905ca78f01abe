#pragma once

#include "image/niImage.h"

#include <memory>

namespace niControls {

// An off-screen render target whose colour can be read back into a picture.
class iFrameBufferObject
{
  public:
    virtual ~iFrameBufferObject() = default;

    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    // Directs drawing into this target.
    virtual void bind() = 0;
    // Directs drawing back to the window.
    virtual void unbind() = 0;
    // Copies the colour into picture, top row first, in B, G, R(, A) order.
    virtual void readPixels(niTypes::niImage<unsigned char>& picture, bool withAlpha) = 0;
    // The same into a new picture of the target's size.
    virtual std::shared_ptr<niTypes::niImage<unsigned char>> readPixels(bool withAlpha) = 0;
    // The GL name of the colour texture.
    virtual unsigned int getColourTexture() const = 0;
};

} // namespace niControls
