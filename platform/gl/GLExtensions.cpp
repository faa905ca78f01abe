#include "platform/gl/GLExtensions.h"

#include <EGL/egl.h>
#include <GL/glx.h>

#include <cstdio>
#include <cstring>

namespace Zantor::Platform {

namespace {

bool hasCurrentEGLContext()
{
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

// Entry points come from the windowing layer of whichever context is current: GLX for the
// view's canvas, EGL for off-screen contexts made without a display.
template <typename Function> Function resolve(const char* name)
{
    if (hasCurrentEGLContext())
        return reinterpret_cast<Function>(eglGetProcAddress(name));
    return reinterpret_cast<Function>(glXGetProcAddress(reinterpret_cast<const GLubyte*>(name)));
}

FrameBufferFunctions resolveFrameBufferFunctions()
{
    FrameBufferFunctions f;
    f.genFramebuffers = resolve<PFNGLGENFRAMEBUFFERSEXTPROC>("glGenFramebuffersEXT");
    f.deleteFramebuffers = resolve<PFNGLDELETEFRAMEBUFFERSEXTPROC>("glDeleteFramebuffersEXT");
    f.bindFramebuffer = resolve<PFNGLBINDFRAMEBUFFEREXTPROC>("glBindFramebufferEXT");
    f.checkFramebufferStatus = resolve<PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC>("glCheckFramebufferStatusEXT");
    f.framebufferTexture2D = resolve<PFNGLFRAMEBUFFERTEXTURE2DEXTPROC>("glFramebufferTexture2DEXT");
    f.blitFramebuffer = resolve<PFNGLBLITFRAMEBUFFEREXTPROC>("glBlitFramebufferEXT");
    return f;
}

// Sync objects are core from OpenGL 3.2; older drivers may offer them as an extension. The
// windowing layer hands out an address for any name, so the driver is asked first.
bool offersSyncObjects()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    int major = 0, minor = 0;
    if (version && std::sscanf(version, "%d.%d", &major, &minor) == 2 &&
        (major > 3 || (major == 3 && minor >= 2)))
        return true;
    return extensions && std::strstr(extensions, "GL_ARB_sync");
}

SyncFunctions resolveSyncFunctions()
{
    SyncFunctions f;
    if (!offersSyncObjects())
        return f;
    f.fenceSync = resolve<PFNGLFENCESYNCPROC>("glFenceSync");
    f.clientWaitSync = resolve<PFNGLCLIENTWAITSYNCPROC>("glClientWaitSync");
    f.deleteSync = resolve<PFNGLDELETESYNCPROC>("glDeleteSync");
    return f;
}

} // namespace

const SyncFunctions& syncFunctions()
{
    static const SyncFunctions functions = resolveSyncFunctions();
    return functions;
}

const FrameBufferFunctions& frameBufferFunctions()
{
    static const FrameBufferFunctions functions = resolveFrameBufferFunctions();
    return functions;
}

bool hasCurrentGLContext()
{
    return glXGetCurrentContext() != nullptr || hasCurrentEGLContext();
}

} // namespace Zantor::Platform
