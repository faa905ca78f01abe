/*
 * Tests the undo history. It covers stepping back and forward, a new edit dropping the redo steps,
 * and a byte budget that trims the oldest steps but keeps the newest. It also covers per-surface
 * unsaved tracking, forgetting a surface, and emptying everything when an undo throws. NumberStep
 * applies its edit in its constructor, so a pushed step records a change already made. The
 * fixture's set() pushes one against the shared value, using value's own address as the surface
 * unless another is given.
 */
#include "view/niEditHistory.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

using niControls::niEditHistory;
using niControls::niEditStep;

namespace {

// A step over one shared number: it sets the value to after (redo) or before (undo).
class NumberStep : public niEditStep
{
  public:
    // Captures the current value as before and applies after at once. The history later only calls
    // undo and redo. The step is named "Set N", which is what undoName and redoName report.
    NumberStep(int& value, int after, std::size_t size, const void* surface)
        : niEditStep(L"Set " + std::to_wstring(after), {surface}), m_value(value), m_before(value),
          m_after(after), m_size(size)
    {
        m_value = after;
    }
    void undo() override { m_value = m_before; }
    void redo() override { m_value = m_after; }
    // The size the history's budget counts for this step.
    std::size_t bytes() const override { return m_size; }

  private:
    int& m_value;
    int m_before;
    int m_after;
    std::size_t m_size;
};

// A step whose undo always throws, used to check that a failed undo empties the history.
class FailingStep : public NumberStep
{
  public:
    using NumberStep::NumberStep;
    void undo() override { throw std::runtime_error("lost"); }
};

struct EditHistory : testing::Test
{
    void set(int after, std::size_t size = 10, const void* surface = nullptr)
    {
        history.push(std::make_unique<NumberStep>(value, after, size, surface ? surface : &value));
    }

    int value = 0;
    niEditHistory history;
};

} // namespace

TEST_F(EditHistory, UndoAndRedoWalkTheStepsAndANewEditDropsTheRedoSteps)
{
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.undo());
    set(1);
    set(2);
    EXPECT_EQ(history.undoName(), L"Set 2");
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(value, 1);
    EXPECT_EQ(history.redoName(), L"Set 2");
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(history.canUndo());
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(value, 1);
    set(5);
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.redoName(), L"");
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(value, 1);
}

TEST_F(EditHistory, TheBudgetDropsTheOldestStepsButNeverTheNewest)
{
    // With 10-byte steps, two fit in 25 bytes. A third makes 30, so the oldest (Set 1) is dropped
    // and the size stays 2.
    history.setBudget(25);
    set(1);
    set(2);
    EXPECT_EQ(history.size(), 2u);
    set(3);
    EXPECT_EQ(history.size(), 2u);
    ASSERT_TRUE(history.undo());
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(history.undo()) << "the oldest step went";
    // Both remaining steps are now redo steps. Lowering the budget below a single step does not
    // trim them.
    history.setBudget(5);
    EXPECT_EQ(history.size(), 2u) << "steps that can be made again stay in order";
    ASSERT_TRUE(history.redo());
    set(40, 100);
    EXPECT_EQ(history.size(), 1u);
    EXPECT_TRUE(history.canUndo());
}

TEST_F(EditHistory, TheBudgetIsAtMostAQuarterOfTheMachine)
{
    EXPECT_EQ(niEditHistory::kDefaultBudget, std::size_t(1) << 30);
    // On a 24 GiB machine a quarter is 6 GiB, so a 1 GiB request stands. On 2 GiB the quarter, 512
    // MiB, caps it.
    EXPECT_EQ(niEditHistory::allowedBudget(std::size_t(1) << 30, std::size_t(24) << 30), std::size_t(1)
                                                                                             << 30);
    EXPECT_EQ(niEditHistory::allowedBudget(std::size_t(1) << 30, std::size_t(2) << 30), std::size_t(512)
                                                                                            << 20);
}

TEST_F(EditHistory, ASurfaceIsUnsavedWhileItsEditsSinceTheSaveAreNotUndone)
{
    // A second surface address that no step touches until the end.
    const int other = 0;
    set(1);
    EXPECT_TRUE(history.isUnsaved(&value));
    EXPECT_FALSE(history.isUnsaved(&other));
    history.undo();
    EXPECT_FALSE(history.isUnsaved(&value));
    history.redo();
    // After markSaved, undoing past the save point makes the surface unsaved again, because the
    // file still holds that edit. Redoing back to the save point clears the unsaved state.
    history.markSaved(&value);
    EXPECT_FALSE(history.isUnsaved(&value));
    history.undo();
    EXPECT_TRUE(history.isUnsaved(&value)) << "the file holds the edit the view no longer shows";
    history.redo();
    EXPECT_FALSE(history.isUnsaved(&value));
    set(2, 10, &other);
    // Only the surface with an edit after its save is listed.
    EXPECT_EQ(history.unsavedSurfaces(), std::vector<const void*>{&other});
}

TEST_F(EditHistory, ForgettingASurfaceDropsItsStepsAndItsUnsavedState)
{
    const int other = 0;
    set(1);
    set(2, 10, &other);
    set(3);
    int changes = 0;
    // Counts change notifications; forget must fire exactly one.
    history.setChangeHandler([&changes] { ++changes; });
    history.forget(&other);
    EXPECT_EQ(changes, 1);
    // Forgetting other removes its step, leaving Set 1 and Set 3. Undoing Set 3 then leaves Set 1
    // as the next undo.
    EXPECT_EQ(history.size(), 2u);
    EXPECT_FALSE(history.isUnsaved(&other));
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(history.undoName(), L"Set 1");
}

TEST_F(EditHistory, AStepThatFailsToUndoEmptiesTheHistory)
{
    set(1);
    history.push(std::make_unique<FailingStep>(value, 2, 10, &value));
    // After the throw, neither undo nor redo is possible.
    EXPECT_THROW(history.undo(), std::runtime_error);
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
}
