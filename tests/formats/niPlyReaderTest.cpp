/*
 * Tests loadPLY against PLY files built in memory, either ASCII text or binary bytes assembled by
 * PlyBytes in either byte order, which are written to a scratch folder and read into an
 * niPolySurface. Most tests go through the PlyReader fixture. Its load clears the failure reason,
 * writes scan.ply and returns whether loading succeeded; the same surface and file are reused by
 * later loads in one test. The tests cover header parsing, value ranges, splitting faces and
 * strips into triangles, texture materials and index checks. They also compare the binary fast
 * paths with the generic element reader and test the face-picking overload, which reads the
 * scan.ply left by an earlier load.
 */
#include "formats/niLoadWarnings.h"
#include "formats/niPlyFile.h"
#include "geometry/niPolySurface.h"
#include "image/niPNGFile.h"

#include "PlyBytes.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using OrvaneTests::ScratchFolder;
using namespace niTypes;

namespace {

// The magic line and ASCII format line that most text cases start with; each test appends its own
// element declarations, end_header and body.
const std::string kAsciiStart = "ply\nformat ascii 1.0\n";

// Fixture shared by every TEST_F here; each test gets a fresh folder, surface and reason.
class PlyReader : public ::testing::Test
{
  protected:
    // Loads bytes written to scan.ply; the reason of a failure is kept in reason.
    bool load(const std::string& bytes)
    {
        // Clearing first means reason only ever holds the latest load's failure, so checks such as
        // reason.find or EXPECT_EQ(reason, ...) cannot see text left by an earlier call.
        reason.clear();
        // The surface member is never reset between loads, so a test sees whatever an earlier load
        // or a direct edit left in it unless the reader itself replaces or empties it.
        return loadPLY(surface, folder.write("scan.ply", bytes), &reason);
    }

    ScratchFolder folder;
    niPolySurface surface;
    std::string reason;
};

// Turns a brace list into a vector so EXPECT_EQ can compare it with what surface.triangles()
// returns.
std::vector<niPoint3<int>> tris(std::initializer_list<niPoint3<int>> list)
{
    return list;
}

// Writes a grey PNG of the given width into the folder; the width tells images apart.
void writePng(const ScratchFolder& folder, const std::string& name, int width)
{
    // Every byte of the buffer is set to 128, so the images written here differ only in width,
    // which the texture tests read back to tell which file was loaded.
    niImage<unsigned char> image(width, 1, 3, -1);
    std::fill(image.data, image.data + image.size, 128);
    // A fatal assertion in a void helper returns only from the helper, not from the calling test.
    ASSERT_TRUE(savePNG(image, (folder.path() / name).wstring()));
}

// The same two-triangle square as a binary file in either byte order.
std::string binarySquare(bool bigEndian)
{
    PlyBytes b(bigEndian);
    b.text(std::string("ply\nformat ") + (bigEndian ? "binary_big_endian" : "binary_little_endian") +
           " 1.0\ncomment made by a test\nelement vertex 4\nproperty float x\nproperty float y\n"
           "property double z\nproperty uchar red\nelement face 1\nproperty list uchar int vertex_indices\n"
           "end_header\n");
    // Corners in order around the unit square; vertex 2 is (1, 1).
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners)
        b.f(c[0]).f(c[1]).put(double(c[0] + c[1])).u8(200);
    // One face with four corners, which the reader splits into the triangles {0,1,3} and {1,2,3}.
    b.u8(4).i(0).i(1).i(2).i(3);
    return b.str();
}

} // namespace

TEST_F(PlyReader, AsciiVerticesFacesAndTypeNames)
{
    // float32, float64, uint8 and int32 are accepted as type names; the second vertex "1.5e1 -2
    // 255" shows the exponent form and the uint8 maximum, reading as (15, -2, 255).
    ASSERT_TRUE(load(kAsciiStart +
                     "element vertex 3\nproperty float32 x\nproperty float64 y\nproperty uint8 z\n"
                     "element face 2\nproperty list uint8 int32 vertex_indices\nend_header\n"
                     "0 0.5 1\n1.5e1 -2 255\n3 4 5\n3 0 1 2\n3 2 1 0\n"))
        << reason;
    ASSERT_EQ(surface.vertices().size(), 3u);
    EXPECT_EQ(surface.vertices()[1], niPoint3<float>(15.0f, -2.0f, 255.0f));
    EXPECT_EQ(surface.triangles(), tris({{0, 1, 2}, {2, 1, 0}}));
}

TEST_F(PlyReader, UnknownTypeNameFailsAndKeepsTheSurface)
{
    // The surface is given two vertices first; a header failure such as the unknown int64 type
    // must leave them in place, unlike the body failures below that empty the surface.
    surface.vertices().assign(2, niPoint3<float>(1, 2, 3));
    EXPECT_FALSE(load(kAsciiStart + "element vertex 1\nproperty int64 x\nend_header\n1\n"));
    EXPECT_EQ(surface.vertices().size(), 2u);
}

TEST_F(PlyReader, FaceSizes)
{
    const std::string header = kAsciiStart +
                               "element vertex 5\nproperty float x\nelement face 4\n"
                               "property list uchar int vertex_indices\nend_header\n0\n1\n2\n3\n4\n";
    // Faces of 4, 5, 2 and 3 corners. The quad 0 1 2 3 splits along 1–3 into {0,1,3},{1,2,3}. The
    // pentagon fans from corner 0 into {0,1,2},{0,2,3},{0,3,4}. The two-corner face adds no
    // triangle, and 4 3 2 stays as it is.
    ASSERT_TRUE(load(header + "4 0 1 2 3\n5 0 1 2 3 4\n2 0 1\n3 4 3 2\n")) << reason;
    EXPECT_EQ(surface.triangles(), tris({{0, 1, 3}, {1, 2, 3}, {0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {4, 3, 2}}));
}

TEST_F(PlyReader, VertexIndexIsTheSecondName)
{
    // The scalar flags comes before the list, so in "7 3 2 1 0" the 7 is the flags value and 2 1 0
    // are the corners.
    ASSERT_TRUE(load(kAsciiStart + "element vertex 3\nproperty float x\nelement face 1\n"
                                   "property uchar flags\nproperty list uchar uint vertex_index\nend_header\n"
                                   "0\n1\n2\n7 3 2 1 0\n"))
        << reason;
    EXPECT_EQ(surface.triangles(), tris({{2, 1, 0}}));
}

TEST_F(PlyReader, CommentInsideAnElementEndsItsProperties)
{
    // The comment ends the vertex properties, so y and z are not part of the element; each vertex
    // holds one value and "1 2" gives two vertices with x 1 and x 2.
    ASSERT_TRUE(load(kAsciiStart + "element vertex 2\nproperty float x\ncomment between\nproperty float y\n"
                                   "property float z\nend_header\n1 2\n"))
        << reason;
    EXPECT_EQ(surface.vertices(), (std::vector<niPoint3<float>>{{1, 0, 0}, {2, 0, 0}}));
}

TEST_F(PlyReader, AsciiEightBitRanges)
{
    struct Case
    {
        const char* type;
        const char* value;
        bool loads;
    };
    // Each case tries one value against its type's range: char 200 is over its limit, -128 is its
    // lowest value, uchar 255 is its highest, uchar 256 and -1 fall outside, and short 40000 is
    // over.
    for (const Case& c :
         {Case{"char", "200", false}, Case{"char", "-128", true}, Case{"uchar", "255", true},
          Case{"uchar", "256", false}, Case{"uchar", "-1", false}, Case{"short", "40000", false}}) {
        const std::string text =
            kAsciiStart + "element vertex 1\nproperty " + c.type + " x\nend_header\n" + c.value + "\n";
        EXPECT_EQ(load(text), c.loads) << c.type << " " << c.value;
        // The range failures happen in the body, where a failed load leaves the surface empty even
        // after a successful earlier case.
        if (!c.loads) {
            EXPECT_TRUE(surface.vertices().empty());
        }
    }
}

TEST_F(PlyReader, MissingCoordinatesAreZero)
{
    // Only x and y are declared, so z is filled with zero.
    ASSERT_TRUE(
        load(kAsciiStart + "element vertex 1\nproperty float x\nproperty float y\nend_header\n1 2\n"));
    EXPECT_EQ(surface.vertices()[0], niPoint3<float>(1, 2, 0));
}

TEST_F(PlyReader, BigEndianReadsAsLittleEndian)
{
    ASSERT_TRUE(load(binarySquare(false))) << reason;
    // The little-endian result is copied so the big-endian load, which overwrites surface, can be
    // compared with it.
    const niPolySurface little = surface;
    ASSERT_TRUE(load(binarySquare(true))) << reason;
    EXPECT_EQ(surface.vertices(), little.vertices());
    EXPECT_EQ(surface.triangles(), little.triangles());
    EXPECT_EQ(surface.vertices()[2], niPoint3<float>(1, 1, 2));
    EXPECT_EQ(surface.triangles(), tris({{0, 1, 3}, {1, 2, 3}}));
}

TEST_F(PlyReader, CarriageReturnsAndTrailingBlanks)
{
    // CR LF line ends and trailing blanks after the format line, the element line and the data
    // line are all tolerated.
    ASSERT_TRUE(
        load("ply\r\nformat ascii 1.0 \r\nelement vertex 1 \r\nproperty float x\r\nproperty float y\r\n"
             "property float z\r\nend_header\r\n1 2 3 \r\n"))
        << reason;
    EXPECT_EQ(surface.vertices()[0], niPoint3<float>(1, 2, 3));
}

TEST_F(PlyReader, UnknownFormatThrows)
{
    // An unknown format keyword is reported by throwing runtime_error with this exact message, not
    // by returning false; FAIL runs only if nothing was thrown.
    try {
        load("ply\nformat binary_middle_endian 1.0\nend_header\n");
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "unknown ply file format");
    }
}

TEST_F(PlyReader, MalformedHeadersFail)
{
    // Cases in order: an empty file, a wrong magic word, a blank header line, no end_header, a
    // negative element count, and no format line. Each must return false and set a non-empty
    // reason.
    for (const std::string& text :
         {std::string(""), std::string("plx\n"), kAsciiStart + "\nend_header\n",
          kAsciiStart + "element vertex 1\nproperty float x\n",
          kAsciiStart + "element vertex -1\nend_header\n",
          std::string("ply\nelement vertex 1\nproperty float x\nend_header\n1\n")}) {
        EXPECT_FALSE(load(text)) << text;
        EXPECT_FALSE(reason.empty());
    }
}

TEST_F(PlyReader, TruncatedBodyFailsAndEmptiesTheSurface)
{
    std::string bytes = binarySquare(false);
    // Cutting 3 bytes breaks the last index of the only face, after all vertices were read; the
    // failed load must still clear both vertices and triangles.
    bytes.resize(bytes.size() - 3);
    EXPECT_FALSE(load(bytes));
    EXPECT_TRUE(surface.vertices().empty());
    EXPECT_TRUE(surface.triangles().empty());
    // "x" is not a number where the second vertex's x is expected.
    EXPECT_FALSE(load(kAsciiStart + "element vertex 2\nproperty float x\nend_header\n1 x\n"));
}

TEST_F(PlyReader, HostileCountsFailAtOnce)
{
    PlyBytes binary;
    // Each file declares more than it holds. The first declares two billion binary vertices with
    // one float of data, the second two billion ASCII vertices and the third 1000 vertices with
    // three values. The fourth has a list count of int -1, read as a uint.
    binary
        .text(
            "ply\nformat binary_little_endian 1.0\nelement vertex 2000000000\nproperty float x\nend_header\n")
        .f(1);
    EXPECT_FALSE(load(binary.str()));
    EXPECT_FALSE(load(kAsciiStart + "element vertex 2000000000\nend_header\n"));
    EXPECT_FALSE(load(kAsciiStart + "element vertex 1000\nproperty float x\nend_header\n1 2 3\n"));
    PlyBytes list;
    list.text("ply\nformat binary_little_endian 1.0\nelement face 1\nproperty list uint int vertex_indices\n"
              "end_header\n")
        .i(-1);
    EXPECT_FALSE(load(list.str()));
}

TEST_F(PlyReader, IndicesOutOfRangeFail)
{
    const std::string start = kAsciiStart + "element vertex 3\nproperty float x\nelement face 1\n"
                                            "property list uchar int vertex_indices\n";
    // Index 3 equals the vertex count, so it is one past the last vertex; the reason must mention
    // "vertex".
    EXPECT_FALSE(load(start + "end_header\n0\n1\n2\n3 0 1 3\n"));
    EXPECT_NE(reason.find("vertex"), std::string::npos);
    // A negative index fails the same way, and the vertices read before the check are cleared too.
    EXPECT_FALSE(load(start + "end_header\n0\n1\n2\n3 0 -1 2\n"));
    EXPECT_TRUE(surface.vertices().empty());

    // Adds three texture vertices (tx, u, v) and one texture face (tx, tn, corner list) after the
    // single triangle; the appended line supplies that texture face.
    const std::string textured = start +
                                 "element multi_texture_vertex 3\nproperty uchar tx\nproperty float u\n"
                                 "property float v\nelement multi_texture_face 1\nproperty uchar tx\n"
                                 "property uint tn\nproperty list uchar int texture_vertex_indices\n"
                                 "end_header\n0\n1\n2\n3 0 1 2\n0 0 0\n0 1 0\n0 1 1\n";
    // tx 0, tn 0 naming the only triangle, and texture indices 0 1 2 within the three texture
    // vertices, so the load succeeds.
    EXPECT_TRUE(load(textured + "0 0 3 0 1 2\n")) << reason;
    // tn 1 names a second triangle that the one face does not make; the reason must mention "tn".
    EXPECT_FALSE(load(textured + "0 1 3 0 1 2\n"));
    EXPECT_NE(reason.find("tn"), std::string::npos);
    // Texture index 3 is one past the three texture vertices.
    EXPECT_FALSE(load(textured + "0 0 3 0 1 3\n"));
}

// Indices are checked once every element is read; the failure names an instance that holds an
// index outside its array, whichever reader path took the element.
TEST_F(PlyReader, IndexFailuresNameTheElementAndInstance)
{
    // Cases share three vertices with only x; instances in the expected reasons count from zero.
    const std::string vertices = kAsciiStart + "element vertex 3\nproperty float x\n";
    const std::string faces = "element face 3\nproperty list uchar int vertex_indices\n";
    const std::string textures =
        "element multi_texture_vertex 3\nproperty uchar tx\nproperty float u\n"
        "property float v\nelement multi_texture_face 2\nproperty uchar tx\n"
        "property int tn\nproperty list uchar int texture_vertex_indices\nend_header\n"
        "0\n1\n2\n3 0 1 2\n4 0 1 2 0\n3 2 1 0\n0 0 0\n0 1 0\n0 1 1\n";
    // The binary counterpart of the first case; its third face holds index 3, past the three
    // vertices.
    PlyBytes packed;
    packed
        .text("ply\nformat binary_little_endian 1.0\nelement vertex 3\nproperty float x\nelement face 3\n"
              "property list uchar int vertex_indices\nend_header\n")
        .f(0)
        .f(1)
        .f(2);
    packed.u8(3).i(0).i(1).i(2).u8(3).i(2).i(1).i(0).u8(3).i(0).i(3).i(1);
    // Each expected reason is compared in full, not searched for a part.
    const std::string vertexMissing = "a face refers to a vertex that does not exist";
    const struct
    {
        std::string bytes;
        std::string reason;
    } cases[] = {
        {vertices + faces + "end_header\n0\n1\n2\n3 0 1 2\n4 0 1 2 7\n3 2 1 0\n",
         vertexMissing + " in element \"face\", instance 1"},
        // The face element before the vertices, read by the generic element reader.
        {kAsciiStart + faces +
             "property float quality\nelement vertex 3\nproperty float x\nend_header\n"
             "3 0 1 2 1\n3 2 1 0 1\n5 0 1 2 0 -1 1\n0\n1\n2\n",
         vertexMissing + " in element \"face\", instance 2"},
        {packed.str(), vertexMissing + " in element \"face\", instance 2"},
        {vertices + "element tristrips 2\nproperty list int int vertex_indices\nend_header\n"
                    "0\n1\n2\n4 0 1 2 0\n6 0 1 -1 2 1 5\n",
         vertexMissing + " in element \"tristrips\", instance 1"},
        {vertices + faces + textures + "0 0 3 0 1 2\n0 4 3 2 1 0\n",
         "a textured face refers to a triangle that does not exist (\"tn\") in element "
         "\"multi_texture_face\", instance 1"},
        {vertices + faces + textures + "0 0 3 0 1 2\n0 1 3 2 -1 0\n",
         "a textured face refers to a texture coordinate that does not exist in element "
         "\"multi_texture_face\", instance 1"},
    };
    // In every case the failed load also leaves no triangles.
    for (const auto& c : cases) {
        EXPECT_FALSE(load(c.bytes)) << c.reason;
        EXPECT_EQ(reason, c.reason);
        EXPECT_TRUE(surface.triangles().empty()) << c.reason;
    }
}

TEST_F(PlyReader, TextureFacesBeforeTextureVerticesFail)
{
    // multi_texture_face is declared before multi_texture_vertex; the load fails with a reason
    // naming multi_texture_face and no materials are made.
    ASSERT_FALSE(load(kAsciiStart +
                      "element vertex 3\nproperty float x\nelement face 1\n"
                      "property list uchar int vertex_indices\nelement multi_texture_face 1\n"
                      "property uchar tx\nproperty uint tn\n"
                      "property list uchar int texture_vertex_indices\nelement multi_texture_vertex 3\n"
                      "property uchar tx\nproperty float u\nproperty float v\nend_header\n"
                      "0\n1\n2\n3 0 1 2\n0 0 3 0 1 2\n0 0 0\n0 1 0\n0 1 1\n"));
    EXPECT_NE(reason.find("multi_texture_face"), std::string::npos);
    EXPECT_FALSE(surface.hasMaterials());
}

TEST_F(PlyReader, MaterialsFollowTextureIndexOrder)
{
    // Texture vertices carry tx 5, 2, 2, 2 and texture faces carry tx 5 (tn 1) and tx 2 (tn 0).
    // Materials come out in ascending tx order, so materials[0] is tx 2 with its three coordinates
    // and materials[1] is tx 5. Texture indices count within one tx, which is why "2 1 0" stays
    // {2,1,0}. The projection matrices go to the materials in that same order.
    ASSERT_TRUE(load(kAsciiStart + "element vertex 3\nproperty float x\nelement face 2\n"
                                   "property list uchar int vertex_indices\nelement multi_texture_vertex 4\n"
                                   "property uchar tx\nproperty float u\nproperty float v\n"
                                   "element multi_texture_face 2\nproperty uchar tx\nproperty uint tn\n"
                                   "property list uchar int texture_vertex_indices\n"
                                   "element projection_matrix 2\nproperty list uchar float m\nend_header\n"
                                   "0\n1\n2\n3 0 1 2\n3 2 1 0\n"
                                   "5 0.5 0.5\n2 0 0\n2 1 0\n2 1 1\n"
                                   "5 1 3 0 0 0\n2 0 3 2 1 0\n"
                                   "12 1 2 3 4 5 6 7 8 9 10 11 12\n12 0 0 0 0 0 0 0 0 0 0 0 -1\n"))
        << reason;
    ASSERT_EQ(surface.materials().size(), 2u);
    const niTextureMaterial& first = surface.materials()[0];
    const niTextureMaterial& second = surface.materials()[1];
    EXPECT_EQ(first.coordinates.size(), 3u);
    EXPECT_EQ(first.triangles, std::vector<int>{0});
    EXPECT_EQ(first.indices, tris({{2, 1, 0}}));
    EXPECT_EQ(second.coordinates, (std::vector<niPoint2<float>>{{0.5f, 0.5f}}));
    EXPECT_EQ(second.triangles, std::vector<int>{1});
    EXPECT_EQ(first.projection[11], 12.0f);
    EXPECT_EQ(second.projection[11], -1.0f);
    EXPECT_EQ(surface.triangleTable().size(), 2u);
    // Triangle 1 is the one named by the tx 5 face's tn 1, so it belongs to material 1.
    EXPECT_EQ(surface.triangleTable()[1].material, 1);
    EXPECT_TRUE(surface.untexturedTriangles().triangles.empty());
    EXPECT_FALSE(surface.hasWholeTexture());
}

TEST_F(PlyReader, PerVertexCoordinatesAndProjection)
{
    // u and v on the vertex element give one whole-surface texture, with one coordinate per
    // vertex; projection[5] is the sixth of the twelve values, here 1.
    ASSERT_TRUE(load(kAsciiStart + "element vertex 2\nproperty float x\nproperty float u\nproperty float v\n"
                                   "element projection_matrix 1\nproperty list uchar float m\nend_header\n"
                                   "1 0.25 0.75\n2 1 0\n12 1 0 0 0 0 1 0 0 0 0 1 0\n"))
        << reason;
    EXPECT_TRUE(surface.hasWholeTexture());
    EXPECT_EQ(surface.wholeTexture().coordinates, (std::vector<niPoint2<float>>{{0.25f, 0.75f}, {1, 0}}));
    EXPECT_EQ(surface.wholeTexture().projection[5], 1.0f);
    EXPECT_FALSE(surface.hasMaterials());
}

TEST_F(PlyReader, TriangleStripsFollowTheFaceTriangles)
{
    // The strips come first in the file, their triangles after those of "face". The second strip
    // starts with a repeated index, whose triangles are left out, and keeps its winding count.
    ASSERT_TRUE(load(kAsciiStart + "element vertex 8\nproperty float x\n"
                                   "element tristrips 1\nproperty list int int vertex_indices\n"
                                   "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
                                   "0\n1\n2\n3\n4\n5\n6\n7\n10 0 1 2 3 -1 4 5 5 6 7\n3 7 6 5\n"))
        << reason;
    // The face's {7,6,5} comes first. The strip 0 1 2 3 gives {0,1,2} and then the flipped
    // {2,1,3}, and -1 starts a new strip. In 4 5 5 6 7, the triangles (4,5,5) and (5,5,6) are
    // dropped, but the next one is still the strip's third triangle, so it keeps even winding as
    // {5,6,7}.
    EXPECT_EQ(surface.triangles(), tris({{7, 6, 5}, {0, 1, 2}, {2, 1, 3}, {5, 6, 7}}));
    // Index 3 in a strip over three vertices fails the same index check as a face.
    ASSERT_FALSE(load(kAsciiStart +
                      "element vertex 3\nproperty float x\nelement tristrips 1\n"
                      "property list int int vertex_indices\nend_header\n0\n1\n2\n4 0 1 2 3\n"));
    EXPECT_NE(reason.find("vertex"), std::string::npos) << reason;
}

TEST_F(PlyReader, TextureCoordinatesUnderTheNamesOfOtherToolsWithTheirTextureFile)
{
    // The file name holds a space; the comment line below pads it with extra spaces and a CR LF,
    // and the load must still find the file.
    writePng(folder, "scan texture.png", 3);
    // The same file read with the s/t names and then with the texture_u/texture_v names.
    for (const auto& [u, v] : {std::pair{"s", "t"}, std::pair{"texture_u", "texture_v"}}) {
        ASSERT_TRUE(load(kAsciiStart + "comment TextureFile   scan texture.png \r\n" +
                         "element vertex 3\nproperty float x\nproperty float " + u + "\nproperty float " + v +
                         "\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n"
                         "0 0.25 0.5\n1 1 0\n2 0 1\n3 0 1 2\n"))
            << reason;
        ASSERT_EQ(surface.wholeTexture().coordinates.size(), 3u) << u;
        EXPECT_EQ(surface.wholeTexture().coordinates[0], niPoint2<float>(0.25f, 0.5f)) << u;
        ASSERT_TRUE(surface.wholeTexture().image) << u;
        // Width 3 shows the image came from the PNG written above.
        EXPECT_EQ(surface.wholeTexture().image->width, 3) << u;
    }
}

TEST_F(PlyReader, PerFaceCoordinatesBecomeAMaterialPerTextureNumber)
{
    writePng(folder, "a.png", 2);
    writePng(folder, "b.png", 5);
    // A triangle and a quadrilateral on texture 0, a triangle on texture 1.
    ASSERT_TRUE(load(kAsciiStart +
                     "comment TextureFile a.png\ncomment TextureFile b.png\n"
                     "element vertex 4\nproperty float x\nelement face 3\n"
                     "property list uchar int vertex_indices\nproperty list uchar float texcoord\n"
                     "property int texnumber\nend_header\n0\n1\n2\n3\n"
                     "3 0 1 2 6 0 0 1 0 1 1 0\n"
                     "4 0 1 2 3 8 0 0 .1 0 .1 .1 0 .1 0\n"
                     "3 3 2 1 6 .5 .5 .6 .5 .6 .6 1\n"))
        << reason;
    EXPECT_EQ(surface.triangles(), tris({{0, 1, 2}, {0, 1, 3}, {1, 2, 3}, {3, 2, 1}}));
    ASSERT_EQ(surface.materials().size(), 2u);
    const niTextureMaterial& first = surface.materials()[0];
    EXPECT_EQ(first.triangles, (std::vector<int>{0, 1, 2}));
    // The quad's coordinates are appended at 3 to 6 and split like its corners, giving {3,4,6} and
    // {4,5,6}; coordinates[4] is the quad's second pair (0.1, 0).
    EXPECT_EQ(first.indices, tris({{0, 1, 2}, {3, 4, 6}, {4, 5, 6}}));
    EXPECT_EQ(first.coordinates[4], niPoint2<float>(0.1f, 0));
    ASSERT_TRUE(first.image);
    EXPECT_EQ(first.image->width, 2);
    const niTextureMaterial& second = surface.materials()[1];
    EXPECT_EQ(second.triangles, (std::vector<int>{3}));
    // Material 1 holds only the last face's three pairs, so index 2 is (0.6, 0.6).
    EXPECT_EQ(second.coordinates[2], niPoint2<float>(0.6f, 0.6f));
    ASSERT_TRUE(second.image);
    EXPECT_EQ(second.image->width, 5);
    EXPECT_EQ(surface.triangleTable()[3].material, 1);
}

// Layouts that the fast paths take and their twins that go through the generic element reader
// (an extra list or scalar property) give the same surface.
TEST_F(PlyReader, FastPathsReadAsTheGenericReader)
{
    for (bool bigEndian : {false, true}) {
        for (bool generic : {false, true}) {
            PlyBytes b(bigEndian);
            b.text(std::string("ply\nformat ") + (bigEndian ? "binary_big_endian" : "binary_little_endian") +
                   " 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
                   "property short u\nproperty double v\n" +
                   (generic ? "property list uchar int extra\n" : "") +
                   "element face 3\nproperty list uchar uint vertex_indices\n" +
                   (generic ? "property float quality\n" : "") + "end_header\n");
            // Vertex i is (i + 0.5, -i, 0.001 i), with u stored as a short -i and v as a double
            // 0.25 i, so vertex 2 gives (2.5, -2, 0.002) and coordinate (-2, 0.5).
            for (int i = 0; i < 3; ++i) {
                b.f(i + 0.5f).f(-i).f(1e-3f * i).put(std::int16_t(-i)).put(0.25 * i);
                if (generic)
                    b.u8(2).i(7).i(8);
            }
            // Faces of 3, 4 and 7 corners whose indices run 0 1 2 0 1 2 0.
            const std::uint8_t counts[3] = {3, 4, 7};
            for (std::uint8_t n : counts) {
                b.u8(n);
                for (std::uint32_t k = 0; k < n; ++k)
                    b.put(std::uint32_t(k % 3));
                if (generic)
                    b.f(1);
            }
            ASSERT_TRUE(load(b.str())) << reason;
            EXPECT_EQ(surface.vertices()[2], niPoint3<float>(2.5f, -2, 2e-3f));
            EXPECT_EQ(surface.wholeTexture().coordinates[2], niPoint2<float>(-2, 0.5f));
            // The quad 0 1 2 0 splits into {0,1,0},{1,2,0}. The seven-corner face fans from its
            // first corner into five triangles, and degenerate triangles are kept here.
            EXPECT_EQ(surface.triangles(), tris({{0, 1, 2},
                                                 {0, 1, 0},
                                                 {1, 2, 0},
                                                 {0, 1, 2},
                                                 {0, 2, 0},
                                                 {0, 0, 1},
                                                 {0, 1, 2},
                                                 {0, 2, 0}}));
        }
    }
}

// Binary vertex records with x, y or z missing, at odd offsets, permuted or with other
// properties between them read as the generic element reader reads the same records (with a
// list property added, which the fast path does not take).
TEST_F(PlyReader, BinaryVertexLayoutsReadAsTheGenericReader)
{
    struct Property
    {
        std::string type;
        std::string name;
    };
    // Each property holds 10 i + k + 1 for vertex i and position k. Layout 2 (x, a, z) gives
    // vertex 1 x 11, z 13 and y 0.
    const std::vector<std::vector<Property>> layouts = {
        {{"uchar", "a"}, {"short", "b"}, {"float", "y"}, {"float", "z"}}, // no x; y 3 and z 7 bytes in
        {{"float", "x"}, {"uchar", "a"}, {"float", "z"}},
        {{"float", "x"}, {"float", "y"}},
        {{"uchar", "a"}, {"float", "x"}, {"float", "y"}, {"float", "z"}},
        {{"float", "z"}, {"float", "x"}, {"float", "y"}},
        {{"float", "x"}, {"double", "w"}, {"float", "y"}, {"uchar", "c"}, {"float", "z"}},
        {{"double", "x"}, {"float", "y"}, {"int", "z"}},
    };
    // Writes the value in the declared type; any type not named here, which here means float, is
    // written as a float.
    const auto put = [](PlyBytes& b, const std::string& type, int value) {
        if (type == "uchar")
            b.u8(std::uint8_t(value));
        else if (type == "short")
            b.put(std::int16_t(value));
        else if (type == "int")
            b.i(value);
        else if (type == "double")
            b.put(double(value));
        else
            b.f(float(value));
    };
    constexpr int kVertices = 3;
    for (const auto& layout : layouts) {
        std::vector<niPoint3<float>> expected(kVertices);
        for (int i = 0; i < kVertices; ++i)
            for (std::size_t k = 0; k < layout.size(); ++k)
                for (int axis = 0; axis < 3; ++axis)
                    if (layout[k].name == std::string(1, char('x' + axis)))
                        expected[i][axis] = float(10 * i + int(k) + 1);
        for (bool bigEndian : {false, true}) {
            std::vector<niPoint3<float>> read[2];
            for (bool generic : {false, true}) {
                PlyBytes b(bigEndian);
                std::string header = std::string("ply\nformat ") +
                                     (bigEndian ? "binary_big_endian" : "binary_little_endian") +
                                     " 1.0\nelement vertex " + std::to_string(kVertices) + "\n";
                for (const Property& property : layout)
                    header += "property " + property.type + " " + property.name + "\n";
                b.text(header + (generic ? "property list uchar int extra\n" : "") + "end_header\n");
                for (int i = 0; i < kVertices; ++i) {
                    for (std::size_t k = 0; k < layout.size(); ++k)
                        put(b, layout[k].type, 10 * i + int(k) + 1);
                    if (generic)
                        b.u8(0);
                }
                ASSERT_TRUE(load(b.str())) << reason;
                // read[0] holds the fast-path result and read[1] the generic one.
                read[generic] = surface.vertices();
            }
            EXPECT_EQ(read[1], expected)
                << "first property " << layout.front().name << ", big endian " << bigEndian;
            EXPECT_EQ(read[0], read[1]) << "first property " << layout.front().name;
        }
    }
}

TEST_F(PlyReader, OtherElementsAreSkipped)
{
    PlyBytes b;
    // A camera element before vertex and an edge element with a list after it are both skipped, so
    // only x 42 reaches the surface.
    b.text("ply\nformat binary_little_endian 1.0\nelement camera 1\nproperty double a\nproperty uchar b\n"
           "element vertex 1\nproperty float x\nelement edge 1\nproperty list uchar int e\nend_header\n")
        .put(1.0)
        .u8(1)
        .f(42)
        .u8(2)
        .i(0)
        .i(0);
    ASSERT_TRUE(load(b.str())) << reason;
    EXPECT_EQ(surface.vertices()[0].x, 42.0f);
}

TEST_F(PlyReader, AsciiNumbersAcrossBufferRefillsAndLongNumbers)
{
    const int count = 150000;
    std::string text = kAsciiStart + "element vertex " + std::to_string(count + 1) +
                       "\nproperty float x\nproperty uint y\nproperty float z\nend_header\n";
    for (int i = 0; i < count; ++i)
        text += std::to_string(i) + ".5\t" + std::to_string(i) + "  -" + std::to_string(i % 7) + "e-1\n";
    // The last vertex has a 400-zero fraction that rounds to 0 in float, and a z of "1." followed
    // by 300 zeros with no newline at the end of the file.
    text += "0." + std::string(400, '0') + "1 7 1." + std::string(300, '0');
    ASSERT_TRUE(load(text)) << reason;
    ASSERT_EQ(surface.vertices().size(), std::size_t(count + 1));
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(surface.vertices()[i], niPoint3<float>(i + 0.5f, float(i), -(i % 7) / 10.0f)) << i;
    EXPECT_EQ(surface.vertices()[count].x, 0.0f);
    EXPECT_EQ(surface.vertices()[count].y, 7.0f);
    EXPECT_EQ(surface.vertices()[count].z, 1.0f);
    // Dropping 302 characters removes exactly that last z token; 1e99999 overflows and must fail
    // the load.
    EXPECT_FALSE(load(text.substr(0, text.size() - 302) + "1e99999"));
}

// Damaged files either load into a consistent surface or fail; the only exception is the
// one for an unknown format keyword.
TEST_F(PlyReader, DamagedFilesLoadConsistentlyOrFail)
{
    PlyBytes textured;
    // Three vertices, a triangle and a quad (three triangles), two tx 0 texture vertices, one
    // texture face on triangle 1, and a 12-value projection.
    textured.text(
        "ply\nformat binary_little_endian 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
        "element face 2\nproperty list uchar int vertex_indices\nelement multi_texture_vertex 2\n"
        "property uchar tx\nproperty float u\nproperty float v\nelement multi_texture_face 1\n"
        "property uchar tx\nproperty uint tn\nproperty list uchar int texture_vertex_indices\n"
        "element projection_matrix 1\nproperty list uchar float m\nend_header\n");
    for (int v = 0; v < 3; ++v)
        textured.f(float(v)).f(1);
    textured.u8(3).i(0).i(1).i(2).u8(4).i(0).i(1).i(2).i(0);
    textured.u8(0).f(0).f(0).u8(0).f(1).f(1);
    textured.u8(0).put(std::uint32_t(1)).u8(3).i(0).i(1).i(1);
    textured.u8(12);
    for (int k = 0; k < 12; ++k)
        textured.f(float(k));
    const std::string ascii = kAsciiStart +
                              "element vertex 3\nproperty float x\nproperty uchar y\nelement face 1\n"
                              "property list uchar int vertex_indices\nend_header\n0 1\n1 2\n2 3\n"
                              "4 0 1 2 0\n";
    // A fixed seed makes every trial's damage the same on each run.
    std::mt19937 random(7);
    for (const std::string& original : {textured.str(), ascii}) {
        ASSERT_TRUE(load(original)) << reason;
        for (int trial = 0; trial < 1500; ++trial) {
            std::string bytes = original;
            // One to four changes per trial: overwrite a byte, erase 1 to 8 bytes, or insert one
            // of "0", " ", "9", newline or "-".
            const int changes = 1 + int(random() % 4);
            for (int c = 0; c < changes; ++c) {
                const std::size_t at = random() % bytes.size();
                switch (random() % 3) {
                case 0:
                    bytes[at] = char(random());
                    break;
                case 1:
                    bytes.erase(at, 1 + random() % 8);
                    break;
                default:
                    bytes.insert(at, 1, "0 9\n-"[random() % 5]);
                    break;
                }
                // Keeps the string non-empty so the next random() % bytes.size() never divides by
                // zero.
                if (bytes.empty())
                    bytes = "p";
            }
            // Failure is accepted, and the unknown-format error is the only exception allowed; a
            // successful load is then checked for consistency below.
            try {
                if (!load(bytes))
                    continue;
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "unknown ply file format");
                continue;
            }
            for (const niPoint3<int>& t : surface.triangles())
                for (int k = 0; k < 3; ++k)
                    ASSERT_TRUE(t[k] >= 0 && std::size_t(t[k]) < surface.vertices().size());
            for (const niTextureMaterial& material : surface.materials())
                ASSERT_EQ(material.indices.size(), material.triangles.size());
            if (surface.hasMaterials()) {
                ASSERT_EQ(surface.triangleTable().size(), surface.triangles().size());
            }
        }
    }
}

TEST_F(PlyReader, BinaryVerticesWithoutProperties)
{
    // Records with no properties take no bytes, so the two trailing bytes are not read; the load
    // still succeeds with two zero vertices.
    ASSERT_TRUE(load("ply\nformat binary_big_endian 1.0\nelement vertex 2\nend_header\n..")) << reason;
    EXPECT_EQ(surface.vertices(), (std::vector<niPoint3<float>>(2)));
}

namespace {

// A binary file of six vertices and faces of the given corner counts, whose corners run
// through the vertices, with counts of the given type.
std::string binaryFaces(bool bigEndian, bool intCounts, const std::vector<int>& corners)
{
    PlyBytes b(bigEndian);
    b.text(std::string("ply\nformat ") + (bigEndian ? "binary_big_endian" : "binary_little_endian") +
           " 1.0\nelement vertex 6\nproperty float x\nproperty float y\nproperty float z\nelement face " +
           std::to_string(corners.size()) + "\nproperty list " + (intCounts ? "int" : "uchar") +
           " int vertex_indices\nend_header\n");
    // Vertex v sits at (v, v², -1).
    for (int v = 0; v < 6; ++v)
        b.f(float(v)).f(float(v * v)).f(-1.0f);
    int next = 0;
    for (int n : corners) {
        if (intCounts)
            b.i(n);
        else
            b.u8(std::uint8_t(n));
        // Corners cycle through the six vertices, so every index is valid.
        for (int k = 0; k < n; ++k)
            b.i(next++ % 6);
    }
    return b.str();
}

} // namespace

// The picked read keeps the triangles the whole read makes of the picked faces, in face order,
// on the fast path (uchar counts) and the general one (int counts), in both byte orders.
TEST_F(PlyReader, PickedFacesReadAsTheWholeReadMakesThem)
{
    // With mixed counts, faces make 1, 2, 0, 3, 1, 2 and 1 triangles; picks skip faces 4 and 6.
    const std::vector<int> mixed = {3, 4, 2, 5, 3, 4, 3};
    const std::vector<int> triangles = {3, 3, 3, 3, 3, 3, 3};
    const std::vector<std::size_t> picks = {0, 1, 2, 3, 5};
    for (bool bigEndian : {false, true}) {
        for (bool intCounts : {false, true}) {
            for (const std::vector<int>* corners : {&mixed, &triangles}) {
                SCOPED_TRACE(std::to_string(bigEndian) + std::to_string(intCounts) +
                             std::to_string(corners == &mixed));
                ASSERT_TRUE(load(binaryFaces(bigEndian, intCounts, *corners))) << reason;
                std::vector<niPoint3<int>> expected;
                std::size_t first = 0;
                for (std::size_t face = 0; face < corners->size(); ++face) {
                    // A face of n corners makes n - 2 triangles and none below 3, so the
                    // two-corner face adds 0.
                    const std::size_t made = std::size_t(std::max(0, (*corners)[face] - 2));
                    if (std::find(picks.begin(), picks.end(), face) != picks.end())
                        expected.insert(expected.end(), surface.triangles().begin() + long(first),
                                        surface.triangles().begin() + long(first + made));
                    first += made;
                }
                niPolySurface picked;
                niPlyFacePicks choice;
                std::size_t faceCount = 0;
                // choose receives the face count and returns the picks; the count is recorded to
                // check it equals the declared number of faces.
                choice.choose = [&](std::size_t count) {
                    faceCount = count;
                    return picks;
                };
                // Reads the scan.ply left by the whole load above.
                ASSERT_TRUE(loadPLY(picked, folder.file("scan.ply"), choice, &reason)) << reason;
                EXPECT_EQ(faceCount, corners->size());
                EXPECT_TRUE(choice.picked);
                // facesAreTriangles is set only for the file whose every face has three corners.
                EXPECT_EQ(choice.facesAreTriangles, corners == &triangles);
                EXPECT_EQ(picked.vertices(), surface.vertices());
                EXPECT_EQ(picked.triangles(), expected);
            }
        }
    }
}

// Faces past the last pick are still read and checked: damage there fails the picked read with
// the whole read's reason and leaves the surface empty.
TEST_F(PlyReader, PickedReadFailsOnDamageAfterThePicks)
{
    for (bool intCounts : {false, true}) {
        // Four triangle faces; the last one is instance 3.
        const std::string whole = binaryFaces(false, intCounts, {3, 3, 3, 3});
        // The last face points past the vertices, or its count asks for more than the file holds.
        std::string badIndex = whole;
        // whole.size() - 4 is the low byte of the last little-endian index, which becomes 9, past
        // the six vertices.
        badIndex[badIndex.size() - 4] = 9;
        std::string badCount = whole;
        // The last face is its count followed by 12 bytes of indices, so this byte is the low byte
        // of that count; 200 corners are more than the file holds.
        badCount[badCount.size() - 12 - (intCounts ? 4 : 1)] = char(200);
        for (const std::string& bytes : {badIndex, badCount}) {
            EXPECT_FALSE(load(bytes));
            const std::string wholeReason = reason;
            niPolySurface picked;
            niPlyFacePicks choice;
            choice.choose = [](std::size_t) { return std::vector<std::size_t>{0, 1}; };
            std::string pickedReason;
            // Only faces 0 and 1 are picked, yet the damage in face 3 still fails the read with
            // the same reason.
            EXPECT_FALSE(loadPLY(picked, folder.file("scan.ply"), choice, &pickedReason));
            EXPECT_EQ(pickedReason, wholeReason);
            EXPECT_NE(pickedReason.find("instance 3"), std::string::npos) << pickedReason;
            EXPECT_TRUE(picked.vertices().empty() && picked.triangles().empty());
        }
    }
}

// ASCII files and binary faces with more than their index list are read whole.
TEST_F(PlyReader, PicksThatCannotApplyReadTheWholeSurface)
{
    PlyBytes flagged;
    flagged.text("ply\nformat binary_little_endian 1.0\nelement vertex 3\nproperty float x\nelement face 2\n"
                 "property list uchar int vertex_indices\nproperty uchar flags\nend_header\n");
    flagged.f(0).f(1).f(2);
    // Each face is followed by a flags byte, so faces carry more than their index list.
    flagged.u8(3).i(0).i(1).i(2).u8(0).u8(3).i(2).i(1).i(0).u8(0);
    const std::string files[] = {kAsciiStart + "element vertex 3\nproperty float x\nelement face 2\n"
                                               "property list uchar int vertex_indices\nend_header\n"
                                               "0\n1\n2\n3 0 1 2\n3 2 1 0\n",
                                 flagged.str()};
    for (const std::string& bytes : files) {
        niPolySurface picked;
        niPlyFacePicks choice;
        choice.choose = [](std::size_t) { return std::vector<std::size_t>{1}; };
        ASSERT_TRUE(loadPLY(picked, folder.write("scan.ply", bytes), choice, &reason)) << reason;
        // Neither file can apply picks; picked stays false and both faces are read, not only face
        // 1.
        EXPECT_FALSE(choice.picked);
        EXPECT_EQ(picked.triangles(), tris({{0, 1, 2}, {2, 1, 0}}));
    }
}
