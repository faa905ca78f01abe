#include "view/cameraFit.h"

#include "geometry/niBox3f.h"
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
    bool findExtremes(const std::vector<std::shared_ptr<iRenderer>>& surfaces)
    {
        bool found = false;
        FitVertex left{}, right{}, top{}, bottom{}, farthest{}, nearest{};
        for (const auto& renderer : surfaces) {
            const niMatrix4d toEye = modelView * renderer->getTransform();
            for (const auto& v : renderer->getSurface()->vertices()) {
                FitVertex vertex;
                if (!toWindow(toEye, v, vertex))
                    continue;
                if (!found) {
                    left = right = top = bottom = farthest = nearest = vertex;
                    found = true;
                }
                if (vertex.windowX < left.windowX)
                    left = vertex;
                if (vertex.windowX > right.windowX)
                    right = vertex;
                if (vertex.windowY < top.windowY)
                    top = vertex;
                if (vertex.windowY > bottom.windowY)
                    bottom = vertex;
                if (vertex.eye.z < farthest.eye.z)
                    farthest = vertex;
                if (vertex.eye.z > nearest.eye.z)
                    nearest = vertex;
            }
        }
        extremes = {left.eye, right.eye, top.eye, bottom.eye, farthest.eye, nearest.eye};
        return found;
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
    bool toWindow(const niMatrix4d& toEye, const niPoint3<float>& v, FitVertex& vertex) const
    {
        const Vector4 e = multiply(toEye, {v.x, v.y, v.z});
        vertex.eye = {e.x, e.y, e.z};
        const Vector4 c = clip(vertex.eye);
        const double nx = c.x / c.w, ny = c.y / c.w, nz = c.z / c.w;
        if (!std::isfinite(nx) || !std::isfinite(ny) || !std::isfinite(nz))
            return false;
        vertex.windowX = (nx + 1) * width / 2;
        vertex.windowY = height - 1 - (ny + 1) * height / 2;
        return true;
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
