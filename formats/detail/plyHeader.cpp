/*
 * Parses a PLY header line by line into a plyHeader and bounds the body that header implies.
 * readPlyHeader checks the "ply" line and records the format. It hands each element line to
 * plyElement::readHeader, which consumes that element's property lines and returns the first line
 * that is not one. It also gathers texture names from comment lines until end_header.
 * minimumBodySize sums a lower bound per element, so a caller can reject element counts that the
 * rest of the file cannot hold.
 */
#include "formats/detail/plyHeader.h"

#include "formats/detail/niFailWith.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string_view>

namespace niTypes {

namespace {

// Bytes that one instance takes at least: the widths of the scalars and list counts in a
// binary file; in ASCII one character and one separator per value.
std::uint64_t minimumInstanceSize(const plyElement& element, int format)
{
    std::uint64_t size = 0;
    for (const auto& property : element.properties()) {
        if (format == PLY_ASCII) {
            // In ASCII every value, a list count included, needs one character and one separator;
            // for example, three properties give 6 bytes.
            size += 2;
        } else if (auto* list = dynamic_cast<const plyList*>(property.get())) {
            // For a list only its count is certain, since the list may have no items.
            size += std::uint64_t(plyTypeWidth(list->countType()));
        } else {
            // Any property that is not a list is taken to be a scalar here.
            size += std::uint64_t(plyTypeWidth(static_cast<const plyScalar&>(*property).type()));
        }
    }
    // The floor of 1 keeps instances of an element without properties counted.
    return std::max<std::uint64_t>(size, 1);
}

bool failAtLine(std::string& reason, const char* text, int line)
{
    return failWith(reason, std::string(text) + " (header line " + std::to_string(line) + ")");
}

// The image name of a "comment TextureFile <name>" line, trimmed of surrounding blanks; the
// name itself may hold blanks. Empty for any other line.
std::string textureFileOf(const std::string& line, const std::vector<std::string>& words)
{
    constexpr std::string_view keyword = "TextureFile";
    if (words.size() < 3 || words[0] != "comment" || words[1] != keyword)
        return {};
    // The first match is words[1], because "comment" does not contain the keyword. The check for
    // three words guarantees non-blank text after it, so first is a valid index. For example,
    // "comment TextureFile my image.png \r" yields "my image.png".
    const std::size_t from = line.find(keyword) + keyword.size();
    const std::size_t first = line.find_first_not_of(" \t\r", from);
    const std::size_t last = line.find_last_not_of(" \t\r");
    return line.substr(first, last + 1 - first);
}

} // namespace

std::uint64_t plyHeader::minimumBodySize() const
{
    std::uint64_t size = 0;
    for (const auto& element : elements)
        size += std::uint64_t(element->count()) * minimumInstanceSize(*element, format);
    // The last ASCII value needs no separator after it.
    return format == PLY_ASCII && size > 0 ? size - 1 : size;
}

bool readPlyHeader(plyInput& in, plyHeader& header, std::string& reason)
{
    std::string line;
    int lineNumber = 1;
    if (!in.readLine(line))
        return failWith(reason, "the file is empty");
    std::vector<std::string> words = plyWords(line);
    if (words.empty() || words[0] != "ply")
        return failWith(reason, "the file does not start with \"ply\"");
    bool haveLine = in.readLine(line);
    while (haveLine) {
        ++lineNumber;
        words = plyWords(line);
        if (words.empty())
            return failAtLine(reason, "empty line in the header", lineNumber);
        const std::string& keyword = words[0];
        if (keyword == "end_header") {
            // A header may have no elements at all, but it must name a format.
            if (header.format == 0)
                return failAtLine(reason, "the header names no format", lineNumber);
            return true;
        }
        if (keyword == "format") {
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
                return failAtLine(reason, "element line without name or count", lineNumber);
            const std::string& countText = words[2];
            // from_chars accepts no leading blanks or '+', and a count over int's range fails with
            // a nonzero ec.
            const auto parsed = std::from_chars(countText.data(), countText.data() + countText.size(), count);
            if (parsed.ec != std::errc() || count < 0)
                return failAtLine(reason, "invalid element count", lineNumber);
            // The format must come first because each element stores the encoding that its
            // properties read with.
            if (header.format == 0)
                return failAtLine(reason, "element line before the format line", lineNumber);
            auto element = std::make_shared<plyElement>(words[1], header.format, count);
            const bool read = element->readHeader(in);
            lineNumber += int(element->properties().size());
            if (!read)
                return failAtLine(reason, "invalid property line", lineNumber + 1);
            header.elements.push_back(element);
            // The element has already read the next line, so the loop continues without reading
            // another. haveLine stays true because readHeader returned true only after reading a
            // line.
            line = element->line();
            continue;
        }
        // Other comment lines and unknown keywords are skipped without error.
        if (std::string name = textureFileOf(line, words); !name.empty())
            header.textureFiles.push_back(std::move(name));
        haveLine = in.readLine(line);
    }
    return failWith(reason, "the header ends before \"end_header\"");
}

} // namespace niTypes
