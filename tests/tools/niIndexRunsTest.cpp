#include "tools/niIndexRuns.h"

#include <gtest/gtest.h>

#include <vector>

using niControls::narrowIndexRuns;
using niControls::niIndexRun;
using niTypes::niPoint3;

namespace {

// A strip of count triangles over two rows of vertices, starting at vertex first.
std::vector<niPoint3<int>> strip(int first, int count)
{
    std::vector<niPoint3<int>> triangles;
    for (int k = 0; k < count; ++k)
        triangles.push_back({first + k, first + k + 1, first + k + 2});
    return triangles;
}

std::vector<std::size_t> boundaries(const std::vector<niIndexRun>& runs)
{
    std::vector<std::size_t> result;
    for (const niIndexRun& run : runs)
        result.push_back(run.end);
    return result;
}

} // namespace

TEST(niIndexRuns, ANarrowPieceIsOneRunWithItsIndexRange)
{
    const std::vector<niPoint3<int>> triangles = strip(100, 50);
    const std::vector<niIndexRun> runs = narrowIndexRuns(triangles.data(), triangles.size(), 16, 6);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].begin, 0u);
    EXPECT_EQ(runs[0].end, 50u);
    EXPECT_EQ(runs[0].lowest, 100);
    EXPECT_EQ(runs[0].highest, 151);
    EXPECT_FALSE(runs[0].wide);
    EXPECT_TRUE(narrowIndexRuns(triangles.data(), 0).empty());
}

// The seam of a closed scan: triangles joining the first vertices with the last ones, among
// ordinary triangles. Each seam triangle is drawn alone; the ordinary ones around it keep their
// narrow runs, and every triangle is in exactly one run, in order.
TEST(niIndexRuns, TrianglesJoiningFarVerticesAreDrawnAloneAndTheRestKeepNarrowRuns)
{
    std::vector<niPoint3<int>> triangles = strip(5000, 20);
    triangles.push_back({0, 9000, 1});
    triangles.push_back({1, 9000, 9001});
    const std::vector<niPoint3<int>> more = strip(5010, 20);
    triangles.insert(triangles.end(), more.begin(), more.end());
    triangles.push_back({9001, 2, 5040});

    const std::vector<niIndexRun> runs = narrowIndexRuns(triangles.data(), triangles.size(), 16, 6);
    EXPECT_EQ(boundaries(runs), (std::vector<std::size_t>{20, 21, 22, 42, 43}));
    const std::vector<bool> wide = {false, true, true, false, true};
    std::size_t next = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].begin, next) << i;
        next = runs[i].end;
        EXPECT_EQ(runs[i].wide, wide[i]) << i;
        if (!wide[i]) {
            EXPECT_LE(runs[i].highest - runs[i].lowest, 6 * int(runs[i].end - runs[i].begin) + 16) << i;
        }
    }
    EXPECT_EQ(runs[1].lowest, 0);
    EXPECT_EQ(runs[1].highest, 9000);
}

// Two regions of the surface far apart in one piece: each is a run of its own, so that what lies
// between them is not copied.
TEST(niIndexRuns, RegionsFarApartInOnePieceAreRunsOfTheirOwn)
{
    std::vector<niPoint3<int>> triangles = strip(0, 30);
    const std::vector<niPoint3<int>> far = strip(1000000, 30);
    triangles.insert(triangles.end(), far.begin(), far.end());
    const std::vector<niIndexRun> runs = narrowIndexRuns(triangles.data(), triangles.size(), 16, 6);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].highest, 31);
    EXPECT_EQ(runs[1].lowest, 1000000);
    EXPECT_FALSE(runs[0].wide || runs[1].wide);
}
