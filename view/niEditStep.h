#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace niControls {

// One step of the edit history: what one edit changed, enough to take the edit back and to make
// it again. A step holds the changed data only (removed elements, former positions, matrices),
// never a copy of a whole surface it did not take out of the view.
class niEditStep
{
  public:
    // name: the short name the Edit menu shows; edited: the surfaces whose stored contents the
    // step changes (they count as unsaved while the step is done).
    niEditStep(std::wstring name, std::vector<const void*> edited)
        : m_name(std::move(name)), m_edited(std::move(edited))
    {
    }
    virtual ~niEditStep() = default;
    niEditStep(const niEditStep&) = delete;
    niEditStep& operator=(const niEditStep&) = delete;

    // Puts the affected objects back as they were before the edit; called only after redo (or
    // the edit itself).
    virtual void undo() = 0;
    // Gives the state after the edit again; called only after undo.
    virtual void redo() = 0;
    // The memory the step holds.
    virtual std::size_t bytes() const = 0;
    // True when the step refers to the surface in any way.
    virtual bool refersTo(const void* surface) const;

    const std::wstring& name() const { return m_name; }
    const std::vector<const void*>& edited() const { return m_edited; }

  private:
    std::wstring m_name;
    std::vector<const void*> m_edited;
};

} // namespace niControls
