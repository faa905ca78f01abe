#pragma once

#include <array>

namespace niTypes {

// A 3x4 projection matrix of a texture: three rows of four floats, row-major; zero when new.
struct niMatrix34f
{
    std::array<float, 12> m{};

    float& operator[](int i) { return m[i]; }
    const float& operator[](int i) const { return m[i]; }
    float* data() { return m.data(); }
    const float* data() const { return m.data(); }

    friend bool operator==(const niMatrix34f& a, const niMatrix34f& b) { return a.m == b.m; }
    friend bool operator!=(const niMatrix34f& a, const niMatrix34f& b) { return a.m != b.m; }
};

} // namespace niTypes
