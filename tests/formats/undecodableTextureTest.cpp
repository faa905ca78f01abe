/*
 * Writes texture images that exist but cannot be decoded, a 1-bit BMP and a PNG cut short, and
 * checks that OBJ, VRML and PLY scans using them still load through loadSurface with their one
 * triangle and no image at all. OBJ names the image through an MTL map_Kd line and VRML through an
 * ImageTexture url. The PLY scan carries u and v but names no image, so an image named after the
 * scan is written beside it too. Each image gets a fresh folder, so no file from the other image
 * type is ever found.
 */
#include "formats/niSurfaceFiles.h"
#include "geometry/niPolySurface.h"
#include "image/niPNGFile.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

using OrvaneTests::ScratchFolder;
using namespace niTypes;

namespace {

// A BMP of one row of 8 pixels at 1 bit each: a layout the BMP reader does not decode.
std::string oneBitBmp()
{
    std::string bytes;
    // Appends value as width bytes, lowest byte first, the little-endian order BMP header fields
    // use.
    const auto put = [&bytes](std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i)
            bytes += char((value >> (8 * i)) & 0xFF);
    };
    bytes += "BM";
    // Total file size: 14-byte file header, 40-byte info header, two 4-byte palette entries and
    // one 8-pixel row padded to 4 bytes.
    put(14 + 40 + 8 + 4, 4);
    put(0, 4);
    put(14 + 40 + 8, 4);
    put(40, 4);
    put(8, 4);
    put(1, 4);
    put(1, 2);
    put(1, 2); // bits per pixel
    put(0, 4);
    put(4, 4);
    put(0, 4);
    put(0, 4);
    put(2, 4);
    put(0, 4);
    put(0, 4);        // black
    put(0xFFFFFF, 4); // white
    put(0x55, 4);     // the pixels
    return bytes;
}

// A valid PNG cut after two thirds of its bytes.
std::string truncatedPng()
{
    niImage<unsigned char> image(16, 16, 3, -1);
    // i * 37 wraps into the byte range, giving varied pixels rather than a flat image.
    for (int i = 0; i < image.size; ++i)
        image.data[i] = static_cast<unsigned char>(i * 37);
    std::ostringstream out;
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(savePNG(image, out));
    const std::string bytes = out.str();
    // Keeps two thirds of the bytes, e.g. 200 of 300, so the start of the file is intact while the
    // rest of its data is gone.
    return bytes.substr(0, bytes.size() * 2 / 3);
}

// True when any image is attached, to the whole surface or to any material.
bool hasImage(const niPolySurface& surface)
{
    if (surface.wholeTexture().image)
        return true;
    for (const niTextureMaterial& material : surface.materials())
        if (material.image)
            return true;
    return false;
}

} // namespace

// A texture image that exists but cannot be decoded costs the texture, not the shape.
TEST(undecodableTexture, SurfaceLoadsUntextured)
{
    const struct
    {
        const char* name;
        std::string bytes;
    } images[] = {{"bmp", oneBitBmp()}, {"png", truncatedPng()}};
    for (const auto& image : images) {
        ScratchFolder folder;
        const std::string file = std::string("skin.") + image.name;
        folder.write(file, image.bytes);
        folder.write("scan." + std::string(image.name), image.bytes);
        folder.write("a.mtl", "newmtl skin\nmap_Kd " + file + "\n");
        const std::string paths[] = {
            folder.write("scan.obj", "mtllib a.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
                                     "usemtl skin\nf 1/1 2/2 3/3\n"),
            folder.write("scan.wrl",
                         "#VRML V2.0 utf8\nTransform { children [ Shape { appearance Appearance { texture "
                         "ImageTexture { url \"" +
                             file +
                             "\" } } geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 "
                             "0 ] } coordIndex [ 0 1 2 ] texCoord TextureCoordinate { point [ 0 0, 1 0, 0 1 "
                             "] } } } ] }\n"),
            folder.write("scan.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty "
                                     "float y\nproperty float z\nproperty float u\nproperty float v\n"
                                     "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
                                     "0 0 0 0 0\n1 0 0 1 0\n0 1 0 0 1\n3 0 1 2\n"),
        };
        for (const std::string& path : paths) {
            niPolySurface surface;
            std::string reason;
            // loadSurface picks the reader from the path's extension.
            EXPECT_TRUE(loadSurface(surface, path, &reason)) << path << " with " << file << ": " << reason;
            EXPECT_EQ(surface.triangles().size(), 1u) << path;
            EXPECT_FALSE(hasImage(surface)) << path;
        }
    }
}
