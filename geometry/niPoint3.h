#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace niTypes {

// Three packed components; arrays of them are plain x y z runs handed to OpenGL and the file writers.
template <typename T> struct niPoint3
{
    T x{};
    T y{};
    T z{};

    niPoint3() = default;
    niPoint3(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}

    T& operator[](int i) { return (&x)[i]; }
    const T& operator[](int i) const { return (&x)[i]; }

    niPoint3& operator+=(const niPoint3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    niPoint3& operator-=(const niPoint3& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    niPoint3& operator*=(T s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    friend niPoint3 operator+(niPoint3 a, const niPoint3& b) { return a += b; }
    friend niPoint3 operator-(niPoint3 a, const niPoint3& b) { return a -= b; }
    friend niPoint3 operator*(niPoint3 a, T s) { return a *= s; }
    friend niPoint3 operator*(T s, niPoint3 a) { return a *= s; }
    friend niPoint3 operator-(const niPoint3& a) { return niPoint3(-a.x, -a.y, -a.z); }
    friend bool operator==(const niPoint3& a, const niPoint3& b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    friend bool operator!=(const niPoint3& a, const niPoint3& b) { return !(a == b); }
};

static_assert(sizeof(niPoint3<float>) == 12, "niPoint3<float> must be packed");
static_assert(sizeof(niPoint3<int>) == 12, "niPoint3<int> must be packed");

// Lengths below this are treated as zero by normalize.
constexpr double kLengthEpsilon = 2.220446049250313e-16;
// Components within this of zero make a point "zero".
constexpr float kZeroEpsilon = 1.1920929e-7f;

inline float dot(const niPoint3<float>& a, const niPoint3<float>& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline niPoint3<float> cross(const niPoint3<float>& a, const niPoint3<float>& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float squaredLength(const niPoint3<float>& p)
{
    return static_cast<float>(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z);
}

inline float length(const niPoint3<float>& p)
{
    return std::sqrt(squaredLength(p));
}

// Scales p to unit length; a point shorter than kLengthEpsilon is left as it is (scaled by 1,
// without a branch, so that loops over many points vectorise).
inline void normalize(niPoint3<float>& p)
{
    const double x = p.x, y = p.y, z = p.z;
    const double len = std::sqrt(x * x + y * y + z * z);
    const double scale = len > kLengthEpsilon ? 1.0 / len : 1.0;
    p.x = static_cast<float>(x * scale);
    p.y = static_cast<float>(y * scale);
    p.z = static_cast<float>(z * scale);
}

inline bool isZero(const niPoint3<float>& p)
{
    return std::fabs(p.x) <= kZeroEpsilon && std::fabs(p.y) <= kZeroEpsilon && std::fabs(p.z) <= kZeroEpsilon;
}

// Component-wise mean of a non-empty point list, summed in double precision: a sum in single
// precision stops growing long before the end of a scan's millions of points, or of points far
// from the origin.
niPoint3<float> mean(const std::vector<niPoint3<float>>& points);

} // namespace niTypes
