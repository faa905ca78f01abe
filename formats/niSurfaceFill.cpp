/*
 * Moves mesh arrays and materials into surfaces, and checks index triples against a vertex count.
 * fillSurface and takeSurface swap arrays rather than copy them, so the source is left holding the
 * target's previous arrays.
 */
#include "formats/niSurfaceFill.h"

#include "geometry/niPolySurface.h"

namespace niTypes {

void fillSurface(niPolySurface& surface, niMeshArrays& mesh)
{
    if (!surface.isEmpty())
        surface.releaseData(niSurface::ALL_BITS);
    // The swap leaves the surface's released arrays in mesh.
    surface.vertices().swap(mesh.vertices);
    surface.triangles().swap(mesh.triangles);
}

void adoptMaterials(niPolySurface& surface, std::vector<niTextureMaterial>& materials)
{
    for (niTextureMaterial& from : materials) {
        niTextureMaterial& material = surface.addMaterial();
        material.triangles = std::move(from.triangles);
        material.indices = std::move(from.indices);
        material.coordinates = std::move(from.coordinates);
        material.image = std::move(from.image);
    }
    // The triangle tables are rebuilt only when the surface has materials.
    if (!surface.hasMaterials())
        return;
    surface.rebuildTriangleTable();
    surface.rebuildUntexturedTriangles();
}

void takeSurface(niPolySurface& target, niPolySurface& source)
{
    niMeshArrays mesh;
    mesh.vertices.swap(source.vertices());
    mesh.triangles.swap(source.triangles());
    fillSurface(target, mesh);
    // Vertex normals are set only when the source has any.
    if (!source.vertexNormals().empty())
        target.setVertexNormals(source.vertexNormals());
    target.wholeTexture().coordinates.swap(source.wholeTexture().coordinates);
    target.wholeTexture().image = std::move(source.wholeTexture().image);
    adoptMaterials(target, source.materials());
}

bool indicesBelow(const std::vector<niPoint3<int>>& triples, std::size_t count)
{
    // Casting to unsigned turns a negative index into a large one, so -1 becomes UINT_MAX and
    // fails the same single comparison as an index that is too large.
    const auto limit = static_cast<unsigned>(count);
    for (const niPoint3<int>& t : triples)
        if (static_cast<unsigned>(t.x) >= limit || static_cast<unsigned>(t.y) >= limit ||
            static_cast<unsigned>(t.z) >= limit)
            return false;
    return true;
}

} // namespace niTypes
