#include "view/cameraFit.h"

#include "geometry/niBox3f.h"
#include "geometry/niSplitInTwo.h"
#include "geometry/niSurface.h"
#include "image/niVectorClones.h"
#include "view/glMatrices.h"
#include "view/iRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace niControls {

using niTypes::niBox3f;
using niTypes::niMatrix4d;
using niTypes::niPoint3;

namespace {

// A surface of at least this many vertices is searched by two threads.
constexpr std::size_t kSplitSearchVertices = 1 << 16;
// The fit keeps the nearest vertex at least this share of the scene's size in front of the camera,
// and the orthographic fit the nearest corner of the scene's box. With every vertex inside the
// frustum, the camera lies outside the surface; the margin keeps a thin surface seen end-on (a
// needle, a sheet seen edge-on), whose vertices all come close to the frustum's apex, off the
// camera and its near plane.
constexpr double kNearMargin = 0.01;

struct Vector4
{
    double x, y, z, w;
};

Vector4 multiply(const niMatrix4d& m, const niPoint3<double>& p)
{
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
            m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11], m[12] * p.x + m[13] * p.y + m[14] * p.z + m[15]};
}

// A fit needs a viewport to fill; before the view has a size there is none.
bool hasArea(const std::array<int, 4>& viewport)
{
    return viewport[2] > 0 && viewport[3] > 0;
}

niPoint3<float> toFloat(const niPoint3<double>& p)
{
    return {float(p.x), float(p.y), float(p.z)};
}

// The side planes of a perspective frustum (x and y in the eye do not mix, as in every frustum
// the camera makes): a point (x, y, z) in eye coordinates lies inside the right plane when
// p00 x + (1 + p02) z <= 0, inside the left one when -p00 x + (1 - p02) z <= 0, and the same
// with y, p11 and p12 for the top and bottom planes.
struct Frustum
{
    double p00, p02, p11, p12;
};

// The greatest values over the vertices, in eye coordinates, of what each frustum plane asks of
// a vertex (above), of z and of the coordinates both ways, which give the scene's extent.
struct Reach
{
    enum Value
    {
        RIGHT,
        LEFT,
        TOP,
        BOTTOM,
        NEAREST,
        FARTHEST,
        MOST_X,
        LEAST_X,
        MOST_Y,
        LEAST_Y,
        COUNT
    };
    // The least coordinates are kept negated, so that every value is a greatest one.
    double most[COUNT];

    Reach() { std::fill(most, most + COUNT, -HUGE_VAL); }

    bool any() const { return most[NEAREST] > -HUGE_VAL; }

    void take(const Reach& other)
    {
        for (int i = 0; i < COUNT; ++i)
            most[i] = std::max(most[i], other.most[i]);
    }

    double extent() const
    {
        const double x = most[MOST_X] + most[LEAST_X], y = most[MOST_Y] + most[LEAST_Y];
        const double z = most[NEAREST] + most[FARTHEST];
        return std::sqrt(x * x + y * y + z * z);
    }
};

// Adds the count vertices to reach. A vertex with a coordinate that is not finite in the eye
// does not count. The greatest values are exact, so they do not depend on the order of the
// vertices or on how they are split between threads.
NI_VECTOR_CLONES void reachOf(const niMatrix4d& toEye, const Frustum& f, const niPoint3<float>* vertices,
                              std::size_t count, Reach& reach)
{
    // Each value has a running greatest for every place of a block of vertices, raised place by
    // place without a dependence from one vertex to the next, so that the loop vectorises.
    constexpr std::size_t kBlock = 64;
    double most[Reach::COUNT][kBlock];
    for (auto& places : most)
        std::fill(places, places + kBlock, -HUGE_VAL);
    const double e0 = toEye[0], e1 = toEye[1], e2 = toEye[2], e3 = toEye[3];
    const double e4 = toEye[4], e5 = toEye[5], e6 = toEye[6], e7 = toEye[7];
    const double e8 = toEye[8], e9 = toEye[9], e10 = toEye[10], e11 = toEye[11];
    const double right = 1 + f.p02, left = 1 - f.p02, top = 1 + f.p12, bottom = 1 - f.p12;
    double xs[kBlock], ys[kBlock], zs[kBlock];
    for (std::size_t first = 0; first < count; first += kBlock) {
        const std::size_t size = std::min(kBlock, count - first);
        // The vertices go into doubles first: that conversion of three-float records stays
        // scalar, and the loop after it vectorises.
        for (std::size_t k = 0; k < size; ++k) {
            xs[k] = vertices[first + k].x;
            ys[k] = vertices[first + k].y;
            zs[k] = vertices[first + k].z;
        }
        for (std::size_t k = 0; k < size; ++k) {
            const double ex = e0 * xs[k] + e1 * ys[k] + e2 * zs[k] + e3;
            const double ey = e4 * xs[k] + e5 * ys[k] + e6 * zs[k] + e7;
            const double ez = e8 * xs[k] + e9 * ys[k] + e10 * zs[k] + e11;
            // Not a number when a coordinate is not finite, and so every value made from it: such
            // values never win.
            const double skip = ex * 0.0 + ey * 0.0 + ez * 0.0;
            const double x = ex + skip, y = ey + skip, z = ez + skip;
            const double values[Reach::COUNT] = {f.p00 * x + right * z,
                                                 -f.p00 * x + left * z,
                                                 f.p11 * y + top * z,
                                                 -f.p11 * y + bottom * z,
                                                 z,
                                                 -z,
                                                 x,
                                                 -x,
                                                 y,
                                                 -y};
            for (int i = 0; i < Reach::COUNT; ++i)
                most[i][k] = most[i][k] < values[i] ? values[i] : most[i][k];
        }
    }
    for (int i = 0; i < Reach::COUNT; ++i) {
        for (double place : most[i])
            reach.most[i] = std::max(reach.most[i], place);
    }
}

// The reach of the vertices of every surface renderer under modelView.
Reach reachOf(const std::vector<std::shared_ptr<iRenderer>>& surfaces, const niMatrix4d& modelView,
              const Frustum& frustum)
{
    Reach reach;
    for (const auto& surface : surfaces) {
        const niMatrix4d toEye = modelView * surface->getTransform();
        const std::vector<niPoint3<float>>& vertices = surface->getSurface()->vertices();
        if (vertices.size() < kSplitSearchVertices) {
            reachOf(toEye, frustum, vertices.data(), vertices.size(), reach);
            continue;
        }
        Reach halves[2];
        niTypes::splitInTwo(vertices.size(), [&](std::size_t begin, std::size_t end, int part) {
            reachOf(toEye, frustum, &vertices[begin], end - begin, halves[part]);
        });
        reach.take(halves[0]);
        reach.take(halves[1]);
    }
    return reach;
}

// The greatest eye z of the box's corners.
double nearestCorner(const niBox3f& box, const niMatrix4d& modelView)
{
    double nearest = -HUGE_VAL;
    for (int corner = 0; corner < 8; ++corner) {
        const niPoint3<double> p(corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                                 corner & 4 ? box.max.z : box.min.z);
        nearest = std::max(nearest, multiply(modelView, p).z);
    }
    return nearest;
}

// Moves the camera back along its axis, when needed, so that the whole box lies in front of it.
void keepInFront(const niBox3f& box, niMatrix4d& modelView)
{
    const double nearest = nearestCorner(box, modelView);
    const double size = niTypes::length(box.max - box.min);
    const double margin = size > 0 && std::isfinite(size) ? kNearMargin * size : 1.0;
    if (nearest > -margin && std::isfinite(nearest))
        modelView = translationMatrix(0, 0, -margin - nearest) * modelView;
}

} // namespace

std::optional<niBox3f> worldBox(const std::vector<std::shared_ptr<iRenderer>>& renderers)
{
    std::optional<niBox3f> world;
    for (const auto& renderer : renderers) {
        niBox3f box;
        if (!renderer->getBoundingBox(box))
            continue;
        const niMatrix4d transform = renderer->getTransform();
        for (int corner = 0; corner < 8; ++corner) {
            const niPoint3<float> p(corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                                    corner & 4 ? box.max.z : box.min.z);
            const niPoint3<float> q = transform.transform(p);
            if (world)
                world->extend(q);
            else
                world = niBox3f{q, q};
        }
    }
    return world;
}

bool fitOrthographic(const std::vector<std::shared_ptr<iRenderer>>& renderers, niMatrix4d& modelView,
                     niMatrix4d& projection, const std::array<int, 4>& viewport)
{
    const std::optional<niBox3f> box = worldBox(renderers);
    if (!box || !hasArea(viewport))
        return false;
    const double cx = viewport[2] / 2, cy = viewport[3] / 2;
    const niPoint3<float> a = toFloat(unprojectFromWindow({cx, cy, 0}, modelView, projection, viewport));
    const niPoint3<float> b = toFloat(unprojectFromWindow({cx, cy, 1}, modelView, projection, viewport));
    const niPoint3<float> toCentre = box->centre() - a;
    const niPoint3<float> axis = b - a;
    niPoint3<float> normal = niTypes::cross(axis, niTypes::cross(toCentre, axis));
    niTypes::normalize(normal);
    const niPoint3<float> offset = normal * niTypes::dot(toCentre, normal);

    double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
    for (int corner = 0; corner < 8; ++corner) {
        const niPoint3<double> p(corner & 1 ? box->max.x : box->min.x, corner & 2 ? box->max.y : box->min.y,
                                 corner & 4 ? box->max.z : box->min.z);
        const WindowPoint w = projectToWindow(p, modelView, projection, viewport);
        minX = std::min(minX, w.x);
        maxX = std::max(maxX, w.x);
        minY = std::min(minY, w.y);
        maxY = std::max(maxY, w.y);
    }
    modelView = modelView * niMatrix4d::translation(-offset);
    keepInFront(*box, modelView);

    // A box that is a point or a line has no extent to fill in that direction.
    double factor = HUGE_VAL;
    if (maxX > minX)
        factor = std::min(factor, viewport[2] / (maxX - minX));
    if (maxY > minY)
        factor = std::min(factor, viewport[3] / (maxY - minY));
    if (std::isfinite(factor))
        projection = projection * scaleMatrix(factor, factor, 1);
    return true;
}

bool sceneSphere(const std::vector<std::shared_ptr<iRenderer>>& renderers, const niMatrix4d& modelView,
                 double& distance, double& radius, double& nearest)
{
    const std::optional<niBox3f> box = worldBox(renderers);
    if (!box)
        return false;
    const niPoint3<float> centre = box->centre();
    const Vector4 eye = multiply(modelView, {centre.x, centre.y, centre.z});
    distance = -eye.z;
    radius = niTypes::length(box->max - box->min) / 2;
    nearest = -nearestCorner(*box, modelView);
    return true;
}

bool fitPerspective(const std::vector<std::shared_ptr<iRenderer>>& renderers, niMatrix4d& modelView,
                    const niMatrix4d& projection, const std::array<int, 4>& viewport)
{
    std::vector<std::shared_ptr<iRenderer>> surfaces;
    for (const auto& renderer : renderers) {
        if (renderer->getSurface())
            surfaces.push_back(renderer);
    }
    if (!hasArea(viewport))
        return false;
    const Frustum f{projection[0], projection[2], projection[5], projection[6]};
    const Reach reach = reachOf(surfaces, modelView, f);
    if (!reach.any())
        return false;
    // Moving the scene by t in the eye keeps a vertex inside the right and the left plane while
    // -p00 tx - (1 + p02) tz >= RIGHT and p00 tx - (1 - p02) tz >= LEFT; the sum of the two
    // gives the farthest forward the scene may come, where both planes touch it. The same holds
    // for the top and the bottom plane; the tighter pair decides, unless the nearest vertex would
    // come too close to the camera. Across, the scene goes to the middle of the room both planes
    // of each pair leave it.
    const double* most = reach.most;
    const double size = reach.extent();
    // A single point has no size to keep a distance by: any distance shows it.
    const double margin = size > 0 && std::isfinite(size) ? kNearMargin * size : 1.0;
    const double dz =
        std::min({-(most[Reach::RIGHT] + most[Reach::LEFT]) / 2,
                  -(most[Reach::TOP] + most[Reach::BOTTOM]) / 2, -margin - most[Reach::NEAREST]});
    const double dx = (most[Reach::LEFT] - most[Reach::RIGHT] - 2 * f.p02 * dz) / (2 * f.p00);
    const double dy = (most[Reach::BOTTOM] - most[Reach::TOP] - 2 * f.p12 * dz) / (2 * f.p11);
    if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(dz))
        return false;
    modelView = translationMatrix(dx, dy, dz) * modelView;
    return true;
}

} // namespace niControls
