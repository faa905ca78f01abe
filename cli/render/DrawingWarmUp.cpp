#include "cli/render/DrawingWarmUp.h"

#include "cli/render/SurfaceColour.h"
#include "cli/render/SurfacePicture.h"
#include "geometry/niPolySurface.h"
#include "tools/niPolySurfRenderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace Zantor::Render {

namespace {

// The side of the thrown-away picture: the compiled programs do not depend on it.
constexpr int kWarmUpSide = 8;

// One triangle in the unit square of texture space, with a one-pixel texture when the real
// surface is drawn textured, so that the same vertex layout and sampler are compiled.
std::shared_ptr<niTypes::niPolySurface> warmUpSurface(bool textured)
{
    auto surface = std::make_shared<niTypes::niPolySurface>();
    surface->vertices() = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    surface->triangles() = {{0, 1, 2}};
    if (!textured)
        return surface;
    niTypes::niTextureMaterial& texture = surface->wholeTexture();
    texture.coordinates = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
    texture.image = std::make_shared<niTypes::niImage<unsigned char>>(1, 1, 3, 3);
    std::fill_n(texture.image->data, 3, 255);
    return surface;
}

} // namespace

void warmUpDrawing(const RenderOptions& options)
{
    RenderOptions warm = options;
    warm.width = kWarmUpSide;
    warm.height = kWarmUpSide;
    warm.supersampling = 1;
    auto renderer = std::make_shared<niControls::niPolySurfRenderer>();
    renderer->setSurface(warmUpSurface(options.texture), std::nullopt, kSurfaceColour[0], kSurfaceColour[1],
                         kSurfaceColour[2], L"");
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    renderer->prepareResources();
    niTypes::niImage<unsigned char> picture;
    std::string ignored;
    drawSurfacePicture(renderer, warm, picture, ignored);
    renderer->releaseResources();
    glPopClientAttrib();
    glPopAttrib();
}

} // namespace Zantor::Render
