#pragma once

#include <string>

namespace Zantor::Platform {

// An OpenGL context that needs no display at all: EGL on Mesa's surfaceless platform, desktop
// GL in the compatibility profile (immediate mode, display lists), with no window surface.
// Drawing goes into frame buffer objects. It runs over ssh, in CI and inside sandboxes, since
// the software rasteriser needs no device files. The context is current on the thread that made
// it until release() hands it over to another thread's makeCurrent().
class OffscreenGLContext
{
  public:
    OffscreenGLContext();
    ~OffscreenGLContext();
    OffscreenGLContext(const OffscreenGLContext&) = delete;
    OffscreenGLContext& operator=(const OffscreenGLContext&) = delete;

    // False when no context could be made; error() then says why.
    bool isValid() const { return context != nullptr; }
    const std::string& error() const { return failure; }

    // Makes the context current on the calling thread.
    bool makeCurrent();
    // Leaves the calling thread without a current context.
    void release();

  private:
    bool fail(const std::string& what);

    void* display = nullptr;
    void* context = nullptr;
    std::string failure;
};

} // namespace Zantor::Platform
