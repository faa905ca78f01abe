/*
 * Builds the English message of a load warning by filling a per-kind format, and keeps one load's
 * warnings without repeats.
 */
#include "formats/niLoadWarnings.h"

#include <algorithm>

namespace niTypes {

const char* loadWarningFormat(niLoadWarningKind kind)
{
    switch (kind) {
    case niLoadWarningKind::TextureUnreadable:
        return "Texture '%s' of '%s' could not be read: %s";
    case niLoadWarningKind::PartSkipped:
        return "Element '%s' of '%s' was skipped: %s";
    case niLoadWarningKind::GeometrySkipped:
        return "Geometry '%s' of '%s' was skipped: %s";
    case niLoadWarningKind::FacesSkipped:
        return "Faces of '%s' in '%s' were skipped: %s";
    }
    // A value outside the enumerators still gets three slots.
    return "%s %s %s";
}

std::string loadWarningText(const niLoadWarning& warning, const std::string& fileName)
{
    // The format holds three "%s": each takes the next value.
    const std::string values[3] = {warning.subject, fileName, warning.detail};
    const std::string format = loadWarningFormat(warning.kind);
    std::string text;
    std::size_t from = 0;
    for (const std::string& value : values) {
        // The search resumes in the format, not in the text built so far, so a "%s" inside a
        // subject or detail is copied as it stands.
        const std::size_t at = format.find("%s", from);
        if (at == std::string::npos)
            break;
        text += format.substr(from, at - from) + value;
        from = at + 2;
    }
    return text + format.substr(from);
}

void niLoadWarnings::add(niLoadWarningKind kind, const std::string& subject, const std::string& detail)
{
    // A second warning with the same kind and subject is dropped with its detail; the first one's
    // detail is kept.
    const bool known = std::any_of(m_list.begin(), m_list.end(), [&](const niLoadWarning& w) {
        return w.kind == kind && w.subject == subject;
    });
    if (!known)
        m_list.push_back({kind, subject, detail});
}

} // namespace niTypes
