#include "formats/detail/niObjParser.h"

#include "formats/detail/niBufferedFile.h"
#include "formats/detail/niTextScan.h"

#include <climits>
#include <cstring>
#include <string_view>

namespace niTypes {

namespace {

using namespace niTextScan;

// Texture index 0 (indices are 1-based): kept apart from "no texture index", it lies outside
// any coordinate list and fails as every other index outside it does.
constexpr int kTextureZero = INT_MIN;
// The shortest line that adds an item ("v 0 0 0" and its line end): a count read from a
// statistics comment is trusted for no larger reservation than the file can fill.
constexpr std::uint64_t kShortestItemLine = 8;

class ObjLineReader
{
  public:
    ObjLineReader(niObjData& data, std::uint64_t fileSize) : m_data(data), m_fileSize(fileSize) {}

    bool line(const char* p, const char* end);

  private:
    bool face(const char* p, const char* end);
    bool corner(const char*& p, const char* end, int& vertex, int& texture);
    void comment(const char* p, const char* end);
    niObjGroup& currentGroup();

    niObjData& m_data;
    std::uint64_t m_fileSize;
    std::vector<int> m_vertices;
    std::vector<int> m_textures;
};

bool startsWith(const char* p, const char* end, std::string_view prefix)
{
    return static_cast<std::size_t>(end - p) >= prefix.size() &&
           std::memcmp(p, prefix.data(), prefix.size()) == 0;
}

template <typename T> bool numbers(const char*& p, const char* end, T* values, int count)
{
    for (int i = 0; i < count; ++i) {
        p = skipBlanks(p);
        if (p >= end || !number(p, end, values[i]))
            return false;
    }
    return true;
}

niObjGroup& ObjLineReader::currentGroup()
{
    if (m_data.groups.empty())
        m_data.groups.push_back({"", m_data.mesh.triangles.size(), 0});
    return m_data.groups.back();
}

// "# <count> <word>": the statistics comment of the writer, a hint for the array sizes.
void ObjLineReader::comment(const char* p, const char* end)
{
    std::int64_t count = 0;
    p = skipBlanks(p + 1);
    const char* q = readNumber(p, end, count);
    if (!q || count < 0)
        return;
    const std::string_view kind = word(skipBlanks(q), end);
    const auto reserve =
        static_cast<std::size_t>(std::min<std::uint64_t>(count, m_fileSize / kShortestItemLine));
    if (kind == "vertices")
        m_data.mesh.vertices.reserve(reserve);
    else if (kind == "triangular")
        m_data.mesh.triangles.reserve(reserve);
    else if (kind == "texture")
        m_data.texCoords.reserve(reserve);
}

// A 1-based index as 0-based; a negative index counts back from the end of the items read so
// far (-1 is the last). One that reaches back before the first item stays invalid.
int zeroBased(int index, std::size_t count)
{
    if (index >= 0)
        return index - 1;
    const std::int64_t resolved = std::int64_t(count) + index;
    return resolved >= 0 ? int(resolved) : INT_MIN;
}

// A corner v, v/vt, v/vt/vn, v//vn or v// (a normal left out after the slashes); indices
// become 0-based.
bool ObjLineReader::corner(const char*& p, const char* end, int& vertex, int& texture)
{
    int normal = 0;
    texture = kObjNoTexture;
    if (!number(p, end, vertex))
        return false;
    vertex = zeroBased(vertex, m_data.mesh.vertices.size());
    if (*p != '/')
        return true;
    ++p;
    if (*p != '/') {
        if (!number(p, end, texture))
            return false;
        texture = texture == 0 ? kTextureZero : zeroBased(texture, m_data.texCoords.size());
        if (*p != '/')
            return true;
    }
    ++p;
    if (p >= end || isBlank(*p))
        return true;
    return number(p, end, normal);
}

bool ObjLineReader::face(const char* p, const char* end)
{
    m_vertices.clear();
    m_textures.clear();
    bool textured = true;
    p = skipBlanks(p);
    while (p < end) {
        int vertex = 0;
        int texture = 0;
        if (!corner(p, end, vertex, texture) || (p < end && !isBlank(*p)))
            return false;
        m_vertices.push_back(vertex);
        m_textures.push_back(texture);
        textured = textured && texture != kObjNoTexture;
        p = skipBlanks(p);
    }
    if (m_vertices.size() < 3)
        return false;
    niObjGroup& group = currentGroup();
    auto& triangles = m_data.mesh.triangles;
    auto& triples = m_data.texTriples;
    if (textured && triples.size() < triangles.size())
        triples.resize(triangles.size(), niPoint3<int>(kObjNoTexture, kObjNoTexture, kObjNoTexture));
    for (std::size_t i = 2; i < m_vertices.size(); ++i) {
        triangles.emplace_back(m_vertices[0], m_vertices[i - 1], m_vertices[i]);
        if (textured)
            triples.emplace_back(m_textures[0], m_textures[i - 1], m_textures[i]);
        else if (!triples.empty())
            triples.emplace_back(kObjNoTexture, kObjNoTexture, kObjNoTexture);
    }
    group.triangleCount += m_vertices.size() - 2;
    return true;
}

bool ObjLineReader::line(const char* p, const char* end)
{
    if (startsWith(p, end, "usemtl")) {
        p += word(p, end).size();
        const std::string_view name = word(skipBlanks(p), end);
        if (name.empty())
            return false;
        m_data.groups.push_back({std::string(name), m_data.mesh.triangles.size(), 0});
        return true;
    }
    if (startsWith(p, end, "mtllib") && p + 6 < end && isBlank(p[6])) {
        const char* first = skipBlanks(p + 6);
        const char* last = end;
        while (last > first && isBlank(last[-1]))
            --last;
        m_data.mtlFile.assign(first, last);
        return true;
    }
    if (*p == '#') {
        comment(p, end);
        return true;
    }
    p = skipBlanks(p);
    const std::string_view keyword = word(p, end);
    p += keyword.size();
    if (keyword == "v") {
        niPoint3<float> v;
        if (!numbers(p, end, &v.x, 3))
            return false;
        m_data.mesh.vertices.push_back(v);
    } else if (keyword == "vt") {
        // v in double precision: 1 - v is then exact for a value the writer wrote as 1 - v.
        double uv[2];
        if (!numbers(p, end, uv, 2))
            return false;
        m_data.texCoords.emplace_back(static_cast<float>(uv[0]), static_cast<float>(1.0 - uv[1]));
    } else if (keyword == "vn") {
        float n[3];
        return numbers(p, end, n, 3);
    } else if (keyword == "f") {
        return face(p, end);
    }
    return true;
}

} // namespace

namespace {

// Feeds the file's lines to the reader until one fails to parse or stop() holds after a line;
// returns that line's 1-based number, 0 when every line was read (or the file cannot be opened).
template <typename Stop> std::size_t readLines(niBufferedFile& file, ObjLineReader& reader, Stop stop)
{
    std::size_t lineNumber = 0;
    while (file.refill() || file.available() > 0) {
        const char* p = file.begin();
        const char* end = file.end();
        for (;;) {
            const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', end - p));
            if (!lineEnd) {
                if (!file.atEnd())
                    break;
                lineEnd = end;
            }
            ++lineNumber;
            if (!reader.line(p, lineEnd) || stop())
                return lineNumber;
            if (lineEnd == end) {
                p = end;
                break;
            }
            p = lineEnd + 1;
        }
        file.consume(p);
    }
    return 0;
}

} // namespace

bool parseObj(const std::string& path, niObjData& data)
{
    niBufferedFile file;
    if (!file.open(path))
        return false;
    ObjLineReader reader(data, file.size());
    data.failedLine = readLines(file, reader, [] { return false; });
    return data.failedLine == 0;
}

std::size_t objLineOfTriangle(const std::string& path, std::size_t triangle)
{
    niBufferedFile file;
    if (!file.open(path))
        return 0;
    niObjData data;
    ObjLineReader reader(data, 0);
    return readLines(file, reader, [&] { return data.mesh.triangles.size() > triangle; });
}

} // namespace niTypes
