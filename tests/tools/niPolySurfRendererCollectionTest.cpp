/*
 * Checks a surface renderer as a member of a render window's renderer collection, using a
 * one-square grid textured with a 2 x 2 checker.
 */
#include "GLPixelWindow.h"
#include "TestSurfaces.h"

#include "tools/niPolySurfRenderer.h"
#include "view/niRenderWindow.h"
#include "view/niRendererCollection.h"

#include <gtest/gtest.h>

using niControls::iRenderer;
using niControls::niPolySurfRenderer;
using niControls::niRendererCollection;
using niControls::RenderSettings;

// The renderer as the view's renderer collection uses it: added with its textures uploaded and
// the default settings copied in, changed by the render commands, released when removed.
TEST_F(GLPixelTest, LivesInTheRendererCollection)
{
    niControls::niRenderWindow view;
    view.setCanvas(window().canvas(), window().glContext());
    niRendererCollection& collection = view.getRendererCollection();

    auto square = makeGrid(1, 0.5f);
    for (const auto& v : square->vertices())
        square->wholeTexture().coordinates.emplace_back(v.x + 0.5f, v.y + 0.5f);
    square->wholeTexture().image = makeChecker(2);
    auto renderer = std::make_shared<niPolySurfRenderer>();
    renderer->setSurface(square, std::nullopt, 1, 2, 3, L"square");
    // Changed before adding; the comparison after addRenderer expects the whole settings object to
    // equal the collection's defaults, this change included.
    renderer->getRenderSettings().renderMode = RenderSettings::VERTEX;

    EXPECT_EQ(collection.addRenderer(renderer), 1);
    EXPECT_NE(renderer->textureName(), 0u);
    EXPECT_EQ(renderer->getRenderSettings(), collection.getDefaultSettings());

    niRendererCollection::RendererList surfaces;
    collection.getSurfaceRenderers(surfaces, niRendererCollection::FILTER_RENDERABLE);
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_EQ(surfaces[0], renderer);

    // One command both switches the mode to SOLID and makes WIRE_OVER_SOLID the only feature flag;
    // its second argument is passed as null.
    EXPECT_TRUE(collection.OnCommand("Render: WireOverSolid", nullptr));
    EXPECT_EQ(renderer->getRenderSettings().renderMode, RenderSettings::SOLID);
    EXPECT_EQ(renderer->getRenderSettings().featureFlags, RenderSettings::WIRE_OVER_SOLID);

    // Removal takes the raw pointer; the test still holds the shared pointer, so the renderer
    // outlives removal and its texture name can be checked.
    collection.removeRenderer(renderer.get());
    EXPECT_EQ(renderer->textureName(), 0u);
    EXPECT_TRUE(collection.getRenderers().empty());
}
