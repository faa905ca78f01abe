#pragma once

#include "formats/detail/niFileParser.h"
#include "formats/detail/niVrmlInput.h"
#include "geometry/niPoint2.h"
#include "geometry/niPoint3.h"
#include "image/niImage.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace niTypes {

class niLoadWarnings;
class niPolySurface;
class niTextWriter;

// The subset of VRML 2.0 that scanners and this program write: shapes of an IndexedFaceSet
// with coordinates, texture coordinates and normals, an appearance with a material and an
// image texture, nodes shared by DEF/USE, grouping by Transform, Switch and Group. Reading
// parses the file into node records and converts the shapes into surfaces.
class niVrml
{
  public:
    struct _BaseData
    {
        virtual ~_BaseData() = default;
        // The DEF name; empty for a node without one.
        std::string name;
    };
    struct _Material : _BaseData
    {
        niPoint3<float> diffuseColor;
        niPoint3<float> specularColor;
        niPoint3<float> emissiveColor;
        // The file value times 128.
        float shininess = 0;
    };
    struct _Texture : _BaseData
    {
        std::string url;
    };
    struct _points_array3f : _BaseData
    {
        std::vector<niPoint3<float>> points;
    };
    struct _points_array2f : _BaseData
    {
        std::vector<niPoint2<float>> points;
    };
    // The triangles of a coordIndex, texCoordIndex or normalIndex list.
    struct _index_array : _BaseData
    {
        std::vector<niPoint3<int>> triangles;
        // The file offset where the face holding the largest index starts (the first face with
        // an invalid index, when there is one): an index outside the array it points into is
        // reported at that face.
        std::uint64_t largestFaceOffset = 0;
    };
    struct _Geometry : _BaseData
    {
        std::shared_ptr<_points_array3f> coordinates;
        std::shared_ptr<_points_array3f> normals;
        std::shared_ptr<_points_array2f> texCoordinates;
        std::shared_ptr<_index_array> coordIndex;
        std::shared_ptr<_index_array> normalIndex;
        std::shared_ptr<_index_array> texCoordIndex;
    };
    struct _Appearance : _BaseData
    {
        std::shared_ptr<_Material> material;
        std::shared_ptr<_Texture> texture;
    };
    struct _Shape : _BaseData
    {
        std::shared_ptr<_Appearance> appearance;
        std::shared_ptr<_Geometry> geometry;
    };
    // An animation of a CoordinateInterpolator: per key, one frame of vertex positions.
    struct _Capture : _BaseData
    {
        std::vector<std::vector<niPoint3<float>>> frames;
    };
    using Shapes = std::vector<std::shared_ptr<_Shape>>;

    // Parses the file into the shape list; false (with the reason and its line in error()) for
    // a file that cannot be opened or does not follow the grammar, or that ends inside a node.
    // Shapes outside a Transform are read when the file holds no shape inside one.
    bool parse(const std::string& path);
    // Converts the shapes into surfaces, reading texture images relative to the folder of
    // path; false (with the reason) when no surface can be made.
    bool convert(const std::string& path, std::vector<niPolySurface>& surfaces);
    // Where parse and convert report what they leave out; none when null.
    void reportTo(niLoadWarnings* warnings) { m_warnings = warnings; }
    // Writes count surfaces as one document; texture images go beside the file as PNG. False
    // when the file or one of its images cannot be written; an earlier file of that name then
    // stays as it was.
    bool write(const std::string& path, const niPolySurface* surfaces, std::size_t count);

    const Shapes& shapes() const { return m_shapes; }
    const _Capture& capture() const { return m_capture; }
    const std::string& error() const { return m_error; }

  private:
    template <typename Sink> bool readList(Sink& sink);
    bool next();
    bool is(const char* keyword) const { return m_parser.tokenEquals(keyword); }
    bool expect(const char* keyword);
    // Records the reason unless an earlier failure already gave one; returns false.
    bool failWith(const std::string& reason);
    bool closes(int depth) const;
    bool readString(std::string& value);
    bool skipNumbers(int count);
    bool readNumbers(float* values, int count);
    template <typename Field> bool readBody(Field field);
    template <typename Field> bool readBlock(Field field);

    template <typename Node>
    bool readNode(const char* type, std::shared_ptr<Node>& node, bool (niVrml::*body)(Node&));
    template <typename Node> std::shared_ptr<Node> named(const std::string& name) const;

    bool parseTokens(const std::string& path);
    bool skipGeometry();
    bool readWorldInfo();
    bool readTransform(Shapes& shapes);
    bool readSwitch();
    bool readGroup();
    bool readInterpolator(_Capture& capture);
    bool readShape(Shapes& shapes);
    bool readAppearance(_Appearance& appearance);
    bool readMaterial(_Material& material);
    bool readTexture(_Texture& texture);
    bool readGeometry(_Geometry& geometry);
    bool readCoordinates(_points_array3f& points);
    bool readNormals(_points_array3f& points);
    bool readTexCoordinates(_points_array2f& points);
    bool readColours(_points_array3f& colours);
    bool readIndices(_index_array& indices);
    bool readPointList(const char* field, _points_array3f& points);

    bool convertMerged(const std::string& folder, niPolySurface& surface);
    bool convertShape(const _Shape& shape, const std::string& folder, niPolySurface& surface);
    bool mergedCase() const;
    bool failOutside(const std::string& text, const std::string& path, const _index_array& indices);

    struct FaceSet;
    void writeHeader(niTextWriter& out);
    void writeSurface(niTextWriter& out, const niPolySurface& surface, const std::string& path);
    void writeShape(niTextWriter& out, const FaceSet& set,
                    const std::shared_ptr<niImage<unsigned char>>& image, const std::string& path);
    void writeFaceSet(niTextWriter& out, const FaceSet& set);
    void writeAppearance(niTextWriter& out, const std::shared_ptr<niImage<unsigned char>>& image,
                         const std::string& path);
    bool writeName(niTextWriter& out, const std::string& name);
    void writePointNode(niTextWriter& out, const char* field, const std::string& name, const char* opening,
                        const std::vector<niPoint3<float>>& points);
    std::string newName(const std::string& base);

    niVrmlInput m_input;
    niFileParser m_parser;
    std::vector<std::shared_ptr<_BaseData>> m_named;
    Shapes m_shapes;
    // Shapes at top level or directly in a Group, used when m_shapes stays empty.
    Shapes m_looseShapes;
    // The types of geometry nodes passed over, each once.
    std::vector<std::string> m_skippedGeometry;
    niLoadWarnings* m_warnings = nullptr;
    _Capture m_capture;
    std::vector<std::string> m_written;
    // The texture images saved for the file being written, and whether one of them failed.
    std::vector<std::string> m_savedImages;
    bool m_imageFailed = false;
    std::string m_error;
};

} // namespace niTypes
