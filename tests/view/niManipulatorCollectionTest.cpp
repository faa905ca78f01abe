/*
 * Tests the tool collection. Adding tools disables them and ignores repeats, and activating an id
 * switches exactly one tool on while each listener is told of every change in order. The off
 * command clears the active tool without notifications, and a handled command leaves only the
 * handling tool enabled. Beginning and drawing go only to the active tool, in its own layer.
 * FakeTool counts begin and render calls and enables itself on its command string; Recorder logs
 * every manipulatorChanged call it receives.
 */
#include "view/niManipulatorCollection.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using niControls::iManipulator;
using niControls::iRenderer;
using niControls::niManipulatorCollection;
using niControls::RenderContext;

namespace {

// A tool that records what the collection asks of it.
class FakeTool : public iManipulator
{
  public:
    // layer is set in the body because it is a member of the base, not of FakeTool.
    FakeTool(int toolId, std::string toolCommand, bool takesEvents = true, int drawLayer = LAYER_SCENE)
        : id(toolId), command(std::move(toolCommand)), takes(takesEvents)
    {
        layer = drawLayer;
    }

    void render(RenderContext&) override { ++draws; }
    bool begin(const std::vector<std::shared_ptr<iRenderer>>&, RenderContext&) override
    {
        ++begins;
        // takes decides whether the tool accepts the interaction; beginActive passes this result
        // back.
        return takes;
    }
    void finish(bool, RenderContext&) override {}
    bool canBegin() const override { return true; }
    int getId() const override { return id; }
    bool hasTargets() const override { return false; }
    // Enables itself on its command and reports it handled.
    bool OnCommand(const std::string& commandName, niControls::niCommandResults*) override
    {
        if (commandName != command)
            return false;
        // The tool only enables itself. Disabling the other tools is left to the collection.
        setEnabled(true);
        return true;
    }

    int id;
    std::string command;
    bool takes;
    int begins = 0;
    int draws = 0;
};

struct Recorder : niControls::niManipulatorCollEvent
{
    void manipulatorChanged(int manipulatorId, bool active) override
    {
        calls.emplace_back(manipulatorId, active);
    }
    std::vector<std::pair<int, bool>> calls;
};

struct ManipulatorCollection : testing::Test
{
    ManipulatorCollection()
    {
        for (FakeTool* tool : {&transform, &smooth, &erase})
            collection.addManipulator(tool);
        collection.addListener(&first);
        collection.addListener(&second);
    }

    FakeTool transform{1, "Manipulator: Transform"};
    FakeTool smooth{2, "Manipulator: Smooth", true, iRenderer::LAYER_OVERLAY};
    FakeTool erase{3, "Manipulator: Erase"};
    Recorder first;
    Recorder second;
    niManipulatorCollection collection;
};

using Calls = std::vector<std::pair<int, bool>>;

} // namespace

TEST_F(ManipulatorCollection, AddingDisablesAndIgnoresRepeats)
{
    // A new FakeTool starts enabled; adding it disables it. Adding the tool twice and the listener
    // again leaves one entry each, so there are 4 tools and a single {4,true} call.
    FakeTool extra{4, "x"};
    EXPECT_TRUE(extra.isEnabled());
    collection.addManipulator(&extra);
    collection.addManipulator(&extra);
    collection.addListener(&first);
    EXPECT_FALSE(extra.isEnabled());
    EXPECT_EQ(collection.getManipulators().size(), 4u);
    collection.activate(4);
    EXPECT_EQ(first.calls, (Calls{{4, true}}));
    EXPECT_EQ(collection.find(4), &extra);
    EXPECT_EQ(collection.find(9), nullptr);
}

TEST_F(ManipulatorCollection, ActivationSwitchesOneToolAndNotifiesEachChangeInOrder)
{
    collection.activate(1);
    collection.activate(2);
    // Switching from 1 to 2 reports 1 going off before 2 comes on.
    EXPECT_EQ(first.calls, (Calls{{1, true}, {1, false}, {2, true}}));
    EXPECT_EQ(second.calls, first.calls);
    EXPECT_EQ(collection.getActiveId(), 2);

    // Activating the tool that is already active adds no call. Activating 7 adds only {2,false},
    // giving 4 calls in all.
    collection.activate(2);
    collection.activate(7);
    EXPECT_EQ(first.calls.size(), 4u) << "an unknown id switches the active tool off";
    EXPECT_EQ(first.calls.back(), std::make_pair(2, false));

    first.calls.clear();
    collection.activate(3);
    // Id 0 behaves like an unknown id: tool 3 is switched off and nothing is active.
    collection.activate(0);
    EXPECT_EQ(first.calls, (Calls{{3, true}, {3, false}}));
    EXPECT_EQ(collection.getActive(), nullptr);
}

TEST_F(ManipulatorCollection, OffCommandSwitchesEverythingOffSilently)
{
    collection.activate(3);
    first.calls.clear();
    // The off command clears the active tool yet returns false and notifies no listener.
    EXPECT_FALSE(collection.OnCommand("Manipulator: Off", nullptr));
    EXPECT_EQ(collection.getActiveId(), 0);
    EXPECT_TRUE(first.calls.empty());
}

TEST_F(ManipulatorCollection, HandledCommandLeavesOnlyItsToolEnabled)
{
    collection.activate(1);
    EXPECT_TRUE(collection.OnCommand("Manipulator: Erase", nullptr));
    EXPECT_FALSE(transform.isEnabled());
    EXPECT_TRUE(erase.isEnabled());
    // An unhandled command leaves the enabled states as they were.
    EXPECT_FALSE(collection.OnCommand("Render: Solid", nullptr));
    EXPECT_TRUE(erase.isEnabled());
}

TEST_F(ManipulatorCollection, BeginActiveAndDrawUseTheEnabledToolOnly)
{
    RenderContext context;
    // With nothing active, beginActive fails and records no context.
    EXPECT_FALSE(collection.beginActive({}, context));
    EXPECT_EQ(collection.getContext(), nullptr);

    collection.activate(2);
    EXPECT_TRUE(collection.beginActive({}, context));
    EXPECT_EQ(collection.getContext(), &context);
    // Only the active tool's begin runs.
    EXPECT_EQ(transform.begins + erase.begins, 0);

    // smooth draws in the overlay layer, so the scene pass skips it.
    collection.draw(context, iRenderer::LAYER_SCENE);
    EXPECT_EQ(smooth.draws, 0) << "drawn only in its own pass";
    collection.draw(context, iRenderer::LAYER_OVERLAY);
    EXPECT_EQ(smooth.draws, 1);

    // When the active tool declines, beginActive reports false.
    smooth.takes = false;
    EXPECT_FALSE(collection.beginActive({}, context));
}
