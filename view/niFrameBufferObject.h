#pragma once

#include "view/iFrameBufferObject.h"

namespace niControls {

// An OpenGL frame buffer object with a colour texture and, on request, a depth texture. It must
// be made and destroyed with its GL context current.
class niFrameBufferObject : public iFrameBufferObject
{
  public:
    // The only kind: a colour texture with an optional depth texture.
    static constexpr int KIND_TEXTURE = 1;

    niFrameBufferObject(int width, int height, int kind, bool withDepth);
    ~niFrameBufferObject() override;
    niFrameBufferObject(const niFrameBufferObject&) = delete;
    niFrameBufferObject& operator=(const niFrameBufferObject&) = delete;

    int getWidth() const override { return width; }
    int getHeight() const override { return height; }
    void bind() override;
    void unbind() override;
    void readPixels(niTypes::niImage<unsigned char>& picture, bool withAlpha) override;
    std::shared_ptr<niTypes::niImage<unsigned char>> readPixels(bool withAlpha) override;
    unsigned int getColourTexture() const override { return colourTexture; }

    // Copies colour, and depth when both have it, into target of the same size. Leaves the window
    // bound for drawing.
    void copyTo(niFrameBufferObject& target) const;

    int getKind() const { return kind; }

  private:
    int width;
    int height;
    int kind;
    bool withDepth;
    unsigned int frameBuffer = 0;
    unsigned int colourTexture = 0;
    unsigned int depthTexture = 0;
    // Four-channel pictures are read through this one when the caller wants three channels.
    std::shared_ptr<niTypes::niImage<unsigned char>> readBack;
};

} // namespace niControls
