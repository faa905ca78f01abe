#include "cli/render/TriangleSample.h"

#include "formats/niPlyFile.h"
#include "formats/niSurfaceFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Zantor::Render {

// One index at a scattered place in each block of step triangles: a fixed stride would pick the
// same columns of a scanner's grid every row and draw stripes.
std::vector<std::size_t> samplePicks(std::size_t triangleCount, std::size_t step)
{
    std::vector<std::size_t> picks;
    picks.reserve((triangleCount + step - 1) / step);
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (std::size_t block = 0; block < triangleCount; block += step) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        picks.push_back(std::min(triangleCount - 1, block + (state >> 33) % step));
    }
    return picks;
}

namespace {

// How many picks ahead a triangle, and the corners of a triangle, are fetched.
constexpr std::size_t kTriangleLead = 16;
constexpr std::size_t kCornerLead = 8;

// The sample of the count triangles of surface at picks (the first count triangles when picks
// is null), each with three corners of its own, grown for the step they stand for.
std::shared_ptr<niTypes::niPolySurface> grownSample(const niTypes::niPolySurface& surface,
                                                    const std::size_t* picks, std::size_t count,
                                                    std::size_t step)
{
    auto sample = std::make_shared<niTypes::niPolySurface>();
    sample->transform() = surface.transform();
    const auto& triangles = surface.triangles();
    const auto& vertices = surface.vertices();
    const auto pick = [picks](std::size_t j) { return picks ? picks[j] : j; };
    sample->vertices().reserve(3 * count);
    sample->triangles().reserve(count);
    // Scan triangles are of about equal size: grown by the square root of the step, the kept
    // ones have about the area of the whole surface; twice that size closes most of the gaps
    // that their scattered places leave.
    const float growth = step > 1 ? 2.0f * std::sqrt(static_cast<float>(step)) : 1.0f;
    for (std::size_t j = 0; j < count; ++j) {
        // The picks lie far apart in arrays much larger than the caches, and each waits for
        // memory twice (its triangle, then its corners): fetching ahead overlaps the waits.
        if (j + kTriangleLead < count)
            __builtin_prefetch(&triangles[pick(j + kTriangleLead)]);
        if (j + kCornerLead < count) {
            const niTypes::niPoint3<int>& ahead = triangles[pick(j + kCornerLead)];
            __builtin_prefetch(vertices.data() + ahead.x);
            __builtin_prefetch(vertices.data() + ahead.y);
            __builtin_prefetch(vertices.data() + ahead.z);
        }
        const niTypes::niPoint3<int>& triangle = triangles[pick(j)];
        const int first = static_cast<int>(sample->vertices().size());
        const niTypes::niPoint3<float> corners[3] = {vertices.at(static_cast<std::size_t>(triangle.x)),
                                                     vertices.at(static_cast<std::size_t>(triangle.y)),
                                                     vertices.at(static_cast<std::size_t>(triangle.z))};
        const niTypes::niPoint3<float> centre = (corners[0] + corners[1] + corners[2]) * (1.0f / 3.0f);
        for (const niTypes::niPoint3<float>& corner : corners)
            sample->vertices().push_back(centre + (corner - centre) * growth);
        sample->triangles().push_back({first, first + 1, first + 2});
    }
    return sample;
}

} // namespace

std::size_t sampleStep(std::size_t triangleCount, std::size_t targetTriangles)
{
    return std::max<std::size_t>(1, (triangleCount + targetTriangles - 1) / targetTriangles);
}

std::shared_ptr<niTypes::niPolySurface> triangleSample(const niTypes::niPolySurface& surface,
                                                       std::size_t targetTriangles)
{
    const std::size_t count = surface.triangles().size();
    if (count == 0 || targetTriangles == 0)
        return grownSample(surface, nullptr, 0, 1);
    const std::size_t step = sampleStep(count, targetTriangles);
    const std::vector<std::size_t> picks = samplePicks(count, step);
    return grownSample(surface, picks.data(), picks.size(), step);
}

std::shared_ptr<niTypes::niPolySurface> pickedTriangleSample(const niTypes::niPolySurface& picked,
                                                             std::size_t step)
{
    return grownSample(picked, nullptr, picked.triangles().size(), step);
}

// The sample of the file's surface. A binary PLY file is read with only the faces the sample
// keeps, so the whole triangle array is never made; when its faces are not all triangles, the
// picks made from the face count would not be those of its triangles, and the file is read
// whole like any other.
std::shared_ptr<niTypes::niPolySurface> loadTriangleSample(const std::string& path,
                                                           std::size_t targetTriangles, std::string& reason)
{
    auto surface = std::make_shared<niTypes::niPolySurface>();
    std::size_t step = 1;
    niTypes::niPlyFacePicks picks;
    picks.choose = [&](std::size_t faceCount) {
        if (targetTriangles == 0)
            return std::vector<std::size_t>();
        step = sampleStep(faceCount, targetTriangles);
        return samplePicks(faceCount, step);
    };
    if (!niTypes::loadSurface(*surface, path, picks, &reason))
        return nullptr;
    if (picks.picked && picks.facesAreTriangles)
        return pickedTriangleSample(*surface, step);
    if (picks.picked && !niTypes::loadSurface(*surface, path, &reason))
        return nullptr;
    return triangleSample(*surface, targetTriangles);
}

} // namespace Zantor::Render
