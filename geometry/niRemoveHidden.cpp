/*
 * Deletes hidden triangles and vertices from a textured mesh in one rewrite and can record what
 * went. hideUnusedVertices first widens the vertex mask with vertices that only removed triangles
 * used. removeHiddenElements then builds old-to-new vertex and triangle maps and compacts
 * vertices, triangles and either the per-vertex coordinates or the material lists. It then
 * releases derived data and rebuilds normals and texture tables. With a record, recordRemoved
 * captures removed data before the rewrite, and recordChangedNormals compares the old normals with
 * the rebuilt ones.
 */
#include "geometry/niRemoveHidden.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace niTypes {

namespace {

// This mask holds every bit except BASE (0x1) and TEXTURES (0x10000). The rewritten vertices,
// triangles and texture data stay, and every derived array is freed.
constexpr int kReleaseMask = static_cast<int>(0xFFFEFFFE);
constexpr int kRebuildMask = niSurface::VERTEX_NORMALS | niSurface::VERTEX_TRIANGLES;

bool cornerInside(int index, std::size_t count)
{
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

bool triangleInside(const niPoint3<int>& t, std::size_t count)
{
    return cornerInside(t.x, count) && cornerInside(t.y, count) && cornerInside(t.z, count);
}

// Hides every vertex that removed triangles used and no remaining triangle (visible, with visible
// corners) uses; true when anything is hidden at all. Vertices no triangle used keep their entry.
bool hideUnusedVertices(const std::vector<niPoint3<int>>& triangles,
                        std::vector<unsigned char>& vertexVisible,
                        const std::vector<unsigned char>& triangleVisible)
{
    // used keeps the highest mark per vertex, so a vertex touched by both kinds ends as
    // kUsedByRemaining. Example: a vertex in removed triangle 0 and kept triangle 3 gets max(1, 2)
    // = 2 and stays, while one only in triangle 0 stays at 1 and is hidden.
    constexpr unsigned char kUsedByRemoved = 1;
    constexpr unsigned char kUsedByRemaining = 2;
    const std::size_t vertexCount = vertexVisible.size();
    std::vector<unsigned char> used(vertexCount, 0);
    bool anyTriangleHidden = false;
    for (std::size_t k = 0; k < triangles.size(); ++k) {
        const niPoint3<int>& t = triangles[k];
        // This is counted before the range check, so a hidden triangle with an invalid corner
        // still makes the call report a change.
        anyTriangleHidden = anyTriangleHidden || !triangleVisible[k];
        if (!triangleInside(t, vertexCount))
            continue;
        // A triangle with a hidden corner goes too, so its other corners count as used by it only.
        const bool remains = triangleVisible[k] && vertexVisible[std::size_t(t.x)] &&
                             vertexVisible[std::size_t(t.y)] && vertexVisible[std::size_t(t.z)];
        const unsigned char mark = remains ? kUsedByRemaining : kUsedByRemoved;
        for (const int v : {t.x, t.y, t.z})
            used[std::size_t(v)] = std::max(used[std::size_t(v)], mark);
    }
    bool anyVertexHidden = false;
    for (std::size_t v = 0; v < vertexCount; ++v) {
        // Vertices with mark 0, used by no valid triangle, keep their entry. Vertices already
        // hidden on entry also make the result true.
        if (used[v] == kUsedByRemoved)
            vertexVisible[v] = 0;
        anyVertexHidden = anyVertexHidden || !vertexVisible[v];
    }
    return anyTriangleHidden || anyVertexHidden;
}

// Fills record with the removed vertices (their data included) and the material lists as they are
// before the rewrite.
void recordRemoved(const niPolySurface& surface, const std::vector<unsigned char>& vertexVisible,
                   niErasedElements& record)
{
    const auto& vertices = surface.vertices();
    const auto& coordinates = surface.wholeTexture().coordinates;
    const auto& normals = surface.vertexNormals();
    // Coordinates count as per vertex only when there is exactly one per vertex, the same test
    // removeHiddenElements uses to decide what it compacts.
    const bool perVertex = coordinates.size() == vertices.size();
    record.hadNormals = normals.size() == vertices.size();
    // Sized exactly: a record of a large erase lives in the edit history.
    const auto removed = std::size_t(std::count(vertexVisible.begin(), vertexVisible.end(), 0));
    record.vertices.reserve(removed);
    record.vertexCoordinates.reserve(perVertex ? removed : 0);
    record.vertexNormals.reserve(record.hadNormals ? removed : 0);
    for (std::size_t v = 0; v < vertices.size(); ++v) {
        if (vertexVisible[v])
            continue;
        record.vertexPlaces.push(int(v));
        record.vertices.push_back(vertices[v]);
        if (perVertex)
            record.vertexCoordinates.push_back(coordinates[v]);
        if (record.hadNormals)
            record.vertexNormals.push_back(normals[v]);
    }
    for (const niTextureMaterial& material : surface.materials())
        record.materials.push_back({material.triangles, material.indices, material.coordinates});
}

// Records the normals of remaining vertices that the rebuild gave other bits.
void recordChangedNormals(const niPolySurface& surface, const std::vector<niPoint3<float>>& before,
                          const std::vector<int>& vertexMap, niErasedElements& record)
{
    const auto& after = surface.vertexNormals();
    // Nothing is compared when there were no per-vertex normals or the old normals do not line up
    // with the old vertex numbering.
    if (!record.hadNormals || before.size() != vertexMap.size())
        return;
    for (std::size_t v = 0; v < vertexMap.size(); ++v) {
        const int kept = vertexMap[v];
        if (kept < 0)
            continue;
        // The comparison is bitwise, so values that compare equal as floats but differ in bits,
        // such as 0 and -0, still count as changed. A kept vertex past the end of the rebuilt
        // normals is always recorded.
        if (std::size_t(kept) < after.size() &&
            std::memcmp(&after[std::size_t(kept)], &before[v], sizeof(before[v])) == 0)
            continue;
        record.changedNormalPlaces.push_back(kept);
        record.changedNormals.push_back(before[v]);
    }
}

// Keeps the listed triangles that survive (renumbered by triangleMap) with their corner
// coordinate triples; only the coordinates still referenced remain, in their old order. A
// triangle whose triple names no coordinate leaves the material.
void rewriteMaterial(niTextureMaterial& material, const std::vector<int>& triangleMap)
{
    const std::size_t listed = std::min(material.triangles.size(), material.indices.size());
    const std::size_t coordinateCount = material.coordinates.size();
    // The first pass marks each used coordinate with 0, and the second replaces the mark with its
    // new index. Example: of five coordinates, kept triangles use 1, 3 and 4, which become 0, 1
    // and 2.
    std::vector<int> coordinateMap(coordinateCount, -1);
    std::vector<int> keptTriangles;
    std::vector<niPoint3<int>> keptIndices;
    for (std::size_t j = 0; j < listed; ++j) {
        const int old = material.triangles[j];
        const niPoint3<int>& corners = material.indices[j];
        // A listed triangle is dropped when its old number is out of range, it did not survive
        // (map -1), or a corner names no coordinate.
        if (!cornerInside(old, triangleMap.size()) || triangleMap[std::size_t(old)] < 0 ||
            !triangleInside(corners, coordinateCount))
            continue;
        keptTriangles.push_back(triangleMap[std::size_t(old)]);
        keptIndices.push_back(corners);
        coordinateMap[std::size_t(corners.x)] = coordinateMap[std::size_t(corners.y)] =
            coordinateMap[std::size_t(corners.z)] = 0;
    }
    std::vector<niPoint2<float>> keptCoordinates;
    for (std::size_t c = 0; c < coordinateCount; ++c) {
        if (coordinateMap[c] < 0)
            continue;
        coordinateMap[c] = int(keptCoordinates.size());
        keptCoordinates.push_back(material.coordinates[c]);
    }
    for (niPoint3<int>& corners : keptIndices)
        corners = {coordinateMap[std::size_t(corners.x)], coordinateMap[std::size_t(corners.y)],
                   coordinateMap[std::size_t(corners.z)]};
    material.triangles.swap(keptTriangles);
    material.indices.swap(keptIndices);
    material.coordinates.swap(keptCoordinates);
}

} // namespace

bool removeHiddenElements(niPolySurface& surface, std::vector<unsigned char>& vertexVisible,
                          const std::vector<unsigned char>& triangleVisible, niErasedElements* record)
{
    const std::vector<niPoint3<float>>& vertices = surface.vertices();
    const std::vector<niPoint3<int>>& triangles = surface.triangles();
    if (vertexVisible.size() != vertices.size() || triangleVisible.size() != triangles.size())
        throw std::invalid_argument("visibility masks do not match the surface");
    // Without triangles every vertex would count as unused: such a surface (a point cloud) stays.
    if (vertices.empty() || triangles.empty())
        return false;
    // False here means no triangle and no vertex is hidden, so vertexVisible is unchanged and the
    // surface needs no rewrite.
    if (!hideUnusedVertices(triangles, vertexVisible, triangleVisible))
        return false;

    // vertexMap gives each kept vertex its new index in old order and -1 to removed ones. Example:
    // visibility 1,0,1,1 gives 0,-1,1,2.
    std::vector<int> vertexMap(vertices.size(), -1);
    int keptVertexCount = 0;
    for (std::size_t v = 0; v < vertices.size(); ++v) {
        if (vertexVisible[v])
            vertexMap[v] = keptVertexCount++;
    }
    std::vector<niPoint3<float>> keptVertices;
    keptVertices.reserve(std::size_t(keptVertexCount));
    for (std::size_t v = 0; v < vertices.size(); ++v) {
        if (vertexVisible[v])
            keptVertices.push_back(vertices[v]);
    }
    // A triangle survives when it is visible and its three corners remain.
    const auto survivor = [&](std::size_t k, niPoint3<int>& renumbered) {
        const niPoint3<int>& t = triangles[k];
        if (!triangleVisible[k] || !triangleInside(t, vertices.size()))
            return false;
        renumbered = {vertexMap[std::size_t(t.x)], vertexMap[std::size_t(t.y)], vertexMap[std::size_t(t.z)]};
        // A corner mapped to -1 belongs to a removed vertex, which drops the triangle even when
        // its own entry is visible.
        return renumbered.x >= 0 && renumbered.y >= 0 && renumbered.z >= 0;
    };
    niPoint3<int> renumbered;
    std::size_t keptTriangleCount = 0;
    // This first counting pass lets keptTriangles and the record be reserved at their exact sizes;
    // survivor is evaluated again in the next loop.
    for (std::size_t k = 0; k < triangles.size(); ++k)
        keptTriangleCount += survivor(k, renumbered) ? 1 : 0;
    const bool byMaterials = surface.hasMaterials();
    // triangleMap (old triangle to new, -1 when removed) is only read when rewriting materials, so
    // it stays empty without them.
    std::vector<int> triangleMap(byMaterials ? triangles.size() : 0, -1);
    std::vector<niPoint3<int>> keptTriangles;
    keptTriangles.reserve(keptTriangleCount);
    if (record)
        record->triangles.reserve(triangles.size() - keptTriangleCount);
    for (std::size_t k = 0; k < triangles.size(); ++k) {
        if (!survivor(k, renumbered)) {
            if (record) {
                record->trianglePlaces.push(int(k));
                record->triangles.push_back(triangles[k]);
            }
            continue;
        }
        if (byMaterials)
            triangleMap[k] = int(keptTriangles.size());
        keptTriangles.push_back(renumbered);
    }

    std::vector<niPoint3<float>> normalsBefore;
    if (record) {
        // This must run while coordinates, normals and materials still have their old layout.
        // vertices and triangles are references into surface and hold the old data until the swaps
        // below.
        recordRemoved(surface, vertexVisible, *record);
        // Taken out before the derived data goes, to compare with the rebuilt normals.
        std::vector<niPoint3<float>> triangleNormals;
        surface.swapNormals(normalsBefore, triangleNormals);
    }

    std::vector<niPoint2<float>>& perVertex = surface.wholeTexture().coordinates;
    // With one coordinate per old vertex, the coordinates follow the vertex mask. Otherwise each
    // material with listed triangles is rewritten through triangleMap.
    if (perVertex.size() == vertices.size()) {
        std::vector<niPoint2<float>> keptCoordinates;
        keptCoordinates.reserve(std::size_t(keptVertexCount));
        for (std::size_t v = 0; v < vertices.size(); ++v) {
            if (vertexVisible[v])
                keptCoordinates.push_back(perVertex[v]);
        }
        perVertex.swap(keptCoordinates);
    } else {
        for (niTextureMaterial& material : surface.materials()) {
            if (!material.triangles.empty() && !material.indices.empty())
                rewriteMaterial(material, triangleMap);
        }
    }

    // From here on, vertices and triangles refer to the new data, so nothing below may index them
    // with old numbers.
    surface.vertices().swap(keptVertices);
    surface.triangles().swap(keptTriangles);
    surface.releaseData(kReleaseMask);
    // A surface left without triangles is not rebuilt, so its vertex normals and vertex triangles
    // stay released.
    if (!surface.triangles().empty())
        surface.update(kRebuildMask, kRebuildMask);
    if (record) {
        recordChangedNormals(surface, normalsBefore, vertexMap, *record);
        record->changedNormalPlaces.shrink_to_fit();
        record->changedNormals.shrink_to_fit();
    }
    if (byMaterials) {
        // The order matters: the untextured list is read from the triangle table, which needs the
        // rewritten material lists and the new triangle count.
        surface.rebuildTriangleTable();
        surface.rebuildUntexturedTriangles();
    }
    surface.incrementRevision();
    return true;
}

} // namespace niTypes
