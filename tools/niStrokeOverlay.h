#pragma once

#include "image/niImage.h"

#include <wx/gdicmn.h>

#include <array>
#include <vector>

namespace niControls {

class niToolbarGL;
class niToolbarGLEvent;

// A brush stroke painted over the 3D view: a transparent picture of the view's size, shown as an
// image element in front of the GL toolbar's other elements, into which a brush stamps a paint
// colour along the mouse path. The tools that paint on the screen (the selector's square brush,
// the eraser's circle) keep one while a stroke lasts and read the painted pixels back at its end.
class niStrokeOverlay
{
  public:
    // A colour in the blue-green-red-alpha order toolbar pictures are drawn in.
    using Colour = std::array<unsigned char, 4>;

    // The toolbar owns the picture element and deletes it with itself; a stroke in progress
    // is left there when the overlay goes.
    niStrokeOverlay() = default;
    niStrokeOverlay(const niStrokeOverlay&) = delete;
    niStrokeOverlay& operator=(const niStrokeOverlay&) = delete;

    // Starts a stroke over a viewport of width x height: a clear picture, added to toolbar when
    // there is one (top-left anchored, events to listener) and moved to the front. brush is a
    // one-channel square picture, centred on the stamped point, whose non-zero pixels take the
    // colour. False, with nothing started and no picture, when the viewport is empty.
    bool begin(niToolbarGL* toolbar, niToolbarGLEvent* listener, int width, int height,
               const niTypes::niImage<unsigned char>& brush, const Colour& colour);
    // Removes the picture from the toolbar; the painted pixels stay readable until the next begin.
    void end();
    bool isActive() const { return elementId != -1; }
    int getElementId() const { return elementId; }

    // Stamps the brush at a window point, converted into the picture's pixels by the toolbar.
    void stampAtWindow(const wxPoint& point);
    // Stamps at a point of the picture (ignored outside it): once for the first point of a stroke,
    // then at every point of the line back to the previous one, so that fast moves leave no gaps.
    void stamp(const wxPoint& point);
    // The same for any point, also outside the picture: the part of the brush that reaches into
    // it is painted.
    void stampAnywhere(const wxPoint& point);

    // The window position of the picture's top-left pixel.
    wxPoint getOrigin() const;
    const niTypes::niImage<unsigned char>& getPicture() const { return picture; }
    // One byte per picture pixel, top row first: 1 where the stroke painted, else 0.
    std::vector<unsigned char> paintedMask() const;
    // Copies the stroke into image (a picture about to be drawn) when the sizes match.
    void copyInto(niTypes::niImage<unsigned char>& image) const;

  private:
    void stampOnce(const wxPoint& point);

    niToolbarGL* toolbar = nullptr;
    int elementId = -1;
    niTypes::niImage<unsigned char> picture;
    niTypes::niImage<unsigned char> brush;
    Colour colour{};
    wxPoint lastStamp{-1, -1};
};

} // namespace niControls
