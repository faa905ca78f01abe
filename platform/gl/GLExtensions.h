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

// The entry points, resolved on first use through the windowing layer of the current context.
const FrameBufferFunctions& frameBufferFunctions();

// The sync object entry points; all null when the driver offers no sync objects.
struct SyncFunctions
{
    PFNGLFENCESYNCPROC fenceSync = nullptr;
    PFNGLCLIENTWAITSYNCPROC clientWaitSync = nullptr;
    PFNGLDELETESYNCPROC deleteSync = nullptr;

    bool complete() const { return fenceSync && clientWaitSync && deleteSync; }
};

// Resolved on first use, which needs a current context.
const SyncFunctions& syncFunctions();

// True when the calling thread has a current OpenGL context, on a window or off-screen.
bool hasCurrentGLContext();

} // namespace Zantor::Platform
