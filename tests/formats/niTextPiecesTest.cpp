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
    Loaded whole = load(path, UINT64_MAX);
    for (const std::uint64_t bytes : {1, 7, 23, 64, 200}) {
        PieceBytes cut(bytes);
        SCOPED_TRACE("pieces of " + std::to_string(bytes) + " bytes");
        EXPECT_GT(niTypes::cutAtLineStarts(path, 0, std::filesystem::file_size(path)).size(), 1u);
        const Loaded pieces = load(path, bytes);
        EXPECT_EQ(pieces.ok, whole.ok);
        EXPECT_EQ(pieces.reason, whole.reason);
        EXPECT_EQ(pieces.warnings, whole.warnings);
        EXPECT_EQ(pieces.surface.vertices(), whole.surface.vertices());
        EXPECT_EQ(pieces.surface.triangles(), whole.surface.triangles());
        expectSameMaterial(pieces.surface.wholeTexture(), whole.surface.wholeTexture());
        EXPECT_EQ(pieces.surface.materials().size(), whole.surface.materials().size());
        for (std::size_t m = 0;
             m < std::min(whole.surface.materials().size(), pieces.surface.materials().size()); ++m)
            expectSameMaterial(pieces.surface.materials()[m], whole.surface.materials()[m]);
    }
    return whole;
}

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
    for (int i = first; i < first + n; ++i)
        text += "v " + std::to_string(i) + " " + std::to_string(i % 3) + ".5 -0.25\n";
    return text;
}

// n texture coordinates as OBJ "vt" lines.
std::string objCoordinates(int n)
{
    std::string text;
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
        for (int k = 0; k < 3; ++k)
            text += " " + std::to_string(i + k) + (textured ? "/" + std::to_string(i + k) : "");
        text += "\n";
    }
    return text;
}

} // namespace

TEST(textPieces, PiecesStartAtLineStartsAndCoverTheSpan)
{
    ScratchFolder folder;
    const std::string text = "one\ntwo two\n\nthree\nfour four four";
    const std::string path = folder.write("lines.txt", text);
    for (const std::uint64_t bytes : {1, 3, 5, 12}) {
        PieceBytes pieces(bytes);
        const std::vector<niTypes::niTextPiece> cut = niTypes::cutAtLineStarts(path, 4, text.size());
        ASSERT_GT(cut.size(), 1u);
        EXPECT_EQ(cut.front().begin, 4u);
        EXPECT_EQ(cut.back().end, text.size());
        for (std::size_t i = 0; i + 1 < cut.size(); ++i) {
            EXPECT_EQ(cut[i].end, cut[i + 1].begin);
            EXPECT_EQ(text[cut[i].end - 1], '\n');
            EXPECT_GE(cut[i].end - cut[i].begin, bytes);
        }
    }
    PieceBytes oneThread(UINT64_MAX);
    EXPECT_EQ(niTypes::cutAtLineStarts(path, 0, text.size()).size(), 1u);
}

TEST(textPieces, ObjInPiecesEqualsObjReadWhole)
{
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
