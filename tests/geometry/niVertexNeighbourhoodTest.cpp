/*
 * Checks that a niVertexNeighbourhood reused across centres gathers the same vertices as a new one
 * built for each centre, on a sphere mesh whose vertex-neighbour tables are computed first.
 */
#include "TestMeshes.h"

#include "geometry/niVertexNeighbourhood.h"

#include <gtest/gtest.h>

#include <vector>

using namespace niTypes;

TEST(niVertexNeighbourhood, ReusedMarksGatherAsFreshOnesForEveryCentre)
{
    niPolySurface sphere = makeSphere(3, 1.0f);
    sphere.update(niSurface::VERTEX_NEIGHBOURS, 0);
    const auto& offsets = sphere.vertexNeighbourOffsets();
    const auto& list = sphere.vertexNeighbours();
    niVertexNeighbourhood neighbourhood(offsets, list);
    std::vector<int> gathered, fresh;
    for (int v = 0; v < static_cast<int>(sphere.vertices().size()); ++v) {
        neighbourhood.gather(v, 3, gathered);
        niVertexNeighbourhood(offsets, list).gather(v, 3, fresh);
        ASSERT_EQ(gathered, fresh) << v;
    }
    // With 0 as the second argument only the centre is gathered; with 1, vertex 12 comes back with
    // its six neighbours, seven in all.
    neighbourhood.gather(0, 0, gathered);
    EXPECT_EQ(gathered, std::vector<int>{0});
    neighbourhood.gather(12, 1, gathered);
    EXPECT_EQ(gathered.size(), 7u) << "a valence-6 vertex and its ring";
}
