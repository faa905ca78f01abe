/*
 * Tests the renderer collection: how it numbers, links and releases renderers, which renderers its
 * filters collect, how it answers render commands and which keys it acts on. The tests check a
 * shared calls log whose entries, such as "prepare a" and "release a", show when the collection
 * prepares and releases each renderer made by add(). A recording observer logs "added id" and
 * "removed id" notices. Commands go straight to the collection's OnCommand; keys go either through
 * the window's dispatch or directly to the collection's onKeyDown.
 */
#include "GLTestWindow.h"
#include "TestRenderers.h"
#include "view/niCommandResults.h"
#include "view/niCommandTables.h"
#include "view/niRendererObserver.h"
#include "view/niRoot.h"

#include <wx/event.h>

#include <algorithm>

using niControls::iRenderer;
using niControls::niCommandResults;
using niControls::niRendererCollection;
using niControls::RenderSettings;

namespace {

class RecordingObserver : public niControls::niRendererObserver
{
  public:
    explicit RecordingObserver(std::vector<std::string>& log) : calls(log) {}

    void rendererChanged(const std::shared_ptr<iRenderer>& renderer, bool added) override
    {
        // Logs the id rather than a tag, so the order of notices can be checked against the order
        // of ids.
        calls.push_back((added ? "added " : "removed ") + std::to_string(renderer->getId()));
    }

  private:
    std::vector<std::string>& calls;
};

class RendererCollectionTest : public GLViewTest
{
  protected:
    niRendererCollection& collection() { return view().getRendererCollection(); }

    // An empty parent hangs the renderer directly below the collection's root, as the parent test
    // shows.
    std::shared_ptr<TestRenderer> add(const std::string& tag, const std::shared_ptr<iRenderer>& parent = {})
    {
        auto renderer = std::make_shared<TestRenderer>(&calls, tag);
        collection().addRenderer(renderer, parent);
        return renderer;
    }

    // Fails the test if the command is not recognised, and returns whatever value the collection
    // wrote into the results.
    int get(const std::string& command)
    {
        niCommandResults results;
        EXPECT_TRUE(collection().OnCommand(command, &results)) << command;
        return results.value;
    }

    // Goes through the window's dispatch, so the collection receives the key as one listener among
    // the others registered with the window.
    void pressKey(int code)
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        view().dispatchKey(&niControls::niKeyboardListener::onKeyDown, key);
    }

    std::vector<std::string> calls;
};

} // namespace

TEST_F(RendererCollectionTest, IdsAreNeverReused)
{
    auto first = add("a");
    auto second = add("b");
    auto third = add("c");
    // Ids count up from 1 in the order of adding.
    EXPECT_EQ(first->getId(), 1);
    EXPECT_EQ(second->getId(), 2);
    EXPECT_EQ(third->getId(), 3);

    collection().removeRenderer(second.get());
    // Removing b releases it at once, but its id 2 is not handed out again: the next renderer gets
    // 4.
    EXPECT_EQ(add("d")->getId(), 4);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"prepare a", "prepare b", "prepare c", "release b", "prepare d"}));
}

TEST_F(RendererCollectionTest, AddingHangsTheRendererBelowItsParentOrTheRoot)
{
    auto parent = add("p");
    auto child = add("c", parent);
    // Without a parent the renderer is hung below the root; the root itself is not one of the
    // listed renderers, so the count below is 2.
    EXPECT_EQ(parent->getParent(), collection().getRoot());
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(parent->getChildren(), std::vector<std::shared_ptr<iRenderer>>{child});
    EXPECT_EQ(collection().getRenderers().size(), 2u);
}

TEST_F(RendererCollectionTest, RemovingASubtreeTellsTheObserversParentFirstAndReleasesChildrenFirst)
{
    std::vector<std::string> told;
    RecordingObserver observer(told);
    auto parent = add("p");
    auto child1 = add("c1", parent);
    auto grandchild = add("g", child1);
    auto child2 = add("c2", parent);
    auto other = add("o");
    // Added after the tree is built, so only the removal notices reach it.
    collection().addObserver(&observer);
    calls.clear();

    collection().removeRenderer(parent.get());

    // Notices come parent first, in the order p, c1, g, c2 (ids 1 to 4), which walks the subtree
    // top down.
    EXPECT_EQ(told, (std::vector<std::string>{"removed 1", "removed 2", "removed 3", "removed 4"}));
    // Releases run the other way, children before parents: g before c1, and both children before
    // p.
    EXPECT_EQ(calls, (std::vector<std::string>{"release g", "release c1", "release c2", "release p"}));
    // Removal cuts the links both ways inside the subtree, and only the unrelated renderer o stays
    // in the list and under the root.
    EXPECT_TRUE(parent->getChildren().empty());
    EXPECT_FALSE(child1->getParent());
    EXPECT_EQ(collection().getRenderers(), std::vector<std::shared_ptr<iRenderer>>{other});
    EXPECT_EQ(collection().getRoot()->getChildren(), std::vector<std::shared_ptr<iRenderer>>{other});
    collection().removeObserver(&observer);
}

TEST_F(RendererCollectionTest, RemovingARendererThatIsNotInTheListDoesNothing)
{
    std::vector<std::string> told;
    RecordingObserver observer(told);
    add("a");
    collection().addObserver(&observer);
    TestRenderer stranger;
    // stranger was never added and 99 is no id in use, so neither call changes the list or tells
    // the observer anything.
    collection().removeRenderer(&stranger);
    collection().removeRendererById(99);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(collection().getRenderers().size(), 1u);
    collection().removeObserver(&observer);
}

TEST_F(RendererCollectionTest, RemoveByIdAndRemoveAll)
{
    add("a");
    add("b");
    add("c");
    collection().removeRendererById(2);
    ASSERT_EQ(collection().getRenderers().size(), 2u);
    // Removing id 2 keeps the order of the rest, so index 1 now holds id 3.
    EXPECT_EQ(collection().getRenderers()[1]->getId(), 3);
    collection().removeAll();
    EXPECT_TRUE(collection().getRenderers().empty());
    // removeAll empties both the flat list and the root's children.
    EXPECT_TRUE(collection().getRoot()->getChildren().empty());
}

TEST_F(RendererCollectionTest, CollectingSkipsRenderersThatFailTheFilterWithTheirSubtrees)
{
    auto hidden = add("hidden");
    auto belowHidden = add("below", hidden);
    auto fixed = add("fixed");
    auto locked = add("locked");
    auto surface =
        std::make_shared<BoxRenderer>(niTypes::niPoint3<float>(0, 0, 0), niTypes::niPoint3<float>(1, 1, 1));
    collection().addRenderer(surface);
    auto sphere =
        std::make_shared<BoxRenderer>(niTypes::niPoint3<float>(0, 0, 0), niTypes::niPoint3<float>(1, 1, 1));
    sphere->setKind(iRenderer::KIND_SPHERE);
    collection().addRenderer(sphere);
    // hidden stays renderable-false for the whole test, which also drops its child from the
    // filtered lists.
    hidden->setRenderable(false);
    fixed->setTransformable(false);
    locked->setSelectable(false);

    niRendererCollection::RendererList all, renderable, selectable, surfaces;
    // A filter of 0 keeps everything, the root first, and then the renderers in the order they
    // were added, which here is also a walk down the tree.
    collection().collectRenderers(all, 0);
    // This filter drops hidden together with below, which is itself renderable, and it also drops
    // fixed, whose only change is that it is not transformable.
    collection().collectRenderers(renderable, niRendererCollection::FILTER_RENDERABLE);
    // Adding the selectable bit drops locked as well; the filter bits combine, so a renderer must
    // pass both tests.
    collection().collectRenderers(selectable, niRendererCollection::FILTER_RENDERABLE |
                                                  niRendererCollection::FILTER_SELECTABLE);
    // Only the plain box counts as a surface: the sphere, the test renderers and the root are left
    // out even though they are renderable.
    collection().getSurfaceRenderers(surfaces, niRendererCollection::FILTER_RENDERABLE);

    const std::shared_ptr<iRenderer> root = collection().getRoot();
    using List = niRendererCollection::RendererList;
    EXPECT_EQ(all, (List{root, hidden, belowHidden, fixed, locked, surface, sphere}));
    EXPECT_EQ(renderable, (List{root, locked, surface, sphere}));
    EXPECT_EQ(selectable, (List{root, surface, sphere}));
    EXPECT_EQ(surfaces, List{surface});
}

TEST_F(RendererCollectionTest, GetCommandsAnswerTheRenderModeAndTheFeatures)
{
    add("a");
    const struct
    {
        const char* set;
        const char* get;
        int answer;
    } cases[] = {
        {"Render: WireOverSolid", "Render: Render get", -2},
        {"Render: Wire", "Render: Render get", 1},
        {"Render: Vertex", "Render: Render get", 0},
        {"Render: Solid", "Render: Render get", 2},
        {"Render: WireOverSolid on", "Render: Render get", -2},
        {"Render: Solid", "Render: WireOverSolid get", 0},
        {"Render: WireOverSolid on", "Render: WireOverSolid get", 1},
        {"Render: WireOverSolid off", "Render: WireOverSolid get", 0},
        {"Render: Texture off", "Render: Texture get", 0},
        {"Render: Texture on", "Render: Texture get", 1},
        {"Render: Light off", "Render: Light get", 0},
        {"Render: Light on", "Render: Light get", 1},
        {"Render: Flat", "Render: Shade get", 1},
        {"Render: Smooth", "Render: Shade get", 0},
        {"Render: BackfaceShow", "Render: Backface get", 0},
        {"Render: BackfaceCull", "Render: Backface get", 1},
        {"Render: BackfaceBlack", "Render: Backface get", 2},
        {"Render: NormalsForVertex on", "Render: NormalsForVertex get", 1},
        {"Render: NormalsForVertex off", "Render: NormalsForVertex get", 0},
        {"Render: BoundaryLine on", "Render: BoundaryLine get", 1},
        {"Render: BoundaryLine off", "Render: BoundaryLine get", 0},
    };
    // Set commands accept a null results pointer; each row's query is read right after its set, so
    // the rows depend on their order.
    for (const auto& c : cases) {
        EXPECT_TRUE(collection().OnCommand(c.set, nullptr)) << c.set;
        EXPECT_EQ(get(c.get), c.answer) << c.set << " then " << c.get;
    }
}

TEST_F(RendererCollectionTest, CommandsChangeEveryRendererAndTheSettingsOfLaterOnes)
{
    auto first = add("a");
    auto second = add("b");
    // Set commands change every renderer already in the collection and also the defaults that
    // later renderers are given.
    EXPECT_TRUE(collection().OnCommand("Render: Flat", nullptr));
    EXPECT_TRUE(collection().OnCommand("Render: BoundaryLine on", nullptr));
    auto later = add("c");
    for (const auto& renderer : {first, second, later}) {
        EXPECT_EQ(renderer->getRenderSettings().shadeMode, RenderSettings::FLAT);
        // The flags equal BOUNDARY_LINE alone, so none of the other feature bits are on for these
        // renderers.
        EXPECT_EQ(renderer->getRenderSettings().featureFlags, RenderSettings::BOUNDARY_LINE);
    }
}

TEST_F(RendererCollectionTest, TheLastRendererAnswersAndAnEmptyCollectionLeavesTheAnswerAlone)
{
    niCommandResults results;
    results.value = 0;
    // An empty collection still accepts the query but writes no answer, so the preset 0 and then 7
    // survive.
    EXPECT_TRUE(collection().OnCommand("Render: Texture get", &results));
    EXPECT_EQ(results.value, 0);
    results.value = 7;
    EXPECT_TRUE(collection().OnCommand("Render: Texture get", &results));
    EXPECT_EQ(results.value, 7);

    auto first = add("a");
    auto last = add("b");
    last->getRenderSettings().textureOn = 0;
    // With renderers present the answer is the last renderer's setting: textureOn of first does
    // not matter, so 0 and then 1 follow last.
    EXPECT_EQ(get("Render: Texture get"), 0);
    last->getRenderSettings().textureOn = 1;
    first->getRenderSettings().textureOn = 0;
    EXPECT_EQ(get("Render: Texture get"), 1);
}

TEST_F(RendererCollectionTest, EveryRenderCommandIsRecognisedAndNothingElse)
{
    add("a");
    // Every row of the render command table is accepted, and every row of the camera table is
    // refused by the collection.
    for (const auto& row : niControls::renderCommands())
        EXPECT_TRUE(collection().OnCommand(row.name, nullptr)) << row.name;
    for (const auto& row : niControls::cameraCommands())
        EXPECT_FALSE(collection().OnCommand(row.name, nullptr)) << row.name;
}

TEST_F(RendererCollectionTest, OnlyTheExactTextIsACommand)
{
    auto renderer = add("a");
    collection().OnCommand("Render: Wire", nullptr);
    // Case, surrounding or missing spaces, a trailing newline and a bare prefix all fail, since
    // only the exact command text matches.
    for (const char* text : {"render: solid", "RENDER: SOLID", "Render: Solid ", " Render: Solid",
                             "Render:Solid", "Render: Solid\n", "Render", ""}) {
        niCommandResults results;
        EXPECT_FALSE(collection().OnCommand(text, &results)) << '"' << text << '"';
        // A refused command leaves the results as they were built.
        EXPECT_EQ(results.value, 0);
    }
    // None of the refused texts changed the Wire mode, neither in the renderer nor in the
    // defaults.
    EXPECT_EQ(renderer->getRenderSettings().renderMode, RenderSettings::WIRE);
    EXPECT_EQ(collection().getDefaultSettings().renderMode, RenderSettings::WIRE);
}

TEST_F(RendererCollectionTest, PressingBTwiceRestoresTheBoundaryBit)
{
    auto first = add("a");
    auto second = add("b");
    // Only first starts with the boundary bit; second has none.
    first->getRenderSettings().featureFlags = RenderSettings::BOUNDARY_LINE;

    // After one press both renderers have the bit, even first, which already had it, so a press
    // writes one shared value to every renderer rather than flipping each one.
    pressKey('B');
    for (const auto& renderer : {first, second})
        EXPECT_EQ(renderer->getRenderSettings().featureFlags, RenderSettings::BOUNDARY_LINE);
    // The second press clears the bit on both.
    pressKey('B');
    for (const auto& renderer : {first, second})
        EXPECT_EQ(renderer->getRenderSettings().featureFlags, 0);
}

TEST_F(RendererCollectionTest, KeysToggleFeaturesAndOtherKeysPassThrough)
{
    auto renderer = add("a");
    const struct
    {
        int key;
        int flags;
        bool consumed;
    } cases[] = {{'n', RenderSettings::NORMALS_FOR_VERTEX, true},
                 {'b', RenderSettings::NORMALS_FOR_VERTEX | RenderSettings::BOUNDARY_LINE, true},
                 {'N', RenderSettings::BOUNDARY_LINE, true},
                 {'x', RenderSettings::BOUNDARY_LINE, false},
                 {WXK_SPACE, RenderSettings::BOUNDARY_LINE, false}};
    for (const auto& c : cases) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = c.key;
        // Called directly, bypassing the window's dispatch, so only the collection sees the key.
        collection().onKeyDown(key, view());
        // The collection sets the skipped flag on keys it acts on, so GetSkipped is true exactly
        // for the handled keys, and x and space leave the flags alone.
        EXPECT_EQ(key.GetSkipped(), c.consumed) << c.key;
        EXPECT_EQ(renderer->getRenderSettings().featureFlags, c.flags) << c.key;
    }
}
