#pragma once

#include "cli/render/RenderOptions.h"
#include "image/niImage.h"

#include <memory>
#include <string>

namespace niControls {
class niPolySurfRenderer;
}

namespace Zantor::Render {

// Draws renderer (its textures uploaded) with the viewer's scene frame into a frame buffer
// object of the options' size, and reads it back as a blue-green-red-alpha picture, top row
// first. The options choose the mode, shading, texture, background and view. Needs a current
// GL context; false with the reason in error when the picture cannot be made.
bool drawSurfacePicture(const std::shared_ptr<niControls::niPolySurfRenderer>& renderer,
                        const RenderOptions& options, niTypes::niImage<unsigned char>& picture,
                        std::string& error);

} // namespace Zantor::Render
