#pragma once

#include "cli/render/RenderOptions.h"

namespace Zantor::Render {

// Draws a one-triangle surface with the options' mode, shading, texture and background into a
// tiny picture and throws it away. Software OpenGL compiles a program for each combination of
// drawing state the first time it is used, which costs more than drawing a mid-sized surface;
// done on the thread that makes the context while the file is read, that work leaves the real
// draw. Needs a current GL context and leaves its state as it found it.
void warmUpDrawing(const RenderOptions& options);

} // namespace Zantor::Render
