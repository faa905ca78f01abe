#pragma once

#include <string>
#include <vector>

namespace niTypes {

// What a successful load had to leave out of the surface.
enum class niLoadWarningKind
{
    // A texture image that is missing or cannot be decoded; subject is its file name.
    TextureUnreadable,
    // An element or node type that is not read; subject is its name.
    PartSkipped,
    // Primitive geometry that is not read; subject is its node type.
    GeometrySkipped,
    // A shape or face list that could not become triangles; subject names it.
    FacesSkipped
};

struct niLoadWarning
{
    niLoadWarningKind kind;
    std::string subject;
    std::string detail;
};

// The interface text of a kind: a format with three "%s", filled with the subject, the file
// name and the detail in that order. The viewer translates it; these are the English texts.
const char* loadWarningFormat(niLoadWarningKind kind);

// The English text of a warning about the named file.
std::string loadWarningText(const niLoadWarning& warning, const std::string& fileName);

// The warnings of one load, each kind and subject once, in the order they arose.
class niLoadWarnings
{
  public:
    void add(niLoadWarningKind kind, const std::string& subject, const std::string& detail);
    const std::vector<niLoadWarning>& list() const { return m_list; }
    bool empty() const { return m_list.empty(); }

  private:
    std::vector<niLoadWarning> m_list;
};

// Adds a warning when the caller collects them (warnings not null).
inline void warn(niLoadWarnings* warnings, niLoadWarningKind kind, const std::string& subject,
                 const std::string& detail)
{
    if (warnings)
        warnings->add(kind, subject, detail);
}

} // namespace niTypes
