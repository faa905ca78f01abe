#pragma once

#include <cmath>
#include <fstream>
#include <string>

namespace OrvaneTests {

// Writes a closed bottle as an OBJ file, as scanners' tools write them: length along z from
// -length / 2 (bottom) to +length / 2 (top of a neck a third as wide as the body), centred on the
// z axis, in rings of 24 vertices. Its triangles wind counter-clockwise seen from outside, or
// clockwise when asked (their front faces then look inwards). Seen end-on from +z, the body is
// wider in the view than the neck that lies nearer.
inline bool writeBottleObj(const std::string& path, double length, double radius, bool clockwise = false)
{
    const struct
    {
        double along, across;
    } profile[] = {{0, 0}, {0, 1}, {0.1, 1}, {0.5, 1}, {0.72, 0.9}, {0.8, 1 / 3.0}, {1, 1 / 3.0}, {1, 0}};
    constexpr int kAround = 24;
    constexpr int kRings = sizeof(profile) / sizeof(profile[0]);
    std::ofstream out(path);
    out.precision(9);
    for (const auto& ring : profile) {
        for (int k = 0; k < kAround; ++k) {
            const double angle = 2 * M_PI * k / kAround;
            out << "v " << std::cos(angle) * ring.across * radius << ' '
                << std::sin(angle) * ring.across * radius << ' ' << (ring.along - 0.5) * length << '\n';
        }
    }
    // OBJ counts vertices from 1.
    const auto index = [](int ring, int k) { return ring * kAround + k % kAround + 1; };
    for (int ring = 0; ring + 1 < kRings; ++ring) {
        for (int k = 0; k < kAround; ++k) {
            const int a = index(ring, k), b = index(ring, k + 1), c = index(ring + 1, k + 1),
                      d = index(ring + 1, k);
            if (clockwise)
                out << "f " << a << ' ' << c << ' ' << b << "\nf " << a << ' ' << d << ' ' << c << '\n';
            else
                out << "f " << a << ' ' << b << ' ' << c << "\nf " << a << ' ' << c << ' ' << d << '\n';
        }
    }
    return bool(out);
}

} // namespace OrvaneTests
