#include "platform/gl/GLExtensions.h"

#include <EGL/egl.h>
#include <GL/glx.h>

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

} // namespace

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
