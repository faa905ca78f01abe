#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

namespace Zantor::Platform {

// The frame buffer object entry points, looked up in the GL library at run time. A member is
// null when the driver does not offer it.
struct FrameBufferFunctions
{
    PFNGLGENFRAMEBUFFERSEXTPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSEXTPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFEREXTPROC bindFramebuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC checkFramebufferStatus = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DEXTPROC framebufferTexture2D = nullptr;
    // Optional: copying between frame buffers.
    PFNGLBLITFRAMEBUFFEREXTPROC blitFramebuffer = nullptr;

    bool complete() const
    {
        return genFramebuffers && deleteFramebuffers && bindFramebuffer && checkFramebufferStatus &&
               framebufferTexture2D;
    }
};

// The entry points, resolved on first use.
const FrameBufferFunctions& frameBufferFunctions();

// True when the calling thread has a current OpenGL context.
bool hasCurrentGLContext();

} // namespace Zantor::Platform
