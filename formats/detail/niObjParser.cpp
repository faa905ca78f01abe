#include "formats/detail/niObjParser.h"

#include "formats/detail/niBufferedFile.h"
#include "formats/detail/niTextPieces.h"
#include "formats/detail/niTextScan.h"
#include "geometry/niHugePages.h"

#include <algorithm>
#include <atomic>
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

enum class ObjLine
{
    Usemtl,
    Mtllib,
    Comment,
    Vertex,
    TexCoord,
    Normal,
    Face,
    Other
};

// How many items of each kind lines add, and where they go: the counts of the lines read so
// far, or of a piece's lines, or the places of a piece's first items in the whole file.
struct ObjCounts
{
    std::size_t lines = 0;
    std::size_t vertices = 0;
    std::size_t texCoords = 0;
    std::size_t triangles = 0;
    // Whether any face gives a texture index at every corner.
    bool textured = false;

    ObjCounts& operator+=(const ObjCounts& other)
    {
        lines += other.lines;
        vertices += other.vertices;
        texCoords += other.texCoords;
        triangles += other.triangles;
        textured = textured || other.textured;
        return *this;
    }
    bool sameItems(const ObjCounts& other) const
    {
        return vertices == other.vertices && texCoords == other.texCoords && triangles == other.triangles;
    }
};

bool startsWith(const char* p, const char* end, std::string_view prefix)
{
    return static_cast<std::size_t>(end - p) >= prefix.size() &&
           std::memcmp(p, prefix.data(), prefix.size()) == 0;
}

// The kind of the line at p; p moves past its keyword ("usemtl" and "mtllib" lines, and
// comments, start at the first byte of the line).
ObjLine classify(const char*& p, const char* end)
{
    if (startsWith(p, end, "usemtl")) {
        p += word(p, end).size();
        return ObjLine::Usemtl;
    }
    if (startsWith(p, end, "mtllib") && p + 6 < end && isBlank(p[6])) {
        p += 6;
        return ObjLine::Mtllib;
    }
    if (*p == '#')
        return ObjLine::Comment;
    p = skipBlanks(p);
    const std::string_view keyword = word(p, end);
    p += keyword.size();
    if (keyword == "v")
        return ObjLine::Vertex;
    if (keyword == "vt")
        return ObjLine::TexCoord;
    if (keyword == "vn")
        return ObjLine::Normal;
    if (keyword == "f")
        return ObjLine::Face;
    return ObjLine::Other;
}

// Adds the items the line makes when it reads well. Counted exactly, a face makes one triangle
// fewer than it has corners (words), and is textured when each corner has a texture index
// after its first slash; else every face is taken for one triangle.
void countLine(const char* p, const char* end, bool exact, ObjCounts& counts)
{
    ++counts.lines;
    switch (classify(p, end)) {
    case ObjLine::Vertex:
        ++counts.vertices;
        return;
    case ObjLine::TexCoord:
        ++counts.texCoords;
        return;
    case ObjLine::Face:
        if (exact)
            break;
        ++counts.triangles;
        return;
    default:
        return;
    }
    std::size_t corners = 0;
    bool textured = true;
    for (p = skipBlanks(p); p < end; p = skipBlanks(p)) {
        const char* slash = nullptr;
        for (; p < end && !isBlank(*p); ++p)
            if (*p == '/' && !slash)
                slash = p;
        textured = textured && slash && slash + 1 < p && slash[1] != '/';
        ++corners;
    }
    if (corners < 3)
        return;
    counts.triangles += corners - 2;
    counts.textured = counts.textured || textured;
}

// Reads lines into the file's data. A reader of the whole file appends to the arrays; a
// reader of one piece writes into arrays sized for the whole file beforehand, from the places
// of its piece's first items on, and keeps its groups and library name to itself until the
// pieces are joined.
class ObjLineReader
{
  public:
    // Reads the whole file, appending to data's arrays and groups.
    ObjLineReader(niObjData& data, std::uint64_t fileSize) : m_data(data), m_fileSize(fileSize) {}
    // Reads the piece whose first items go to the places at, and whose items end before the
    // places end, where the next piece's begin. Its first group continues the group of the
    // pieces before it.
    ObjLineReader(niObjData& data, const ObjCounts& at, const ObjCounts& end)
        : m_data(data), m_fileSize(0), m_piece(true), m_at(at), m_end(end), m_groups{{"", at.triangles, 0}}
    {
    }

    bool line(const char* p, const char* end);

    const ObjCounts& at() const { return m_at; }
    // Whether the piece held more items than its arrays had room for.
    bool overflowed() const { return m_overflowed; }
    // Whether a face gave a texture index at every corner.
    bool sawTexture() const { return m_sawTexture; }
    std::vector<niObjGroup>& groups() { return m_groups; }
    bool namesMtl() const { return m_namesMtl; }
    std::string& mtlFile() { return m_mtlFile; }

  private:
    bool face(const char* p, const char* end);
    bool corner(const char*& p, const char* end, int& vertex, int& texture);
    void comment(const char* p, const char* end);
    niObjGroup& currentGroup();
    template <typename T> bool place(std::vector<T>& array, std::size_t at, std::size_t end, const T& value);

    niObjData& m_data;
    std::uint64_t m_fileSize;
    bool m_piece = false;
    bool m_overflowed = false;
    bool m_sawTexture = false;
    ObjCounts m_at;
    ObjCounts m_end;
    std::vector<niObjGroup> m_groups;
    std::string m_mtlFile;
    bool m_namesMtl = false;
    std::vector<int> m_vertices;
    std::vector<int> m_textures;
};

// A piece writes only its own places: with rough counts a piece may hold more items than it was
// given, and the places after its own belong to the piece after it, read at the same time.
template <typename T>
bool ObjLineReader::place(std::vector<T>& array, std::size_t at, std::size_t end, const T& value)
{
    if (!m_piece) {
        array.push_back(value);
        return true;
    }
    if (at >= end) {
        m_overflowed = true;
        return false;
    }
    array[at] = value;
    return true;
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
    if (m_groups.empty())
        m_groups.push_back({"", m_at.triangles, 0});
    return m_groups.back();
}

// "# <count> <word>": the statistics comment of the writer, a hint for the array sizes when
// they grow as the file is read.
void ObjLineReader::comment(const char* p, const char* end)
{
    if (m_piece)
        return;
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
    vertex = zeroBased(vertex, m_at.vertices);
    if (*p != '/')
        return true;
    ++p;
    if (*p != '/') {
        if (!number(p, end, texture))
            return false;
        texture = texture == 0 ? kTextureZero : zeroBased(texture, m_at.texCoords);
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
    m_sawTexture = m_sawTexture || textured;
    auto& triangles = m_data.mesh.triangles;
    auto& triples = m_data.texTriples;
    // Texture triples start with the first textured face, one for each triangle before it.
    // The arrays of a piece were sized knowing whether any face is textured.
    if (textured && !m_piece && triples.size() < m_at.triangles)
        triples.resize(m_at.triangles, niPoint3<int>(kObjNoTexture, kObjNoTexture, kObjNoTexture));
    if (textured && m_piece && triples.empty()) {
        m_overflowed = true;
        return false;
    }
    for (std::size_t i = 2; i < m_vertices.size(); ++i, ++m_at.triangles) {
        const std::size_t t = m_at.triangles;
        if (!place(triangles, t, m_end.triangles,
                   niPoint3<int>(m_vertices[0], m_vertices[i - 1], m_vertices[i])))
            return false;
        if (textured && !place(triples, t, m_end.triangles,
                               niPoint3<int>(m_textures[0], m_textures[i - 1], m_textures[i])))
            return false;
        if (!textured && !triples.empty() &&
            !place(triples, t, m_end.triangles, niPoint3<int>(kObjNoTexture, kObjNoTexture, kObjNoTexture)))
            return false;
    }
    group.triangleCount += m_vertices.size() - 2;
    return true;
}

bool ObjLineReader::line(const char* p, const char* end)
{
    switch (classify(p, end)) {
    case ObjLine::Usemtl: {
        const std::string_view name = word(skipBlanks(p), end);
        if (name.empty())
            return false;
        m_groups.push_back({std::string(name), m_at.triangles, 0});
        return true;
    }
    case ObjLine::Mtllib: {
        const char* first = skipBlanks(p);
        const char* last = end;
        while (last > first && isBlank(last[-1]))
            --last;
        m_mtlFile.assign(first, last);
        m_namesMtl = true;
        return true;
    }
    case ObjLine::Comment:
        comment(p, end);
        return true;
    case ObjLine::Vertex: {
        niPoint3<float> v;
        if (!numbers(p, end, &v.x, 3) || !place(m_data.mesh.vertices, m_at.vertices, m_end.vertices, v))
            return false;
        ++m_at.vertices;
        return true;
    }
    case ObjLine::TexCoord: {
        // v in double precision: 1 - v is then exact for a value the writer wrote as 1 - v.
        double uv[2];
        if (!numbers(p, end, uv, 2) ||
            !place(m_data.texCoords, m_at.texCoords, m_end.texCoords,
                   niPoint2<float>(static_cast<float>(uv[0]), static_cast<float>(1.0 - uv[1]))))
            return false;
        ++m_at.texCoords;
        return true;
    }
    case ObjLine::Normal: {
        float n[3];
        return numbers(p, end, n, 3);
    }
    case ObjLine::Face:
        return face(p, end);
    case ObjLine::Other:
        break;
    }
    return true;
}

// Reads the whole file on this thread; false when a line fails to parse.
bool parseWhole(niBufferedFile& file, niObjData& data)
{
    ObjLineReader reader(data, file.size());
    data.failedLine = forEachLine(file, {0, file.size()},
                                  [&](const char* p, const char* end) { return reader.line(p, end); });
    data.groups = std::move(reader.groups());
    if (reader.namesMtl())
        data.mtlFile = std::move(reader.mtlFile());
    return data.failedLine == 0;
}

// What the reader of one piece leaves for the joining of the pieces.
struct ObjPieceResult
{
    std::size_t failedLine = 0;
    ObjCounts end;
    bool overflowed = false;
    bool sawTexture = false;
    std::vector<niObjGroup> groups;
    bool namesMtl = false;
    std::string mtlFile;
};

// The pieces' groups and library names in file order, as one reader of the whole file would
// have left them: a piece's first group goes on with the group before it, or becomes the
// unnamed first group when no face or "usemtl" came before.
void joinPieces(std::vector<ObjPieceResult>& results, niObjData& data)
{
    for (ObjPieceResult& result : results) {
        const niObjGroup& continued = result.groups.front();
        if (continued.triangleCount > 0) {
            if (data.groups.empty())
                data.groups.push_back({"", continued.firstTriangle, 0});
            data.groups.back().triangleCount += continued.triangleCount;
        }
        data.groups.insert(data.groups.end(), std::make_move_iterator(result.groups.begin() + 1),
                           std::make_move_iterator(result.groups.end()));
        if (result.namesMtl)
            data.mtlFile = std::move(result.mtlFile);
    }
}

enum class ObjPiecesOutcome
{
    Read,
    Recount,
    OneThread
};

// Reads the pieces on all cores: the lines of each piece are counted first, so that every
// piece then writes its items straight into their places. Counted roughly, faces are taken
// for triangles and any texture coordinate for textured faces; Recount when that does not
// hold. The result is the one reader of the whole file would give; OneThread when exact counts
// and the items read disagree, and the file is then to be read on one thread.
ObjPiecesOutcome parseCountedPieces(const std::string& path, const std::vector<niTextPiece>& pieces,
                                    bool exact, niObjData& data)
{
    const std::size_t n = pieces.size();
    std::vector<ObjCounts> starts(n + 1);
    std::atomic<bool> unreadable{false};
    forEachPiece(n, [&](std::size_t i) {
        niBufferedFile file(kPieceChunkBytes);
        if (!file.open(path)) {
            unreadable = true;
            return;
        }
        forEachLine(file, pieces[i], [&](const char* p, const char* end) {
            countLine(p, end, exact, starts[i + 1]);
            return true;
        });
    });
    if (unreadable)
        return ObjPiecesOutcome::OneThread;
    for (std::size_t i = 0; i < n; ++i)
        starts[i + 1] += starts[i];
    ObjCounts& total = starts[n];
    total.textured = exact ? total.textured : total.texCoords > 0;
    resizeHugePages(data.mesh.vertices, total.vertices);
    resizeHugePages(data.mesh.triangles, total.triangles);
    resizeHugePages(data.texCoords, total.texCoords);
    if (total.textured)
        assignHugePages(data.texTriples, total.triangles,
                        niPoint3<int>(kObjNoTexture, kObjNoTexture, kObjNoTexture));
    std::vector<ObjPieceResult> results(n);
    forEachPiece(n, [&](std::size_t i) {
        ObjPieceResult& result = results[i];
        niBufferedFile file(kPieceChunkBytes);
        if (!file.open(path)) {
            result.overflowed = true;
            return;
        }
        ObjLineReader reader(data, starts[i], starts[i + 1]);
        result.failedLine =
            forEachLine(file, pieces[i], [&](const char* p, const char* end) { return reader.line(p, end); });
        result.end = reader.at();
        result.overflowed = reader.overflowed();
        result.sawTexture = reader.sawTexture();
        result.groups = std::move(reader.groups());
        result.namesMtl = reader.namesMtl();
        result.mtlFile = std::move(reader.mtlFile());
    });
    const ObjPiecesOutcome mismatch = exact ? ObjPiecesOutcome::OneThread : ObjPiecesOutcome::Recount;
    for (std::size_t i = 0; i < n; ++i) {
        const ObjPieceResult& result = results[i];
        if (result.overflowed)
            return mismatch;
        if (result.failedLine > 0) {
            data.failedLine = starts[i].lines + result.failedLine;
            return ObjPiecesOutcome::Read;
        }
        if (!result.end.sameItems(starts[i + 1]))
            return mismatch;
    }
    joinPieces(results, data);
    // Without a textured face a reader of the whole file has no texture triples.
    if (std::none_of(results.begin(), results.end(), [](const ObjPieceResult& r) { return r.sawTexture; }))
        std::vector<niPoint3<int>>().swap(data.texTriples);
    return ObjPiecesOutcome::Read;
}

// Reads the pieces with rough counts first, which hold for files of triangles, and with exact
// counts when they do not; false when the file is to be read on one thread.
bool parsePieces(const std::string& path, const std::vector<niTextPiece>& pieces, niObjData& data)
{
    ObjPiecesOutcome outcome = parseCountedPieces(path, pieces, false, data);
    if (outcome == ObjPiecesOutcome::Recount) {
        data = niObjData();
        outcome = parseCountedPieces(path, pieces, true, data);
    }
    return outcome == ObjPiecesOutcome::Read;
}

} // namespace

bool parseObj(const std::string& path, niObjData& data)
{
    niBufferedFile file(kPieceChunkBytes);
    if (!file.open(path))
        return false;
    const std::vector<niTextPiece> pieces = cutAtLineStarts(path, 0, file.size());
    if (pieces.size() > 1) {
        if (parsePieces(path, pieces, data))
            return data.failedLine == 0;
        data = niObjData();
    }
    return parseWhole(file, data);
}

std::size_t objLineOfTriangle(const std::string& path, std::size_t triangle)
{
    niBufferedFile file;
    if (!file.open(path))
        return 0;
    niObjData data;
    ObjLineReader reader(data, 0);
    return forEachLine(file, {0, file.size()}, [&](const char* p, const char* end) {
        return reader.line(p, end) && reader.at().triangles <= triangle;
    });
}

} // namespace niTypes
