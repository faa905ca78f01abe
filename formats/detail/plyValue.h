#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace niTypes {

// The eight value types of PLY properties, by their index in the format.
enum class plyType : std::uint8_t
{
    Char,
    UChar,
    Short,
    UShort,
    Int,
    UInt,
    Float,
    Double
};

// Bytes of one value of the type in a binary file.
int plyTypeWidth(plyType type);
// The name the writer uses for the type ("char", "uchar", ..., "double").
const char* plyTypeName(plyType type);
// The type of a header name, either of its two spellings ("uchar" or "uint8"); none when unknown.
std::optional<plyType> plyTypeFromName(const std::string& name);

// One property value: its type and the value, stored wide enough for every type.
struct plyValue
{
    plyType type = plyType::Int;
    union {
        std::int64_t integer;
        double floating;
    };

    plyValue() : integer(0) {}

    // Sets the value from the raw bytes of the type, in the machine's byte order.
    void setFromBytes(plyType t, const unsigned char* bytes);
    // Writes the value's raw bytes in the machine's byte order and returns the width.
    int toBytes(unsigned char* bytes) const;

    bool isFloating() const { return type == plyType::Float || type == plyType::Double; }

    float asFloat() const;
    // Integers as they are, floating values truncated toward zero.
    std::int64_t asInt() const;
    // The low byte of an integer value; floating values truncated first.
    int asTextureIndex() const { return int(asInt() & 0xFF); }
};

} // namespace niTypes
