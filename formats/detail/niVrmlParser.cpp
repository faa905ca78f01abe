#include "formats/detail/niVrml.h"

#include "formats/detail/fixed_dot_separator_facet.h"
#include "formats/detail/niFailWith.h"
#include "formats/detail/niNumberText.h"
#include "formats/niLoadWarnings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <istream>
#include <type_traits>

namespace niTypes {

namespace {

// Unread bytes the in-place list reader keeps ahead, so that no number is cut by the end
// of the window, and the amount it fetches when it runs short.
constexpr std::size_t kNumberRoom = 64;
constexpr std::size_t kLookAhead = 1 << 16;

bool isNumberStart(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

// The characters that end a token while blanks separate tokens.
bool endsToken(char c)
{
    switch (c) {
    case '\0':
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case ',':
    case '[':
    case ']':
    case '{':
    case '}':
        return true;
    default:
        return false;
    }
}

// Coordinates and normals: numbers in threes. A point is completed by a fourth number (which
// starts the next point), by ',' or by ']'; a slot without any number adds no point.
struct PointSink
{
    explicit PointSink(std::vector<niPoint3<float>>& target) : points(target) {}

    std::vector<niPoint3<float>>& points;
    niPoint3<float> held;
    int count = 0;

    void number(double value, std::uint64_t)
    {
        if (count == 3)
            complete();
        held[count++] = static_cast<float>(value);
    }
    void comma() { complete(); }
    void complete()
    {
        if (count > 0)
            points.push_back(held);
        count = 0;
    }
};

// Texture coordinates: every two numbers make one; commas are ignored and a single number
// left before ']' is dropped.
struct CoordinateSink
{
    explicit CoordinateSink(std::vector<niPoint2<float>>& target) : points(target) {}

    std::vector<niPoint2<float>>& points;
    float held = 0;
    bool half = false;

    void number(double value, std::uint64_t)
    {
        if (half)
            points.emplace_back(held, static_cast<float>(value));
        else
            held = static_cast<float>(value);
        half = !half;
    }
    void comma() {}
    void complete() {}
};

// Index lists: a face ends at -1 or at ']'; a face of three or more indices becomes the fan
// (c0, c1, c2), (c0, c2, c3), ...; a shorter face is dropped and counted. The list remembers
// where its face with the largest index starts, the place a range failure names.
struct IndexSink
{
    explicit IndexSink(niVrml::_index_array& target) : indices(target) {}

    niVrml::_index_array& indices;
    std::vector<int> face;
    std::uint64_t faceOffset = 0;
    // The largest index of the faces so far as unsigned, so that an invalid (negative) one is
    // larger than any valid one; -1 before the first face.
    std::int64_t largest = -1;
    std::size_t dropped = 0;

    void number(double value, std::uint64_t offset)
    {
        if (value == -1) {
            complete();
            return;
        }
        if (face.empty())
            faceOffset = offset;
        // Values that are no valid index stay invalid (negative) so that the conversion
        // rejects them.
        face.push_back((value >= 0 && value <= INT_MAX) ? static_cast<int>(value) : INT_MIN);
    }
    void comma() {}
    void complete()
    {
        for (std::size_t k = 2; k < face.size(); ++k)
            indices.triangles.emplace_back(face[0], face[k - 1], face[k]);
        if (face.size() >= 3) {
            const std::uint32_t top =
                static_cast<std::uint32_t>(*std::max_element(face.begin(), face.end(), [](int a, int b) {
                    return static_cast<std::uint32_t>(a) < static_cast<std::uint32_t>(b);
                }));
            if (std::int64_t(top) > largest) {
                largest = top;
                indices.largestFaceOffset = faceOffset;
            }
        }
        if (!face.empty() && face.size() < 3)
            ++dropped;
        face.clear();
    }
};

// Numbers of a list that are read and thrown away (colours, keys of no use).
struct DiscardSink
{
    void number(double, std::uint64_t) {}
    void comma() {}
    void complete() {}
};

// Numbers of a list, all of them in order.
struct NumberSink
{
    std::vector<float>& numbers;

    void number(double value, std::uint64_t) { numbers.push_back(static_cast<float>(value)); }
    void comma() {}
    void complete() {}
};

} // namespace

bool niVrml::failWith(const std::string& reason)
{
    return !m_error.empty() ? false : niTypes::failWith(m_error, reason);
}

bool niVrml::next()
{
    m_parser.next();
    return !m_parser.atEnd() || failWith("the file ends inside a node");
}

bool niVrml::expect(const char* keyword)
{
    return next() && (is(keyword) || failWith(std::string("\"") + keyword + "\" expected, \"" +
                                              m_parser.token() + "\" found"));
}

bool niVrml::closes(int depth) const
{
    return m_parser.tokenIs('}') && m_parser.braceDepth() < depth;
}

// Reads the items of a list whose "[" is the current token, up to its "]". Plain numbers
// are scanned in place in the input; anything unusual goes through the tokenizer, whose
// token then counts as a number (0 when it is none).
template <typename Sink> bool niVrml::readList(Sink& sink)
{
    for (;;) {
        if (static_cast<std::size_t>(m_input.end() - m_input.begin()) <= kNumberRoom)
            m_input.ensure(kLookAhead);
        const char* p = m_input.begin();
        const char* end = m_input.end();
        const std::uint64_t windowOffset = m_input.offset();
        const char* safe = m_input.atEnd() ? end : end - kNumberRoom;
        while (p < safe) {
            const char c = *p;
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\0') {
                ++p;
                continue;
            }
            if (c == ',') {
                sink.comma();
                ++p;
                continue;
            }
            double value = 0;
            const char* q = isNumberStart(c) ? readNumber(p, end, value) : nullptr;
            if (!q || q >= end || !endsToken(*q))
                break;
            sink.number(value, windowOffset + std::uint64_t(p - m_input.begin()));
            p = q;
        }
        m_input.advance(p);
        if (p < safe || m_input.atEnd()) {
            if (!next())
                return false;
            if (m_parser.tokenIs(']')) {
                sink.complete();
                return true;
            }
            if (m_parser.tokenIs(','))
                sink.comma();
            else
                sink.number(m_parser.tokenAsNumber(), m_input.offset() - m_parser.token().size());
        }
    }
}

// A quoted string value that starts at the current token. Until the closing quote the blank
// is an ordinary character and the quote a separator, so the value keeps its blanks.
bool niVrml::readString(std::string& value)
{
    const std::string& token = m_parser.token();
    if (token.empty() || token[0] != '"')
        return failWith("a string expected, \"" + token + "\" found");
    if (token.size() >= 2 && token.back() == '"') {
        value = token.substr(1, token.size() - 2);
        return true;
    }
    value = token.substr(1);
    m_parser.setBlankIsSeparator(false);
    m_parser.addSeparator('"');
    bool closed = false;
    for (;;) {
        m_parser.next();
        if (m_parser.atEnd() || m_parser.tokenIs('"')) {
            closed = !m_parser.atEnd();
            break;
        }
        value += m_parser.token();
    }
    m_parser.setBlankIsSeparator(true);
    m_parser.removeSeparator('"');
    return closed || failWith("a string runs to the end of the file");
}

bool niVrml::skipNumbers(int count)
{
    for (int i = 0; i < count; ++i)
        if (!next())
            return false;
    return true;
}

template <typename Node> std::shared_ptr<Node> niVrml::named(const std::string& name) const
{
    for (auto it = m_named.rbegin(); it != m_named.rend(); ++it)
        if ((*it)->name == name)
            return std::dynamic_pointer_cast<Node>(*it);
    return nullptr;
}

// A node field: [DEF name | USE name] type body. A USE of an unknown name leaves the field
// empty; a DEF name is recorded for later USE.
template <typename Node>
bool niVrml::readNode(const char* type, std::shared_ptr<Node>& node, bool (niVrml::*body)(Node&))
{
    if (!next())
        return false;
    if (is("NULL")) {
        node.reset();
        return true;
    }
    if (is("USE")) {
        if (!next())
            return false;
        node = named<Node>(m_parser.token());
        return true;
    }
    std::string name;
    if (is("DEF")) {
        if (!next())
            return false;
        name = m_parser.token();
        if (!next())
            return false;
    }
    if constexpr (std::is_same_v<Node, _Geometry>)
        if (!is(type))
            return skipGeometry();
    if (!is(type))
        return failWith(std::string("\"") + type + "\" expected, \"" + m_parser.token() + "\" found");
    node = std::make_shared<Node>();
    node->name = name;
    if (!(this->*body)(*node))
        return false;
    if (!name.empty())
        m_named.push_back(node);
    return true;
}

// Geometry other than an IndexedFaceSet (the primitives Box, Sphere, Cone, Cylinder and the
// rest) is passed over to its closing brace; its type is remembered for the reports.
bool niVrml::skipGeometry()
{
    const std::string type = m_parser.token();
    if (std::find(m_skippedGeometry.begin(), m_skippedGeometry.end(), type) == m_skippedGeometry.end())
        m_skippedGeometry.push_back(type);
    warn(m_warnings, niLoadWarningKind::GeometrySkipped, type, "only IndexedFaceSet geometry is read");
    return readBlock([] { return true; });
}

bool niVrml::parse(const std::string& path)
{
    if (parseTokens(path))
        return true;
    if (m_input.offset() > 0)
        m_error += " (line " + std::to_string(lineNumberAt(path, m_input.offset())) + ")";
    return false;
}

bool niVrml::parseTokens(const std::string& path)
{
    m_named.clear();
    m_shapes.clear();
    m_looseShapes.clear();
    m_skippedGeometry.clear();
    m_capture.frames.clear();
    m_error.clear();
    if (!m_input.open(path))
        return failWith("the file cannot be opened");
    std::istream in(&m_input);
    in.imbue(dotDecimalLocale());
    m_parser.attach(in);
    for (;;) {
        m_parser.next();
        if (m_parser.atEnd())
            break;
        bool read = true;
        if (is("Shape"))
            read = readShape(m_looseShapes);
        else if (is("WorldInfo"))
            read = readWorldInfo();
        else if (is("Transform"))
            read = readTransform(m_shapes);
        else if (is("Switch"))
            read = readSwitch();
        else if (is("Group"))
            read = readGroup();
        if (!read)
            return false;
    }
    // Shapes outside a Transform count only when the file holds no other.
    if (m_shapes.empty())
        m_shapes = std::move(m_looseShapes);
    return true;
}

// The tokens of a node body whose "{" is the current token, up to its closing brace (nested
// nodes end at their own braces); field handles each token and returns false on failure.
template <typename Field> bool niVrml::readBody(Field field)
{
    const int depth = m_parser.braceDepth();
    while (next()) {
        if (closes(depth))
            return true;
        if (!field())
            return false;
    }
    return false;
}

template <typename Field> bool niVrml::readBlock(Field field)
{
    return expect("{") && readBody(field);
}

bool niVrml::readWorldInfo()
{
    return readBlock([this] {
        std::string info;
        return !is("info") || !next() || m_parser.firstChar() != '"' || readString(info);
    });
}

// A Transform's children are flattened: nested nodes end at their own braces, shapes go to
// shapes, and the transform values are read and not applied.
bool niVrml::readTransform(Shapes& shapes)
{
    return readBlock([this, &shapes] {
        if (is("Shape"))
            return readShape(shapes);
        if (is("Switch"))
            return readSwitch();
        if (is("translation") || is("scale"))
            return skipNumbers(3);
        if (is("rotation"))
            return skipNumbers(4);
        return true;
    });
}

// The shapes of a Switch's choice lists are read (their DEF names stay usable) and dropped.
bool niVrml::readSwitch()
{
    Shapes dropped;
    return readBlock([this, &dropped] { return !is("Shape") || readShape(dropped); });
}

// A Group replaces the document's shapes by the shapes of its Transform children, and the
// capture by its CoordinateInterpolator's (empty without one). Its direct Shape children are
// kept aside with the top-level shapes.
bool niVrml::readGroup()
{
    Shapes shapes;
    _Capture capture;
    // The brace depth inside the Group's own braces: shapes there are its direct children.
    const int childDepth = m_parser.braceDepth() + 1;
    const bool read = readBlock([this, &shapes, &capture, childDepth] {
        if (is("Transform"))
            return readTransform(shapes);
        if (is("Shape") && m_parser.braceDepth() == childDepth)
            return readShape(m_looseShapes);
        if (is("CoordinateInterpolator"))
            return readInterpolator(capture);
        return true;
    });
    if (!read)
        return false;
    m_shapes = std::move(shapes);
    m_capture = std::move(capture);
    return true;
}

// key [ numbers ] keyValue [ numbers ]: the values grouped in threes are points, and each of
// the K keys gets the next (points / K) of them as its frame.
bool niVrml::readInterpolator(_Capture& capture)
{
    std::vector<float> keys;
    std::vector<float> values;
    const bool read = readBlock([this, &keys, &values] {
        if (!is("key") && !is("keyValue"))
            return true;
        NumberSink sink{is("key") ? keys : values};
        return expect("[") && readList(sink);
    });
    if (!read)
        return false;
    capture.frames.clear();
    if (keys.empty())
        return true;
    const std::size_t perFrame = values.size() / 3 / keys.size();
    std::size_t at = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        auto& frame = capture.frames.emplace_back();
        for (std::size_t i = 0; i < perFrame; ++i, at += 3)
            frame.emplace_back(values[at], values[at + 1], values[at + 2]);
    }
    return true;
}

// Shape [DEF name | USE name] { appearance ... geometry ... }
bool niVrml::readShape(Shapes& shapes)
{
    if (!next())
        return false;
    if (is("USE")) {
        if (!next())
            return false;
        if (auto shape = named<_Shape>(m_parser.token()))
            shapes.push_back(shape);
        return true;
    }
    auto shape = std::make_shared<_Shape>();
    if (is("DEF")) {
        if (!next())
            return false;
        shape->name = m_parser.token();
        if (!next())
            return false;
    }
    if (!is("{"))
        return failWith("\"{\" expected after Shape, \"" + m_parser.token() + "\" found");
    const bool read = readBody([this, &shape] {
        if (is("appearance"))
            return readNode("Appearance", shape->appearance, &niVrml::readAppearance);
        if (is("geometry"))
            return readNode("IndexedFaceSet", shape->geometry, &niVrml::readGeometry);
        return true;
    });
    if (!read)
        return false;
    if (!shape->name.empty())
        m_named.push_back(shape);
    shapes.push_back(shape);
    return true;
}

bool niVrml::readAppearance(_Appearance& appearance)
{
    return readBlock([this, &appearance] {
        if (is("material"))
            return readNode("Material", appearance.material, &niVrml::readMaterial);
        if (is("texture"))
            return readNode("ImageTexture", appearance.texture, &niVrml::readTexture);
        return true;
    });
}

// Reads count numbers into values.
bool niVrml::readNumbers(float* values, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!next())
            return false;
        values[i] = static_cast<float>(m_parser.tokenAsNumber());
    }
    return true;
}

bool niVrml::readMaterial(_Material& material)
{
    return readBlock([this, &material] {
        if (is("diffuseColor"))
            return readNumbers(&material.diffuseColor.x, 3);
        if (is("specularColor"))
            return readNumbers(&material.specularColor.x, 3);
        if (is("emissiveColor"))
            return readNumbers(&material.emissiveColor.x, 3);
        if (!is("shininess"))
            return true;
        if (!readNumbers(&material.shininess, 1))
            return false;
        material.shininess *= 128;
        return true;
    });
}

// The URL is empty when its string cannot be read; the end of the file fails the read.
bool niVrml::readTexture(_Texture& texture)
{
    return readBlock([this, &texture] {
        if (!is("url"))
            return true;
        if (!next())
            return false;
        if (m_parser.firstChar() != '"') {
            texture.url.clear();
            return true;
        }
        return readString(texture.url);
    });
}

bool niVrml::readGeometry(_Geometry& geometry)
{
    return readBlock([this, &geometry] {
        if (is("coord"))
            return readNode("Coordinate", geometry.coordinates, &niVrml::readCoordinates);
        if (is("normal"))
            return readNode("Normal", geometry.normals, &niVrml::readNormals);
        if (is("texCoord"))
            return readNode("TextureCoordinate", geometry.texCoordinates, &niVrml::readTexCoordinates);
        if (is("coordIndex"))
            return readNode("[", geometry.coordIndex, &niVrml::readIndices);
        if (is("normalIndex"))
            return readNode("[", geometry.normalIndex, &niVrml::readIndices);
        if (is("texCoordIndex"))
            return readNode("[", geometry.texCoordIndex, &niVrml::readIndices);
        if (is("color")) {
            std::shared_ptr<_points_array3f> colours;
            return readNode("Color", colours, &niVrml::readColours);
        }
        if (is("colorIndex")) {
            std::shared_ptr<_index_array> indices;
            return readNode("[", indices, &niVrml::readIndices);
        }
        return true;
    });
}

// { field [ numbers ] }: the field name follows the brace directly, the brace the bracket.
bool niVrml::readPointList(const char* field, _points_array3f& points)
{
    if (!expect("{") || !next())
        return false;
    if (!is(field) && !(std::string(field) == "point" && is("points")))
        return failWith(std::string("\"") + field + "\" expected, \"" + m_parser.token() + "\" found");
    PointSink sink(points.points);
    return expect("[") && readList(sink) && expect("}");
}

bool niVrml::readCoordinates(_points_array3f& points)
{
    return readPointList("point", points);
}

bool niVrml::readNormals(_points_array3f& points)
{
    return readPointList("vector", points);
}

bool niVrml::readTexCoordinates(_points_array2f& points)
{
    if (!expect("{") || !next())
        return false;
    if (!is("point") && !is("points"))
        return failWith("\"point\" expected, \"" + m_parser.token() + "\" found");
    CoordinateSink sink(points.points);
    return expect("[") && readList(sink) && expect("}");
}

// Colours are read and not kept.
bool niVrml::readColours(_points_array3f&)
{
    return readBlock([this] {
        DiscardSink sink;
        return !m_parser.tokenIs('[') || readList(sink);
    });
}

// The "[" is the node's type token; the list follows it.
bool niVrml::readIndices(_index_array& indices)
{
    IndexSink sink(indices);
    if (!readList(sink))
        return false;
    if (sink.dropped > 0)
        warn(m_warnings, niLoadWarningKind::FacesSkipped, "IndexedFaceSet",
             "a face has fewer than three corners");
    return true;
}

} // namespace niTypes
