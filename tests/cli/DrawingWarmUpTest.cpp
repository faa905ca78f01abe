/*
 * Builds a small textured, curved grid surface and draws it on one offscreen GL context with four
 * different render option sets, checking that calling warmUpDrawing for another option set between
 * two draws leaves the second picture byte for byte equal to the first. texturedGrid supplies the
 * surface, optionsOf fills the few options that vary, allPixelsAlike makes sure each reference
 * picture is not blank, and sameImage does the comparison. The context has to be valid before the
 * renderer prepares its resources, and those resources are released only after every case has been
 * drawn.
 */
#include "cli/render/DrawingWarmUp.h"
#include "cli/render/SurfaceColour.h"
#include "cli/render/SurfacePicture.h"
#include "geometry/niPolySurface.h"
#include "platform/gl/OffscreenGLContext.h"
#include "tools/niPolySurfRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

using Zantor::Render::RenderOptions;

namespace {

// A textured, gently curved cells x cells grid, so that lighting, texture and edges all show.
std::shared_ptr<niTypes::niPolySurface> texturedGrid(int cells)
{
    auto surface = std::make_shared<niTypes::niPolySurface>();
    auto& uv = surface->wholeTexture().coordinates;
    // Vertices are laid out row by row, so the vertex at (x, y) has index y * (cells + 1) + x.
    // Height rises as 0.05 * dx squared away from the middle column: with cells = 6, x = 0 gives
    // dx = -3 and z = 0.45. Texture coordinates run from 0 to 1 across the grid.
    for (int y = 0; y <= cells; ++y) {
        for (int x = 0; x <= cells; ++x) {
            const float dx = float(x) - cells / 2.0f;
            surface->vertices().push_back({float(x), float(y), 0.05f * dx * dx});
            uv.push_back({float(x) / cells, float(y) / cells});
        }
    }
    for (int y = 0; y < cells; ++y) {
        for (int x = 0; x < cells; ++x) {
            // a is the lower-left corner of a cell, and the cell is split along its a to a + cells
            // + 2 diagonal; with cells = 6 the first cell gives {0, 1, 8} and {0, 8, 7}.
            const int a = y * (cells + 1) + x;
            surface->triangles().push_back({a, a + 1, a + cells + 2});
            surface->triangles().push_back({a, a + cells + 2, a + cells + 1});
        }
    }
    auto image = std::make_shared<niTypes::niImage<unsigned char>>(4, 4, 3, 12);
    // The byte values wrap around in unsigned char, so neighbouring texels differ and the texture
    // cannot look uniform.
    for (int i = 0; i < image->size; ++i)
        image->data[i] = static_cast<unsigned char>(i * 37);
    surface->wholeTexture().image = image;
    return surface;
}

RenderOptions optionsOf(RenderOptions::Mode mode, RenderOptions::Shading shading, bool texture,
                        RenderOptions::Background background, bool lightBackFaces)
{
    // Only the fields the cases vary are set, plus a small 48 by 40 picture; every other option
    // keeps its RenderOptions default.
    RenderOptions options;
    options.width = 48;
    options.height = 40;
    options.mode = mode;
    options.shading = shading;
    options.texture = texture;
    options.background = background;
    options.lightBackFaces = lightBackFaces;
    return options;
}

bool sameImage(const niTypes::niImage<unsigned char>& a, const niTypes::niImage<unsigned char>& b)
{
    // Row by row, only width * channels bytes are compared, so any bytes a row may hold past its
    // last pixel never count.
    if (a.width != b.width || a.height != b.height || a.channels != b.channels)
        return false;
    for (int y = 0; y < a.height; ++y) {
        if (!std::equal(a.row(y), a.row(y) + a.width * a.channels, b.row(y)))
            return false;
    }
    return true;
}

bool allPixelsAlike(const niTypes::niImage<unsigned char>& picture)
{
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width * picture.channels; ++x) {
            // x % channels picks the matching channel of pixel (0, 0). The result is true only
            // when every pixel equals that first pixel, which is what a picture with nothing drawn
            // on a plain background looks like.
            if (picture.row(y)[x] != picture.row(0)[x % picture.channels])
                return false;
        }
    }
    return true;
}

} // namespace

// The warm-up draws on the context the real picture is then drawn with: whatever state it
// sets, the picture must come out as from an untouched context.
TEST(DrawingWarmUp, LeavesNoTraceInTheNextPicture)
{
    using Mode = RenderOptions::Mode;
    using Shading = RenderOptions::Shading;
    using Background = RenderOptions::Background;
    // Neighbouring cases differ in mode, shading, texture, background and back-face lighting, so
    // the warm-up for case (c + 1) % count always sets state other than the case being drawn; the
    // last case wraps to the first.
    const RenderOptions cases[] = {
        optionsOf(Mode::Solid, Shading::Smooth, true, Background::Gradient, false),
        optionsOf(Mode::Wire, Shading::Smooth, false, Background::White, false),
        optionsOf(Mode::Points, Shading::Flat, false, Background::Transparent, true),
        optionsOf(Mode::WireOverSolid, Shading::Flat, true, Background::Transparent, true),
    };
    Zantor::Platform::OffscreenGLContext context;
    // Without a valid context nothing can be drawn, so the test stops here and prints the
    // context's own error text.
    ASSERT_TRUE(context.isValid()) << context.error();
    auto renderer = std::make_shared<niControls::niPolySurfRenderer>();
    renderer->setSurface(texturedGrid(6), std::nullopt, Zantor::Render::kSurfaceColour[0],
                         Zantor::Render::kSurfaceColour[1], Zantor::Render::kSurfaceColour[2], L"");
    // Resources are prepared once and then shared by every draw in the loop.
    renderer->prepareResources();
    const std::size_t count = std::size(cases);
    for (std::size_t c = 0; c < count; ++c) {
        niTypes::niImage<unsigned char> untouched;
        niTypes::niImage<unsigned char> afterWarmUp;
        std::string error;
        // The first draw of each case is the reference that the draw after the warm-up must match.
        ASSERT_TRUE(Zantor::Render::drawSurfacePicture(renderer, cases[c], untouched, error)) << error;
        EXPECT_FALSE(allPixelsAlike(untouched)) << "case " << c;
        // Warmed up for a different state, then drawn again.
        Zantor::Render::warmUpDrawing(cases[(c + 1) % count]);
        ASSERT_TRUE(Zantor::Render::drawSurfacePicture(renderer, cases[c], afterWarmUp, error)) << error;
        EXPECT_TRUE(sameImage(untouched, afterWarmUp)) << "case " << c;
    }
    renderer->releaseResources();
}
