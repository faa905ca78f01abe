/*
 * Maps the eight PLY types to their names and widths, and converts single values between raw bytes
 * and a plyValue that keeps integers in int64 and floating values in double. The table is indexed
 * by the enumerator's value, so every lookup depends on kTypes following the order of plyType.
 */
#include "formats/detail/plyValue.h"

#include <array>
#include <cmath>
#include <cstring>

namespace niTypes {

namespace {

struct TypeNames
{
    const char* name;
    const char* alternative;
    int width;
};

// Row i describes plyType(i); reordering rows would change every name, width and header parse.
constexpr std::array<TypeNames, 8> kTypes = {{{"char", "int8", 1},
                                              {"uchar", "uint8", 1},
                                              {"short", "int16", 2},
                                              {"ushort", "uint16", 2},
                                              {"int", "int32", 4},
                                              {"uint", "uint32", 4},
                                              {"float", "float32", 4},
                                              {"double", "float64", 8}}};

// memcpy reads from any alignment, so the bytes may sit anywhere in a file buffer.
template <typename T> T load(const unsigned char* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

template <typename T> int store(unsigned char* bytes, T value)
{
    std::memcpy(bytes, &value, sizeof(T));
    return int(sizeof(T));
}

// Floating values outside the int64 range saturate instead of overflowing.
std::int64_t truncated(double value)
{
    if (std::isnan(value))
        return 0;
    // 9.2e18 lies just below INT64_MAX (about 9.22e18), so every value that reaches the cast
    // converts without overflow; NaN compares false to both bounds and is caught first.
    if (value >= 9.2e18)
        return INT64_MAX;
    if (value <= -9.2e18)
        return INT64_MIN;
    return std::int64_t(value);
}

} // namespace

int plyTypeWidth(plyType type)
{
    return kTypes[std::size_t(type)].width;
}

const char* plyTypeName(plyType type)
{
    return kTypes[std::size_t(type)].name;
}

std::optional<plyType> plyTypeFromName(const std::string& name)
{
    for (std::size_t i = 0; i < kTypes.size(); ++i)
        if (name == kTypes[i].name || name == kTypes[i].alternative)
            return plyType(i);
    return std::nullopt;
}

void plyValue::setFromBytes(plyType t, const unsigned char* bytes)
{
    type = t;
    // Unsigned types are zero-extended, so a UChar byte 0xFF becomes 255, not -1.
    switch (t) {
    case plyType::Char:
        integer = load<std::int8_t>(bytes);
        break;
    case plyType::UChar:
        integer = load<std::uint8_t>(bytes);
        break;
    case plyType::Short:
        integer = load<std::int16_t>(bytes);
        break;
    case plyType::UShort:
        integer = load<std::uint16_t>(bytes);
        break;
    case plyType::Int:
        integer = load<std::int32_t>(bytes);
        break;
    case plyType::UInt:
        integer = load<std::uint32_t>(bytes);
        break;
    case plyType::Float:
        floating = load<float>(bytes);
        break;
    case plyType::Double:
        floating = load<double>(bytes);
        break;
    }
}

int plyValue::toBytes(unsigned char* bytes) const
{
    // Integer types are narrowed by conversion, keeping the low bytes: 300 stored as UChar gives
    // 44.
    switch (type) {
    case plyType::Char:
        return store(bytes, std::int8_t(integer));
    case plyType::UChar:
        return store(bytes, std::uint8_t(integer));
    case plyType::Short:
        return store(bytes, std::int16_t(integer));
    case plyType::UShort:
        return store(bytes, std::uint16_t(integer));
    case plyType::Int:
        return store(bytes, std::int32_t(integer));
    case plyType::UInt:
        return store(bytes, std::uint32_t(integer));
    case plyType::Float:
        return store(bytes, float(floating));
    case plyType::Double:
        return store(bytes, floating);
    }
    // Reached only for a type value outside the eight enumerators; no bytes are written.
    return 0;
}

float plyValue::asFloat() const
{
    return isFloating() ? float(floating) : float(integer);
}

std::int64_t plyValue::asInt() const
{
    // Truncation goes toward zero, so -2.7 gives -2.
    return isFloating() ? truncated(floating) : integer;
}

} // namespace niTypes
