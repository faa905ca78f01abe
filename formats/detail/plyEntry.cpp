/*
 * Reads and writes the entries of a PLY header: scalar and list properties, and the elements that
 * hold them. An element's readHeader collects its property lines. Each later readValue call on the
 * element reads one whole instance by asking its properties in header order, and each property
 * reads through readOne in the element's encoding. Scalars keep only their latest value and lists
 * replace their items for every instance, so callers take the values out after each instance.
 * plyWords splits header lines for this file and for the header reader.
 */
#include "formats/detail/plyEntry.h"

#include "formats/detail/niTextScan.h"

namespace niTypes {

// The base entry owns no header lines, so it accepts at once without reading.
bool plyEntry::readHeader(plyInput&)
{
    return true;
}

bool plyEntry::readOne(plyInput& in, plyType type, plyValue& value) const
{
    // Any format other than ASCII is read as binary; bytes are reversed only for big-endian files.
    if (format_ == PLY_ASCII)
        return in.readText(type, value);
    return in.readBinary(type, format_ == PLY_BINARY_BIG_ENDIAN, value);
}

plyScalar::plyScalar(std::string name, int format, plyType type) : plyEntry(std::move(name), format)
{
    value.type = type;
}

void plyScalar::writeHeader(plyOutput& out) const
{
    out.text(std::string("property ") + plyTypeName(type()) + " " + name() + "\n");
}

bool plyScalar::readValue(plyInput& in)
{
    return readOne(in, type(), value);
}

void plyScalar::writeValue(plyOutput& out) const
{
    out.value(value);
}

plyList::plyList(std::string name, int format, plyType countType, plyType itemType)
    : plyEntry(std::move(name), format), countType_(countType), itemType_(itemType)
{
}

void plyList::writeHeader(plyOutput& out) const
{
    out.text(std::string("property list ") + plyTypeName(countType_) + " " + plyTypeName(itemType_) + " " +
             name() + "\n");
}

bool plyList::readValue(plyInput& in)
{
    plyValue count;
    // A negative count, which a signed count type such as char can give, is refused before any
    // item is read.
    if (!readOne(in, countType_, count) || count.asInt() < 0)
        return false;
    const std::uint64_t n = std::uint64_t(count.asInt());
    // A count that the rest of the input cannot hold is no list; the items are stored as they
    // are read, so memory follows the data that actually arrives.
    const std::uint64_t itemSize = format() == PLY_ASCII ? 1 : std::uint64_t(plyTypeWidth(itemType_));
    // Each item needs at least one character in ASCII and its full width in binary. For example,
    // 4000000000 float items against 1000 remaining bytes gives 4000000000 > 250, so the list
    // fails. Dividing the remaining bytes, rather than multiplying n by the size, cannot overflow.
    if (n > in.remaining() / itemSize)
        return false;
    // The items are cleared so a list holds only the current instance; a read that fails partway
    // leaves a partial list.
    items.clear();
    plyValue item;
    for (std::uint64_t k = 0; k < n; ++k) {
        if (!readOne(in, itemType_, item))
            return false;
        items.push_back(item);
    }
    return true;
}

void plyList::writeValue(plyOutput& out) const
{
    plyValue count;
    count.type = countType_;
    // The count written is taken from items, so it always matches the items that follow it.
    count.integer = std::int64_t(items.size());
    out.value(count);
    for (const plyValue& item : items)
        out.value(item);
}

bool plyElement::readHeader(plyInput& in)
{
    // Lines are read until one is not a property line. That line stays in line_ for readPlyHeader
    // to handle next; running out of input fails, since the header must still reach end_header.
    while (in.readLine(line_)) {
        const std::vector<std::string> words = plyWords(line_);
        if (words.empty())
            return false;
        if (words[0] != "property")
            return true;
        // A list line needs five words: property, list, count type, item type, name.
        if (words.size() >= 5 && words[1] == "list") {
            const auto countType = plyTypeFromName(words[2]);
            const auto itemType = plyTypeFromName(words[3]);
            if (!countType || !itemType)
                return false;
            addProperty(std::make_shared<plyList>(words[4], format(), *countType, *itemType));
        } else if (words.size() >= 3) {
            const auto type = plyTypeFromName(words[1]);
            if (!type)
                return false;
            addProperty(std::make_shared<plyScalar>(words[2], format(), *type));
        } else {
            return false;
        }
    }
    return false;
}

void plyElement::writeHeader(plyOutput& out) const
{
    out.text("element " + name() + " " + std::to_string(count_) + "\n");
    for (const auto& property : properties_)
        property->writeHeader(out);
}

bool plyElement::readValue(plyInput& in)
{
    for (const auto& property : properties_)
        if (!property->readValue(in))
            return false;
    return true;
}

void plyElement::writeValue(plyOutput& out) const
{
    for (const auto& property : properties_)
        property->writeValue(out);
    // endInstance is called once per instance, after its last property.
    out.endInstance();
}

template <typename Property> Property* plyElement::find(const std::string& name) const
{
    for (const auto& property : properties_)
        if (property->name() == name)
            if (auto* found = dynamic_cast<Property*>(property.get()))
                return found;
    return nullptr;
}

plyScalar* plyElement::scalar(const std::string& name) const
{
    return find<plyScalar>(name);
}

plyList* plyElement::list(const std::string& name) const
{
    return find<plyList>(name);
}

std::vector<std::string> plyWords(const std::string& line)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        // Words are runs of non-blank characters, so leading, trailing or repeated blanks give no
        // empty words.
        while (i < line.size() && niTextScan::isSpace(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !niTextScan::isSpace(line[i]))
            ++i;
        if (i > start)
            words.emplace_back(line, start, i - start);
    }
    return words;
}

} // namespace niTypes
