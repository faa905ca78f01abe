/*
 * Checks that every surface writer, when a save cannot finish, returns false, leaves the earlier
 * file's bytes as they were and adds no entry to the folder. A textured strip goes through a table
 * of writers covering two PLY modes, two STL modes, OBJ and VRML. Failure is forced either by a
 * file size limit or by a read-only folder. After each failure the same writer must succeed once
 * the limit is gone, which shows that the limit, not the surface, caused the failure. A second
 * test lets the surface file fit but not its texture image, and expects the earlier surface and
 * image files both to stay.
 */
#include "formats/niObjFile.h"
#include "formats/niPlyFile.h"
#include "formats/niStlFile.h"
#include "formats/niVrmlFile.h"
#include "geometry/niPolySurface.h"
#include "tests/platform/FileSizeLimit.h"
#include "tests/platform/FolderEntries.h"
#include "tests/platform/ReadOnlyFolder.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <random>

using OrvaneTests::ScratchFolder;
using namespace niTypes;
using OrvaneTests::folderEntries;

namespace {

// A textured strip of 200 triangles: every file a writer makes of it is larger than 4 KiB; the
// texture image has imageSize pixels a side.
niPolySurface texturedStrip(int imageSize = 64)
{
    niPolySurface surface;
    // 102 vertices give 100 runs of three neighbours. Each run is added twice with opposite
    // winding, which makes 200 triangles. There is one texture coordinate per vertex, so the whole
    // texture covers every vertex.
    for (int i = 0; i < 102; ++i) {
        surface.vertices().emplace_back(i * 0.37f, float(i % 2), 1.0f / (i + 3));
        surface.wholeTexture().coordinates.emplace_back(i / 101.0f, float(i % 2));
    }
    for (int i = 0; i < 100; ++i) {
        surface.triangles().emplace_back(i, i + 1, i + 2);
        surface.triangles().emplace_back(i + 2, i + 1, i);
    }
    auto image = std::make_shared<niImage<unsigned char>>(imageSize, imageSize, 3, -1);
    // The fixed seed gives the same pixels on every run.
    std::minstd_rand noise(7); // pixels that do not compress
    for (int i = 0; i < image->size; ++i)
        image->data[i] = static_cast<unsigned char>(noise() >> 8);
    surface.wholeTexture().image = image;
    return surface;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing file reads as an empty string, which the checks against "earlier" would catch.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using Save = std::function<bool(const niPolySurface&, const std::string&, std::string*)>;

// PLY and STL each appear twice with different flag sets, so each of these formats is tried in two
// writing modes. Entries 0 and 4 are reused by the image test below.
const struct
{
    const char* name;
    Save save;
} kWriters[] = {
    {"scan.ply", [](auto& s, auto& p, auto* r) { return savePLY(s, p, true, true, true, r); }},
    {"scan.ply", [](auto& s, auto& p, auto* r) { return savePLY(s, p, false, false, false, r); }},
    {"scan.stl", [](auto& s, auto& p, auto* r) { return saveSTL(s, p, true, r); }},
    {"scan.stl", [](auto& s, auto& p, auto* r) { return saveSTL(s, p, false, r); }},
    {"scan.obj", [](auto& s, auto& p, auto* r) { return saveOBJ(s, p, true, true, r); }},
    {"scan.wrl", [](auto& s, auto& p, auto* r) { return saveVRML(s, p, r); }},
};

} // namespace

// A save that cannot finish (a full disk, a folder that takes no new file) reports failure and
// leaves the earlier file as it was, with nothing new beside it.
TEST(failedSave, KeepsTheEarlierFileAndLeavesNothingBehind)
{
    const niPolySurface surface = texturedStrip();
    for (bool fullDisk : {true, false}) {
        for (const auto& writer : kWriters) {
            ScratchFolder folder;
            // The file is seeded with known bytes, so a save that truncated or replaced it before
            // failing would show.
            const std::string path = folder.write(writer.name, "earlier");
            // This snapshot of the folder makes a leftover temporary file beside the target show
            // as a difference at the check below.
            const auto before = folderEntries(folder.path());
            std::string reason;
            if (fullDisk) {
                // 4096 bytes is below the size of every file the strip makes. The limit lives only
                // in this block, so it is gone before the retry.
                OrvaneTests::FileSizeLimit limit(4096);
                EXPECT_FALSE(writer.save(surface, path, &reason)) << writer.name;
            } else {
                OrvaneTests::ReadOnlyFolder readOnly(folder.path());
                if (!readOnly.ok())
                    GTEST_SKIP() << "no way to make a folder read-only here";
                EXPECT_FALSE(writer.save(surface, path, &reason)) << writer.name;
            }
            EXPECT_EQ(readAll(path), "earlier") << writer.name << (fullDisk ? " on a full disk" : "");
            EXPECT_EQ(folderEntries(folder.path()), before) << writer.name;
            // The limit and the read-only folder have ended with their scopes here, so this save
            // must succeed and replace "earlier".
            EXPECT_TRUE(writer.save(surface, path, &reason)) << writer.name << ": " << reason;
            EXPECT_NE(readAll(path), "earlier") << writer.name;
        }
    }
}

// The surface file fits on the disk but its texture image does not: the earlier surface file
// stays, and so do the earlier images.
TEST(failedSave, ImageThatCannotBeWrittenKeepsTheEarlierFiles)
{
    // A 256-pixel image of noise gives a PNG larger than the 64 KiB limit below, while the surface
    // file stays under it.
    const niPolySurface surface = texturedStrip(256);
    const struct
    {
        const char* name;
        const char* image;
        Save save;
    } writers[] = {
        {"scan.ply", "scan.png", kWriters[0].save},
        {"scan.obj", "scan_0.png", kWriters[4].save},
    };
    for (const auto& writer : writers) {
        ScratchFolder folder;
        const std::string path = folder.write(writer.name, "earlier");
        folder.write(writer.image, "earlier image");
        const auto before = folderEntries(folder.path());
        std::string reason;
        {
            // The braces end the limit before the checks, so reading the files back is not
            // limited.
            OrvaneTests::FileSizeLimit limit(64 * 1024);
            EXPECT_FALSE(writer.save(surface, path, &reason)) << writer.name;
        }
        EXPECT_FALSE(reason.empty()) << writer.name;
        EXPECT_EQ(readAll(path), "earlier") << writer.name;
        EXPECT_EQ(readAll(folder.file(writer.image)), "earlier image") << writer.name;
        EXPECT_EQ(folderEntries(folder.path()), before) << writer.name;
    }
}
