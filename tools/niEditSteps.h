#pragma once

#include "geometry/niErasedElements.h"
#include "geometry/niIndexRuns.h"
#include "geometry/niMatrix4.h"
#include "view/iRenderer.h"
#include "view/niEditStep.h"

#include <memory>
#include <vector>

namespace niControls {

class niPolySurfRenderer;

// An applied eraser run: per surface the elements it removed and the selection it started from.
class niEraseStep : public niEditStep
{
  public:
    struct Target
    {
        std::shared_ptr<niPolySurfRenderer> renderer;
        niTypes::niErasedElements erased;
        int selectionType = 0;
        std::vector<int> selection;
    };

    explicit niEraseStep(std::vector<Target> targets);
    void undo() override;
    void redo() override;
    std::size_t bytes() const override;

  private:
    std::vector<Target> m_targets;
};

// An applied smooth brush run: the vertices it moved (in increasing order) with the positions of
// the other state (before the run while the run is done, after it while it is undone); undo and
// redo each exchange them with the surface's. The vertex normals of those vertices are computed
// again as the brush computes them; the few that differ from that in a state are kept for it.
class niSmoothStep : public niEditStep
{
  public:
    // Vertex normals of one state that a computation from its positions does not give.
    struct NormalExceptions
    {
        niTypes::niIndexRuns places;
        std::vector<niTypes::niPoint3<float>> normals;
    };

    niSmoothStep(std::shared_ptr<niPolySurfRenderer> renderer, niTypes::niIndexRuns places,
                 std::vector<niTypes::niPoint3<float>> positions, NormalExceptions before,
                 NormalExceptions after);
    void undo() override { exchange(m_before); }
    void redo() override { exchange(m_after); }
    std::size_t bytes() const override;

  private:
    void exchange(const NormalExceptions& exceptions);

    std::shared_ptr<niPolySurfRenderer> m_renderer;
    niTypes::niIndexRuns m_places;
    std::vector<niTypes::niPoint3<float>> m_positions;
    NormalExceptions m_before;
    NormalExceptions m_after;
};

// An applied move/rotate/scale run: the transform of each surface before and after it.
class niTransformStep : public niEditStep
{
  public:
    struct Target
    {
        std::shared_ptr<iRenderer> renderer;
        niTypes::niMatrix4d before;
        niTypes::niMatrix4d after;
    };

    explicit niTransformStep(std::vector<Target> targets);
    void undo() override;
    void redo() override;
    std::size_t bytes() const override;

  private:
    std::vector<Target> m_targets;
};

} // namespace niControls
