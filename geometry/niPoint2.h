#pragma once

namespace niTypes {

// Two packed components; niPoint2<float> holds texture coordinates (u in x, v in y).
template <typename T> struct niPoint2
{
    T x{};
    T y{};

    niPoint2() = default;
    niPoint2(T x_, T y_) : x(x_), y(y_) {}

    friend bool operator==(const niPoint2& a, const niPoint2& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const niPoint2& a, const niPoint2& b) { return !(a == b); }
};

static_assert(sizeof(niPoint2<float>) == 8, "niPoint2<float> must be packed");

} // namespace niTypes
