/*
 * Builds pixel brush shapes: a filled disc as a one-byte mask and a circle as an ordered ring of
 * points. Both take their widths from halfChord, so a mask and an outline of the same radius cover
 * the same pixels.
 */
#include "tools/niBrushShapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace niControls {

namespace {

// Gives the rounded half-width of a circle at a distance from its centre. A distance beyond the
// radius clamps to 0, so no negative is square-rooted. Example: radius 5 at distance 3 gives
// sqrt(16) = 4.
int halfChord(int radius, int distance)
{
    const float squared = float(radius) * float(radius) - float(distance) * float(distance);
    return int(std::sqrt(std::max(squared, 0.0f)) + 0.5f);
}

} // namespace

niTypes::niImage<unsigned char> niCircularMask(int side)
{
    niTypes::niImage<unsigned char> mask(side, side, 1, side);
    std::memset(mask.data, 0, std::size_t(mask.size));
    // c is both the centre pixel and the radius: side 5 gives c = 2. An even side such as 4 also
    // gives c = 2, so the disc runs one pixel past the last row and column, and the bounds checks
    // cut it there.
    const int c = side / 2;
    for (int j = 0; j <= c; ++j) {
        const int e = halfChord(c, j);
        const int first = std::max(c - e, 0);
        const int last = std::min(c + e, side - 1);
        // Each j fills the two rows mirrored about the centre. For j = 0 both are the centre row,
        // so that row is filled twice.
        for (int row : {c - j, c + j}) {
            if (row < 0 || row >= side)
                continue;
            std::fill(mask.row(row) + first, mask.row(row) + last + 1, static_cast<unsigned char>(255));
        }
    }
    return mask;
}

std::vector<wxPoint> niCircleOutline(int radius, const wxPoint& centre)
{
    std::vector<wxPoint> quadrant;
    int previous = 0;
    // Example for radius 3: x = 0, 1, 2, 3 give y = 3, 3, 2, 0. The jump from 2 to 0 inserts the
    // skipped row 1 as (halfChord(3, 1) = 3, 1).
    for (int x = 0; x <= radius; ++x) {
        const int y = halfChord(radius, x);
        // Where the circle falls steeply, the rows skipped between two columns are filled in.
        if (x > 0 && std::abs(y - previous) > 1) {
            const int step = y > previous ? 1 : -1;
            for (int e = previous + step; e != y; e += step)
                quadrant.emplace_back(halfChord(radius, e), e);
        }
        quadrant.emplace_back(x, y);
        previous = y;
    }
    // Each mirrored quadrant starts where the previous one ended. The four axis points therefore
    // appear twice, and the loop ends on its first point.
    std::vector<wxPoint> loop(quadrant);
    for (auto it = quadrant.rbegin(); it != quadrant.rend(); ++it)
        loop.emplace_back(it->x, -it->y);
    for (const wxPoint& p : quadrant)
        loop.emplace_back(-p.x, -p.y);
    for (auto it = quadrant.rbegin(); it != quadrant.rend(); ++it)
        loop.emplace_back(-it->x, it->y);
    // The centre is added only after mirroring, so all reflections happen about the origin.
    for (wxPoint& p : loop)
        p += centre;
    return loop;
}

} // namespace niControls
