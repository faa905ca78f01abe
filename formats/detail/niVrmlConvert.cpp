/*
 * Turns the parsed shapes into niPolySurface objects. convert builds one merged surface when every
 * shape uses the same coordinate and normal nodes, or when a single shape has texCoordIndex
 * triangles. Otherwise it builds one surface per shape and skips, with a warning, each shape that
 * fails. Texture images come through ImageCache, keyed by URL. An index out of range fails through
 * failOutside, which names the line of the face holding it.
 */
#include "formats/detail/niVrml.h"

#include "formats/detail/niBufferedFile.h"
#include "formats/detail/niPathText.h"
#include "formats/detail/niSurfaceFill.h"
#include "formats/detail/niTextureImages.h"
#include "formats/niLoadWarnings.h"
#include "geometry/niPolySurface.h"

#include <filesystem>
#include <map>

namespace niTypes {

namespace {

using Image = std::shared_ptr<niImage<unsigned char>>;

// Texture images by URL, each read once from the VRML file's folder.
class ImageCache
{
  public:
    ImageCache(const std::string& path, niLoadWarnings* warnings)
        : m_folder(folderOf(path)), m_warnings(warnings)
    {
    }

    Image image(const std::shared_ptr<niVrml::_Appearance>& appearance)
    {
        // An appearance without a texture or URL gives no image and no warning.
        if (!appearance || !appearance->texture || appearance->texture->url.empty())
            return nullptr;
        const std::string& url = appearance->texture->url;
        const auto found = m_images.find(url);
        if (found != m_images.end())
            return found->second;
        std::string reason;
        Image image = loadTextureFile(m_folder / url, reason);
        if (!image)
            warn(m_warnings, niLoadWarningKind::TextureUnreadable, url, reason);
        // A failed read is stored as null too, so one bad URL warns once per cache.
        m_images[url] = image;
        return image;
    }

  private:
    std::filesystem::path m_folder;
    niLoadWarnings* m_warnings;
    std::map<std::string, Image> m_images;
};

// Texture coordinates as stored in a surface: (u, 1 - v).
std::vector<niPoint2<float>> flipped(const std::vector<niPoint2<float>>& points)
{
    std::vector<niPoint2<float>> result;
    result.reserve(points.size());
    for (const niPoint2<float>& p : points)
        result.emplace_back(p.x, 1.0f - p.y);
    return result;
}

template <typename Array> std::size_t sizeOf(const std::shared_ptr<Array>& array)
{
    return array ? array->triangles.size() : 0;
}

} // namespace

// One surface from shapes that share their coordinates (and normals), or from a single shape
// with texCoordIndex data.
bool niVrml::mergedCase() const
{
    // front() needs a non-empty m_shapes; convert returns before calling this when there are no
    // shapes.
    const auto& first = m_shapes.front();
    if (!first || !first->geometry || !first->geometry->coordinates)
        return false;
    const _Geometry& g = *first->geometry;
    // A lone shape is merged only when it has texture triangles, so that its texture goes through
    // the per-triangle material path.
    if (m_shapes.size() == 1)
        return g.texCoordIndex && !g.texCoordIndex->triangles.empty();
    // Shared normals must be one per vertex to be used for the merged surface.
    if (g.normals && g.normals->points.size() != g.coordinates->points.size())
        return false;
    // shared_ptr equality compares the nodes themselves, so the shapes must USE the same
    // Coordinate node, and the same Normal node or none.
    for (const auto& shape : m_shapes)
        if (!shape || !shape->geometry || shape->geometry->coordinates != g.coordinates ||
            shape->geometry->normals != g.normals)
            return false;
    return true;
}

// Fails with the text and the line of the face that holds the list's largest (or first
// invalid) index, the one that lies outside the array it points into.
bool niVrml::failOutside(const std::string& text, const std::string& path, const _index_array& indices)
{
    return failWith(text + " (line " + std::to_string(lineNumberAt(path, indices.largestFaceOffset)) + ")");
}

bool niVrml::convertMerged(const std::string& path, niPolySurface& surface)
{
    ImageCache images(path, m_warnings);
    niMeshArrays mesh;
    // mergedCase has checked that every shape shares this coordinate array.
    mesh.vertices = m_shapes.front()->geometry->coordinates->points;
    std::vector<niTextureMaterial> materials;
    for (const auto& shape : m_shapes) {
        const _Geometry& g = *shape->geometry;
        // first is where this shape's triangles begin in the merged list. For shapes of 4 and 6
        // triangles, the second gets first 4 and count 6, so its material lists triangles 4 to 9.
        const std::size_t first = mesh.triangles.size();
        if (g.coordIndex) {
            if (!indicesBelow(g.coordIndex->triangles, mesh.vertices.size()))
                return failOutside("a coordIndex lies outside the coordinates", path, *g.coordIndex);
            mesh.triangles.insert(mesh.triangles.end(), g.coordIndex->triangles.begin(),
                                  g.coordIndex->triangles.end());
        }
        const std::size_t count = mesh.triangles.size() - first;
        // A shape is textured only when its texCoordIndex has exactly as many triangles as its
        // coordIndex, which pairs texture triangle k with geometry triangle k. Other shapes keep
        // their faces and get no material.
        const bool textured = count > 0 && g.texCoordinates && shape->appearance &&
                              shape->appearance->texture && sizeOf(g.texCoordIndex) == count;
        if (!textured)
            continue;
        if (!indicesBelow(g.texCoordIndex->triangles, g.texCoordinates->points.size()))
            return failOutside("a texCoordIndex lies outside the texture coordinates", path,
                               *g.texCoordIndex);
        niTextureMaterial& material = materials.emplace_back(nullptr, false);
        for (std::size_t t = first; t < first + count; ++t)
            material.triangles.push_back(static_cast<int>(t));
        material.indices = g.texCoordIndex->triangles;
        material.coordinates = flipped(g.texCoordinates->points);
        material.image = images.image(shape->appearance);
    }
    fillSurface(surface, mesh);
    const auto& normals = m_shapes.front()->geometry->normals;
    // Normals are applied only when their count matches the vertices that fillSurface produced.
    if (normals && normals->points.size() == surface.vertices().size())
        surface.setVertexNormals(normals->points);
    adoptMaterials(surface, materials);
    return true;
}

bool niVrml::convertShape(const _Shape& shape, const std::string& path, niPolySurface& surface)
{
    if (!shape.geometry || !shape.geometry->coordinates || shape.geometry->coordinates->points.empty())
        return failWith("a shape without coordinates");
    const _Geometry& g = *shape.geometry;
    if (!g.coordIndex)
        return failWith("a shape without coordIndex");
    if (!indicesBelow(g.coordIndex->triangles, g.coordinates->points.size()))
        return failOutside("a coordIndex lies outside the coordinates", path, *g.coordIndex);
    niMeshArrays mesh;
    mesh.vertices = g.coordinates->points;
    mesh.triangles = g.coordIndex->triangles;
    fillSurface(surface, mesh);
    // Texture coordinates are used per vertex only when there is one per coordinate; otherwise the
    // surface keeps its default texture coordinates.
    if (g.texCoordinates && g.texCoordinates->points.size() == g.coordinates->points.size())
        surface.wholeTexture().coordinates = flipped(g.texCoordinates->points);
    ImageCache images(path, m_warnings);
    surface.wholeTexture().image = images.image(shape.appearance);
    return true;
}

bool niVrml::convert(const std::string& path, std::vector<niPolySurface>& surfaces)
{
    if (m_shapes.empty())
        return failWith("the file has no shapes");
    if (mergedCase()) {
        // On failure the surface just added is removed, so the caller's vector keeps its earlier
        // size.
        if (!convertMerged(path, surfaces.emplace_back())) {
            surfaces.pop_back();
            return false;
        }
        return true;
    }
    // Reserving first keeps the vector from reallocating during the emplace_back calls in the
    // loop.
    surfaces.reserve(surfaces.size() + m_shapes.size());
    const std::size_t first = surfaces.size();
    // This reason stands when a null shape is met before any conversion has failed.
    std::string lastReason = "a shape refers to an unknown name";
    for (const auto& shape : m_shapes) {
        // failWith keeps only the first reason, so clearing m_error before each shape lets that
        // shape's own reason be recorded.
        m_error.clear();
        if (shape && convertShape(*shape, path, surfaces.emplace_back()))
            continue;
        if (shape) {
            surfaces.pop_back();
            lastReason = m_error;
        }
        // A shape without geometry loses nothing; primitives were reported when they were read.
        if (!shape || shape->geometry)
            warn(m_warnings, niLoadWarningKind::FacesSkipped, "Shape", lastReason);
    }
    // Clearing m_error leaves it empty on success and lets the final failWith below record its own
    // reason.
    m_error.clear();
    if (surfaces.size() > first)
        return true;
    // When only primitive geometry was seen, the message names those types, for example "Box,
    // Sphere".
    if (!m_skippedGeometry.empty()) {
        std::string types;
        for (const std::string& type : m_skippedGeometry)
            types += (types.empty() ? "" : ", ") + type;
        return failWith("the file holds only geometry that is not read (" + types +
                        "); only IndexedFaceSet geometry is read");
    }
    return failWith("no shape holds a usable surface: " + lastReason);
}

} // namespace niTypes
