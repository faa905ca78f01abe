// PLY files written by another tool (assimp's exporter) load here, and files we write load in
// assimp with the same counts. assimp is used by the tests and benchmarks only.

#include "formats/niPlyFile.h"
#include "geometry/niPolySurface.h"

#include "../ScratchFolder.h"

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace niTypes;

namespace {

// Two quads and a triangle with texture coordinates and normals.
const char* kObj = "# made by a test\n"
                   "v 0 0 0\nv 1 0 0\nv 2 0 0\nv 0 1 0\nv 1 1 0\nv 2 1 0\nv 1 2 0.5\n"
                   "vt 0 0\nvt 0.5 0\nvt 1 0\nvt 0 0.5\nvt 0.5 0.5\nvt 1 0.5\nvt 0.5 1\n"
                   "vn 0 0 1\n"
                   "f 1/1/1 2/2/1 5/5/1 4/4/1\nf 2/2/1 3/3/1 6/6/1 5/5/1\nf 4/4/1 5/5/1 7/7/1\n";

// Reads the whole file in binary mode, so a binary PLY's bytes come back unchanged and its header
// can be cut out of the text below.
std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Returns the single mesh, or null when the import failed (null scene) or gave zero or several
// meshes, so each caller needs only one null check.
const aiMesh* onlyMesh(const aiScene* scene)
{
    return scene && scene->mNumMeshes == 1 ? scene->mMeshes[0] : nullptr;
}

} // namespace

TEST(assimpPeer, ExportedFilesLoad)
{
    ScratchFolder folder;
    const std::string obj = folder.write("quads.obj", kObj);
    Assimp::Importer importer;
    // Flags 0 ask for no post-processing, so the quads stay four-index faces and mFaces[0] below
    // is still the first quad of kObj.
    const aiScene* scene = importer.ReadFile(obj, 0);
    ASSERT_TRUE(onlyMesh(scene)) << importer.GetErrorString();
    const aiMesh* mesh = onlyMesh(scene);

    // "ply" and "plyb" are assimp's ASCII and binary PLY exporters; both files go through the same
    // checks.
    for (const char* format : {"ply", "plyb"}) {
        const std::string path = folder.file(std::string("peer_") + format + ".ply");
        Assimp::Exporter exporter;
        ASSERT_EQ(exporter.Export(scene, format, path), AI_SUCCESS) << exporter.GetErrorString();
        // Attaches the header text, everything before end_header, to any failure, so the property
        // layout the exporter chose is visible.
        SCOPED_TRACE(contents(path).substr(0, contents(path).find("end_header")));

        niPolySurface surface;
        std::string reason;
        ASSERT_TRUE(loadPLY(surface, path, &reason)) << reason;
        EXPECT_EQ(surface.vertices().size(), mesh->mNumVertices);
        // Two quads of two triangles each plus one triangle: 2 * 2 + 1 = 5.
        EXPECT_EQ(surface.triangles().size(), 5u);
        for (unsigned v = 0; v < mesh->mNumVertices; ++v)
            EXPECT_EQ(surface.vertices()[v],
                      niPoint3<float>(mesh->mVertices[v].x, mesh->mVertices[v].y, mesh->mVertices[v].z));
        // The loader is expected to split quad a b c d into (a, b, d) and (b, c, d) as triangles 0
        // and 1, which the two checks below trace with the quad's own indices.
        const aiFace& quad = mesh->mFaces[0];
        ASSERT_EQ(quad.mNumIndices, 4u);
        EXPECT_EQ(surface.triangles()[0],
                  niPoint3<int>(quad.mIndices[0], quad.mIndices[1], quad.mIndices[3]));
        EXPECT_EQ(surface.triangles()[1],
                  niPoint3<int>(quad.mIndices[1], quad.mIndices[2], quad.mIndices[3]));
    }
}

TEST(assimpPeer, OurFilesLoadInAssimp)
{
    niPolySurface surface;
    surface.vertices() = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.5f}};
    surface.triangles() = {{0, 1, 2}, {2, 1, 3}};
    // The three sources share geometry: one plain, one with a coordinate per vertex, one whose
    // only material covers triangle 1 alone with its own three coordinates.
    niPolySurface textured = surface;
    textured.wholeTexture().coordinates = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    niPolySurface materials = surface;
    niTextureMaterial& material = materials.addMaterial();
    material.coordinates = {{0, 0}, {1, 0}, {0, 1}};
    material.triangles = {1};
    material.indices = {{0, 1, 2}};
    // Called after the material's lists are filled, so the tables derived from them are current
    // before the surface is saved.
    materials.rebuildTriangleTable();
    materials.rebuildUntexturedTriangles();

    ScratchFolder folder;
    for (const niPolySurface* source : {&surface, &textured, &materials}) {
        for (bool binary : {true, false}) {
            // Every pass reuses one name, so each save overwrites the file of the previous pass.
            const std::string path = folder.file("ours.ply");
            ASSERT_TRUE(savePLY(*source, path, true, true, binary));
            Assimp::Importer importer;
            const aiMesh* mesh = onlyMesh(importer.ReadFile(path, 0));
            ASSERT_TRUE(mesh) << importer.GetErrorString() << "\n" << contents(path);
            EXPECT_EQ(mesh->mNumVertices, 4u);
            EXPECT_EQ(mesh->mNumFaces, 2u);
            // Vertex 3 alone has z = 0.5, so this checks that coordinates and vertex order
            // survive, not just the counts.
            EXPECT_EQ(mesh->mVertices[3].z, 0.5f);
        }
    }
}
