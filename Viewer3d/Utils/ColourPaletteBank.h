#pragma once

#include "Viewer3d/Utils/iColourBank.h"

#include <cstddef>

namespace Zantor::Viewer3d::Utils {

// A fixed palette of 76 colours handed out in turn, starting at a random place and wrapping
// round at the end.
class ColourPaletteBank : public iColourBank
{
  public:
    static constexpr std::size_t kColourCount = 76;

    Colour nextColour() override;
    Colour randomColour() override;

    static Colour colourAt(std::size_t index);
    // The index of the colour handed out last; -1 before the first.
    int lastIndex() const { return m_index; }

  private:
    int m_index = -1;
};

} // namespace Zantor::Viewer3d::Utils
