#include "formats/niSurfaceFill.h"

#include "geometry/niPolySurface.h"

namespace niTypes {

void fillSurface(niPolySurface& surface, niMeshArrays& mesh)
{
    if (!surface.isEmpty())
        surface.releaseData(niSurface::ALL_BITS);
    surface.vertices().swap(mesh.vertices);
    surface.triangles().swap(mesh.triangles);
}

void adoptMaterial(niPolySurface& surface, niTextureMaterial& from)
{
    niTextureMaterial& material = surface.addMaterial();
    material.triangles = std::move(from.triangles);
    material.indices = std::move(from.indices);
    material.coordinates = std::move(from.coordinates);
    material.image = std::move(from.image);
}

void takeSurface(niPolySurface& target, niPolySurface& source)
{
    niMeshArrays mesh;
    mesh.vertices.swap(source.vertices());
    mesh.triangles.swap(source.triangles());
    fillSurface(target, mesh);
    target.wholeTexture().coordinates.swap(source.wholeTexture().coordinates);
    target.wholeTexture().image = std::move(source.wholeTexture().image);
    for (niTextureMaterial& material : source.materials())
        adoptMaterial(target, material);
    if (!target.hasMaterials())
        return;
    target.rebuildTriangleTable();
    target.rebuildUntexturedTriangles();
}

bool indicesValid(const niMeshArrays& mesh)
{
    const auto count = static_cast<unsigned>(mesh.vertices.size());
    for (const niPoint3<int>& t : mesh.triangles)
        if (static_cast<unsigned>(t.x) >= count || static_cast<unsigned>(t.y) >= count ||
            static_cast<unsigned>(t.z) >= count)
            return false;
    return true;
}

} // namespace niTypes
