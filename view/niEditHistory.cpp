/*
 * Keeps a list of edit steps, in which m_done marks the boundary between steps that are done and
 * steps that can be redone. It also keeps, per surface, a count of edits since the last save.
 * push, undo and redo move the boundary and adjust the counts by each step's edited surfaces. push
 * and setBudget also trim the oldest done steps to fit the byte budget. Every change calls the
 * change handler last.
 */
#include "view/niEditHistory.h"

#include <algorithm>

namespace niControls {

bool niEditStep::refersTo(const void* surface) const
{
    return std::find(m_edited.begin(), m_edited.end(), surface) != m_edited.end();
}

// Example: a request for 2 GiB on a machine with 4 GiB gives 1 GiB, which is a quarter of the
// machine's memory.
std::size_t niEditHistory::allowedBudget(std::size_t requested, std::size_t machineMemory)
{
    return std::min(requested, machineMemory / 4);
}

void niEditHistory::setBudget(std::size_t bytes)
{
    m_budget = bytes;
    keepWithinBudget();
    changed();
}

void niEditHistory::push(std::unique_ptr<niEditStep> step)
{
    if (!step)
        return;
    // Pushing after undos discards the redoable tail. For example, [A,B,C] with m_done 1 becomes
    // [A] before the new step is appended. The counts of the discarded steps were already lowered
    // by their undos.
    m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(m_done), m_steps.end());
    count(*step, 1);
    m_steps.push_back(std::move(step));
    m_done = m_steps.size();
    keepWithinBudget();
    changed();
}

std::wstring niEditHistory::undoName() const
{
    return canUndo() ? m_steps[m_done - 1]->name() : std::wstring();
}

std::wstring niEditHistory::redoName() const
{
    return canRedo() ? m_steps[m_done]->name() : std::wstring();
}

bool niEditHistory::undo()
{
    if (!canUndo())
        return false;
    // Counts are lowered only after the step's undo succeeds. If it throws, the history is emptied
    // and m_edits keeps its current values.
    niEditStep& step = *m_steps[m_done - 1];
    try {
        step.undo();
    } catch (...) {
        dropSteps();
        throw;
    }
    --m_done;
    count(step, -1);
    changed();
    return true;
}

bool niEditHistory::redo()
{
    if (!canRedo())
        return false;
    niEditStep& step = *m_steps[m_done];
    try {
        step.redo();
    } catch (...) {
        dropSteps();
        throw;
    }
    ++m_done;
    count(step, 1);
    changed();
    return true;
}

void niEditHistory::forget(const void* surface)
{
    std::size_t kept = 0;
    std::size_t done = 0;
    // Compacts the list in place. done counts only kept steps that were below the old boundary.
    // For example, [A,B,C] with m_done 2 and B dropped gives [A,C] with m_done 1.
    for (std::size_t i = 0; i < m_steps.size(); ++i) {
        if (m_steps[i]->refersTo(surface))
            continue;
        done += i < m_done ? 1 : 0;
        m_steps[kept++] = std::move(m_steps[i]);
    }
    m_steps.resize(kept);
    m_done = done;
    m_edits.erase(surface);
    changed();
}

// The other steps expect the state the failed step should have given: none of them fits any more.
void niEditHistory::dropSteps()
{
    m_steps.clear();
    m_done = 0;
    changed();
}

void niEditHistory::clear()
{
    m_steps.clear();
    m_done = 0;
    m_edits.clear();
    changed();
}

bool niEditHistory::isUnsaved(const void* surface) const
{
    const auto found = m_edits.find(surface);
    return found != m_edits.end() && found->second != 0;
}

std::vector<const void*> niEditHistory::unsavedSurfaces() const
{
    std::vector<const void*> surfaces;
    for (const auto& [surface, edits] : m_edits) {
        if (edits != 0)
            surfaces.push_back(surface);
    }
    return surfaces;
}

void niEditHistory::markSaved(const void* surface)
{
    m_edits.erase(surface);
    changed();
}

std::size_t niEditHistory::bytes() const
{
    std::size_t total = 0;
    for (const auto& step : m_steps)
        total += step->bytes();
    return total;
}

// Undo after a save counts below zero: the surface then differs from its file as well.
void niEditHistory::count(const niEditStep& step, int change)
{
    // A surface listed twice in a step's edited surfaces is counted twice.
    for (const void* surface : step.edited())
        m_edits[surface] += change;
}

void niEditHistory::keepWithinBudget()
{
    // Starts from the total and subtracts each dropped step's size. The loop stops when the total
    // fits, at the undo boundary, or before the last step. So a single 2 GiB step under a 1 GiB
    // budget stays.
    std::size_t total = bytes();
    std::size_t dropped = 0;
    // Only steps done go, so that the steps that can be made again still follow on one another.
    while (dropped < m_done && dropped + 1 < m_steps.size() && total > m_budget) {
        total -= m_steps[dropped]->bytes();
        ++dropped;
    }
    if (dropped == 0)
        return;
    // Dropped steps leave their counts in m_edits: their surfaces stay unsaved, even though those
    // edits can no longer be undone.
    m_steps.erase(m_steps.begin(), m_steps.begin() + static_cast<std::ptrdiff_t>(dropped));
    m_done -= dropped;
}

void niEditHistory::changed() const
{
    // An empty handler is skipped.
    if (m_changed)
        m_changed();
}

} // namespace niControls
