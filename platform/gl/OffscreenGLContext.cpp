/*
 * Builds a desktop GL context on Mesa's surfaceless EGL platform, step by step in the constructor.
 * Each failing step passes its reason to fail(), which records it and destroys any context made so
 * far, so isValid() turns false. The display is kept once it is initialised, so the destructor
 * terminates it even when a later step failed. When the context is still current on the destroying
 * thread, the destructor releases it first.
 */
#include "platform/gl/OffscreenGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

namespace Zantor::Platform {

namespace {

std::string eglErrorText()
{
    char text[32];
    // eglGetError reports the error of the thread's most recent EGL call, so this must run right
    // after the call that failed.
    std::snprintf(text, sizeof text, "EGL error 0x%04X", static_cast<unsigned>(eglGetError()));
    return text;
}

} // namespace

OffscreenGLContext::OffscreenGLContext()
{
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        fail("EGL offers no platform displays");
        return;
    }
    EGLDisplay eglDisplay = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (eglDisplay == EGL_NO_DISPLAY) {
        fail("no surfaceless EGL display (" + eglErrorText() + ")");
        return;
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(eglDisplay, &major, &minor)) {
        fail("EGL could not be initialised (" + eglErrorText() + ")");
        return;
    }
    // Stored only after initialisation succeeds, because the destructor calls eglTerminate only
    // when display is set.
    display = eglDisplay;
    if (!eglBindAPI(EGL_OPENGL_API)) {
        fail("EGL offers no desktop OpenGL (" + eglErrorText() + ")");
        return;
    }
    // No config: the context never draws into an EGL surface, only into frame buffer objects.
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext made = eglCreateContext(eglDisplay, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (made == EGL_NO_CONTEXT) {
        fail("no OpenGL context (" + eglErrorText() + ")");
        return;
    }
    context = made;
    // Making the context current also tests it; on failure fail() destroys it and isValid() then
    // reports false.
    if (!makeCurrent())
        fail("the OpenGL context cannot be made current (" + eglErrorText() + ")");
}

OffscreenGLContext::~OffscreenGLContext()
{
    if (!display)
        return;
    if (context) {
        if (eglGetCurrentContext() == context)
            release();
        eglDestroyContext(display, context);
    }
    eglTerminate(display);
}

bool OffscreenGLContext::fail(const std::string& what)
{
    failure = what;
    if (context && display)
        eglDestroyContext(display, context);
    context = nullptr;
    return false;
}

bool OffscreenGLContext::makeCurrent()
{
    return context && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
}

void OffscreenGLContext::release()
{
    if (display)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

} // namespace Zantor::Platform
