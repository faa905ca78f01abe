#include "TestSurfaces.h"
#include "formats/niSurfaceFiles.h"
#include "geometry/niPolySurface.h"
#include "tests/support/ScratchFolder.h"
#include "tests/toolbar/ViewerFrameFixture.h"
#include "tools/niPolySurfRenderer.h"
#include "tools/niViewTools.h"
#include "view/iManipulator.h"
#include "view/niCommandTables.h"

#include <filesystem>
#include <memory>
#include <optional>

using niControls::iManipulator;
using niControls::niPolySurfRenderer;

namespace {

// Rounds of the whole cycle; each one builds the vertex normals of a million vertices again.
constexpr int kRounds = 4;

// The view as the viewer builds it, with its tools, and a scan of more than a million vertices
// (1001 x 1001), so that the renderer builds the vertex normals on its worker thread.
class ViewerRoundStressTest : public ViewerFrameFixture
{
  protected:
    void SetUp() override
    {
        ViewerFrameFixture::SetUp();
        niControls::addViewTools(view());
        scan = makeGrid(1000, 100);
    }

    // Starts the tool as the view's tool switch does, lets the view draw, then cancels the run.
    void startAndCancel(int id)
    {
        niControls::niManipulatorCollection& tools = view().getManipulators();
        iManipulator* tool = tools.find(id);
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(tool->begin(view().getSelectedRenderers(), view().getContext())) << "tool " << id;
        tools.activate(id);
        view().refresh();
        settle(40);
        tool->finish(true, view().getContext());
        tools.activate(iManipulator::ID_NONE);
        EXPECT_EQ(tools.getActiveId(), iManipulator::ID_NONE);
    }

    std::shared_ptr<niTypes::niPolySurface> scan;
    OrvaneTests::ScratchFolder folder{"orvane-stress"};
};

} // namespace

// Opening, drawing, every tool, saving and closing, in a row and again, while the vertex normals
// are built on the worker thread: the view fits and draws the point preview from the base data
// meanwhile. Under ThreadSanitizer this checks the worker against everything the view does.
TEST_F(ViewerRoundStressTest, OpenDrawEachToolSaveAndCloseManyTimesWhileTheNormalsWorkerRuns)
{
    ASSERT_GT(scan->vertices().size(), niPolySurfRenderer::kBackgroundNormalsVertices);
    const std::string saved = folder.file("scan.ply");
    for (int round = 0; round < kRounds; ++round) {
        auto renderer = std::make_shared<niPolySurfRenderer>();
        renderer->setSurfaceCopy(scan, std::nullopt, 200, 200, 200, L"scan");
        view().addRenderer(renderer);
        view().OnCommand(niControls::kCameraFitCommand, nullptr);
        view().restartScene();
        settle(40);

        for (int id : {iManipulator::ID_TRANSFORM, iManipulator::ID_SMOOTH, iManipulator::ID_ERASE})
            startAndCancel(id);
        EXPECT_EQ(renderer->surface()->vertices(), scan->vertices()) << "round " << round << ": cancelled";

        std::string reason;
        EXPECT_TRUE(niTypes::saveSurface(*renderer->surface(), saved, &reason)) << reason;
        EXPECT_GT(std::filesystem::file_size(saved), scan->vertices().size() * 12);
        view().getRendererCollection().removeRenderer(renderer.get());
        view().refresh();
        settle(20);
    }
}
