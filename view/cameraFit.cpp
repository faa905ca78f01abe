#include "view/cameraFit.h"

#include "geometry/niBox3f.h"
#include "geometry/niSplitInTwo.h"
#include "geometry/niSurface.h"
#include "view/glMatrices.h"
#include "view/iRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace niControls {

using niTypes::niBox3f;
using niTypes::niMatrix4d;
using niTypes::niPoint3;

namespace {

constexpr int kMaxFitPasses = 20;
// A pass whose three moves add up to less than this ends the perspective fit (world units).
constexpr double kFitSettled = 5.0;
// A surface of at least this many vertices is searched for its extremes by two threads.
constexpr std::size_t kSplitSearchVertices = 1 << 16;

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

// The vertices of the surface renderers in eye coordinates, with their window positions.
struct FitVertex
{
    niPoint3<double> eye;
    double windowX;
    double windowY;
};

// The eye coordinates and window positions of a block of vertices, one array per component.
struct ProjectedBlock
{
    static constexpr std::size_t kSize = 256;
    double eyeX[kSize], eyeY[kSize], eyeZ[kSize], windowX[kSize], windowY[kSize];
    // Zero when the normalised device coordinates are finite, NaN when not: a double rather than
    // a flag, so that the projection loop has one element size and vectorises.
    double finite[kSize];
};

// The vertices that bound a run of vertices in the window and in depth: of equal ones, the first.
struct ExtremeVertices
{
    bool any = false;
    FitVertex left{}, right{}, top{}, bottom{}, farthest{}, nearest{};

    void add(const FitVertex& vertex) { append({true, vertex, vertex, vertex, vertex, vertex, vertex}); }

    // Takes in the extremes of the run that follows this one. A later vertex wins only when it
    // is strictly beyond, as it does when the vertices are added one by one.
    void append(const ExtremeVertices& later)
    {
        if (!later.any)
            return;
        if (!any) {
            *this = later;
            return;
        }
        if (later.left.windowX < left.windowX)
            left = later.left;
        if (later.right.windowX > right.windowX)
            right = later.right;
        if (later.top.windowY < top.windowY)
            top = later.top;
        if (later.bottom.windowY > bottom.windowY)
            bottom = later.bottom;
        if (later.farthest.eye.z < farthest.eye.z)
            farthest = later.farthest;
        if (later.nearest.eye.z > nearest.eye.z)
            nearest = later.nearest;
    }
};

// The six vertices that bound the scene in the window and in depth.
struct Extremes
{
    niPoint3<double> left, right, top, bottom, farthest, nearest;

    void shift(double dx, double dy, double dz)
    {
        for (niPoint3<double>* p : {&left, &right, &top, &bottom, &farthest, &nearest}) {
            p->x += dx;
            p->y += dy;
            p->z += dz;
        }
    }
};

class PerspectiveFit
{
  public:
    PerspectiveFit(niMatrix4d& fitModelView, const niMatrix4d& fitProjection,
                   const std::array<int, 4>& viewport)
        : modelView(fitModelView), projection(fitProjection), width(viewport[2]), height(viewport[3])
    {
    }

    // Finds the extremes of the vertices under the current model-view; false when none is finite.
    // A large surface is searched in two halves at once; their extremes are combined so that the
    // result is the one a single pass in vertex order finds.
    bool findExtremes(const std::vector<std::shared_ptr<iRenderer>>& surfaces)
    {
        ExtremeVertices found;
        for (const auto& renderer : surfaces) {
            const niMatrix4d toEye = modelView * renderer->getTransform();
            const std::vector<niPoint3<float>>& vertices = renderer->getSurface()->vertices();
            const auto search = [&](std::size_t begin, std::size_t end, ExtremeVertices& part) {
                ProjectedBlock block;
                for (std::size_t first = begin; first < end; first += ProjectedBlock::kSize) {
                    const std::size_t count = std::min(ProjectedBlock::kSize, end - first);
                    project(toEye, &vertices[first], count, block);
                    for (std::size_t k = 0; k < count; ++k) {
                        if (block.finite[k] == 0.0)
                            part.add({{block.eyeX[k], block.eyeY[k], block.eyeZ[k]},
                                      block.windowX[k],
                                      block.windowY[k]});
                    }
                }
            };
            if (vertices.size() < kSplitSearchVertices) {
                search(0, vertices.size(), found);
                continue;
            }
            ExtremeVertices halves[2];
            niTypes::splitInTwo(vertices.size(), [&](std::size_t begin, std::size_t end, int part) {
                search(begin, end, halves[part]);
            });
            found.append(halves[0]);
            found.append(halves[1]);
        }
        if (!found.any)
            return false;
        extremes = {found.left.eye,   found.right.eye,    found.top.eye,
                    found.bottom.eye, found.farthest.eye, found.nearest.eye};
        return true;
    }

    // Puts the nearest vertex five depth extents in front of the camera.
    void placeInFront() { move(0, 0, 5 * (extremes.farthest.z - extremes.nearest.z) - extremes.nearest.z); }

    // Moves along z so that left and right, or top and bottom, span the view; returns the move.
    double fitDistance()
    {
        std::vector<double> roots;
        spanRoots(clip(extremes.left).x, clip(extremes.left).w, clip(extremes.right).x,
                  clip(extremes.right).w, roots);
        spanRoots(clip(extremes.top).y, clip(extremes.top).w, clip(extremes.bottom).y,
                  clip(extremes.bottom).w, roots);
        if (roots.empty())
            return 0;
        double dz = roots.front() / projection[14];
        for (double root : roots)
            dz = std::min(dz, root / projection[14]);
        move(0, 0, dz);
        return dz;
    }

    // Centres left and right across the view; returns the move.
    double centreAcross()
    {
        const Vector4 l = clip(extremes.left), r = clip(extremes.right);
        const double dx = -(r.x * l.w + l.x * r.w) / ((l.w + r.w) * projection[0]);
        move(dx, 0, 0);
        return dx;
    }

    // Centres top and bottom up and down; returns the move.
    double centreUpDown()
    {
        const Vector4 t = clip(extremes.top), b = clip(extremes.bottom);
        const double dy = -(b.y * t.w + t.y * b.w) / ((t.w + b.w) * projection[5]);
        move(0, dy, 0);
        return dy;
    }

  private:
    // The eye coordinates and window positions of count vertices, and whether they are finite.
    // The arithmetic is that of multiply and clip, term by term in the same order, so the results
    // have the same bits; without calls and branches the compiler vectorises the loop.
    void project(const niMatrix4d& toEye, const niPoint3<float>* vertices, std::size_t count,
                 ProjectedBlock& block) const
    {
        const niMatrix4d& p = projection;
        const double e0 = toEye[0], e1 = toEye[1], e2 = toEye[2], e3 = toEye[3];
        const double e4 = toEye[4], e5 = toEye[5], e6 = toEye[6], e7 = toEye[7];
        const double e8 = toEye[8], e9 = toEye[9], e10 = toEye[10], e11 = toEye[11];
        const double p0 = p[0], p1 = p[1], p2 = p[2], p3 = p[3], p4 = p[4], p5 = p[5], p6 = p[6], p7 = p[7];
        const double p8 = p[8], p9 = p[9], p10 = p[10], p11 = p[11];
        const double p12 = p[12], p13 = p[13], p14 = p[14], p15 = p[15];
        // The eye arrays hold the vertices in double first: that conversion of three-float
        // records stays scalar, and the loop after it vectorises.
        for (std::size_t k = 0; k < count; ++k) {
            block.eyeX[k] = vertices[k].x;
            block.eyeY[k] = vertices[k].y;
            block.eyeZ[k] = vertices[k].z;
        }
        for (std::size_t k = 0; k < count; ++k) {
            const double x = block.eyeX[k], y = block.eyeY[k], z = block.eyeZ[k];
            const double ex = e0 * x + e1 * y + e2 * z + e3;
            const double ey = e4 * x + e5 * y + e6 * z + e7;
            const double ez = e8 * x + e9 * y + e10 * z + e11;
            const double cx = p0 * ex + p1 * ey + p2 * ez + p3;
            const double cy = p4 * ex + p5 * ey + p6 * ez + p7;
            const double cz = p8 * ex + p9 * ey + p10 * ez + p11;
            const double cw = p12 * ex + p13 * ey + p14 * ez + p15;
            const double nx = cx / cw, ny = cy / cw, nz = cz / cw;
            block.eyeX[k] = ex;
            block.eyeY[k] = ey;
            block.eyeZ[k] = ez;
            block.finite[k] = nx * 0.0 + ny * 0.0 + nz * 0.0;
            block.windowX[k] = (nx + 1) * width / 2;
            block.windowY[k] = height - 1 - (ny + 1) * height / 2;
        }
    }

    Vector4 clip(const niPoint3<double>& eye) const { return multiply(projection, eye); }

    // The changes d of clip w that make a / (wa + d) - b / (wb + d) span the whole view.
    static void spanRoots(double a, double wa, double b, double wb, std::vector<double>& roots)
    {
        const double u = a / wa - b / wb >= 0 ? 2 : -2;
        const double p = u * (wa + wb) - a + b;
        const double q = u * wa * wb - a * wb + b * wa;
        const double discriminant = p * p - 4 * u * q;
        if (!(discriminant >= 0))
            return;
        const double root = std::sqrt(discriminant);
        roots.push_back((-p + root) / (2 * u));
        roots.push_back((-p - root) / (2 * u));
    }

    void move(double dx, double dy, double dz)
    {
        modelView = translationMatrix(dx, dy, dz) * modelView;
        extremes.shift(dx, dy, dz);
    }

    niMatrix4d& modelView;
    const niMatrix4d& projection;
    double width;
    double height;
    Extremes extremes;
};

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
                 double& distance, double& radius)
{
    const std::optional<niBox3f> box = worldBox(renderers);
    if (!box)
        return false;
    const niPoint3<float> centre = box->centre();
    const Vector4 eye = multiply(modelView, {centre.x, centre.y, centre.z});
    distance = -eye.z;
    radius = niTypes::length(box->max - box->min) / 2;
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
    niMatrix4d fitted = modelView;
    PerspectiveFit fit(fitted, projection, viewport);
    if (!hasArea(viewport) || !fit.findExtremes(surfaces))
        return false;
    fit.placeInFront();
    for (int pass = 0; pass < kMaxFitPasses; ++pass) {
        if (pass > 0 && !fit.findExtremes(surfaces))
            break;
        const double moved =
            std::fabs(fit.fitDistance()) + std::fabs(fit.centreAcross()) + std::fabs(fit.centreUpDown());
        if (moved < kFitSettled)
            break;
    }
    modelView = fitted;
    return true;
}

} // namespace niControls
