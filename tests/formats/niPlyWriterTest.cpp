/*
 * Checks the PLY writer by saving small surfaces with savePLY, then either comparing the bytes on
 * disk or loading them back with loadPLY. The helpers build three inputs: a one-triangle surface,
 * a two-triangle surface with two texture materials, and 2×2 images whose first byte tells them
 * apart after a round trip. Across these calls the third flag of savePLY gates texture data and
 * images alike, the fourth is set where image files are expected, and the last picks binary over
 * ASCII. Image files sit next to the PLY file, either one under the base name or numbered ones per
 * material. The loader tries PNG, JPEG and BMP in turn.
 */
#include "formats/detail/niMakerText.h"
#include "formats/niPlyFile.h"
#include "geometry/niPolySurface.h"
#include "image/niBMPFile.h"
#include "image/niJPEGFile.h"
#include "image/niPNGFile.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

using OrvaneTests::ScratchFolder;
using namespace niTypes;

namespace {

// Reads the file byte for byte, so binary output and exact line ends can be compared.
std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds a 2×2 three-channel image in which each byte at an index divisible by three holds the
// given value and all others hold 7. After saving and reloading, data[0] tells the images apart.
std::shared_ptr<niImage<unsigned char>> picture(unsigned char blue)
{
    auto image = std::make_shared<niImage<unsigned char>>();
    image->create(2, 2, 3, -1);
    for (int i = 0; i < image->size; ++i)
        image->data[i] = i % 3 == 0 ? blue : 7;
    return image;
}

niPolySurface triangle()
{
    niPolySurface surface;
    // The 1e-7 coordinate checks how very small numbers are printed in ASCII; the expected text
    // spells it 1e-07.
    surface.vertices() = {{0, 0, 0}, {1.5f, 0, 0}, {0, 1e-7f, 2}};
    surface.triangles() = {{0, 1, 2}};
    return surface;
}

niPolySurface withMaterials()
{
    niPolySurface surface = triangle();
    // A second triangle over the same corners in reverse order lets each material own one
    // triangle: the first material takes triangle 1, the second takes triangle 0.
    surface.triangles().emplace_back(2, 1, 0);
    niTextureMaterial& first = surface.addMaterial();
    first.coordinates = {{0, 0}, {1, 0}, {1, 1}};
    first.triangles = {1};
    first.indices = {{2, 1, 0}};
    // A non-default projection entry makes the round trip of the projection matrix observable.
    first.projection[0] = 3;
    first.image = picture(10);
    niTextureMaterial& second = surface.addMaterial();
    second.coordinates = {{0.5f, 0.25f}};
    second.triangles = {0};
    second.indices = {{0, 0, 0}};
    second.image = picture(20);
    // The derived triangle tables are rebuilt only after both materials are fully filled in.
    surface.rebuildTriangleTable();
    surface.rebuildUntexturedTriangles();
    return surface;
}

// Compares every texture field except the images, which the tests check by their first byte
// instead.
void expectSameTextures(const niPolySurface& a, const niPolySurface& b)
{
    ASSERT_EQ(a.materials().size(), b.materials().size());
    for (std::size_t i = 0; i < a.materials().size(); ++i) {
        EXPECT_EQ(a.materials()[i].coordinates, b.materials()[i].coordinates);
        EXPECT_EQ(a.materials()[i].triangles, b.materials()[i].triangles);
        EXPECT_EQ(a.materials()[i].indices, b.materials()[i].indices);
        EXPECT_EQ(a.materials()[i].projection, b.materials()[i].projection);
    }
    EXPECT_EQ(a.wholeTexture().coordinates, b.wholeTexture().coordinates);
    EXPECT_EQ(a.wholeTexture().projection, b.wholeTexture().projection);
}

} // namespace

TEST(PlyWriter, AsciiLayoutWithTrailingBlanks)
{
    ScratchFolder folder;
    const std::string path = folder.file("scan.ply");
    // Texture data on, images off, ASCII. Every number is followed by a blank, the last one on a
    // line included, and a face line starts with its corner count.
    ASSERT_TRUE(savePLY(triangle(), path, true, false, false));
    EXPECT_EQ(contents(path), std::string("ply\nformat ascii 1.0\ncomment ") + kMakerText + "\ncomment " +
                                  kMakerWebAddress +
                                  "\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
                                  "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
                                  "0 0 0 \n1.5 0 0 \n0 1e-07 2 \n3 0 1 2 \n");
}

TEST(PlyWriter, BinaryLayoutSize)
{
    ScratchFolder folder;
    const std::string path = folder.file("scan.ply");
    ASSERT_TRUE(savePLY(triangle(), path, false, false, true));
    const std::string bytes = contents(path);
    // 11 is the length of "end_header\n", so body is the offset of the first vertex byte.
    const std::size_t body = bytes.find("end_header\n") + 11;
    // Three vertices of three 4-byte floats make 36 bytes; the face takes 13, one count byte plus
    // three 4-byte indices.
    EXPECT_EQ(bytes.size() - body, 3u * 12 + 13);
    // The face record holds count 3, then indices 0, 1 and 2, each with its low byte first.
    EXPECT_EQ(bytes.substr(body + 36), std::string("\3\0\0\0\0\1\0\0\0\2\0\0\0", 13));
}

TEST(PlyWriter, MaterialsRoundTripInBothEncodings)
{
    const niPolySurface source = withMaterials();
    // Both encodings must give back the same geometry, textures and images.
    for (bool binary : {true, false}) {
        ScratchFolder folder;
        const std::string path = folder.file("scan.ply");
        ASSERT_TRUE(savePLY(source, path, true, true, binary));
        // With two materials the images are numbered after the base name, and no unnumbered image
        // is written.
        EXPECT_TRUE(std::filesystem::exists(folder.file("scan_0.png")));
        EXPECT_TRUE(std::filesystem::exists(folder.file("scan_1.png")));
        EXPECT_FALSE(std::filesystem::exists(folder.file("scan.png")));

        niPolySurface loaded;
        std::string reason;
        ASSERT_TRUE(loadPLY(loaded, path, &reason)) << reason;
        EXPECT_EQ(loaded.vertices(), source.vertices());
        EXPECT_EQ(loaded.triangles(), source.triangles());
        expectSameTextures(loaded, source);
        ASSERT_TRUE(loaded.materials()[1].image);
        // PNG is lossless, so the first byte is exactly the value passed to picture.
        EXPECT_EQ(loaded.materials()[1].image->data[0], 20);
        EXPECT_EQ(loaded.materials()[0].image->data[0], 10);
    }
}

TEST(PlyWriter, WholeTextureWritesOneImage)
{
    niPolySurface source = triangle();
    source.wholeTexture().coordinates = {{0, 0}, {1, 0}, {0.5f, 1}};
    source.wholeTexture().projection[4] = 2;
    source.wholeTexture().image = picture(30);
    ScratchFolder folder;
    const std::string path = folder.file("scan.ply");
    // A whole-surface texture writes a single image under the base name and never a numbered one.
    ASSERT_TRUE(savePLY(source, path, true, true, true));
    EXPECT_TRUE(std::filesystem::exists(folder.file("scan.png")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("scan_0.png")));

    niPolySurface loaded;
    ASSERT_TRUE(loadPLY(loaded, path));
    expectSameTextures(loaded, source);
    ASSERT_TRUE(loaded.wholeTexture().image);
    EXPECT_EQ(loaded.wholeTexture().image->data[0], 30);
}

TEST(PlyWriter, WithoutTexturesNeitherCoordinatesNorImages)
{
    ScratchFolder folder;
    const std::string path = folder.file("scan.ply");
    // Texture data off: neither keyword appears anywhere in the file and no image is written, even
    // though the surface has two materials.
    ASSERT_TRUE(savePLY(withMaterials(), path, false, true, true));
    EXPECT_EQ(contents(path).find("multi_texture"), std::string::npos);
    EXPECT_EQ(contents(path).find("projection_matrix"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.file("scan_0.png")));
}

TEST(PlyWriter, SingleMaterialImageIsFoundUnderTheBaseName)
{
    niPolySurface source = triangle();
    niTextureMaterial& material = source.addMaterial();
    material.coordinates = {{0, 0}};
    material.triangles = {0};
    material.indices = {{0, 0, 0}};
    ScratchFolder folder;
    const std::string path = folder.file("scan.ply");
    // Saved without images. A PNG put under the base name afterwards must be picked up for the
    // single material on load.
    ASSERT_TRUE(savePLY(source, path, true, false, true));
    ASSERT_TRUE(savePNG(*picture(40), std::filesystem::path(folder.file("scan.png")).wstring()));
    niPolySurface loaded;
    ASSERT_TRUE(loadPLY(loaded, path));
    ASSERT_TRUE(loaded.materials()[0].image);
    EXPECT_EQ(loaded.materials()[0].image->data[0], 40);
}

TEST(PlyWriter, StaleImagesAreRemoved)
{
    struct Case
    {
        std::vector<std::string> before;
        std::vector<std::string> after;
    };
    // Numbered images go from _0 upward until the first missing number, so _3 and _2 survive after
    // a gap. Where the base-name image exists, only it goes and _0 stays. The JPEG and BMP files
    // are left alone.
    const std::vector<Case> cases = {
        {{"scan_0.png", "scan_1.png", "scan_3.png"}, {"scan_3.png"}},
        {{"scan_0.png", "scan_2.png"}, {"scan_2.png"}},
        {{"scan.png", "scan_0.png"}, {"scan_0.png"}},
        {{"scan_0.jpg", "scan.bmp"}, {"scan_0.jpg", "scan.bmp"}},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        for (const std::string& name : c.before)
            folder.write(name, "old");
        ASSERT_TRUE(savePLY(triangle(), folder.file("scan.ply"), true, false, true));
        // Lists what is left besides the PLY file; both lists are sorted because directory order
        // is unspecified.
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path().filename() != "scan.ply")
                left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        std::vector<std::string> expected = c.after;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(left, expected);
    }
}

TEST(PlyWriter, UnwritablePathFails)
{
    ScratchFolder folder;
    std::string reason;
    // The subfolder is never created, so the file can't be opened and a reason must be given.
    EXPECT_FALSE(savePLY(triangle(), folder.file("missing/scan.ply"), true, false, true, &reason));
    EXPECT_FALSE(reason.empty());
}

TEST(PlyWriter, TextureImageFallsBackToJpegAndBmp)
{
    niPolySurface source = triangle();
    // Three texture coordinates without an image still make the loader look for an image under the
    // base name.
    source.wholeTexture().coordinates.resize(3);
    ScratchFolder folder;
    const std::string path = folder.file("scan.ply");
    ASSERT_TRUE(savePLY(source, path, true, false, true));
    // An unreadable scan.png must not stop the search; the BMP is used next.
    folder.write("scan.png", "not a picture");
    ASSERT_TRUE(saveBMP(*picture(50), folder.file("scan.bmp")));
    niPolySurface loaded;
    ASSERT_TRUE(loadPLY(loaded, path));
    ASSERT_TRUE(loaded.wholeTexture().image);
    EXPECT_EQ(loaded.wholeTexture().image->data[0], 50);

    // Once a JPEG exists it is preferred over the BMP. JPEG is lossy, so the test only checks that
    // the value is no longer the BMP's 50.
    ASSERT_TRUE(saveJPEG(*picture(60), folder.file("scan.jpg"), 95));
    ASSERT_TRUE(loadPLY(loaded, path));
    ASSERT_TRUE(loaded.wholeTexture().image);
    EXPECT_EQ(loaded.wholeTexture().image->width, 2);
    EXPECT_NE(loaded.wholeTexture().image->data[0], 50);
}
