#include "geometry/niPolySurface.h"

namespace niTypes {

void niPolySurface::releaseData(int mask)
{
    if (mask & CURVATURE_BITS)
        releaseCurvature(mask);
    if (mask & TEXTURES)
        releaseTextures();
    if (mask & ADJACENCY_BITS)
        releaseAdjacency(mask);
    if (mask & NORMALS_BITS)
        releaseNormals(mask);
    if (mask & BASE)
        releaseBase();
}

int niPolySurface::update(int requested, int stale)
{
    if (isEmpty())
        return 0;
    const int r = requested & 0xFFFFFF;
    int s = stale;
    int rebuilt = 0;
    const auto done = [&](int bits) {
        rebuilt |= bits;
        s &= ~bits;
    };

    if ((r & MEAN_CURVATURE) && ((s & MEAN_CURVATURE) || !hasMeanCurvature())) {
        const int adjacency = updateAdjacency(TRIANGLE_NEIGHBOURS, s);
        const int normals = updateNormals(TRIANGLE_AREAS | TRIANGLE_NORMALS | EDGE_LENGTHS | TRIANGLE_CENTRES,
                                          s & ~adjacency);
        buildMeanCurvature();
        done(adjacency | normals | MEAN_CURVATURE);
    }
    if ((r & GAUSS_CURVATURE) && ((s & GAUSS_CURVATURE) || !hasGaussCurvature())) {
        const int adjacency = updateAdjacency(VERTEX_TRIANGLES | VERTEX_NEIGHBOURS | BOUNDARY_VERTICES, s);
        const int normals = updateNormals(TRIANGLE_AREAS | CORNER_ANGLES, s & ~adjacency);
        buildGaussCurvature();
        done(adjacency | normals | GAUSS_CURVATURE);
    }
    const bool fitDue = (s & CURVATURE_FIT) || !hasGaussCurvature() || !hasMeanCurvature() ||
                        !hasFitNormals() || vertexNormals().empty();
    if ((r & CURVATURE_FIT) && fitDue) {
        const int adjacency = updateAdjacency(VERTEX_NEIGHBOURS, s);
        const int normals = updateNormals(VERTEX_NORMALS, s & ~adjacency);
        buildCurvatureFit();
        done(adjacency | normals | CURVATURE_FIT | MEAN_CURVATURE | GAUSS_CURVATURE);
    }
    if ((r & PRINCIPAL_CURVATURES) && ((s & PRINCIPAL_CURVATURES) || !hasPrincipalCurvatures())) {
        const int adjacency = updateAdjacency(ADJACENCY_BITS, s);
        done(adjacency);
        done(updateNormals(NORMALS_BITS, s));
        if ((s & MEAN_CURVATURE) || !hasMeanCurvature()) {
            buildMeanCurvature();
            done(MEAN_CURVATURE);
        }
        if ((s & GAUSS_CURVATURE) || !hasGaussCurvature()) {
            buildGaussCurvature();
            done(GAUSS_CURVATURE);
        }
        buildPrincipalCurvatures();
        done(PRINCIPAL_CURVATURES);
    }
    if (r & TEXTURES)
        done(updateTextures(r, s));
    if ((r & ADJACENCY_BITS) && (rebuilt & ADJACENCY_BITS) != ADJACENCY_BITS)
        done(updateAdjacency(r & ADJACENCY_BITS, s));
    if ((requested & NORMALS_BITS) && (rebuilt & NORMALS_BITS) != NORMALS_BITS)
        done(updateNormals(requested & NORMALS_BITS, s));
    return rebuilt;
}

void niPolySurface::translate(const niPoint3<float>& offset)
{
    for (auto& v : vertices())
        v += offset;
    translateCentres(offset);
}

niPoint3<float> niPolySurface::centroid() const
{
    return vertices().empty() ? niPoint3<float>() : mean(vertices());
}

} // namespace niTypes
