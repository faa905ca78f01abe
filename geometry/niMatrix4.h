#pragma once

#include "geometry/niPoint3.h"

#include <array>
#include <cmath>

namespace niTypes {

// A 4x4 matrix, row-major (element (r, c) at 4r + c), applied to column vectors, so the
// translation sits at indices 3, 7 and 11. A new matrix is the identity.
template <typename T> struct niMatrix4
{
    std::array<T, 16> m;

    niMatrix4() { setIdentity(); }

    T& operator[](int i) { return m[i]; }
    const T& operator[](int i) const { return m[i]; }
    T* data() { return m.data(); }
    const T* data() const { return m.data(); }

    void setIdentity()
    {
        m.fill(T(0));
        m[0] = m[5] = m[10] = m[15] = T(1);
    }

    void fill(T value) { m.fill(value); }

    void negate()
    {
        for (auto& e : m)
            e = -e;
    }

    // Rows 0..2 applied to (x, y, z, 1), in single precision.
    niPoint3<float> transform(const niPoint3<float>& p) const
    {
        niPoint3<float> r;
        for (int row = 0; row < 3; ++row) {
            const T* e = &m[4 * row];
            r[row] = float(e[0]) * p.x + float(e[1]) * p.y + float(e[2]) * p.z + float(e[3]);
        }
        return r;
    }

    // The upper-left 3x3 block, row-major.
    std::array<T, 9> upper3x3() const { return {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]}; }

    friend niMatrix4 operator*(const niMatrix4& a, const niMatrix4& b)
    {
        niMatrix4 r;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                T sum = T(0);
                for (int k = 0; k < 4; ++k)
                    sum += a.m[4 * row + k] * b.m[4 * k + col];
                r.m[4 * row + col] = sum;
            }
        return r;
    }

    friend bool operator==(const niMatrix4& a, const niMatrix4& b) { return a.m == b.m; }
    friend bool operator!=(const niMatrix4& a, const niMatrix4& b) { return a.m != b.m; }

    static niMatrix4 translation(const niPoint3<float>& t)
    {
        niMatrix4 r;
        r.m[3] = t.x;
        r.m[7] = t.y;
        r.m[11] = t.z;
        return r;
    }

    // Rotation by angle (radians) about axis; the axis is used as given, not normalised.
    static niMatrix4 rotation(T angle, const niPoint3<float>& axis)
    {
        const T c = std::cos(angle), s = std::sin(angle), k = T(1) - c;
        const T x = axis.x, y = axis.y, z = axis.z;
        niMatrix4 r;
        r.m = {k * x * x + c,
               k * x * y - s * z,
               k * x * z + s * y,
               T(0), //
               k * x * y + s * z,
               k * y * y + c,
               k * y * z - s * x,
               T(0), //
               k * x * z - s * y,
               k * y * z + s * x,
               k * z * z + c,
               T(0), //
               T(0),
               T(0),
               T(0),
               T(1)};
        return r;
    }

    // Rotation about the point centre, which stays fixed.
    static niMatrix4 rotation(T angle, const niPoint3<float>& axis, const niPoint3<float>& centre)
    {
        niMatrix4 r = rotation(angle, axis);
        niMatrix4 negated = r;
        negated.negate();
        r.setTranslation(centre + negated.transform(centre));
        return r;
    }

    // Uniform scale by s about the point centre, which stays fixed.
    static niMatrix4 scale(T s, const niPoint3<float>& centre)
    {
        niMatrix4 r;
        r.m[0] = r.m[5] = r.m[10] = s;
        r.m[3] = centre.x - s * centre.x;
        r.m[7] = centre.y - s * centre.y;
        r.m[11] = centre.z - s * centre.z;
        return r;
    }

    void setTranslation(const niPoint3<float>& t)
    {
        m[3] = t.x;
        m[7] = t.y;
        m[11] = t.z;
    }
};

using niMatrix4d = niMatrix4<double>;
using niMatrix4f = niMatrix4<float>;

} // namespace niTypes
