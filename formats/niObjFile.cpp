#include "formats/niObjFile.h"

#include "formats/detail/niFailWith.h"
#include "formats/detail/niMakerText.h"
#include "formats/detail/niMtlFile.h"
#include "formats/detail/niObjParser.h"
#include "formats/detail/niPathText.h"
#include "formats/detail/niTextWriter.h"
#include "formats/detail/niTextureImages.h"
#include "formats/niLoadWarnings.h"
#include "geometry/niPolySurface.h"

#include <algorithm>
#include <map>

namespace niTypes {

namespace {

// The texture material of group g: the triangles of the group that have texture indices,
// the coordinates those indices use (each once, in file order) and the indices renumbered
// into that list. False, with the triangle in badTriangle, when an index lies outside the
// file's coordinates.
bool makeMaterial(const niObjData& data, const niObjGroup& group, std::vector<int>& remap,
                  niTextureMaterial& material, std::size_t& badTriangle)
{
    const auto coordCount = static_cast<unsigned>(data.texCoords.size());
    std::size_t used = 0;
    std::size_t lowest = remap.size();
    std::size_t highest = 0;
    material.triangles.reserve(group.triangleCount);
    material.indices.reserve(group.triangleCount);
    for (std::size_t t = group.firstTriangle; t < group.firstTriangle + group.triangleCount; ++t) {
        const niPoint3<int>& triple = data.texTriples[t];
        if (triple.x == kObjNoTexture)
            continue;
        for (int k = 0; k < 3; ++k) {
            const int index = triple[k];
            if (static_cast<unsigned>(index) >= coordCount) {
                badTriangle = t;
                return false;
            }
            if (remap[index] < 0) {
                remap[index] = 0;
                ++used;
                lowest = std::min<std::size_t>(lowest, index);
                highest = std::max<std::size_t>(highest, index);
            }
        }
        material.triangles.push_back(static_cast<int>(t));
        material.indices.push_back(triple);
    }
    // The used coordinates get new numbers in file order: the span of remap they lie in is
    // walked instead of sorting them.
    material.coordinates.reserve(used);
    for (std::size_t index = lowest; index <= highest && index < remap.size(); ++index) {
        if (remap[index] < 0)
            continue;
        remap[index] = static_cast<int>(material.coordinates.size());
        material.coordinates.push_back(data.texCoords[index]);
    }
    for (niPoint3<int>& triple : material.indices)
        triple = niPoint3<int>(remap[triple.x], remap[triple.y], remap[triple.z]);
    if (used > 0)
        std::fill(remap.begin() + std::ptrdiff_t(lowest), remap.begin() + std::ptrdiff_t(highest) + 1, -1);
    return true;
}

// True when the one material covers every triangle with texture indices equal to the
// vertex indices and one coordinate per vertex: it is then a whole-surface texture.
bool coversWholeSurface(const niTextureMaterial& material, const niMeshArrays& mesh)
{
    if (material.triangles.size() != mesh.triangles.size() ||
        material.coordinates.size() != mesh.vertices.size())
        return false;
    for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
        if (material.triangles[t] != static_cast<int>(t) || material.indices[t] != mesh.triangles[t])
            return false;
    return true;
}

bool makeMaterials(const niObjData& data, const niMtlMaterials& mtl,
                   std::vector<niTextureMaterial>& materials, std::size_t& badTriangle)
{
    if (data.texTriples.empty())
        return true;
    std::vector<int> remap(data.texCoords.size(), -1);
    for (const niObjGroup& group : data.groups) {
        const auto found = mtl.find(group.material);
        if (found == mtl.end() || !found->second.image)
            continue;
        niTextureMaterial material(nullptr, false);
        if (!makeMaterial(data, group, remap, material, badTriangle))
            return false;
        if (material.triangles.empty())
            continue;
        material.image = found->second.image;
        materials.push_back(std::move(material));
    }
    return true;
}

void writeFace(niTextWriter& out, const niPoint3<int>& t)
{
    out << "f " << t.x + 1 << ' ' << t.y + 1 << ' ' << t.z + 1 << '\n';
}

void writeTexturedFace(niTextWriter& out, const niPoint3<int>& t, const niPoint3<int>& coords,
                       std::size_t base)
{
    out << 'f';
    for (int k = 0; k < 3; ++k)
        out << ' ' << t[k] + 1 << '/' << coords[k] + 1 + base;
    out << '\n';
}

void writeCoordinates(niTextWriter& out, const std::vector<niPoint2<float>>& coordinates)
{
    for (const niPoint2<float>& c : coordinates)
        out << "vt " << double(c.x) << ' ' << 1.0 - double(c.y) << '\n';
}

// The material groups: one per texture, then one for the triangles no material covers.
void writeGroups(niTextWriter& out, const niPolySurface& surface)
{
    const auto& triangles = surface.triangles();
    if (surface.hasWholeTexture()) {
        out << "usemtl " << mtlMaterialName(0) << '\n';
        writeCoordinates(out, surface.wholeTexture().coordinates);
        for (const niPoint3<int>& t : triangles)
            writeTexturedFace(out, t, t, 0);
        out << '\n';
        return;
    }
    const auto& materials = surface.materials();
    std::vector<bool> covered(triangles.size(), false);
    std::size_t base = 0;
    for (std::size_t i = 0; i < materials.size(); ++i) {
        const niTextureMaterial& material = materials[i];
        out << "usemtl " << mtlMaterialName(i) << '\n';
        writeCoordinates(out, material.coordinates);
        for (std::size_t j = 0; j < material.triangles.size(); ++j) {
            const auto t = static_cast<std::size_t>(material.triangles[j]);
            writeTexturedFace(out, triangles[t], material.indices[j], base);
            covered[t] = true;
        }
        base += material.coordinates.size();
        out << '\n';
    }
    out << "usemtl " << mtlMaterialName(materials.size()) << '\n';
    for (std::size_t t = 0; t < triangles.size(); ++t)
        if (!covered[t])
            writeFace(out, triangles[t]);
    out << '\n';
}

// Saves the texture images beside the OBJ, one name per material (empty for a material
// without image, so that the MTL materials keep the numbers of the usemtl lines). An image
// that several materials share is written once and named by each of them.
bool saveImages(const niPolySurface& surface, const std::string& path, std::vector<std::string>& imageFiles)
{
    if (surface.hasWholeTexture()) {
        const auto& image = surface.wholeTexture().image;
        if (!hasPixels(image))
            return true;
        imageFiles.emplace_back();
        return saveTextureImage(*image, path, imageFiles.back());
    }
    std::map<const niImage<unsigned char>*, std::string> written;
    for (const niTextureMaterial& material : surface.materials()) {
        std::string& name = imageFiles.emplace_back();
        if (!hasPixels(material.image))
            continue;
        const auto found = written.find(material.image.get());
        if (found != written.end()) {
            name = found->second;
            continue;
        }
        if (!saveTextureImage(*material.image, path, name))
            return false;
        written[material.image.get()] = name;
    }
    return true;
}

bool textured(const niPolySurface& surface)
{
    return surface.hasWholeTexture() || surface.hasMaterials();
}

// True when every texture index the writer follows lies inside its array: a whole texture's
// coordinates are indexed by the vertex indices, a material lists triangles of the surface and
// one coordinate triple per listed triangle.
bool textureIndicesValid(const niPolySurface& surface)
{
    const auto& triangles = surface.triangles();
    if (surface.hasWholeTexture())
        return indicesBelow(triangles, surface.wholeTexture().coordinates.size());
    for (const niTextureMaterial& material : surface.materials()) {
        if (material.indices.size() != material.triangles.size() ||
            !indicesBelow(material.indices, material.coordinates.size()))
            return false;
        for (const int t : material.triangles)
            if (t < 0 || static_cast<std::size_t>(t) >= triangles.size())
                return false;
    }
    return true;
}

// Writes the OBJ file into out and finishes it; the caller commits it.
bool writeObj(const niPolySurface& surface, const std::string& path, bool writeNormals, bool withTextures,
              niTextWriter& out)
{
    if (!out.open(path))
        return false;
    out.precision(32);
    const auto& vertices = surface.vertices();
    const auto& triangles = surface.triangles();
    const auto& normals = surface.vertexNormals();
    out << "# " << kMakerText << "\n# " << kMakerWebAddress << "\n\n";
    if (!vertices.empty())
        out << "# " << vertices.size() << " vertices\n";
    if (!triangles.empty())
        out << "# " << triangles.size() << " triangular faces\n";
    if (writeNormals && !normals.empty())
        out << "# " << normals.size() << " normals at vertices\n";
    out << "\nmtllib "
        << (withTextures ? std::filesystem::path(path).filename().replace_extension("mtl").string() : "")
        << "\n\n";
    for (const niPoint3<float>& v : vertices)
        out << "v " << double(v.x) << ' ' << double(v.y) << ' ' << double(v.z) << '\n';
    out << '\n';
    if (writeNormals) {
        for (const niPoint3<float>& n : normals)
            out << "vn " << double(n.x) << ' ' << double(n.y) << ' ' << double(n.z) << '\n';
        out << '\n';
    }
    if (withTextures) {
        writeGroups(out, surface);
    } else {
        for (const niPoint3<int>& t : triangles)
            writeFace(out, t);
        out << '\n';
    }
    return out.finish();
}

// The reason of a failed load at the face that made the triangle, with the face's line. The
// file is read again up to that face, so the arrays of the first reading are released first.
bool failAtTriangle(std::string* reason, const std::string& text, const std::string& path,
                    std::size_t triangle, niObjData& data)
{
    data = niObjData();
    return failWith(reason, text + " (line " + std::to_string(objLineOfTriangle(path, triangle)) + ")");
}

} // namespace

bool loadOBJ(niPolySurface& surface, const std::string& path, std::string* reason, niLoadWarnings* warnings)
{
    niObjData data;
    if (!parseObj(path, data))
        return failWith(reason, data.failedLine > 0
                                    ? "line " + std::to_string(data.failedLine) + " cannot be read"
                                    : std::string("the file cannot be opened"));
    if (data.mesh.vertices.empty())
        return failWith(reason, "the file has no vertices");
    if (data.groups.empty())
        return failWith(reason, "the file has no faces");
    const std::size_t outside = firstIndexOutside(data.mesh.triangles, data.mesh.vertices.size());
    if (outside < data.mesh.triangles.size())
        return failAtTriangle(reason, "a face index lies outside the vertices", path, outside, data);
    niMtlMaterials mtl;
    if (!data.mtlFile.empty() && !readMtl((folderOf(path) / data.mtlFile).string(), mtl, warnings))
        warn(warnings, niLoadWarningKind::TextureUnreadable, data.mtlFile,
             "the material file cannot be opened");
    std::vector<niTextureMaterial> materials;
    std::size_t badTriangle = 0;
    if (!makeMaterials(data, mtl, materials, badTriangle))
        return failAtTriangle(reason, "a texture index lies outside the texture coordinates", path,
                              badTriangle, data);
    const bool whole = materials.size() == 1 && coversWholeSurface(materials[0], data.mesh);
    fillSurface(surface, data.mesh);
    if (whole) {
        niTextureMaterial& texture = surface.wholeTexture();
        texture.coordinates = std::move(materials[0].coordinates);
        texture.image = materials[0].image;
        return true;
    }
    adoptMaterials(surface, materials);
    return true;
}

bool saveOBJ(const niPolySurface& surface, const std::string& path, bool writeNormals, bool writeTextures,
             std::string* reason)
{
    const bool withTextures = writeTextures && textured(surface);
    if (surface.isEmpty())
        return failWith(reason, "the surface is empty");
    if (!indicesBelow(surface.triangles(), surface.vertices().size()))
        return failWith(reason, "a triangle index lies outside the vertices");
    if (withTextures && !textureIndicesValid(surface))
        return failWith(reason, "a texture material refers to a triangle or coordinate that does not exist");
    niTextWriter obj;
    if (!writeObj(surface, path, writeNormals, withTextures, obj))
        return failWith(reason, "the file cannot be written");
    if (withTextures) {
        // The OBJ and MTL files replace earlier ones only once every new file is written; the
        // images of a failed save go again (they never replace a file).
        std::vector<std::string> imageFiles;
        niTextWriter mtl;
        const std::string mtlPath = std::filesystem::path(path).replace_extension("mtl").string();
        const bool imagesSaved = saveImages(surface, path, imageFiles);
        if (!imagesSaved || !writeMtl(mtlPath, imageFiles, mtl)) {
            removeTextureImages(imageFiles, path);
            return failWith(reason, imagesSaved ? "the MTL file cannot be written"
                                                : "a texture image cannot be written");
        }
        if (!mtl.commit())
            return failWith(reason, "the MTL file cannot be written");
    }
    return obj.commit() || failWith(reason, "the file cannot be written");
}

} // namespace niTypes
