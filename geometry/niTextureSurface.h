#pragma once

#include "geometry/niSurface.h"

namespace niTypes {

// The layer of a surface that carries its texture images and texture coordinates.
class niTextureSurface : public virtual niSurface
{
  public:
    // Frees the texture data with TEXTURES, the base data with BASE.
    void releaseData(int mask) override;

  protected:
    // Brings the texture data named by requested (TEXTURES) up to date and returns the bits
    // rebuilt; niPolySurface::update calls it. Texture data is set by the readers, so there
    // is nothing to derive and nothing is rebuilt.
    int updateTextures(int requested, int stale);

    // Frees all texture data.
    void releaseTextures();
};

} // namespace niTypes
