/*
 * Wraps an OpenGL frame buffer that has a colour texture and, when asked, a depth texture, and
 * reads back or blits its contents through the platform's frame buffer functions. The constructor
 * generates the textures and attaches them while the frame buffer is bound, then unbinds it.
 * readPixels binds the buffer for reading, pulls B, G, R, A rows and turns them top row first.
 * copyTo blits into another object. When those functions are not complete, every frame buffer call
 * is skipped, and an object built that way keeps a zero frame buffer and no textures.
 */
#include "view/niFrameBufferObject.h"

#include "platform/gl/GLExtensions.h"

#include <cstring>

namespace niControls {

using niTypes::niImage;

namespace {

// Makes texture a w x h texture of the given format and attaches it to the bound frame buffer.
void attachTexture(GLuint texture, GLint internalFormat, GLenum format, GLenum type, GLenum attachment, int w,
                   int h)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    // The null data pointer allocates w x h storage without uploading anything, so the texture's
    // contents start undefined until something is drawn into it.
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // This attaches level 0 of texture to whatever frame buffer is currently bound, so the caller
    // must bind its frame buffer first.
    Zantor::Platform::frameBufferFunctions().framebufferTexture2D(GL_FRAMEBUFFER_EXT, attachment,
                                                                  GL_TEXTURE_2D, texture, 0);
    // Unbinding keeps later texture calls elsewhere from changing this texture.
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Gives picture the size and channels asked for, with tightly packed rows.
void shape(niImage<unsigned char>& picture, int w, int h, int channels)
{
    // A picture that already has the right size, channel count and packed row length is kept, so
    // repeated reads reuse its buffer. For example, 640 x 480 with 3 channels needs rowLength
    // 1920.
    if (picture.data && picture.width == w && picture.height == h && picture.channels == channels &&
        picture.rowLength == w * channels)
        return;
    picture.create(w, h, channels, w * channels);
}

// Reads the bound read buffer as B, G, R, A rows, bottom row first, into a 4-channel picture.
void readBGRA(niImage<unsigned char>& picture)
{
    // The pack settings below are saved and restored by the pop, so they do not leak into other
    // reads.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Alignment 4 matches 4-byte BGRA pixels, so rows arrive with no padding and fit the rowLength
    // of width * 4 that shape gives.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    // glReadPixels starts at the bottom row of the buffer.
    glReadPixels(0, 0, picture.width, picture.height, GL_BGRA, GL_UNSIGNED_BYTE, picture.data);
    glPopClientAttrib();
}

} // namespace

niFrameBufferObject::niFrameBufferObject(int w, int h, int bufferKind, bool depth)
    : width(w), height(h), kind(bufferKind), withDepth(depth)
{
    const Zantor::Platform::FrameBufferFunctions& fbo = Zantor::Platform::frameBufferFunctions();
    if (!fbo.complete())
        return;
    fbo.genFramebuffers(1, &frameBuffer);
    fbo.bindFramebuffer(GL_FRAMEBUFFER_EXT, frameBuffer);
    glEnable(GL_TEXTURE_2D);
    fbo.checkFramebufferStatus(GL_FRAMEBUFFER_EXT);
    // Both names are generated even without depth, so the destructor's check for two non-zero
    // names still finds them and deletes both.
    GLuint textures[2] = {0, 0};
    glGenTextures(2, textures);
    colourTexture = textures[0];
    depthTexture = textures[1];
    attachTexture(colourTexture, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_COLOR_ATTACHMENT0_EXT, w, h);
    // Without depth, the second texture name stays unattached and holds no storage.
    if (withDepth)
        attachTexture(depthTexture, GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                      GL_DEPTH_ATTACHMENT_EXT, w, h);
    fbo.bindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
}

niFrameBufferObject::~niFrameBufferObject()
{
    const Zantor::Platform::FrameBufferFunctions& fbo = Zantor::Platform::frameBufferFunctions();
    // The names are generated together in the constructor, so both are zero only when construction
    // returned early.
    if (colourTexture && depthTexture) {
        const GLuint textures[2] = {colourTexture, depthTexture};
        glDeleteTextures(2, textures);
    }
    if (!fbo.complete())
        return;
    // Binding 0 first leaves the window as the frame buffer before this one is deleted.
    fbo.bindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
    if (frameBuffer)
        fbo.deleteFramebuffers(1, &frameBuffer);
}

void niFrameBufferObject::bind()
{
    if (Zantor::Platform::frameBufferFunctions().complete())
        Zantor::Platform::frameBufferFunctions().bindFramebuffer(GL_FRAMEBUFFER_EXT, frameBuffer);
}

void niFrameBufferObject::unbind()
{
    if (Zantor::Platform::frameBufferFunctions().complete())
        Zantor::Platform::frameBufferFunctions().bindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
}

void niFrameBufferObject::readPixels(niImage<unsigned char>& picture, bool withAlpha)
{
    const Zantor::Platform::FrameBufferFunctions& fbo = Zantor::Platform::frameBufferFunctions();
    // The picture is shaped before the completeness check, so a caller without frame buffer
    // support still gets a picture of the right size, but its pixels are not read.
    shape(picture, width, height, withAlpha ? 4 : 3);
    if (!fbo.complete())
        return;
    fbo.bindFramebuffer(GL_DRAW_FRAMEBUFFER_EXT, 0);
    // Only the read binding points at this buffer, and the draw binding is the window.
    fbo.bindFramebuffer(GL_READ_FRAMEBUFFER_EXT, frameBuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
    if (withAlpha) {
        readBGRA(picture);
        // The alpha read fills picture directly, bottom row first, and mirror is then applied to
        // it.
        picture.mirror(0);
    } else {
        // readBack is created on the first three-channel read and kept, so later ones reuse its
        // four-channel buffer.
        if (!readBack)
            readBack = std::make_shared<niImage<unsigned char>>();
        shape(*readBack, width, height, 4);
        readBGRA(*readBack);
        // Each row is flipped: picture row y takes readBack row height-1-y. With height 480,
        // buffer row 479 becomes row 0. Only the first three bytes of each 4-byte pixel (B, G, R
        // in that order) are copied, so alpha is dropped.
        for (int y = 0; y < height; ++y) {
            const unsigned char* source = readBack->row(height - 1 - y);
            unsigned char* target = picture.row(y);
            for (int x = 0; x < width; ++x)
                std::memcpy(target + 3 * x, source + 4 * x, 3);
        }
    }
    // The draw binding was already set to 0 above, so after this both bindings are the window.
    fbo.bindFramebuffer(GL_READ_FRAMEBUFFER_EXT, 0);
}

void niFrameBufferObject::copyTo(niFrameBufferObject& target) const
{
    const Zantor::Platform::FrameBufferFunctions& fbo = Zantor::Platform::frameBufferFunctions();
    // blitFramebuffer can be missing even when the other functions are present, and then nothing
    // is copied.
    if (!fbo.complete() || !fbo.blitFramebuffer)
        return;
    fbo.bindFramebuffer(GL_READ_FRAMEBUFFER_EXT, frameBuffer);
    fbo.bindFramebuffer(GL_DRAW_FRAMEBUFFER_EXT, target.frameBuffer);
    GLbitfield mask = GL_COLOR_BUFFER_BIT;
    // Depth is copied only when both objects have a depth texture.
    if (withDepth && target.withDepth)
        mask |= GL_DEPTH_BUFFER_BIT;
    // Each rectangle uses its own object's size, so differing sizes make the blit scale with
    // nearest filtering.
    fbo.blitFramebuffer(0, 0, width, height, 0, 0, target.width, target.height, mask, GL_NEAREST);
    // Binding GL_FRAMEBUFFER_EXT resets both the read and the draw binding.
    fbo.bindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
}

std::shared_ptr<niImage<unsigned char>> niFrameBufferObject::readPixels(bool withAlpha)
{
    // A fresh picture is made on each call, so shape allocates every time.
    auto picture = std::make_shared<niImage<unsigned char>>();
    readPixels(*picture, withAlpha);
    return picture;
}

} // namespace niControls
