#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

namespace niControls {

// Paces the pieces of a progressive drawing. A driver that rasterises on other threads can draw
// one piece while the next is sent: after sending a piece, the caller waits only for the piece
// before it, so neither side idles while the stopwatch still sees the pace of the drawing.
// Without sync objects in the driver, each piece is waited for at once.
class niPieceFence
{
  public:
    // Call with the context current, right after a piece was sent; returns once every piece
    // before it is drawn.
    void pieceSent();
    // Call with the context current; returns once every piece sent is drawn.
    void drain();
    // Drops the piece in flight without a GL call, for a context that is going away.
    void forget() { pending = nullptr; }

  private:
    GLsync pending = nullptr;
};

} // namespace niControls
