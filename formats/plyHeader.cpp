/*
 * Parses a PLY header line by line into a format and a list of elements, and gives a lower bound
 * on the size of the body those elements describe. readPlyHeader needs "ply" first, a format line
 * before any element line and end_header last; each element reads its own property lines and
 * leaves the line after them for the loop to handle.
 */
#include "formats/plyHeader.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace niTypes {

namespace {

// Bytes that one instance takes at least: the widths of the scalars and list counts in a
// binary file; in ASCII one character and one separator per value.
std::uint64_t minimumInstanceSize(const plyElement& element, int format)
{
    std::uint64_t size = 0;
    for (const auto& property : element.properties()) {
        // In ASCII each value takes at least one character and one separator; a list counts only
        // its count field, since the list itself may be empty. A vertex with three float
        // properties gives 12 bytes in binary, 6 in ASCII.
        if (format == PLY_ASCII) {
            size += 2;
        } else if (auto* list = dynamic_cast<const plyList*>(property.get())) {
            size += std::uint64_t(plyTypeWidth(list->countType()));
        } else {
            size += std::uint64_t(plyTypeWidth(static_cast<const plyScalar&>(*property).type()));
        }
    }
    // Kept at least 1, so an element without properties still takes one byte per instance.
    return std::max<std::uint64_t>(size, 1);
}

bool fail(std::string& reason, const char* text)
{
    reason = text;
    return false;
}

} // namespace

std::uint64_t plyHeader::minimumBodySize() const
{
    std::uint64_t size = 0;
    // Example: 3 ASCII vertices with x, y, z give 3 × 6 = 18, reported as 17.
    for (const auto& element : elements)
        size += std::uint64_t(element->count()) * minimumInstanceSize(*element, format);
    // The last ASCII value needs no separator after it.
    return format == PLY_ASCII && size > 0 ? size - 1 : size;
}

bool readPlyHeader(plyInput& in, plyHeader& header, std::string& reason)
{
    std::string line;
    if (!in.readLine(line))
        return fail(reason, "the file is empty");
    std::vector<std::string> words = plyWords(line);
    if (words.empty() || words[0] != "ply")
        return fail(reason, "the file does not start with \"ply\"");
    // Leaving the loop because no line was read means the input ended before end_header.
    bool haveLine = in.readLine(line);
    while (haveLine) {
        words = plyWords(line);
        if (words.empty())
            return fail(reason, "empty line in the header");
        const std::string& keyword = words[0];
        if (keyword == "end_header") {
            if (header.format == 0)
                return fail(reason, "the header names no format");
            return true;
        }
        if (keyword == "format") {
            // An unknown or missing format name throws std::runtime_error instead of returning
            // false.
            const std::string name = words.size() > 1 ? words[1] : std::string();
            if (name == "ascii")
                header.format = PLY_ASCII;
            else if (name == "binary_little_endian")
                header.format = PLY_BINARY_LITTLE_ENDIAN;
            else if (name == "binary_big_endian")
                header.format = PLY_BINARY_BIG_ENDIAN;
            else
                throw std::runtime_error("unknown ply file format");
        } else if (keyword == "element") {
            int count = -1;
            if (words.size() < 3)
                return fail(reason, "element line without name or count");
            const std::string& countText = words[2];
            // The count must parse as a non-negative int; a value beyond int range fails with a
            // from_chars error.
            const auto parsed = std::from_chars(countText.data(), countText.data() + countText.size(), count);
            if (parsed.ec != std::errc() || count < 0)
                return fail(reason, "invalid element count");
            // The element is created with the format, so the format must already be known.
            if (header.format == 0)
                return fail(reason, "element line before the format line");
            auto element = std::make_shared<plyElement>(words[1], header.format, count);
            if (!element->readHeader(in))
                return fail(reason, "invalid property line");
            header.elements.push_back(element);
            // The element has already read the line after its properties; the loop resumes on that
            // line instead of reading a new one.
            line = element->line();
            continue;
        }
        // Other keywords, such as comment lines, are skipped.
        haveLine = in.readLine(line);
    }
    return fail(reason, "the header ends before \"end_header\"");
}

} // namespace niTypes
