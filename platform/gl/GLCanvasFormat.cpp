#include "platform/gl/GLCanvasFormat.h"

#include <wx/gdicmn.h>
#include <wx/glcanvas.h>

#include <utility>

namespace Zantor::Platform {

namespace {

// GLX chooses visuals by minimum sizes. X11 true-colour visuals have a colour depth of 24 with
// 8 alpha bits beside it and offer depth buffers of at most 24 bits, so the view asks for 24
// depth bits and 8 bits of each colour channel including alpha.
constexpr int kDepthBits = 24;
constexpr int kStencilBits = 8;
constexpr int kChannelBits = 8;
// A display of 24 bits per pixel is the full 8 bits per channel colour; on X11 it is the
// deepest a true-colour visual reports.
constexpr int kFullColourDepth = 24;

DisplayStateSource& displaySource()
{
    static DisplayStateSource source;
    return source;
}

} // namespace

void canvasAttributes(wxGLAttributes& attributes, bool stereo)
{
    attributes.Reset();
    attributes.PlatformDefaults()
        .RGBA()
        .DoubleBuffer()
        .Depth(kDepthBits)
        .Stencil(kStencilBits)
        .MinRGBA(kChannelBits, kChannelBits, kChannelBits, kChannelBits);
    if (stereo)
        attributes.Stereo();
    attributes.EndList();
}

bool stereoDisplaySupported()
{
    wxGLAttributes attributes;
    canvasAttributes(attributes, true);
    return wxGLCanvas::IsDisplaySupported(attributes);
}

DisplayState currentDisplayState()
{
    if (displaySource())
        return displaySource()();
    return {wxDisplayDepth(), wxGetDisplaySize()};
}

DisplayStateSource setDisplayStateSource(DisplayStateSource source)
{
    return std::exchange(displaySource(), std::move(source));
}

bool hasFullColour(const DisplayState& display)
{
    return display.depth >= kFullColourDepth;
}

} // namespace Zantor::Platform
