#pragma once

#include "view/niEditStep.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace niControls {

// The edit history of the view, across all surfaces: the steps done, oldest first, followed by
// the steps undone that can be made again. A new step drops those. The steps together stay
// within a memory budget: the oldest go first, though never the newest step. For every surface
// the history counts the edits since it was last saved, so that it can tell which are unsaved.
class niEditHistory
{
  public:
    static constexpr std::size_t kDefaultBudget = std::size_t(1) << 30;

    // The budget a request comes to on a machine with that much memory: never above a quarter
    // of it.
    static std::size_t allowedBudget(std::size_t requested, std::size_t machineMemory);

    void setBudget(std::size_t bytes);
    std::size_t budget() const { return m_budget; }

    // Takes a step whose edit was just made.
    void push(std::unique_ptr<niEditStep> step);
    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    // The names of the step undo and redo would take; empty when there is none.
    std::wstring undoName() const;
    std::wstring redoName() const;
    // False when there is nothing to undo (redo). A step that throws empties the history (the
    // unsaved states stay) and the exception goes on.
    bool undo();
    bool redo();

    // Drops every step that refers to the surface and its unsaved state: it is gone for good.
    void forget(const void* surface);
    void clear();

    // Edits of the surface done since it was last saved (or opened).
    bool isUnsaved(const void* surface) const;
    std::vector<const void*> unsavedSurfaces() const;
    void markSaved(const void* surface);

    std::size_t size() const { return m_steps.size(); }
    std::size_t bytes() const;

    // Told after every change of the steps or the unsaved states.
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

  private:
    void count(const niEditStep& step, int change);
    void keepWithinBudget();
    void dropSteps();
    void changed() const;

    std::vector<std::unique_ptr<niEditStep>> m_steps;
    std::size_t m_done = 0;
    std::size_t m_budget = kDefaultBudget;
    std::map<const void*, int> m_edits;
    std::function<void()> m_changed;
};

} // namespace niControls
