#include "formats/niStlFile.h"

#include "formats/detail/niBufferedFile.h"
#include "formats/detail/niFailWith.h"
#include "formats/detail/niMakerText.h"
#include "formats/detail/niSurfaceFill.h"
#include "formats/detail/niTextPieces.h"
#include "formats/detail/niTextScan.h"
#include "formats/detail/niTextWriter.h"
#include "formats/detail/niVertexWeld.h"
#include "geometry/niHugePages.h"
#include "geometry/niPolySurface.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>

namespace niTypes {

namespace {

constexpr std::size_t kHeaderSize = 80;
constexpr std::size_t kFacetSize = 50;
constexpr std::size_t kAsciiWindow = 4096;
// Facets the welded vertex count is estimated from: closed meshes have about half as many
// vertices as facets.
constexpr std::size_t kFacetsPerVertex = 2;
// Bytes of an ASCII facet at the least, for the estimate of the facet count.
constexpr std::size_t kAsciiFacetBytes = 128;

niPoint3<float> readPoint(const char* bytes)
{
    niPoint3<float> p;
    std::memcpy(&p, bytes, sizeof p);
    return p;
}

// Binary body: n facets of 50 bytes after the 84-byte header, welded as they are read.
bool readBinary(niBufferedFile& file, std::uint32_t n, niMeshArrays& mesh)
{
    if (n > INT_MAX / 3)
        return false;
    reserveHugePages(mesh.triangles, n);
    reserveHugePages(mesh.vertices, n / kFacetsPerVertex + 16);
    niVertexWeld weld(mesh.vertices, n / kFacetsPerVertex);
    std::uint32_t left = n;
    while (left > 0) {
        if (!file.ensure(kFacetSize))
            return false;
        const std::size_t batch = std::min<std::size_t>(left, file.available() / kFacetSize);
        const char* p = file.begin();
        for (std::size_t i = 0; i < batch; ++i, p += kFacetSize) {
            const int a = weld.add(readPoint(p + 12));
            const int b = weld.add(readPoint(p + 24));
            const int c = weld.add(readPoint(p + 36));
            mesh.triangles.emplace_back(a, b, c);
        }
        file.consume(p);
        left -= static_cast<std::uint32_t>(batch);
    }
    return true;
}

enum class AsciiItem
{
    Facet,
    // An "endsolid" line followed by the "solid" line of another block.
    NextSolid,
    EndSolid,
    EndOfInput,
    Fail
};

bool readWordAndPoint(const char*& p, const char* end, niPoint3<float>& point)
{
    p = niTextScan::skipSpace(p);
    const std::size_t keyword = niTextScan::word(p, end).size();
    if (keyword == 0)
        return false;
    p += keyword;
    return niTextScan::skipNumber(p, end, point.x) && niTextScan::skipNumber(p, end, point.y) &&
           niTextScan::skipNumber(p, end, point.z);
}

// One item of the ASCII body at p: a facet (its corners go to corners), "endsolid", the end of
// the input, or anything else. The facet keeps to the usual line structure: "facet normal" and
// its numbers on one line, "outer loop" on the next, "endloop" and "endfacet" on lines of
// their own after the third vertex line. A failed item leaves p where reading stopped.
AsciiItem readAsciiItem(const char*& p, const char* end, niPoint3<float> corners[3])
{
    using namespace niTextScan;
    p = skipSpace(p);
    if (p >= end)
        return AsciiItem::EndOfInput;
    const std::string_view keyword = word(p, end);
    if (keyword == "endsolid") {
        // Files that hold several parts write one "solid ... endsolid" block per part.
        const char* q = skipSpace(nextLine(p, end));
        const std::string_view following = word(q, end);
        if (q + following.size() >= end) {
            // The window may end inside the next word: fetch more before deciding.
            p = end;
            return AsciiItem::EndSolid;
        }
        if (following != "solid")
            return AsciiItem::EndSolid;
        p = nextLine(q, end);
        return AsciiItem::NextSolid;
    }
    if (keyword != "facet")
        return AsciiItem::Fail;
    p += keyword.size();
    niPoint3<float> normal;
    if (!readWordAndPoint(p, end, normal))
        return AsciiItem::Fail;
    p = nextLine(nextLine(p, end), end);
    for (int i = 0; i < 3; ++i)
        if (!readWordAndPoint(p, end, corners[i]))
            return AsciiItem::Fail;
    p = nextLine(nextLine(nextLine(p, end), end), end);
    return AsciiItem::Facet;
}

// True when the word a failed item stopped at runs into the end of the window, so that more
// of the file might complete it. A NUL or a white space byte ends the word: text holds no NUL,
// and binary bytes that land here then fail at once.
bool cutByWindowEnd(const char* p, const char* end)
{
    p = niTextScan::skipSpace(p);
    while (p < end && *p != '\0' && !niTextScan::isSpace(*p))
        ++p;
    return p >= end;
}

// Reads the next item, fetching more of the file while the window ends inside it.
AsciiItem nextAsciiItem(niBufferedFile& file, niPoint3<float> corners[3])
{
    file.ensure(kAsciiWindow);
    for (;;) {
        const char* p = file.begin();
        const AsciiItem item = readAsciiItem(p, file.end(), corners);
        const bool windowTooShort = item == AsciiItem::Fail ? cutByWindowEnd(p, file.end()) : p >= file.end();
        if (!windowTooShort || file.atEnd()) {
            file.consume(p);
            return item;
        }
        file.ensure(std::max(2 * file.available(), kAsciiWindow));
    }
}

// Consumes the first line, the "solid" line, whatever it says.
bool skipSolidLine(niBufferedFile& file)
{
    if (!file.seek(0))
        return false;
    for (;;) {
        const char* lineEnd = niTextScan::nextLine(file.begin(), file.end());
        if (lineEnd < file.end() || (lineEnd > file.begin() && file.atEnd())) {
            file.consume(lineEnd);
            return true;
        }
        if (!file.refill())
            return false;
    }
}

// Moves the file to the first byte that is no white space; false at the end of the input.
bool skipToItem(niBufferedFile& file)
{
    for (;;) {
        if (file.available() == 0 && !file.refill())
            return false;
        const char* p = file.begin();
        while (p < file.end() && niTextScan::isSpace(*p))
            ++p;
        file.consume(p);
        if (file.available() > 0)
            return true;
    }
}

bool readAscii(niBufferedFile& file, niMeshArrays& mesh)
{
    if (!skipSolidLine(file))
        return false;
    const std::size_t expected = static_cast<std::size_t>(file.size() / kAsciiFacetBytes);
    reserveHugePages(mesh.vertices, expected / kFacetsPerVertex);
    niVertexWeld weld(mesh.vertices, expected / kFacetsPerVertex);
    niPoint3<float> corners[3];
    for (;;) {
        switch (nextAsciiItem(file, corners)) {
        case AsciiItem::Facet: {
            if (mesh.triangles.size() >= INT_MAX / 3)
                return false;
            const int a = weld.add(corners[0]);
            const int b = weld.add(corners[1]);
            const int c = weld.add(corners[2]);
            mesh.triangles.emplace_back(a, b, c);
            break;
        }
        case AsciiItem::NextSolid:
            break;
        case AsciiItem::EndSolid:
        case AsciiItem::EndOfInput:
            return !mesh.triangles.empty();
        case AsciiItem::Fail:
            return false;
        }
    }
}

// One piece of an ASCII body. It holds the items that start inside it; its first item is taken
// to start at the first line whose word is "facet" or "endsolid", which the piece before checks.
struct AsciiPiece
{
    niTextPiece span;
    // The offset of the first item, or the piece's end when no line starts one.
    std::uint64_t firstItem = 0;
    std::size_t facets = 0;
    std::size_t firstFacet = 0;
    // Where the first item after the piece's own starts, once they are read.
    std::uint64_t next = 0;
    std::size_t read = 0;
    // Whether the piece read "endsolid" without another solid, or the end of the input.
    bool last = false;
    bool failed = false;
};

// Counts the lines of the piece that start a facet and finds its first item.
void countFacets(niBufferedFile& file, AsciiPiece& piece)
{
    piece.firstItem = piece.span.end;
    std::uint64_t offset = piece.span.begin;
    forEachLine(file, piece.span, [&](const char* p, const char* end) {
        const char* first = niTextScan::skipBlanks(p);
        const std::string_view keyword = niTextScan::word(first, end);
        const bool facet = keyword == "facet";
        if ((facet || keyword == "endsolid") && piece.firstItem == piece.span.end)
            piece.firstItem = offset + std::uint64_t(first - p);
        piece.facets += facet ? 1 : 0;
        offset += std::uint64_t(end - p) + 1;
        return true;
    });
}

// Reads the items that start inside the piece, their corners to the facets' places. The
// first piece starts where the body starts, as one reader of the whole body does.
void readFacets(niBufferedFile& file, AsciiPiece& piece, bool first, std::vector<niPoint3<float>>& corners)
{
    if (!file.seek(first ? piece.span.begin : piece.firstItem)) {
        piece.failed = true;
        return;
    }
    std::size_t at = piece.firstFacet * 3;
    while (skipToItem(file) && file.offset() < piece.span.end) {
        niPoint3<float> facet[3];
        switch (nextAsciiItem(file, facet)) {
        case AsciiItem::Facet:
            if (piece.read++ >= piece.facets) {
                piece.failed = true;
                return;
            }
            std::copy(facet, facet + 3, corners.begin() + std::ptrdiff_t(at));
            at += 3;
            break;
        case AsciiItem::NextSolid:
            break;
        case AsciiItem::EndSolid:
        case AsciiItem::EndOfInput:
            piece.last = true;
            return;
        case AsciiItem::Fail:
            piece.failed = true;
            return;
        }
    }
    piece.next = file.offset();
    piece.last = file.offset() >= file.size();
}

// Welds the pieces' facets in file order while the pieces are read: whichever thread finds the
// next pieces read welds them, so that welding overlaps reading. Each piece must have ended
// where the next piece that starts an item begins (the pieces between, without such a line,
// hold no item then); facets after the last item are not welded.
class AsciiPieceWelder
{
  public:
    AsciiPieceWelder(std::vector<AsciiPiece>& pieces, const std::vector<niPoint3<float>>& corners,
                     niMeshArrays& mesh, std::size_t facets)
        : m_pieces(pieces), m_corners(corners), m_mesh(mesh), m_read(new std::atomic<bool>[pieces.size()]),
          m_weld(mesh.vertices, facets / kFacetsPerVertex)
    {
        for (std::size_t i = 0; i < pieces.size(); ++i)
            m_read[i] = false;
    }

    // Called on the thread that read piece i.
    void pieceRead(std::size_t i)
    {
        m_read[i].store(true, std::memory_order_release);
        std::unique_lock<std::mutex> lock(m_lock, std::try_to_lock);
        if (lock.owns_lock())
            weldReady();
    }

    // Once every piece is read: welds the rest. True when the pieces chained up to the last item.
    bool finish()
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        weldReady();
        return m_ended && !m_broken && !m_mesh.triangles.empty();
    }

  private:
    void weldReady()
    {
        while (!m_broken && !m_ended && m_next < m_pieces.size() &&
               m_read[m_next].load(std::memory_order_acquire))
            weldPiece(m_pieces[m_next]);
    }

    void weldPiece(const AsciiPiece& piece)
    {
        if (piece.failed || (piece.read != piece.facets && !piece.last)) {
            m_broken = true;
            return;
        }
        for (std::size_t k = piece.firstFacet * 3; k < (piece.firstFacet + piece.read) * 3; k += 3) {
            const int a = m_weld.add(m_corners[k]);
            const int b = m_weld.add(m_corners[k + 1]);
            const int c = m_weld.add(m_corners[k + 2]);
            m_mesh.triangles.emplace_back(a, b, c);
        }
        if (piece.last) {
            m_ended = true;
            return;
        }
        std::size_t next = m_next + 1;
        while (next < m_pieces.size() && m_pieces[next].firstItem == m_pieces[next].span.end)
            ++next;
        m_broken = next == m_pieces.size() || piece.next != m_pieces[next].firstItem;
        m_next = next;
    }

    std::vector<AsciiPiece>& m_pieces;
    const std::vector<niPoint3<float>>& m_corners;
    niMeshArrays& m_mesh;
    std::unique_ptr<std::atomic<bool>[]> m_read;
    std::mutex m_lock;
    std::size_t m_next = 0;
    bool m_broken = false;
    bool m_ended = false;
    niVertexWeld m_weld;
};

// Reads the body on all cores: the facets of each piece are counted, their corners read into
// their places and welded in file order, so that the vertices and triangles are those of
// readAscii. False when the file does not keep to the usual facet lines, a piece fails or no
// facet is read: readAscii then reads it, failure included.
bool readAsciiPieces(const std::string& path, niBufferedFile& file, niMeshArrays& mesh)
{
    if (!skipSolidLine(file))
        return false;
    const std::vector<niTextPiece> spans = cutAtLineStarts(path, file.offset(), file.size());
    if (spans.size() < 2)
        return false;
    const std::size_t n = spans.size();
    std::vector<AsciiPiece> pieces(n);
    forEachPiece(n, [&](std::size_t i) {
        niBufferedFile own(kPieceChunkBytes);
        pieces[i].span = spans[i];
        if (own.open(path))
            countFacets(own, pieces[i]);
    });
    std::size_t total = 0;
    for (AsciiPiece& piece : pieces) {
        piece.firstFacet = total;
        total += piece.facets;
    }
    if (total == 0 || total >= INT_MAX / 3)
        return false;
    std::vector<niPoint3<float>> corners;
    resizeHugePages(corners, total * 3);
    reserveHugePages(mesh.vertices, total / kFacetsPerVertex);
    reserveHugePages(mesh.triangles, total);
    AsciiPieceWelder welder(pieces, corners, mesh, total);
    forEachPiece(n, [&](std::size_t i) {
        niBufferedFile own(kPieceChunkBytes);
        if (own.open(path))
            readFacets(own, pieces[i], i == 0, corners);
        else
            pieces[i].failed = true;
        welder.pieceRead(i);
    });
    return welder.finish();
}

// The facet normal written for triangle t: the surface's triangle normal when that array is
// built, else the normalised cross product of the edges from corner 0.
niPoint3<float> facetNormal(const niPolySurface& surface, std::size_t t, const niPoint3<float> corners[3])
{
    const auto& normals = surface.triangleNormals();
    if (t < normals.size())
        return normals[t];
    niPoint3<float> n = cross(corners[1] - corners[0], corners[2] - corners[0]);
    normalize(n);
    return n;
}

// The corners of every triangle in order; false when an index lies outside the vertices.
template <typename Visit> bool forEachFacet(const niPolySurface& surface, Visit visit)
{
    const auto& vertices = surface.vertices();
    const auto& triangles = surface.triangles();
    const auto count = static_cast<unsigned>(vertices.size());
    niPoint3<float> corners[3];
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        for (int k = 0; k < 3; ++k) {
            const int index = triangles[t][k];
            if (static_cast<unsigned>(index) >= count)
                return false;
            corners[k] = vertices[static_cast<std::size_t>(index)];
        }
        visit(facetNormal(surface, t, corners), corners);
    }
    return true;
}

bool writeBinary(const niPolySurface& surface, niTextWriter& out)
{
    char header[kHeaderSize];
    std::memset(header, ' ', sizeof header);
    const std::string maker = makerTextWithAddress();
    std::memcpy(header, maker.data(), std::min(maker.size(), sizeof header));
    out.write(header, sizeof header);
    const auto count = static_cast<std::uint32_t>(surface.triangles().size());
    out.write(&count, sizeof count);
    return forEachFacet(surface, [&out](const niPoint3<float>& normal, const niPoint3<float> corners[3]) {
        char facet[kFacetSize] = {};
        std::memcpy(facet, &normal, 12);
        std::memcpy(facet + 12, corners, 36);
        out.write(facet, sizeof facet);
    });
}

void writePoint(niTextWriter& out, const niPoint3<float>& p)
{
    out << double(p.x) << ' ' << double(p.y) << ' ' << double(p.z) << '\n';
}

bool writeAscii(const niPolySurface& surface, const std::string& name, niTextWriter& out)
{
    out.precision(32);
    out << "solid " << name << '\n';
    const bool valid =
        forEachFacet(surface, [&out](const niPoint3<float>& normal, const niPoint3<float> corners[3]) {
            out << "  facet normal ";
            writePoint(out, normal);
            out << "    outer loop\n";
            for (int k = 0; k < 3; ++k) {
                out << "      vertex ";
                writePoint(out, corners[k]);
            }
            out << "    endloop\n"
                << "  endfacet\n";
        });
    out << "endsolid " << name << '\n';
    return valid;
}

} // namespace

bool loadSTL(niPolySurface& surface, const std::string& path, std::string* reason, niLoadWarnings*)
{
    niBufferedFile file(kFacetSize << 16);
    if (!file.open(path))
        return failWith(reason, "the file cannot be opened");
    niMeshArrays mesh;
    std::uint32_t n = 0;
    if (file.size() >= kHeaderSize + sizeof n && file.seek(kHeaderSize) && file.ensure(sizeof n)) {
        std::memcpy(&n, file.begin(), sizeof n);
        file.consume(file.begin() + sizeof n);
        if (kHeaderSize + sizeof n + kFacetSize * std::uint64_t(n) == file.size()) {
            if (!readBinary(file, n, mesh))
                return failWith(reason, "the binary STL data cannot be read");
            fillSurface(surface, mesh);
            return true;
        }
    }
    if (readAsciiPieces(path, file, mesh)) {
        fillSurface(surface, mesh);
        return true;
    }
    mesh = niMeshArrays();
    if (!readAscii(file, mesh)) {
        const std::string line = std::to_string(lineNumberAt(path, file.offset()));
        return failWith(reason, mesh.triangles.empty()
                                    ? "no STL facets can be read (line " + line + ")"
                                    : "an ASCII STL facet cannot be read (line " + line + ")");
    }
    fillSurface(surface, mesh);
    return true;
}

bool saveSTL(const niPolySurface& surface, const std::string& path, bool binary, std::string* reason)
{
    if (surface.isEmpty())
        return failWith(reason, "the surface is empty");
    niTextWriter out;
    if (!out.open(path))
        return failWith(reason, "the file cannot be created");
    // An unclosed writer leaves the old file as it was.
    if (!(binary ? writeBinary(surface, out) : writeAscii(surface, path, out)))
        return failWith(reason, "a triangle index lies outside the vertices");
    return out.close() || failWith(reason, "the file cannot be written");
}

} // namespace niTypes
