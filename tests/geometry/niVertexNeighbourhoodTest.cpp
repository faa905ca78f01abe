#include "TestMeshes.h"

#include "geometry/niVertexNeighbourhood.h"

#include <gtest/gtest.h>

#include <vector>

using namespace niTypes;

namespace {

// The breadth-first search with a fresh visited list for every centre.
std::vector<int> gatherWithFreshMarks(const niPolySurface& s, int centre, int expansions)
{
    const auto& offsets = s.vertexNeighbourOffsets();
    const auto& list = s.vertexNeighbours();
    std::vector<bool> visited(s.vertices().size());
    std::vector<int> out{centre};
    visited[centre] = true;
    std::size_t start = 0;
    for (int e = 0; e < expansions; ++e) {
        const std::size_t end = out.size();
        for (std::size_t i = start; i < end; ++i)
            for (int k = offsets[out[i]]; k < offsets[out[i] + 1]; ++k)
                if (!visited[list[k]]) {
                    visited[list[k]] = true;
                    out.push_back(list[k]);
                }
        start = end;
    }
    return out;
}

} // namespace

TEST(niVertexNeighbourhood, SameOrderAsFreshMarksForEveryCentre)
{
    niPolySurface sphere = makeSphere(3, 1.0f);
    sphere.update(niSurface::VERTEX_NEIGHBOURS, 0);
    niVertexNeighbourhood neighbourhood(sphere.vertexNeighbourOffsets(), sphere.vertexNeighbours());
    std::vector<int> gathered;
    for (int v = 0; v < static_cast<int>(sphere.vertices().size()); ++v) {
        neighbourhood.gather(v, 3, gathered);
        ASSERT_EQ(gathered, gatherWithFreshMarks(sphere, v, 3)) << v;
    }
    neighbourhood.gather(0, 0, gathered);
    EXPECT_EQ(gathered, std::vector<int>{0});
    neighbourhood.gather(12, 1, gathered);
    EXPECT_EQ(gathered.size(), 7u) << "a valence-6 vertex and its ring";
}
