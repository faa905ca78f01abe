#pragma once

#include <wx/string.h>

#include <memory>

class wxFrame;
class wxGLCanvas;
class wxGLContext;

namespace OrvaneTests {

// A shown frame whose client area is one GL canvas (RGBA, double buffer, 24 depth bits), and a
// GL context made current on it once the canvas is on screen.
class ShownGLCanvas
{
  public:
    ShownGLCanvas(const wxString& title, int width, int height);
    ~ShownGLCanvas();
    ShownGLCanvas(const ShownGLCanvas&) = delete;
    ShownGLCanvas& operator=(const ShownGLCanvas&) = delete;

    // False when no context could be made current.
    bool isReady() const { return ready; }
    wxGLCanvas* canvas() const { return glCanvas; }
    wxGLContext* context() const { return glContext.get(); }

  private:
    wxFrame* frame = nullptr;
    wxGLCanvas* glCanvas = nullptr;
    std::unique_ptr<wxGLContext> glContext;
    bool ready = false;
};

} // namespace OrvaneTests
