/*
 * Walks the triangles once, keeping one open run and its lowest and highest vertex index. Each
 * triangle joins the open run while the joined span stays within the allowance for the run's new
 * length; otherwise the open run is closed and the triangle starts the next one. Every triangle
 * lands in exactly one run, in order and without gaps.
 */
#include "tools/niIndexRuns.h"

#include <algorithm>
#include <cstdint>

namespace niControls {

std::vector<niIndexRun> narrowIndexRuns(const niTypes::niPoint3<int>* triangles, std::size_t count,
                                        std::size_t narrowRange, std::size_t spanPerTriangle)
{
    std::vector<niIndexRun> runs;
    if (count == 0)
        return runs;
    // The allowance grows with the run: with the defaults, a run of 20000 triangles may span
    // 120000 indices.
    const auto allowed = [&](std::size_t length) { return std::max(narrowRange, spanPerTriangle * length); };
    // The difference is taken in 64 bits so that extreme indices cannot overflow int.
    const auto span = [](int lowest, int highest) { return std::size_t(std::int64_t(highest) - lowest); };
    niIndexRun run{0, 0, 0, 0, false};
    for (std::size_t k = 0; k < count; ++k) {
        const niTypes::niPoint3<int>& t = triangles[k];
        const int lowest = std::min({t.x, t.y, t.z});
        const int highest = std::max({t.x, t.y, t.z});
        if (run.end > run.begin) {
            const int joinedLowest = std::min(run.lowest, lowest);
            const int joinedHighest = std::max(run.highest, highest);
            // k + 1 - run.begin is the length the run would have with triangle k added.
            if (span(joinedLowest, joinedHighest) <= allowed(k + 1 - run.begin)) {
                run = {run.begin, k + 1, joinedLowest, joinedHighest, false};
                continue;
            }
            runs.push_back(run);
        }
        // A triangle alone is checked against allowed(1), the larger of narrowRange and
        // spanPerTriangle.
        run = {k, k + 1, lowest, highest, span(lowest, highest) > allowed(1)};
        if (run.wide) {
            runs.push_back(run);
            // An empty run starting after the wide triangle stops the next triangle from joining
            // it.
            run = {k + 1, k + 1, 0, 0, false};
        }
    }
    // Closes the run still open after the last triangle.
    if (run.end > run.begin)
        runs.push_back(run);
    return runs;
}

} // namespace niControls
