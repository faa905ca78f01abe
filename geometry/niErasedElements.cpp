/*
 * Restores and re-removes recorded hidden elements. keptPlaces maps each kept element's index
 * after the removal back to its index before. merged then interleaves kept and removed arrays at
 * their old places. restoreErasedElements rebuilds vertices, triangles, normals, texture
 * coordinates and material lists, swaps them into the surface and releases derived data.
 * removeErasedElements turns the recorded places into visibility flags and reapplies the removal.
 */
#include "geometry/niErasedElements.h"

#include "geometry/niPolySurface.h"
#include "geometry/niRemoveHidden.h"

#include <stdexcept>

namespace niTypes {

namespace {

// Every derived array except the texture data; the vertex normals are set again afterwards.
constexpr int kReleaseMask = static_cast<int>(0xFFFEFFFE);

template <typename T> std::size_t bytesOf(const std::vector<T>& values)
{
    // Capacity, not size, so reserved but unused room is counted too.
    return values.capacity() * sizeof(T);
}

// The old index of every element that stayed, from the places of those that went.
std::vector<int> keptPlaces(std::size_t keptCount, const niIndexRuns& removedPlaces)
{
    std::vector<int> places(keptCount);
    std::size_t k = 0;
    int old = 0;
    const auto keepUntil = [&](int end) {
        // Both counters stop at keptCount, so an index past the kept total is never written.
        for (; old < end && k < keptCount; ++old)
            places[k++] = old;
    };
    removedPlaces.forEach([&](std::size_t, int removed) {
        // Example: keptCount 3 with removed places {1, 2} keeps 0. It then skips to 3, and the
        // final call keeps 3 and 4, giving [0, 3, 4].
        keepUntil(removed);
        old = removed + 1;
    });
    // The array length before the removal is the kept count plus the removed count.
    keepUntil(int(keptCount + removedPlaces.size()));
    return places;
}

// The array before the removal: the kept values at their old places, the removed ones at theirs.
template <typename T>
std::vector<T> merged(const std::vector<T>& kept, const std::vector<int>& keptAt,
                      const std::vector<T>& removed, const niIndexRuns& removedAt)
{
    std::vector<T> all(kept.size() + removed.size());
    for (std::size_t k = 0; k < kept.size(); ++k)
        all[std::size_t(keptAt[k])] = kept[k];
    // at() throws if a removed place lies outside the merged length.
    removedAt.forEach([&](std::size_t k, int place) { all.at(std::size_t(place)) = removed[k]; });
    return all;
}

} // namespace

std::size_t niErasedElements::bytes() const
{
    std::size_t total = sizeof(*this) + vertexPlaces.bytes() + bytesOf(vertices) +
                        bytesOf(vertexCoordinates) + bytesOf(vertexNormals) + trianglePlaces.bytes() +
                        bytesOf(triangles) + bytesOf(changedNormalPlaces) + bytesOf(changedNormals) +
                        bytesOf(materials);
    for (const MaterialLists& lists : materials)
        total += bytesOf(lists.triangles) + bytesOf(lists.indices) + bytesOf(lists.coordinates);
    return total;
}

void restoreErasedElements(niPolySurface& surface, const niErasedElements& erased)
{
    const std::size_t keptVertexCount = surface.vertices().size();
    const std::size_t vertexCount = keptVertexCount + erased.vertexPlaces.size();
    // Each removed vertex and triangle needs its place. Material lists, when recorded, must match
    // the surface's materials one for one.
    if (erased.vertices.size() != erased.vertexPlaces.size() ||
        erased.triangles.size() != erased.trianglePlaces.size() ||
        (!erased.materials.empty() && erased.materials.size() != surface.materials().size()))
        throw std::invalid_argument("the erased elements do not fit the surface");
    const std::vector<int> vertexAt = keptPlaces(keptVertexCount, erased.vertexPlaces);
    const std::vector<int> triangleAt = keptPlaces(surface.triangles().size(), erased.trianglePlaces);

    std::vector<niPoint3<int>> keptTriangles = surface.triangles();
    // Kept triangles' corners are renumbered from post-removal to pre-removal vertex indices
    // before merging.
    for (niPoint3<int>& t : keptTriangles)
        t = {vertexAt.at(std::size_t(t.x)), vertexAt.at(std::size_t(t.y)), vertexAt.at(std::size_t(t.z))};
    std::vector<niPoint3<int>> triangles =
        merged(keptTriangles, triangleAt, erased.triangles, erased.trianglePlaces);
    std::vector<niPoint3<float>> vertices =
        merged(surface.vertices(), vertexAt, erased.vertices, erased.vertexPlaces);

    std::vector<niPoint3<float>> normals;
    // Without triangles left the removal built no normals: then every remaining one was recorded.
    const bool normalsLeft = surface.vertexNormals().size() == keptVertexCount;
    // Normals are restored only when the record held them. The kept vertices' normals must come
    // either from the surface or, when it has none, entirely from the recorded changed ones.
    if (erased.hadNormals && (normalsLeft || erased.changedNormalPlaces.size() == keptVertexCount)) {
        std::vector<niPoint3<float>> kept =
            normalsLeft ? surface.vertexNormals() : std::vector<niPoint3<float>>(keptVertexCount);
        for (std::size_t k = 0; k < erased.changedNormalPlaces.size(); ++k)
            kept.at(std::size_t(erased.changedNormalPlaces[k])) = erased.changedNormals[k];
        normals = merged(kept, vertexAt, erased.vertexNormals, erased.vertexPlaces);
    }
    std::vector<niPoint2<float>>& coordinates = surface.wholeTexture().coordinates;
    // Texture coordinates are merged only when they are sized to the kept vertices.
    if (!erased.vertexCoordinates.empty() && coordinates.size() == keptVertexCount)
        coordinates = merged(coordinates, vertexAt, erased.vertexCoordinates, erased.vertexPlaces);
    for (std::size_t m = 0; m < erased.materials.size(); ++m) {
        niTextureMaterial& material = surface.materials()[m];
        material.triangles = erased.materials[m].triangles;
        material.indices = erased.materials[m].indices;
        material.coordinates = erased.materials[m].coordinates;
    }

    surface.vertices().swap(vertices);
    surface.triangles().swap(triangles);
    // Derived data is released after the swap, so nothing built for the reduced mesh survives.
    surface.releaseData(kReleaseMask);
    // A normal array of the wrong length is dropped rather than installed.
    if (normals.size() == vertexCount)
        surface.setVertexNormals(std::move(normals));
    if (surface.hasMaterials()) {
        // Material lists were replaced, so the triangle tables are rebuilt from them.
        surface.rebuildTriangleTable();
        surface.rebuildUntexturedTriangles();
    }
    surface.incrementRevision();
}

void removeErasedElements(niPolySurface& surface, const niErasedElements& erased)
{
    std::vector<unsigned char> vertexVisible(surface.vertices().size(), 1);
    std::vector<unsigned char> triangleVisible(surface.triangles().size(), 1);
    // at() throws if a recorded place lies outside the current surface.
    erased.vertexPlaces.forEach([&](std::size_t, int v) { vertexVisible.at(std::size_t(v)) = 0; });
    erased.trianglePlaces.forEach([&](std::size_t, int k) { triangleVisible.at(std::size_t(k)) = 0; });
    removeHiddenElements(surface, vertexVisible, triangleVisible);
}

} // namespace niTypes
