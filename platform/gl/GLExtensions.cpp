#include "platform/gl/GLExtensions.h"

#include <GL/glx.h>

namespace Zantor::Platform {

namespace {

template <typename Function> Function resolve(const char* name)
{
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
    return glXGetCurrentContext() != nullptr;
}

} // namespace Zantor::Platform
