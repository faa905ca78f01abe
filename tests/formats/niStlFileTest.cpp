/*
 * Checks loading and saving of STL meshes in both encodings through loadSTL and saveSTL. Test
 * files are built in memory: binaryStl lays out an 80-byte header, a facet count and 50-byte
 * records, and asciiFacet writes one facet as text. The loader welds corners with equal positions
 * into shared vertices, numbered in order of first appearance. As the tests show, it reads a file
 * as binary when its size matches the facet count, and it leaves the surface as it was when a load
 * fails. The writer tests check exact round trips, header and normal contents, independence from
 * the process locale, and that an empty surface is refused.
 */
#include "formats/niStlFile.h"
#include "BigSurface.h"
#include "geometry/niPolySurface.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

using niTypes::niPoint3;
using niTypes::niPolySurface;
using OrvaneTests::ScratchFolder;

namespace {

using Facet = std::vector<niPoint3<float>>; // three corners

// A binary STL file image: header text, count and 50-byte facets (normal left zero).
std::string binaryStl(const std::vector<Facet>& facets, const std::string& header = "binary")
{
    // Spaces pad the header to its fixed 80 bytes, and the given text overwrites its start.
    std::string bytes(80, ' ');
    bytes.replace(0, header.size(), header);
    const auto count = static_cast<std::uint32_t>(facets.size());
    // The count is copied in the machine's own byte order, right after the header at byte 80.
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    for (const Facet& facet : facets) {
        char record[50] = {};
        // Each 50-byte record holds a 12-byte normal left at zero, then the three corners as nine
        // floats from offset 12, then two zero bytes.
        std::memcpy(record + 12, facet.data(), 36);
        bytes.append(record, 50);
    }
    return bytes;
}

std::string asciiFacet(const Facet& f)
{
    std::ostringstream out;
    // The normal is always written as 0 0 1, whatever the corners are.
    out << "  facet normal 0 0 1\n    outer loop\n";
    for (const niPoint3<float>& p : f)
        out << "      vertex " << p.x << ' ' << p.y << ' ' << p.z << '\n';
    out << "    endloop\n  endfacet\n";
    return out.str();
}

// The two facets share the edge from (1,0,0) to (0,1,0), which gives six corners but only four
// distinct positions.
const std::vector<Facet> kTwoFacets = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}};

niPolySurface surfaceOf(std::vector<niPoint3<float>> vertices, std::vector<niPoint3<int>> triangles)
{
    niPolySurface surface;
    surface.vertices() = std::move(vertices);
    surface.triangles() = std::move(triangles);
    return surface;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(stl, BinaryFacetsSharingAnEdgeWeldIntoFourVertices)
{
    ScratchFolder folder;
    niPolySurface surface;
    // Corners are welded in order of first appearance: (0,0,0)=0, (1,0,0)=1, (0,1,0)=2, and the
    // new (1,1,0) of the second facet becomes 3, hence triangle (1,3,2).
    ASSERT_TRUE(niTypes::loadSTL(surface, folder.write("a.stl", binaryStl(kTwoFacets))));
    const std::vector<niPoint3<float>> vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const std::vector<niPoint3<int>> triangles = {{0, 1, 2}, {1, 3, 2}};
    EXPECT_EQ(surface.vertices(), vertices);
    EXPECT_EQ(surface.triangles(), triangles);
}

TEST(stl, ZeroAndNegativeZeroAreOnePositionButTheLastBitCounts)
{
    // The float right after 1.0 differs only in its last bit, so it must not weld with (1,0,0).
    const float next = std::nextafter(1.0f, 2.0f);
    const std::vector<Facet> facets = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                       {{-0.0f, 0, -0.0f}, {next, 0, 0}, {0, 1, 0}}};
    ScratchFolder folder;
    niPolySurface surface;
    ASSERT_TRUE(niTypes::loadSTL(surface, folder.write("a.stl", binaryStl(facets))));
    ASSERT_EQ(surface.vertices().size(), 4u);
    // (-0,0,-0) welds with vertex 0, the next-after-one corner becomes the new vertex 3, and
    // (0,1,0) is vertex 2.
    EXPECT_EQ(surface.triangles()[1], niPoint3<int>(0, 3, 2));
}

TEST(stl, BinaryHeaderStartingWithSolidIsStillBinary)
{
    ScratchFolder folder;
    niPolySurface surface;
    // The header starts with solid, but the size matches the facet count, so the file must still
    // be read as binary.
    ASSERT_TRUE(niTypes::loadSTL(surface, folder.write("a.stl", binaryStl(kTwoFacets, "solid cube"))));
    EXPECT_EQ(surface.triangles().size(), 2u);
}

TEST(stl, BinaryWithNoFacetsIsAnEmptySurface)
{
    ScratchFolder folder;
    // The surface starts with one vertex to show that loading zero binary facets succeeds and
    // replaces it. An ASCII solid without facets fails instead.
    niPolySurface surface = surfaceOf({{1, 2, 3}}, {});
    ASSERT_TRUE(niTypes::loadSTL(surface, folder.write("a.stl", binaryStl({}))));
    EXPECT_TRUE(surface.isEmpty());
}

TEST(stl, AsciiCasesAcceptedOrRejected)
{
    const std::string facet = asciiFacet(kTwoFacets[0]);
    // Numbers are read as whitespace-separated words, so CRLF endings and line breaks inside a
    // vertex are accepted. An ASCII file with no facet, an unknown keyword or a non-number fails.
    const struct
    {
        const char* name;
        std::string text;
        std::size_t triangles; // 0: the load fails
    } cases[] = {
        {"with endsolid", "solid x\n" + facet + asciiFacet(kTwoFacets[1]) + "endsolid x\n", 2},
        {"without endsolid", "solid x\n" + facet, 1},
        {"without final line end", "solid x\n" + facet.substr(0, facet.size() - 1), 1},
        {"crlf line ends",
         "solid x\r\n  facet normal 0 0 1\r\n outer loop\r\n vertex 0 0 0\r\n vertex 1 0 0\r\n"
         " vertex 0 1 0\r\n endloop\r\n endfacet\r\nendsolid\r\n",
         1},
        {"vertex numbers over several lines",
         "solid\nfacet normal 0 0 1\nouter loop\nvertex\n0\n0 0 vertex 1 0 0\n"
         "vertex 0 1 0\nendloop\nendfacet\n",
         1},
        {"several solids",
         "solid a\n" + facet + "endsolid a\nsolid b\n" + asciiFacet(kTwoFacets[1]) + "endsolid b\n", 2},
        {"empty solid before another", "solid a\nendsolid a\n\nsolid b\r\n" + facet + "endsolid b\n", 1},
        {"no facets", "solid x\nendsolid x\n", 0},
        {"unknown word", "solid x\n" + facet + "facets\n", 0},
        {"letters for a number", "solid x\nfacet normal 0 0 1\nouter loop\nvertex a 0 0\n", 0},
        {"empty file", "", 0},
        {"only the solid line", "solid x", 0},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        // The single (7,7,7) vertex shows whether a failed load left the surface as it was.
        niPolySurface surface = surfaceOf({{7, 7, 7}}, {});
        const bool loaded = niTypes::loadSTL(surface, folder.write("a.stl", c.text));
        EXPECT_EQ(loaded, c.triangles > 0) << c.name;
        if (loaded)
            EXPECT_EQ(surface.triangles().size(), c.triangles) << c.name;
        else
            EXPECT_EQ(surface.vertices().size(), 1u) << c.name << ": a failed load keeps the surface";
    }
}

TEST(stl, FacetCountThatDoesNotMatchTheSizeIsReadAsAsciiAndFails)
{
    std::string bytes = binaryStl(kTwoFacets);
    // 84 + 50 × 0xFFFFFFF0 is far above the real 184 bytes, so the count doesn't match and the
    // file is tried as ASCII, where it fails with a reason.
    const std::uint32_t huge = 0xFFFFFFF0u;
    std::memcpy(&bytes[80], &huge, 4);
    ScratchFolder folder;
    niPolySurface surface;
    std::string reason;
    EXPECT_FALSE(niTypes::loadSTL(surface, folder.write("a.stl", bytes), &reason));
    EXPECT_FALSE(reason.empty());
    // A file that doesn't exist fails too.
    EXPECT_FALSE(niTypes::loadSTL(surface, folder.file("missing.stl")));
}

// A binary file cut short whose header starts like an ASCII one ("solid ..." and a line end) is
// tried as ASCII; binary bytes end that try at once instead of pulling the whole file into
// memory in search of the end of a word.
TEST(stl, TruncatedBinaryFailsWithoutReadingTheWholeFile)
{
    constexpr std::uint32_t kFacets = 6000000;
    // The full size is 84 + 50 × 6,000,000 = 300,000,084 bytes. Cutting 25 bytes off breaks the
    // size check, and the solid header then sends the file to the ASCII reader.
    constexpr std::uint64_t kFullSize = 84 + 50 * std::uint64_t(kFacets);
    std::string bytes = binaryStl(kTwoFacets, "solid part\n");
    std::memcpy(&bytes[80], &kFacets, 4);
    ScratchFolder folder;
    const std::string path = folder.write("cut.stl", bytes);
    std::filesystem::resize_file(path, kFullSize - 25); // the rest reads as zeros, stored as a hole

    // ru_maxrss is the peak resident size, counted in KiB as the message says. The limit of 64 ×
    // 1024 therefore allows 64 MiB of growth, far below the roughly 300 MB file.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    niPolySurface surface;
    std::string reason;
    EXPECT_FALSE(niTypes::loadSTL(surface, path, &reason));
    EXPECT_FALSE(reason.empty());
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "peak memory grew by that many KiB";
}

TEST(stl, RoundTripsKeepEveryValueInBothForms)
{
    // Values such as 3e8, -2.5e-7 and 1/3 must come back bit for bit from the ASCII form too. The
    // vertices first appear in the order 0, 1, 2, 3 across the triangles, so welding on load keeps
    // their numbering.
    const niPolySurface source = surfaceOf(
        {{0.1f, -2.5e-7f, 3e8f}, {1.0f / 3, 0, 0}, {0, 0.7f, 1}, {5, 6, 7}}, {{0, 1, 2}, {2, 1, 3}});
    for (const bool binary : {true, false}) {
        ScratchFolder folder;
        const std::string path = folder.file("round.stl");
        ASSERT_TRUE(niTypes::saveSTL(source, path, binary));
        // Only the binary file has exactly 84 + 2 × 50 = 184 bytes.
        EXPECT_EQ(std::filesystem::file_size(path) == 84 + 2 * 50, binary);
        niPolySurface loaded;
        ASSERT_TRUE(niTypes::loadSTL(loaded, path));
        EXPECT_EQ(loaded.vertices(), source.vertices());
        EXPECT_EQ(loaded.triangles(), source.triangles());
    }
}

TEST(stl, AsciiWriterNamesThePathAndWritesUnitNormals)
{
    // The edges (2,0,0) and (0,2,0) have the cross product (0,0,4), which normalises to the
    // written normal 0 0 1.
    const niPolySurface source = surfaceOf({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0, 1, 2}});
    ScratchFolder folder;
    const std::string path = folder.file("named.stl");
    ASSERT_TRUE(niTypes::saveSTL(source, path, false));
    const std::string text = readAll(path);
    // rfind at position 0 checks that the text starts with the solid line naming the full path.
    EXPECT_EQ(text.rfind("solid " + path + "\n", 0), 0u);
    EXPECT_NE(text.find("  facet normal 0 0 1\n    outer loop\n      vertex 0 0 0\n      vertex 2 0 0\n"),
              std::string::npos);
    EXPECT_NE(text.find("endsolid " + path + "\n"), std::string::npos);
}

TEST(stl, BinaryWriterHeaderCarriesTheMakerText)
{
    const niPolySurface source = surfaceOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    ScratchFolder folder;
    const std::string path = folder.file("maker.stl");
    ASSERT_TRUE(niTypes::saveSTL(source, path, true));
    const std::string bytes = readAll(path);
    // 134 is the 84-byte header and count plus one 50-byte facet.
    ASSERT_EQ(bytes.size(), 134u);
    // The header opens with the maker text.
    EXPECT_EQ(bytes.rfind("File exported by Zantor Group 3D Scanning Solutions, ", 0), 0u);
    float normal[3];
    // The normal fills the first 12 bytes of the first record, so its z is the third float.
    std::memcpy(normal, &bytes[84], 12);
    EXPECT_EQ(normal[2], 1.0f);
}

TEST(stl, SavingAnEmptySurfaceFailsAndCreatesNoFile)
{
    ScratchFolder folder;
    const std::string path = folder.file("empty.stl");
    // A surface with no vertices is refused without leaving a file behind.
    EXPECT_FALSE(niTypes::saveSTL(niPolySurface(), path, true));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(stl, AsciiNumbersIgnoreTheProcessLocale)
{
    // This locale uses a comma as decimal separator, so a writer or reader that followed the
    // process locale would write or reject 0,5. The test is skipped where the locale isn't
    // installed.
    if (!std::setlocale(LC_ALL, "ru_RU.UTF-8"))
        GTEST_SKIP() << "no Russian locale";
    ScratchFolder folder;
    const niPolySurface source = surfaceOf({{0.5f, 1.25f, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    const std::string path = folder.file("locale.stl");
    ASSERT_TRUE(niTypes::saveSTL(source, path, false));
    niPolySurface loaded;
    const bool ok = niTypes::loadSTL(loaded, path);
    // The C locale is restored before any ASSERT can end the test early and leave the process in
    // the other locale.
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(ok);
    EXPECT_EQ(loaded.vertices(), source.vertices());
    EXPECT_NE(readAll(path).find("vertex 0.5 1.25 0"), std::string::npos);
}

TEST(stl, LargeFilesRoundTripAcrossReadBuffers)
{
    // Both encodings must give back every vertex and triangle of bigStrip in the same order.
    const niPolySurface source = bigStrip(30000);
    for (const bool binary : {true, false}) {
        ScratchFolder folder;
        const std::string path = folder.file("big.stl");
        ASSERT_TRUE(niTypes::saveSTL(source, path, binary));
        niPolySurface loaded;
        ASSERT_TRUE(niTypes::loadSTL(loaded, path));
        EXPECT_EQ(loaded.vertices(), source.vertices());
        EXPECT_EQ(loaded.triangles(), source.triangles());
    }
}
