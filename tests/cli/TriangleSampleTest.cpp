#include "cli/render/TriangleSample.h"
#include "formats/niPlyFile.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>

using namespace niTypes;

namespace {

// A flat cells x cells grid of unit squares, two triangles each, row by row as scanners write.
niPolySurface unitGrid(int cells)
{
    niPolySurface surface;
    for (int y = 0; y <= cells; ++y) {
        for (int x = 0; x <= cells; ++x)
            surface.vertices().push_back({float(x), float(y), 0.0f});
    }
    for (int y = 0; y < cells; ++y) {
        for (int x = 0; x < cells; ++x) {
            const int a = y * (cells + 1) + x;
            surface.triangles().push_back({a, a + 1, a + cells + 2});
            surface.triangles().push_back({a, a + cells + 2, a + cells + 1});
        }
    }
    return surface;
}

double area(const niPolySurface& surface)
{
    double total = 0.0;
    for (const auto& t : surface.triangles()) {
        const auto& v = surface.vertices();
        const niPoint3<float> n = cross(v[t.y] - v[t.x], v[t.z] - v[t.x]);
        total += 0.5 * std::sqrt(double(dot(n, n)));
    }
    return total;
}

TEST(TriangleSample, SmallSurfacesComeBackWhole)
{
    const niPolySurface surface = unitGrid(5);
    const auto sample = Zantor::Render::triangleSample(surface, 1000);
    ASSERT_EQ(sample->triangles().size(), surface.triangles().size());
    for (std::size_t i = 0; i < surface.triangles().size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            const niPoint3<float>& original = surface.vertices()[surface.triangles()[i][k]];
            const niPoint3<float>& copy = sample->vertices()[sample->triangles()[i][k]];
            EXPECT_TRUE(original.x == copy.x && original.y == copy.y && original.z == copy.z);
        }
    }
}

TEST(TriangleSample, LargeSurfacesKeepAboutTheTargetScatteredAndGrownToCoverTheArea)
{
    const niPolySurface surface = unitGrid(100);
    const auto sample = Zantor::Render::triangleSample(surface, 400);
    ASSERT_EQ(sample->triangles().size(), 400u);
    // Grown by twice the square root of the step, the sample has four times the surface's area.
    EXPECT_NEAR(area(*sample) / area(surface), 4.0, 0.01);
    // A fixed stride of 50 would take the same two columns of every row.
    std::set<int> columns;
    for (const auto& t : sample->triangles())
        columns.insert(int(std::floor(
            (sample->vertices()[t.x].x + sample->vertices()[t.y].x + sample->vertices()[t.z].x) / 3.0f)));
    EXPECT_GT(columns.size(), 50u);
}

// The same grid as binary PLY with one quadrilateral per cell, which loads as the grid's triangles.
std::string quadGridBytes(int cells)
{
    std::string bytes =
        "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string((cells + 1) * (cells + 1)) +
        "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
        std::to_string(cells * cells) + "\nproperty list uchar int vertex_indices\nend_header\n";
    const auto put = [&bytes](auto value) {
        char raw[sizeof value];
        std::memcpy(raw, &value, sizeof value);
        bytes.append(raw, sizeof value);
    };
    for (int y = 0; y <= cells; ++y) {
        for (int x = 0; x <= cells; ++x) {
            put(float(x));
            put(float(y));
            put(0.0f);
        }
    }
    for (int y = 0; y < cells; ++y) {
        for (int x = 0; x < cells; ++x) {
            const int a = y * (cells + 1) + x;
            put(std::uint8_t(4));
            for (int corner : {a, a + 1, a + cells + 2, a + cells + 1})
                put(corner);
        }
    }
    return bytes;
}

// A sample loaded from a file is the sample of the whole surface in it, bit for bit, whether the
// file is read with only the picked faces (triangles) or whole (quadrilaterals, ASCII).
TEST(TriangleSample, LoadedSamplesAreTheSamplesOfTheWholeSurface)
{
    OrvaneTests::ScratchFolder folder;
    const niPolySurface grid = unitGrid(60);
    ASSERT_TRUE(savePLY(grid, folder.file("binary.ply"), false, false, true));
    ASSERT_TRUE(savePLY(grid, folder.file("ascii.ply"), false, false, false));
    folder.write("quads.ply", quadGridBytes(60));
    for (const char* name : {"binary.ply", "ascii.ply", "quads.ply"}) {
        for (std::size_t target : {500u, 7200u, 100000u}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(target));
            std::string reason;
            niPolySurface whole;
            ASSERT_TRUE(loadPLY(whole, folder.file(name), &reason)) << reason;
            const auto expected = Zantor::Render::triangleSample(whole, target);
            const auto sample = Zantor::Render::loadTriangleSample(folder.file(name), target, reason);
            ASSERT_TRUE(sample) << reason;
            EXPECT_EQ(sample->triangles(), expected->triangles());
            EXPECT_EQ(sample->vertices(), expected->vertices());
        }
    }
    std::string reason;
    EXPECT_FALSE(Zantor::Render::loadTriangleSample(folder.write("bad.ply", "ply\nformat"), 500, reason));
    EXPECT_FALSE(reason.empty());
}

} // namespace
