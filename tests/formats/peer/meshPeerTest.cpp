// STL and OBJ files written by assimp's exporter load here with the right counts, and our STL
// and OBJ+MTL files (with their texture) load in assimp with the same counts and texture
// names. assimp is used by the tests and benchmarks only; it reads no VRML 2.0 files.

#include "formats/niObjFile.h"
#include "formats/niStlFile.h"
#include "geometry/niPolySurface.h"

#include "tests/support/ScratchFolder.h"

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

using OrvaneTests::ScratchFolder;
using namespace niTypes;

namespace {

// Two quads and a triangle over seven distinct positions, with texture coordinates.
const char* kObj = "v 0 0 0\nv 1 0 0\nv 2 0 0\nv 0 1 0\nv 1 1 0\nv 2 1 0\nv 1 2 0.5\n"
                   "vt 0 0\nvt 0.5 0\nvt 1 0\nvt 0 0.5\nvt 0.5 0.5\nvt 1 0.5\nvt 0.5 1\n"
                   "f 1/1 2/2 5/5 4/4\nf 2/2 3/3 6/6 5/5\nf 4/4 5/5 7/7\n";

using Position = std::tuple<float, float, float>;

// Positions go into a set, so duplicates collapse and order is ignored: meshes whose corners were
// split, merged or reordered still compare equal when they cover the same points.
std::set<Position> positionsOf(const std::vector<niPoint3<float>>& points)
{
    std::set<Position> positions;
    for (const niPoint3<float>& p : points)
        positions.emplace(p.x, p.y, p.z);
    return positions;
}

std::set<Position> positionsOf(const aiMesh& mesh)
{
    std::set<Position> positions;
    for (unsigned v = 0; v < mesh.mNumVertices; ++v)
        positions.emplace(mesh.mVertices[v].x, mesh.mVertices[v].y, mesh.mVertices[v].z);
    return positions;
}

// Faces summed over every mesh, since one import may give several; a null scene counts 0.
unsigned facesOf(const aiScene* scene)
{
    unsigned faces = 0;
    for (unsigned m = 0; scene && m < scene->mNumMeshes; ++m)
        faces += scene->mMeshes[m]->mNumFaces;
    return faces;
}

// A textured square: two triangles, one texture coordinate per vertex and a 2x2 image.
niPolySurface texturedSquare()
{
    niPolySurface surface;
    surface.vertices() = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    surface.triangles() = {{0, 1, 2}, {0, 2, 3}};
    surface.wholeTexture().coordinates = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    auto image = std::make_shared<niImage<unsigned char>>(2, 2, 3, -1);
    // Every byte of the image is set to 100, so it has defined content to write beside the
    // surface.
    std::fill(image->data, image->data + image->size, 100);
    surface.wholeTexture().image = image;
    return surface;
}

} // namespace

TEST(meshPeer, AssimpExportedStlAndObjLoad)
{
    ScratchFolder folder;
    Assimp::Importer importer;
    // aiProcess_Triangulate splits each quad, so every exported file holds 5 triangles over the
    // seven distinct positions of kObj.
    const aiScene* scene = importer.ReadFile(folder.write("quads.obj", kObj), aiProcess_Triangulate);
    ASSERT_TRUE(scene && scene->mNumMeshes == 1) << importer.GetErrorString();
    const std::set<Position> positions = positionsOf(*scene->mMeshes[0]);
    ASSERT_EQ(positions.size(), 7u);

    const struct
    {
        const char* format;
        const char* name;
        // Both loaders share this signature; the last argument is passed null below.
        bool (*load)(niPolySurface&, const std::string&, std::string*, niLoadWarnings*);
    } cases[] = {
        {"stlb", "peer_binary.stl", loadSTL},
        {"stl", "peer_ascii.stl", loadSTL},
        {"obj", "peer.obj", loadOBJ},
    };
    for (const auto& c : cases) {
        const std::string path = folder.file(c.name);
        Assimp::Exporter exporter;
        ASSERT_EQ(exporter.Export(scene, c.format, path), AI_SUCCESS) << exporter.GetErrorString();
        niPolySurface surface;
        std::string reason;
        ASSERT_TRUE(c.load(surface, path, &reason, nullptr)) << c.format << ": " << reason;
        EXPECT_EQ(surface.triangles().size(), 5u) << c.format;
        EXPECT_EQ(positionsOf(surface.vertices()), positions) << c.format;
        // STL stores three corners per triangle, 15 corners for 5 triangles, so 7 vertices shows
        // that the loader merged equal corners; OBJ keeps its indices, so only its position set is
        // checked.
        if (c.load == loadSTL) {
            EXPECT_EQ(surface.vertices().size(), 7u) << "welded corners";
        }
    }
}

TEST(meshPeer, OurStlLoadsInAssimp)
{
    const niPolySurface surface = texturedSquare();
    // A new folder each pass, so the ASCII file never finds the binary one left behind.
    for (const bool binary : {true, false}) {
        ScratchFolder folder;
        const std::string path = folder.file("ours.stl");
        ASSERT_TRUE(saveSTL(surface, path, binary));
        Assimp::Importer importer;
        // aiProcess_JoinIdenticalVertices merges STL's per-triangle corners: the 6 corners of the
        // two triangles become the square's 4 vertices.
        const aiScene* scene = importer.ReadFile(path, aiProcess_JoinIdenticalVertices);
        ASSERT_TRUE(scene && scene->mNumMeshes == 1) << importer.GetErrorString();
        EXPECT_EQ(facesOf(scene), 2u);
        EXPECT_EQ(scene->mMeshes[0]->mNumVertices, 4u);
        EXPECT_EQ(positionsOf(*scene->mMeshes[0]), positionsOf(surface.vertices()));
    }
}

TEST(meshPeer, OurObjWithMtlAndTextureLoadsInAssimp)
{
    ScratchFolder folder;
    const std::string path = folder.file("ours.obj");
    // The texture is expected to be written as ours_0.png beside ours.obj and named in the MTL
    // file; the assertion below checks that name.
    ASSERT_TRUE(saveOBJ(texturedSquare(), path, false, true));
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, aiProcess_JoinIdenticalVertices);
    ASSERT_TRUE(scene) << importer.GetErrorString();
    EXPECT_EQ(facesOf(scene), 2u);
    // The import may give several meshes, some with no faces; the last mesh with faces is taken as
    // the textured one.
    const aiMesh* textured = nullptr;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m)
        if (scene->mMeshes[m]->mNumFaces > 0)
            textured = scene->mMeshes[m];
    ASSERT_TRUE(textured);
    EXPECT_EQ(textured->mNumVertices, 4u);
    ASSERT_TRUE(textured->HasTextureCoords(0));
    aiString texture;
    // Looks up the diffuse texture of that mesh's material, which assimp reads from the MTL file
    // named in the OBJ.
    ASSERT_EQ(scene->mMaterials[textured->mMaterialIndex]->GetTexture(aiTextureType_DIFFUSE, 0, &texture),
              AI_SUCCESS);
    EXPECT_STREQ(texture.C_Str(), "ours_0.png");
}
