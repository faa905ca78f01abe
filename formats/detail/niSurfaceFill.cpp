/*
 * Hands mesh arrays and texture materials to niPolySurface objects by swapping vectors and moving
 * images instead of copying them. fillSurface sets the base arrays and adoptMaterials then appends
 * the materials and rebuilds the surface's triangle tables. takeSurface and combineSurfaces both
 * call these two in that order. firstIndexOutside and indicesBelow check index triples against a
 * count.
 */
#include "formats/detail/niSurfaceFill.h"

#include "geometry/niPolySurface.h"

namespace niTypes {

void fillSurface(niPolySurface& surface, niMeshArrays& mesh)
{
    if (!surface.isEmpty())
        surface.releaseData(niSurface::ALL_BITS);
    // The swap leaves the caller's mesh holding the surface's released arrays rather than its own.
    surface.vertices().swap(mesh.vertices);
    surface.triangles().swap(mesh.triangles);
}

void adoptMaterials(niPolySurface& surface, std::vector<niTextureMaterial>& materials)
{
    for (niTextureMaterial& from : materials) {
        // Each source entry stays in the vector, with its lists and image moved out.
        niTextureMaterial& material = surface.addMaterial();
        material.triangles = std::move(from.triangles);
        material.indices = std::move(from.indices);
        material.coordinates = std::move(from.coordinates);
        material.image = std::move(from.image);
    }
    // When the input is empty and the surface had no materials, there is no table to rebuild.
    if (!surface.hasMaterials())
        return;
    surface.rebuildTriangleTable();
    surface.rebuildUntexturedTriangles();
}

void takeSurface(niPolySurface& target, niPolySurface& source)
{
    niMeshArrays mesh;
    // The source's arrays are swapped into a local mesh, and the source receives the mesh's empty
    // vectors.
    mesh.vertices.swap(source.vertices());
    mesh.triangles.swap(source.triangles());
    fillSurface(target, mesh);
    // Vertex normals are set only when the source has some.
    if (!source.vertexNormals().empty())
        target.setVertexNormals(source.vertexNormals());
    // The swap hands the target's former whole-texture coordinates to the source.
    target.wholeTexture().coordinates.swap(source.wholeTexture().coordinates);
    target.wholeTexture().image = std::move(source.wholeTexture().image);
    adoptMaterials(target, source.materials());
}

void combineSurfaces(niPolySurface& target, std::vector<niPolySurface>& parts)
{
    niMeshArrays mesh;
    std::vector<niTextureMaterial> materials;
    for (niPolySurface& part : parts) {
        // These are this part's offsets in the combined arrays, taken before anything is appended.
        // With a first part of 4 vertices, the second part's triangle (0,1,2) becomes (4,5,6).
        const int vertexBase = static_cast<int>(mesh.vertices.size());
        const int triangleBase = static_cast<int>(mesh.triangles.size());
        mesh.vertices.insert(mesh.vertices.end(), part.vertices().begin(), part.vertices().end());
        for (const niPoint3<int>& t : part.triangles())
            mesh.triangles.emplace_back(t.x + vertexBase, t.y + vertexBase, t.z + vertexBase);
        if (part.hasWholeTexture() && !part.wholeTexture().coordinates.empty()) {
            // A whole-surface texture becomes a material over all of the part's triangles: with
            // triangleBase 10 and 5 triangles it lists 10 to 14.
            niTextureMaterial& material = materials.emplace_back(nullptr, false);
            for (std::size_t t = 0; t < part.triangles().size(); ++t)
                material.triangles.push_back(triangleBase + static_cast<int>(t));
            // The part's unshifted vertex indices serve as this material's coordinate indices,
            // because the coordinates stay numbered per part.
            material.indices = part.triangles();
            material.coordinates = std::move(part.wholeTexture().coordinates);
            material.image = std::move(part.wholeTexture().image);
        }
        for (niTextureMaterial& from : part.materials()) {
            niTextureMaterial& material = materials.emplace_back(nullptr, false);
            // Only the triangle numbers shift. The indices and coordinates belong to the material
            // and keep their own numbering.
            for (const int t : from.triangles)
                material.triangles.push_back(t + triangleBase);
            material.indices = std::move(from.indices);
            material.coordinates = std::move(from.coordinates);
            material.image = std::move(from.image);
        }
        // The part's vertices were copied, not moved, so it is released here.
        part.releaseData(niSurface::ALL_BITS);
    }
    fillSurface(target, mesh);
    adoptMaterials(target, materials);
}

std::size_t firstIndexOutside(const std::vector<niPoint3<int>>& triples, std::size_t count)
{
    // Converting to unsigned turns a negative index into a very large value, so one comparison
    // catches both cases: -1 becomes 4294967295, which is at or above any count.
    const auto limit = static_cast<unsigned>(count);
    for (std::size_t i = 0; i < triples.size(); ++i) {
        const niPoint3<int>& t = triples[i];
        if (static_cast<unsigned>(t.x) >= limit || static_cast<unsigned>(t.y) >= limit ||
            static_cast<unsigned>(t.z) >= limit)
            return i;
    }
    return triples.size();
}

bool indicesBelow(const std::vector<niPoint3<int>>& triples, std::size_t count)
{
    return firstIndexOutside(triples, count) == triples.size();
}

} // namespace niTypes
