#include "geometry/niTextureSurface.h"

namespace niTypes {

void niTextureSurface::releaseData(int mask)
{
    if (mask & TEXTURES)
        releaseTextures();
    niSurface::releaseData(mask);
}

int niTextureSurface::updateTextures(int, int)
{
    return 0;
}

void niTextureSurface::releaseTextures() {}

} // namespace niTypes
