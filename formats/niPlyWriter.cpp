/*
 * Writes a polygon surface as a PLY file, ASCII or binary little-endian, in a fixed layout:
 * vertices, with u and v when a whole-surface texture is written, then triangular faces, then
 * optional per-material texture vertices and faces and projection matrices. plyBodyWriter builds
 * the optional element descriptions in its constructor, so their instance counts exist before
 * write() emits the header, and then writes each body section in header order. savePLY writes into
 * an atomic file, saves texture images, and commits the file only after that, removing texture
 * images afterwards.
 */
#include "formats/niPlyFile.h"

#include "formats/detail/niFailWith.h"
#include "formats/detail/niMakerText.h"
#include "formats/detail/niPlyTextureImages.h"
#include "formats/detail/plyEntry.h"
#include "formats/detail/plyOutput.h"
#include "geometry/niPolySurface.h"
#include "platform/fs/AtomicFile.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>

namespace niTypes {

namespace {

// The element of the fixed layout with the given scalar properties (type, name) and, when
// listName is given, a list of uchar counts and listItem items after them.
std::shared_ptr<plyElement> makeElement(const char* name, int format, std::size_t count,
                                        std::initializer_list<std::pair<plyType, const char*>> scalars,
                                        const char* listName = nullptr, plyType listItem = plyType::Int)
{
    // The element takes its instance count as int, so count is narrowed here.
    auto element = std::make_shared<plyElement>(name, format, int(count));
    for (const auto& [type, scalarName] : scalars)
        element->addProperty(std::make_shared<plyScalar>(scalarName, format, type));
    // List lengths are stored as uchar, so a list holds at most 255 items; the lists used here
    // hold 3 or 12.
    if (listName)
        element->addProperty(std::make_shared<plyList>(listName, format, plyType::UChar, listItem));
    return element;
}

void setScalar(plyElement& element, std::size_t property, std::int64_t value)
{
    // The cast relies on the property at this index being a scalar; indices follow the order the
    // scalars were given to makeElement.
    static_cast<plyScalar&>(*element.properties()[property]).value.integer = value;
}

void setScalar(plyElement& element, std::size_t property, float value)
{
    static_cast<plyScalar&>(*element.properties()[property]).value.floating = value;
}

// The items of the element's list (its last property), made count values of the type.
std::vector<plyValue>& listItems(plyElement& element, std::size_t count, plyType type)
{
    // The list must be the element's last property, as makeElement places it. The items are reused
    // for every instance: callers overwrite their values and then write the element.
    std::vector<plyValue>& items = static_cast<plyList&>(*element.properties().back()).items;
    items.resize(count);
    for (plyValue& item : items)
        item.type = type;
    return items;
}

// Writes the header and the body of the fixed layout.
class plyBodyWriter
{
  public:
    // textures and projections choose which optional elements are written; projections has no
    // effect unless some texture is written.
    plyBodyWriter(const niPolySurface& surface, plyOutput& out, bool textures, bool projections);

    void write();

  private:
    void writeVertices();
    void writeFaces();
    void writeTextureVertices();
    void writeTextureFaces();
    void writeProjections();

    // References, so the surface and output must outlive the writer; savePLY uses it as a
    // temporary within one statement.
    const niPolySurface& surface_;
    plyOutput& out_;
    int format_;
    // True when textures are written and the surface has a whole-surface texture: u and v are then
    // written on the vertex element.
    bool perVertex_;
    bool materials_;
    // These stay null for elements not written; write() skips null ones in both header and body.
    std::shared_ptr<plyElement> textureVertices_;
    std::shared_ptr<plyElement> textureFaces_;
    std::shared_ptr<plyElement> projections_;
};

plyBodyWriter::plyBodyWriter(const niPolySurface& surface, plyOutput& out, bool textures, bool projections)
    : surface_(surface), out_(out), format_(out.binary() ? PLY_BINARY_LITTLE_ENDIAN : PLY_ASCII),
      perVertex_(textures && surface.hasWholeTexture()), materials_(textures && surface.hasMaterials())
{
    // Counts are summed over all materials, e.g. materials with 4 and 6 coordinates give 10
    // multi_texture_vertex instances and the header declares exactly that.
    if (materials_) {
        std::size_t coordinates = 0;
        std::size_t triangles = 0;
        for (const niTextureMaterial& material : surface.materials()) {
            coordinates += material.coordinates.size();
            triangles += std::size_t(material.triangleCount());
        }
        textureVertices_ =
            makeElement("multi_texture_vertex", format_, coordinates,
                        {{plyType::UChar, "tx"}, {plyType::Float, "u"}, {plyType::Float, "v"}});
        textureFaces_ =
            makeElement("multi_texture_face", format_, triangles,
                        {{plyType::UChar, "tx"}, {plyType::UInt, "tn"}}, "texture_vertex_indices");
    }
    // One matrix per material when materials are written, else one for the whole texture;
    // writeProjections uses the same choice, so body and header counts agree.
    if (projections && (materials_ || perVertex_))
        projections_ = makeElement("projection_matrix", format_, materials_ ? surface.materials().size() : 1,
                                   {}, "m", plyType::Float);
}

void plyBodyWriter::write()
{
    out_.text(std::string("ply\nformat ") + (out_.binary() ? "binary_little_endian" : "ascii") + " 1.0\n");
    out_.text(std::string("comment ") + kMakerText + "\n");
    out_.text(std::string("comment ") + kMakerWebAddress + "\n");
    std::initializer_list<std::pair<plyType, const char*>> position = {
        {plyType::Float, "x"}, {plyType::Float, "y"}, {plyType::Float, "z"}};
    std::initializer_list<std::pair<plyType, const char*>> textured = {{plyType::Float, "x"},
                                                                       {plyType::Float, "y"},
                                                                       {plyType::Float, "z"},
                                                                       {plyType::Float, "u"},
                                                                       {plyType::Float, "v"}};
    // The vertex and face elements are built only to write their header lines; their bodies are
    // written directly from the surface arrays.
    makeElement("vertex", format_, surface_.vertices().size(), perVertex_ ? textured : position)
        ->writeHeader(out_);
    makeElement("face", format_, surface_.triangles().size(), {}, "vertex_indices")->writeHeader(out_);
    // This order fixes the header order, which must match the order of the body sections below.
    for (const auto& element : {textureVertices_, textureFaces_, projections_})
        if (element)
            element->writeHeader(out_);
    out_.text("end_header\n");

    writeVertices();
    writeFaces();
    if (materials_) {
        writeTextureVertices();
        writeTextureFaces();
    }
    if (projections_)
        writeProjections();
}

void plyBodyWriter::writeVertices()
{
    const std::vector<niPoint3<float>>& vertices = surface_.vertices();
    const std::vector<niPoint2<float>>& coordinates = surface_.wholeTexture().coordinates;
    // Binary positions alone are the array's own bytes.
    if (out_.binary() && !perVertex_) {
        out_.bytes(vertices.data(), vertices.size() * sizeof(niPoint3<float>));
        return;
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        out_.value(vertices[i].x);
        out_.value(vertices[i].y);
        out_.value(vertices[i].z);
        if (perVertex_) {
            // A vertex beyond the coordinate array gets a default-constructed coordinate, so the
            // vertex count stays as declared.
            const niPoint2<float> uv = i < coordinates.size() ? coordinates[i] : niPoint2<float>();
            out_.value(uv.x);
            out_.value(uv.y);
        }
        out_.endInstance();
    }
}

void plyBodyWriter::writeFaces()
{
    if (out_.binary()) {
        // Records of a count byte and three indices, gathered in blocks larger than the
        // output's buffer, which then go to the file without another copy.
        constexpr std::size_t kRecord = 1 + sizeof(niPoint3<int>);
        // 131072 triangles per block, so e.g. 300000 triangles go out as blocks of 131072, 131072
        // and 37856 records.
        constexpr std::size_t kBlock = std::size_t(1) << 17;
        std::vector<char> block(kBlock * kRecord);
        const std::vector<niPoint3<int>>& triangles = surface_.triangles();
        for (std::size_t first = 0; first < triangles.size(); first += kBlock) {
            const std::size_t n = std::min(kBlock, triangles.size() - first);
            for (std::size_t k = 0; k < n; ++k) {
                // Each record's count byte says three indices follow.
                block[k * kRecord] = 3;
                std::memcpy(block.data() + k * kRecord + 1, &triangles[first + k], sizeof(niPoint3<int>));
            }
            out_.bytes(block.data(), n * kRecord);
        }
        return;
    }
    for (const niPoint3<int>& triangle : surface_.triangles()) {
        // The count is written as uchar and indices as int, matching the face list declared by
        // makeElement.
        out_.value(std::uint8_t(3));
        out_.value(std::int32_t(triangle.x));
        out_.value(std::int32_t(triangle.y));
        out_.value(std::int32_t(triangle.z));
        out_.endInstance();
    }
}

void plyBodyWriter::writeTextureVertices()
{
    plyElement& element = *textureVertices_;
    const std::vector<niTextureMaterial>& materials = surface_.materials();
    for (std::size_t i = 0; i < materials.size(); ++i) {
        // tx, the material index, is set once per material and stays for all its coordinates.
        setScalar(element, 0, std::int64_t(i));
        for (const niPoint2<float>& uv : materials[i].coordinates) {
            setScalar(element, 1, uv.x);
            setScalar(element, 2, uv.y);
            element.writeValue(out_);
        }
    }
}

void plyBodyWriter::writeTextureFaces()
{
    plyElement& element = *textureFaces_;
    // A fixed three-item list of corners, overwritten for each texture face.
    std::vector<plyValue>& corners = listItems(element, 3, plyType::Int);
    const std::vector<niTextureMaterial>& materials = surface_.materials();
    for (std::size_t i = 0; i < materials.size(); ++i) {
        const niTextureMaterial& material = materials[i];
        setScalar(element, 0, std::int64_t(i));
        for (int j = 0; j < material.triangleCount(); ++j) {
            const std::size_t position = std::size_t(j);
            // tn is the surface triangle: j itself when the material covers all, else
            // triangles[j]; at() throws std::out_of_range when that list is too short, which
            // savePLY turns into a failure.
            setScalar(element, 1, std::int64_t(material.coversAll() ? j : material.triangles.at(position)));
            const niPoint3<int> triple =
                position < material.indices.size() ? material.indices[position] : niPoint3<int>();
            for (int k = 0; k < 3; ++k)
                corners[std::size_t(k)].integer = triple[k];
            element.writeValue(out_);
        }
    }
}

void plyBodyWriter::writeProjections()
{
    plyElement& element = *projections_;
    // Twelve floats per instance, taken from the matrix as matrix[0] through matrix[11].
    std::vector<plyValue>& items = listItems(element, 12, plyType::Float);
    const auto writeMatrix = [&](const niMatrix34f& matrix) {
        for (std::size_t k = 0; k < 12; ++k)
            items[k].floating = matrix[int(k)];
        element.writeValue(out_);
    };
    // Without materials exactly one matrix is written, as the constructor counted.
    if (!materials_) {
        writeMatrix(surface_.wholeTexture().projection);
        return;
    }
    for (const niTextureMaterial& material : surface_.materials())
        writeMatrix(material.projection);
}

} // namespace

bool savePLY(const niPolySurface& surface, const std::string& path, bool writeTextures,
             bool writeProjectionMatrices, bool binary, std::string* reason)
{
    try {
        // The file replaces the earlier one only once its images are written too; images of
        // the earlier save that this one does not write go afterwards.
        Zantor::Platform::AtomicFile file(path);
        // The lambda's result is true only when both plyOutput's buffer and the stream flush
        // without error.
        const bool written = Zantor::Platform::finishThroughStream(file, [&](std::ostream& stream) {
            plyOutput out(stream, binary);
            plyBodyWriter(surface, out, writeTextures, writeProjectionMatrices).write();
            return out.flush() && stream.flush();
        });
        // file.error() is preferred as the reason; the fixed text covers an empty one.
        if (!written)
            return failWith(reason, file.error().empty() ? "cannot write the file" : file.error());
        // The same list is handed to the image save and, after the commit, to the removal.
        std::vector<std::filesystem::path> images;
        if (writeTextures && !savePlyTextureImages(surface, path, images))
            return failWith(reason, "cannot write a texture image");
        // Only a successful commit replaces the earlier file; a failure here leaves the new images
        // already written.
        if (!file.commit())
            return failWith(reason, file.error());
        removePlyTextureImages(path, images);
        return true;
    } catch (const std::exception& error) {
        return failWith(reason, error.what());
    }
}

} // namespace niTypes
