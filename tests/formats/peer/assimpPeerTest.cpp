// PLY files written by another tool (assimp's exporter) load here, and files we write load in
// assimp with the same counts. assimp is used by the tests and benchmarks only.

#include "formats/niPlyFile.h"
#include "formats/niSurfaceFiles.h"
#include "geometry/niPolySurface.h"

#include "tests/support/ScratchFolder.h"

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

using OrvaneTests::ScratchFolder;
using namespace niTypes;

namespace {

// Two quads and a triangle with texture coordinates and normals.
const char* kObj = "# made by a test\n"
                   "v 0 0 0\nv 1 0 0\nv 2 0 0\nv 0 1 0\nv 1 1 0\nv 2 1 0\nv 1 2 0.5\n"
                   "vt 0 0\nvt 0.5 0\nvt 1 0\nvt 0 0.5\nvt 0.5 0.5\nvt 1 0.5\nvt 0.5 1\n"
                   "vn 0 0 1\n"
                   "f 1/1/1 2/2/1 5/5/1 4/4/1\nf 2/2/1 3/3/1 6/6/1 5/5/1\nf 4/4/1 5/5/1 7/7/1\n";

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const aiMesh* onlyMesh(const aiScene* scene)
{
    // Returns the mesh only when the scene has exactly one. A failed read, which gives a null
    // scene, or a scene of several meshes gives nullptr, so a single ASSERT_TRUE covers both
    // cases.
    return scene && scene->mNumMeshes == 1 ? scene->mMeshes[0] : nullptr;
}

} // namespace

// The OBJ is read by assimp without post-processing, exported as ASCII and binary PLY, and loaded
// here. It must give 5 triangles, two from each quad and one from the triangle, with every vertex
// equal to assimp's.
TEST(assimpPeer, ExportedFilesLoad)
{
    ScratchFolder folder;
    const std::string obj = folder.write("quads.obj", kObj);
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(obj, 0);
    ASSERT_TRUE(onlyMesh(scene)) << importer.GetErrorString();
    const aiMesh* mesh = onlyMesh(scene);

    for (const char* format : {"ply", "plyb"}) {
        const std::string path = folder.file(std::string("peer_") + format + ".ply");
        Assimp::Exporter exporter;
        ASSERT_EQ(exporter.Export(scene, format, path), AI_SUCCESS) << exporter.GetErrorString();
        // On failure the trace shows the exported header, that is, the text before end_header.
        SCOPED_TRACE(contents(path).substr(0, contents(path).find("end_header")));

        niPolySurface surface;
        std::string reason;
        ASSERT_TRUE(loadPLY(surface, path, &reason)) << reason;
        EXPECT_EQ(surface.vertices().size(), mesh->mNumVertices);
        EXPECT_EQ(surface.triangles().size(), 5u);
        for (unsigned v = 0; v < mesh->mNumVertices; ++v)
            EXPECT_EQ(surface.vertices()[v],
                      niPoint3<float>(mesh->mVertices[v].x, mesh->mVertices[v].y, mesh->mVertices[v].z));
        // The first quad with corners a b c d is expected as {a,b,d} and {b,c,d}, so the test
        // follows assimp's vertex order and not a fan from a.
        const aiFace& quad = mesh->mFaces[0];
        ASSERT_EQ(quad.mNumIndices, 4u);
        EXPECT_EQ(surface.triangles()[0],
                  niPoint3<int>(quad.mIndices[0], quad.mIndices[1], quad.mIndices[3]));
        EXPECT_EQ(surface.triangles()[1],
                  niPoint3<int>(quad.mIndices[1], quad.mIndices[2], quad.mIndices[3]));
    }
}

// A plain surface, a whole-textured surface and a surface with a material are each saved as binary
// PLY and as ASCII PLY. Each file must read in assimp as one mesh of 4 vertices and 2 faces, with
// the raised corner's z of 0.5 intact. Every save overwrites the same file.
TEST(assimpPeer, OurFilesLoadInAssimp)
{
    niPolySurface surface;
    surface.vertices() = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.5f}};
    surface.triangles() = {{0, 1, 2}, {2, 1, 3}};
    niPolySurface textured = surface;
    textured.wholeTexture().coordinates = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    niPolySurface materials = surface;
    niTextureMaterial& material = materials.addMaterial();
    material.coordinates = {{0, 0}, {1, 0}, {0, 1}};
    material.triangles = {1};
    material.indices = {{0, 1, 2}};
    // The material's triangle is registered in the derived tables before saving, as the VRML tests
    // also do after adding materials.
    materials.rebuildTriangleTable();
    materials.rebuildUntexturedTriangles();

    ScratchFolder folder;
    for (const niPolySurface* source : {&surface, &textured, &materials}) {
        for (bool binary : {true, false}) {
            const std::string path = folder.file("ours.ply");
            ASSERT_TRUE(savePLY(*source, path, true, true, binary));
            Assimp::Importer importer;
            const aiMesh* mesh = onlyMesh(importer.ReadFile(path, 0));
            ASSERT_TRUE(mesh) << importer.GetErrorString() << "\n" << contents(path);
            EXPECT_EQ(mesh->mNumVertices, 4u);
            EXPECT_EQ(mesh->mNumFaces, 2u);
            EXPECT_EQ(mesh->mVertices[3].z, 0.5f);
        }
    }
}

// Polygons of more than four corners and ASCII STL files of several solids give as many
// triangles here as assimp makes of them.
TEST(assimpPeer, TriangleCountsOfPolygonsAndSeveralSolidsAgree)
{
    // Each % in the facet template becomes the solid's z. Each solid holds that facet twice, so
    // two solids give four triangles.
    const std::string facet = "facet normal 0 0 1\nouter loop\nvertex 0 0 %\nvertex 1 0 %\nvertex 0 1 %\n"
                              "endloop\nendfacet\n";
    std::string twoSolids;
    for (const char* z : {"0", "1"}) {
        std::string one = facet;
        // Each search starts again at 0, which works because a replaced character is never a %.
        for (std::size_t at = one.find('%'); at != std::string::npos; at = one.find('%'))
            one.replace(at, 1, z);
        twoSolids += std::string("solid part") + z + "\n" + one + one + "endsolid part" + z + "\n";
    }
    // The PLY holds a pentagon and a hexagon, which triangulate into 3 + 4 = 7 triangles.
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        {"ngon.ply", "ply\nformat ascii 1.0\nelement vertex 7\nproperty float x\nproperty float y\n"
                     "property float z\nelement face 2\nproperty list uchar int vertex_indices\nend_header\n"
                     "0 0 0\n1 0 0\n2 1 0\n1 2 0\n0 1 0\n3 3 0\n4 3 0\n5 0 1 2 3 4\n6 0 1 2 5 6 3\n"},
        {"solids.stl", twoSolids},
    };
    ScratchFolder folder;
    for (const auto& c : cases) {
        const std::string path = folder.write(c.name, c.text);
        niPolySurface surface;
        std::string reason;
        ASSERT_TRUE(loadSurface(surface, path, &reason)) << c.name << ": " << reason;
        Assimp::Importer importer;
        // aiProcess_Triangulate makes assimp split polygons, so its face count is a triangle
        // count.
        const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate);
        ASSERT_TRUE(scene) << importer.GetErrorString();
        unsigned faces = 0;
        // Faces are summed over every mesh, since the two solids may arrive as separate meshes.
        for (unsigned m = 0; m < scene->mNumMeshes; ++m)
            faces += scene->mMeshes[m]->mNumFaces;
        EXPECT_EQ(surface.triangles().size(), faces) << c.name;
    }
}

// Saving a whole-textured surface to .obj writes the image as scan_0.png beside it. The file must
// read in assimp with texture coordinates and a material whose diffuse texture is that file name.
TEST(assimpPeer, ObjSavedAsTexturedLoadsInAssimpWithItsTexture)
{
    niPolySurface surface;
    surface.vertices() = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    surface.triangles() = {{0, 1, 2}, {2, 1, 3}};
    surface.wholeTexture().coordinates = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    auto image = std::make_shared<niImage<unsigned char>>(2, 2, 3, -1);
    std::fill(image->data, image->data + image->size, 77);
    surface.wholeTexture().image = image;

    ScratchFolder folder;
    const std::string path = folder.file("scan.obj");
    std::string reason;
    ASSERT_TRUE(saveSurface(surface, path, &reason)) << reason;
    Assimp::Importer importer;
    const aiMesh* mesh = onlyMesh(importer.ReadFile(path, 0));
    ASSERT_TRUE(mesh) << importer.GetErrorString();
    EXPECT_EQ(mesh->mNumFaces, 2u);
    EXPECT_TRUE(mesh->HasTextureCoords(0));
    const aiMaterial* material = importer.GetScene()->mMaterials[mesh->mMaterialIndex];
    aiString texture;
    ASSERT_EQ(material->GetTexture(aiTextureType_DIFFUSE, 0, &texture), AI_SUCCESS);
    EXPECT_STREQ(texture.C_Str(), "scan_0.png");
    EXPECT_TRUE(std::filesystem::exists(folder.file("scan_0.png")));
}
