#pragma once

#include <array>

namespace Zantor::Viewer3d::Utils {

// A red, green, blue triple, each 0..255.
using Colour = std::array<int, 3>;

// A source of colours for newly loaded surfaces.
class iColourBank
{
  public:
    virtual ~iColourBank() = default;
    // The colour after the one handed out last.
    virtual Colour nextColour() = 0;
    // Any colour of the bank; the position of nextColour is not changed.
    virtual Colour randomColour() = 0;
};

} // namespace Zantor::Viewer3d::Utils
