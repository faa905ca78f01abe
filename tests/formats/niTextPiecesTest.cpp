/*
 * Tests how text files are cut into pieces that begin at line starts, and checks that OBJ, ASCII
 * PLY and ASCII STL loads read in such pieces give exactly what a one-piece read gives. PieceBytes
 * sets the piece size through setTextPieceBytes for one scope. load wraps loadSurface and turns
 * the warnings into strings. expectPiecesEqualWhole reads each file once as a single piece and
 * then at several small sizes, comparing the outcome, reason, warnings, vertices, triangles and
 * texture materials. The remaining helpers build file text line by line.
 */
#include "formats/detail/niTextPieces.h"
#include "formats/niLoadWarnings.h"
#include "formats/niSurfaceFiles.h"
#include "geometry/niPolySurface.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using niTypes::niPolySurface;
using OrvaneTests::ScratchFolder;

namespace {

// Sets the piece size for the time of a test and restores the default after it.
class PieceBytes
{
  public:
    // Copying is deleted so that only one object resets the size for each one it set; 0 in the
    // destructor is what restores the default.
    explicit PieceBytes(std::uint64_t bytes) { niTypes::setTextPieceBytes(bytes); }
    ~PieceBytes() { niTypes::setTextPieceBytes(0); }
    PieceBytes(const PieceBytes&) = delete;
    PieceBytes& operator=(const PieceBytes&) = delete;
};

// What a load gives: success, the reason of a failure, the warnings and the surface's arrays.
struct Loaded
{
    bool ok = false;
    std::string reason;
    std::vector<std::string> warnings;
    niPolySurface surface;
};

// The PieceBytes lives exactly as long as loadSurface runs. Each warning becomes "subject:
// detail", so two loads' warnings compare as plain string vectors.
Loaded load(const std::string& path, std::uint64_t pieceBytes)
{
    PieceBytes pieces(pieceBytes);
    Loaded loaded;
    niTypes::niLoadWarnings warnings;
    loaded.ok = niTypes::loadSurface(loaded.surface, path, &loaded.reason, &warnings);
    for (const niTypes::niLoadWarning& warning : warnings.list())
        loaded.warnings.push_back(warning.subject + ": " + warning.detail);
    return loaded;
}

// Only the triangle lists, corner indices and coordinates are compared; images are not.
void expectSameMaterial(const niTypes::niTextureMaterial& a, const niTypes::niTextureMaterial& b)
{
    EXPECT_EQ(a.triangles, b.triangles);
    EXPECT_EQ(a.indices, b.indices);
    EXPECT_EQ(a.coordinates, b.coordinates);
}

// Loads the file on one thread and in pieces of several small sizes (so that a few lines make
// several pieces), and expects the same outcome from each. Returns the one-thread load.
Loaded expectPiecesEqualWhole(const std::string& path)
{
    // UINT64_MAX gives a single piece, as the last check of the first textPieces test shows, so
    // this is the reference read.
    Loaded whole = load(path, UINT64_MAX);
    for (const std::uint64_t bytes : {1, 7, 23, 64, 200}) {
        // Set before cutAtLineStarts so the check below sees the small size. load sets the same
        // size again and resets it to 0 when it returns.
        PieceBytes cut(bytes);
        SCOPED_TRACE("pieces of " + std::to_string(bytes) + " bytes");
        // Guards each size: if the file stayed in one piece, the comparison below would prove
        // nothing about piecewise reading.
        EXPECT_GT(niTypes::cutAtLineStarts(path, 0, std::filesystem::file_size(path)).size(), 1u);
        const Loaded pieces = load(path, bytes);
        EXPECT_EQ(pieces.ok, whole.ok);
        // Reasons must match exactly, so when errors lie in several pieces, the piecewise read
        // must report the same one the whole read does.
        EXPECT_EQ(pieces.reason, whole.reason);
        EXPECT_EQ(pieces.warnings, whole.warnings);
        EXPECT_EQ(pieces.surface.vertices(), whole.surface.vertices());
        EXPECT_EQ(pieces.surface.triangles(), whole.surface.triangles());
        expectSameMaterial(pieces.surface.wholeTexture(), whole.surface.wholeTexture());
        EXPECT_EQ(pieces.surface.materials().size(), whole.surface.materials().size());
        // Looping to the smaller count keeps a count mismatch, already reported above, from
        // indexing past either vector.
        for (std::size_t m = 0;
             m < std::min(whole.surface.materials().size(), pieces.surface.materials().size()); ++m)
            expectSameMaterial(pieces.surface.materials()[m], whole.surface.materials()[m]);
    }
    return whole;
}

// Puts '\r' before every '\n', so "a\nb" becomes "a\r\nb"; the readers must give the same result
// for both line endings.
std::string withCrlf(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// n vertices on a line of the plane, as OBJ "v" lines.
std::string objVertices(int first, int n)
{
    std::string text;
    // Vertex i has x = i and y = (i % 3) + 0.5; for example, i = 4 gives "v 4 1.5 -0.25".
    for (int i = first; i < first + n; ++i)
        text += "v " + std::to_string(i) + " " + std::to_string(i % 3) + ".5 -0.25\n";
    return text;
}

// n texture coordinates as OBJ "vt" lines.
std::string objCoordinates(int n)
{
    std::string text;
    // Coordinate i is written as "0." followed by i, so i = 12 gives "vt 0.12 0.75".
    for (int i = 0; i < n; ++i)
        text += "vt 0." + std::to_string(i) + " 0.75\n";
    return text;
}

// Triangles (i, i+1, i+2) for i in [first, first + n), 1-based.
std::string objFaces(int first, int n, bool textured)
{
    std::string text;
    for (int i = first; i < first + n; ++i) {
        text += "f";
        // With textured set, each corner takes the coordinate of the same number; first = 4 gives
        // "f 4/4 5/5 6/6".
        for (int k = 0; k < 3; ++k)
            text += " " + std::to_string(i + k) + (textured ? "/" + std::to_string(i + k) : "");
        text += "\n";
    }
    return text;
}

// An ASCII PLY header for the vertex properties given and faces of an index list.
std::string plyHeader(int vertices, const std::string& vertexProperties, int faces)
{
    // The header includes a comment line, and faces are always a uchar-counted list of int
    // indices.
    return "ply\nformat ascii 1.0\ncomment made by hand\nelement vertex " + std::to_string(vertices) + "\n" +
           vertexProperties + "element face " + std::to_string(faces) +
           "\nproperty list uchar int vertex_indices\nend_header\n";
}

const char* kXyz = "property float x\nproperty float y\nproperty float z\n";

// n vertex lines with the given number of values each.
std::string plyVertices(int n, int values)
{
    std::string text;
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < values; ++k)
            text += (k ? " " : "") + std::to_string(i * values + k) + ".25";
        text += "\n";
    }
    return text;
}

// n triangle lines (i, i+1, i+2).
std::string plyTriangles(int n)
{
    std::string text;
    // Triangle i uses vertices i, i+1 and i+2, so n triangles need at least n + 2 vertices.
    for (int i = 0; i < n; ++i)
        text += "3 " + std::to_string(i) + " " + std::to_string(i + 1) + " " + std::to_string(i + 2) + "\n";
    return text;
}

// n ASCII STL facets on a strip, neighbours sharing two corners.
std::string stlFacets(int first, int n)
{
    std::string text;
    for (int i = first; i < first + n; ++i) {
        text += "  facet normal 0 0 1\n    outer loop\n";
        for (int k = 0; k < 3; ++k)
            text +=
                "      vertex " + std::to_string(i + k) + ".5 " + std::to_string((i + k) % 2) + " -1e-3\n";
        text += "    endloop\n  endfacet\n";
    }
    return text;
}

} // namespace

// Cuts "lines.txt" from offset 5 to the end at several sizes. The pieces must chain without gaps,
// every piece except the last must end on '\n' and be at least the set size, and countLines and
// forEachLine over all pieces must yield the lines in order, including the empty one and the last
// line, which has no '\n'.
TEST(textPieces, PiecesStartAtLineStartsAndCoverTheSpan)
{
    ScratchFolder folder;
    const std::string text = "zero\none\ntwo two\n\nthree\nfour four four";
    // The lines from offset 5 on.
    const std::vector<std::string> lines = {"one", "two two", "", "three", "four four four"};
    const std::string path = folder.write("lines.txt", text);
    for (const std::uint64_t bytes : {1, 3, 5, 12}) {
        PieceBytes pieces(bytes);
        // "zero\n" is five bytes, so the span starts exactly at the line "one".
        const std::vector<niTypes::niTextPiece> cut = niTypes::cutAtLineStarts(path, 5, text.size());
        ASSERT_GT(cut.size(), 1u);
        EXPECT_EQ(cut.front().begin, 5u);
        EXPECT_EQ(cut.back().end, text.size());
        std::uint64_t counted = 0;
        std::size_t visited = 0;
        niTypes::niBufferedFile file;
        ASSERT_TRUE(file.open(path));
        for (std::size_t i = 0; i < cut.size(); ++i) {
            if (i + 1 < cut.size()) {
                EXPECT_EQ(cut[i].end, cut[i + 1].begin);
                EXPECT_EQ(text[cut[i].end - 1], '\n');
                EXPECT_GE(cut[i].end - cut[i].begin, bytes);
            }
            counted += niTypes::countLines(file, cut[i]);
            // Returning true lets the walk continue; visited runs across all pieces, so the order
            // of lines is checked as well as their text.
            niTypes::forEachLine(file, cut[i], [&](const char* first, const char* last) {
                EXPECT_EQ(std::string(first, last), lines[visited++]);
                return true;
            });
        }
        EXPECT_EQ(counted, lines.size());
        EXPECT_EQ(visited, lines.size());
    }
    // The largest size keeps the whole file in one piece.
    PieceBytes oneThread(UINT64_MAX);
    EXPECT_EQ(niTypes::cutAtLineStarts(path, 0, text.size()).size(), 1u);
}

// OBJ cases that must read the same in pieces. The mixed file has comments, two mtllib lines, a
// normal, untextured and textured faces, faces with negative indices, five- and four-corner faces
// and material switches, and it also appears with CRLF and without a final line feed. The error
// cases place bad lines in the first piece, the last piece or both, along with an index past the
// vertices and a negative index reaching before the first one.
TEST(textPieces, ObjInPiecesEqualsObjReadWhole)
{
    // "f -1 -2 -3" counts back from the vertices read so far, so a piece has to know how many
    // vertices came before it.
    const std::string mixed =
        "# made by hand\nmtllib first.mtl\n\n" + objVertices(0, 12) + objCoordinates(12) + "vn 0 0 1\n" +
        objFaces(1, 3, false) + "usemtl a\n" + objFaces(4, 3, true) +
        "\n# relative corners\nf -1 -2 -3\nf -3/-1 -2/-2 -1/-3\n" + objVertices(12, 6) +
        "f 1 2 3 4 5\nusemtl b\n\nmtllib second.mtl\nf 13/1 14/2 15/3 16/4\n" + objFaces(13, 4, false);
    const struct
    {
        const char* name;
        std::string text;
        bool ok;
    } cases[] = {
        {"mixed", mixed, true},
        {"mixed with CRLF", withCrlf(mixed), true},
        {"no line feed at the end", mixed + "f 1 2 3", true},
        {"faces before any usemtl across pieces", objVertices(0, 30) + objFaces(1, 28, false), true},
        {"textured faces only at the end",
         objVertices(0, 30) + objCoordinates(30) + objFaces(1, 25, false) + objFaces(26, 3, true), true},
        {"texture coordinates but no textured face",
         objVertices(0, 30) + objCoordinates(30) + objFaces(1, 25, false), true},
        {"groups only at the end", objVertices(0, 30) + objFaces(1, 20, false) + "usemtl late\nf 1 2 3\n",
         true},
        {"error in the first piece", "v 0 0 0\nv 1 zero 0\n" + objVertices(0, 30) + objFaces(1, 20, false),
         false},
        {"error in the last piece", objVertices(0, 30) + objFaces(1, 20, false) + "f 1 2\n", false},
        {"errors in the first and the last piece", "f 1\n" + objVertices(0, 30) + "f 1 2\n", false},
        {"index outside the vertices near the end",
         objVertices(0, 30) + objFaces(1, 20, false) + "f 1 2 31\n" + objFaces(1, 5, false), false},
        {"relative index before the first vertex", objVertices(0, 30) + "f -1 -2 -31\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const Loaded whole = expectPiecesEqualWhole(folder.write("a.obj", c.text));
        EXPECT_EQ(whole.ok, c.ok) << whole.reason;
    }
}

// ASCII PLY cases: triangles with LF and with CRLF, faces of 4, 3, 2, 5 and 1 corners, u and v per
// vertex, no final line feed, blank lines and extra spaces, one instance split over two lines,
// text after the last instance, and faces declared before vertices. The failing cases have a bad
// value, a file ending early, too few vertex lines, and out-of-range indices in two pieces.
TEST(textPieces, AsciiPlyInPiecesEqualsPlyReadWhole)
{
    const std::string plain = plyHeader(30, kXyz, 25) + plyVertices(30, 3) + plyTriangles(25);
    // The eight faces are the five listed lines and three triangles.
    const std::string polygons = plyHeader(30, kXyz, 8) + plyVertices(30, 3) +
                                 "4 0 1 2 3\n3 4 5 6\n2 7 8\n5 9 10 11 12 13\n1 14\n" + plyTriangles(3);
    // Five values per vertex line: x, y, z, u and v.
    const std::string textured =
        plyHeader(20, std::string(kXyz) + "property float u\nproperty float v\n", 12) + plyVertices(20, 5) +
        plyTriangles(12);
    const struct
    {
        const char* name;
        std::string text;
        bool ok;
    } cases[] = {
        {"triangles", plain, true},
        {"triangles with CRLF", withCrlf(plain), true},
        {"quadrilaterals, polygons and faces of fewer corners", polygons, true},
        {"texture coordinates", textured, true},
        {"no line feed at the end", plyHeader(30, kXyz, 2) + plyVertices(30, 3) + "3 0 1 2\n3 1 2 3", true},
        {"blank lines and extra blanks between instances",
         plyHeader(30, kXyz, 25) + plyVertices(10, 3) + "\n  \n" + plyVertices(20, 3) + "  \n" +
             plyTriangles(25),
         true},
        {"instances split over lines",
         plyHeader(30, kXyz, 25) + plyVertices(30, 3) + "3 0\n1 2\n" + plyTriangles(24), true},
        {"text after the last instance", plain + "whatever follows\n1 2 3\n", true},
        {"faces before vertices",
         "ply\nformat ascii 1.0\nelement face 20\nproperty list uchar int vertex_indices\nelement vertex "
         "30\n" +
             std::string(kXyz) + "end_header\n" + plyTriangles(20) + plyVertices(30, 3),
         true},
        {"error in the first piece",
         plyHeader(30, kXyz, 25) + "0 1 2\n0 one 2\n" + plyVertices(28, 3) + plyTriangles(25), false},
        {"error in the last piece",
         plyHeader(30, kXyz, 25) + plyVertices(30, 3) + plyTriangles(24) + "3 1 2 x\n", false},
        {"file ends in the last piece",
         plyHeader(30, kXyz, 25) + plyVertices(30, 3) + plyTriangles(24) + "3 1 2\n", false},
        {"fewer lines than instances, the file ending in the faces",
         plyHeader(31, std::string(kXyz) + "property float u\nproperty float v\n", 2) + plyVertices(30, 5) +
             "4 0 1 2 3\n3 0 1 4\n",
         false},
        {"indices outside the vertices in two pieces",
         plyHeader(30, kXyz, 25) + plyVertices(30, 3) + "3 0 1 40\n" + plyTriangles(20) + "3 0 1 40\n" +
             plyTriangles(3),
         false},
    };
    // In the case with fewer lines than instances, the five values of "4 0 1 2 3" complete the
    // 31st vertex, so the file ends while the faces are still being read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const Loaded whole = expectPiecesEqualWhole(folder.write("a.ply", c.text));
        EXPECT_EQ(whole.ok, c.ok) << whole.reason;
    }
}

// ASCII STL cases: one strip with LF and with CRLF, several solids, blank lines between facets,
// text after the last solid, a file ending without endsolid or a line feed, and unindented facets.
// The failing cases have a non-number, a vertex with two values, words between facets, and a solid
// with no facets whose 500 blank lines spread over many pieces.
TEST(textPieces, AsciiStlInPiecesEqualsStlReadWhole)
{
    const std::string plain = "solid strip\n" + stlFacets(0, 12) + "endsolid strip\n";
    const struct
    {
        const char* name;
        std::string text;
        bool ok;
    } cases[] = {
        {"facets", plain, true},
        {"facets with CRLF", withCrlf(plain), true},
        {"several solids",
         plain + "solid second\n" + stlFacets(5, 6) + "endsolid second\nsolid third\n" + stlFacets(20, 3) +
             "endsolid\n",
         true},
        {"blank lines between facets",
         "solid\n\n" + stlFacets(0, 4) + "\n\n  \n" + stlFacets(4, 5) + "endsolid\n", true},
        {"text after the last solid", plain + "anything at all\n  facet normal 0 0 1\n", true},
        {"no endsolid and no line feed at the end",
         "solid\n" + stlFacets(0, 6) +
             "  facet normal 0 0 1\n outer loop\n vertex 1 2 3\n vertex 1 2 4\n vertex 1 3 4\n endloop\n "
             "endfacet",
         true},
        {"unindented facets",
         "solid\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 1 1 "
         "0\nendloop\nendfacet\n" +
             stlFacets(0, 8) + "endsolid\n",
         true},
        {"error in the first facet",
         "solid\n  facet normal 0 0 1\n    outer loop\n      vertex 0 zero 0\n" + stlFacets(0, 10), false},
        {"error in the last facet",
         "solid\n" + stlFacets(0, 10) + "  facet normal 0 0 1\n    outer loop\n      vertex 0 0\n", false},
        {"text between facets",
         "solid\n" + stlFacets(0, 5) + "stray words\n" + stlFacets(5, 5) + "endsolid\n", false},
        {"no facets", "solid nothing\n" + std::string(500, '\n') + "endsolid nothing\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const Loaded whole = expectPiecesEqualWhole(folder.write("a.stl", c.text));
        EXPECT_EQ(whole.ok, c.ok) << whole.reason;
    }
}
