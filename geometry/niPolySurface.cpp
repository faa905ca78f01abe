/*
 * Frees and rebuilds the derived data of the mesh. update takes the curvature kinds in a fixed
 * order, bringing each one's adjacency and normals prerequisites up to date before building it.
 * The bits rebuilt are collected and cleared from the stale set, so a later step does not build
 * the same array again. Adjacency and normals asked for directly come last.
 */
#include "geometry/niPolySurface.h"

namespace niTypes {

namespace {

// The bits of a request that update looks at; higher ones are ignored.
constexpr int kUpdateMask = 0xFFFFFF;

} // namespace

// Curvature, textures, adjacency and normals are freed before the base data they are derived from.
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
    const int wanted = requested & kUpdateMask;
    int outdated = stale;
    int rebuilt = 0;
    // Example: if the mean curvature step rebuilds normals, updateNormals reports vertex normals,
    // triangle normals and areas. Clearing them here keeps the Gauss curvature step from
    // rebuilding areas.
    const auto done = [&](int bits) {
        rebuilt |= bits;
        outdated &= ~bits;
    };

    if ((wanted & MEAN_CURVATURE) && ((outdated & MEAN_CURVATURE) || !hasMeanCurvature())) {
        const int adjacency = updateAdjacency(TRIANGLE_NEIGHBOURS, outdated);
        const int normals = updateNormals(TRIANGLE_AREAS | TRIANGLE_NORMALS | EDGE_LENGTHS | TRIANGLE_CENTRES,
                                          outdated & ~adjacency);
        buildMeanCurvature();
        done(adjacency | normals | MEAN_CURVATURE);
    }
    if ((wanted & GAUSS_CURVATURE) && ((outdated & GAUSS_CURVATURE) || !hasGaussCurvature())) {
        const int adjacency =
            updateAdjacency(VERTEX_TRIANGLES | VERTEX_NEIGHBOURS | BOUNDARY_VERTICES, outdated);
        const int normals = updateNormals(TRIANGLE_AREAS | CORNER_ANGLES, outdated & ~adjacency);
        buildGaussCurvature();
        done(adjacency | normals | GAUSS_CURVATURE);
    }
    // The fit is reported as rebuilding mean and Gauss curvature, so it is due when either is
    // missing, or when the vertex normals are absent or not from the fit.
    const bool fitDue = (outdated & CURVATURE_FIT) || !hasGaussCurvature() || !hasMeanCurvature() ||
                        !hasFitNormals() || vertexNormals().empty();
    if ((wanted & CURVATURE_FIT) && fitDue) {
        const int adjacency = updateAdjacency(VERTEX_NEIGHBOURS, outdated);
        const int normals = updateNormals(VERTEX_NORMALS, outdated & ~adjacency);
        buildCurvatureFit();
        done(adjacency | normals | CURVATURE_FIT | MEAN_CURVATURE | GAUSS_CURVATURE);
    }
    if ((wanted & PRINCIPAL_CURVATURES) && ((outdated & PRINCIPAL_CURVATURES) || !hasPrincipalCurvatures())) {
        const int adjacency = updateAdjacency(ADJACENCY_BITS, outdated);
        done(adjacency);
        done(updateNormals(NORMALS_BITS, outdated));
        // Mean and Gauss curvature are built again only if still outdated or missing, since an
        // earlier step may have cleared them.
        if ((outdated & MEAN_CURVATURE) || !hasMeanCurvature()) {
            buildMeanCurvature();
            done(MEAN_CURVATURE);
        }
        if ((outdated & GAUSS_CURVATURE) || !hasGaussCurvature()) {
            buildGaussCurvature();
            done(GAUSS_CURVATURE);
        }
        buildPrincipalCurvatures();
        done(PRINCIPAL_CURVATURES);
    }
    if (wanted & TEXTURES)
        done(updateTextures(wanted, outdated));
    // Skipped when a curvature step has already rebuilt every adjacency bit.
    if ((wanted & ADJACENCY_BITS) && (rebuilt & ADJACENCY_BITS) != ADJACENCY_BITS)
        done(updateAdjacency(wanted & ADJACENCY_BITS, outdated));
    if ((wanted & NORMALS_BITS) && (rebuilt & NORMALS_BITS) != NORMALS_BITS)
        done(updateNormals(wanted & NORMALS_BITS, outdated));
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
    // mean needs a non-empty list.
    return vertices().empty() ? niPoint3<float>() : mean(vertices());
}

} // namespace niTypes
