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

// An applied smooth brush run: the vertices it moved (in increasing order) with the positions and
// normals of the other
// state (before the run while the run is done, after it while it is undone); undo and redo each
// exchange them with the surface's.
class niSmoothStep : public niEditStep
{
  public:
    niSmoothStep(std::shared_ptr<niPolySurfRenderer> renderer, niTypes::niIndexRuns places,
                 std::vector<niTypes::niPoint3<float>> positions,
                 std::vector<niTypes::niPoint3<float>> normals);
    void undo() override { exchange(); }
    void redo() override { exchange(); }
    std::size_t bytes() const override;

  private:
    void exchange();

    std::shared_ptr<niPolySurfRenderer> m_renderer;
    niTypes::niIndexRuns m_places;
    std::vector<niTypes::niPoint3<float>> m_positions;
    // Empty when the surface had no vertex normals.
    std::vector<niTypes::niPoint3<float>> m_normals;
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
