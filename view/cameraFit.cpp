#include "view/cameraFit.h"

#include "geometry/niBox3f.h"
#include "geometry/niSplitInTwo.h"
#include "geometry/niSurface.h"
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

constexpr int kMaxFitPasses = 20;
// A pass whose three moves add up to less than this ends the perspective fit (world units).
constexpr double kFitSettled = 5.0;
// A surface of at least this many vertices is searched for its extremes by two threads.
constexpr std::size_t kSplitSearchVertices = 1 << 16;
// A box of vertices whose clip coordinates can be this many times its least |clip w| or more is
// too near the plane of the eye for its corners to bound its vertices within a small margin.
constexpr double kMaxSpread = 1 << 20;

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

// Boxes in a large surface's own coordinates around its blocks of consecutive vertices, and the
// first vertex of each block, made once per fit so that each pass can pass over the blocks that
// cannot hold an extreme.
struct VertexBlocks
{
    static constexpr std::size_t kSize = 256;
    std::vector<niBox3f> boxes;
    std::vector<niPoint3<float>> firsts;
};

VertexBlocks blocksOf(const std::vector<niPoint3<float>>& vertices)
{
    VertexBlocks blocks;
    const std::size_t count = (vertices.size() + VertexBlocks::kSize - 1) / VertexBlocks::kSize;
    blocks.boxes.resize(count);
    blocks.firsts.resize(count);
    niTypes::splitInTwo(count, [&](std::size_t begin, std::size_t end, int) {
        for (std::size_t b = begin; b < end; ++b) {
            const std::size_t first = b * VertexBlocks::kSize;
            const std::size_t last = std::min(vertices.size(), first + VertexBlocks::kSize);
            // A vertex with a coordinate that is not finite never counts, as its projection is not
            // finite either. The box takes in such a coordinate only from the block's first vertex
            // or as an infinity; its corners then do not project to finite values, and such a block
            // is always searched.
            blocks.boxes[b] = niTypes::boundingBox(&vertices[first], last - first);
            blocks.firsts[b] = vertices[first];
        }
    });
    return blocks;
}

class PerspectiveFit
{
  public:
    // Surfaces of at least blockSearchVertices vertices are searched block by block.
    PerspectiveFit(const std::vector<std::shared_ptr<iRenderer>>& fitSurfaces,
                   std::size_t blockSearchVertices, niMatrix4d& fitModelView, const niMatrix4d& fitProjection,
                   const std::array<int, 4>& viewport)
        : surfaces(fitSurfaces), modelView(fitModelView), projection(fitProjection), width(viewport[2]),
          height(viewport[3])
    {
        for (const auto& surface : surfaces) {
            const std::vector<niPoint3<float>>& vertices = surface->getSurface()->vertices();
            blocks.push_back(vertices.size() >= blockSearchVertices ? blocksOf(vertices) : VertexBlocks{});
        }
    }

    // Finds the extremes of the vertices under the current model-view; false when none is finite.
    // A large surface is searched in two halves at once; their extremes are combined so that the
    // result is the one a single pass in vertex order finds.
    bool findExtremes()
    {
        ExtremeVertices found;
        for (std::size_t i = 0; i < surfaces.size(); ++i) {
            const niMatrix4d toEye = modelView * surfaces[i]->getTransform();
            const std::vector<niPoint3<float>>& vertices = surfaces[i]->getSurface()->vertices();
            if (!blocks[i].boxes.empty()) {
                searchBlocks(toEye, vertices, blocks[i], found);
                continue;
            }
            if (vertices.size() < kSplitSearchVertices) {
                search(toEye, vertices.data(), vertices.size(), found);
                continue;
            }
            ExtremeVertices halves[2];
            niTypes::splitInTwo(vertices.size(), [&](std::size_t begin, std::size_t end, int part) {
                search(toEye, &vertices[begin], end - begin, halves[part]);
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
    // Adds the count vertices from vertices, in order, to part.
    void search(const niMatrix4d& toEye, const niPoint3<float>* vertices, std::size_t count,
                ExtremeVertices& part) const
    {
        ProjectedBlock block;
        for (std::size_t first = 0; first < count; first += ProjectedBlock::kSize) {
            const std::size_t size = std::min(ProjectedBlock::kSize, count - first);
            project(toEye, vertices + first, size, block);
            for (std::size_t k = 0; k < size; ++k) {
                if (block.finite[k] == 0.0)
                    part.add(
                        {{block.eyeX[k], block.eyeY[k], block.eyeZ[k]}, block.windowX[k], block.windowY[k]});
            }
        }
    }

    // Adds the vertices of the blocks that may hold an extreme to found, in vertex order. The
    // blocks' first vertices, and the extremes found before, are reached for certain: a block
    // whose box cannot reach any of them holds no vertex that equals or passes an extreme, so the
    // first of equal extremes is the one a search of every vertex finds.
    void searchBlocks(const niMatrix4d& toEye, const std::vector<niPoint3<float>>& vertices,
                      const VertexBlocks& surfaceBlocks, ExtremeVertices& found) const
    {
        ExtremeVertices reached = found;
        search(toEye, surfaceBlocks.firsts.data(), surfaceBlocks.firsts.size(), reached);
        ExtremeVertices halves[2];
        niTypes::splitInTwo(surfaceBlocks.boxes.size(), [&](std::size_t begin, std::size_t end, int part) {
            for (std::size_t b = begin; b < end; ++b) {
                if (!mayReach(toEye, surfaceBlocks.boxes[b], reached))
                    continue;
                const std::size_t first = b * VertexBlocks::kSize;
                search(toEye, &vertices[first], std::min(VertexBlocks::kSize, vertices.size() - first),
                       halves[part]);
            }
        });
        found.append(halves[0]);
        found.append(halves[1]);
    }

    // Whether a vertex in box may equal or pass one of the extremes in reached. Eye z is linear in
    // the vertex, window x and y are linear over clip w: over a box that lies on one side of the
    // plane w = 0 all three are at their least and greatest at corners. The corners go through
    // the vertices' own arithmetic, and margins cover its rounding. With u the unit roundoff, C a
    // bound of the sums of absolute terms of the clip coordinates over the box, W the least |w|
    // in it and k = C / W (at least 1): a computed clip coordinate is within 9uC of the exact one,
    // a computed quotient within 37uk^2 and a window coordinate within 26uk^2 max(width, height).
    // A vertex and the corner that bounds it may each be off by that much; the window margin is
    // more than twice it, which leaves room for the rounding of k and C. The eye z of a vertex or
    // a corner is within 4u of the sum of its absolute terms, and the depth margin is twice the
    // sum of both.
    // Boxes too near the plane for such a bound (k above kMaxSpread), or across it, are searched.
    bool mayReach(const niMatrix4d& toEye, const niBox3f& box, const ExtremeVertices& reached) const
    {
        if (!reached.any)
            return true;
        niPoint3<float> corners[8];
        for (int c = 0; c < 8; ++c)
            corners[c] = {c & 1 ? box.max.x : box.min.x, c & 2 ? box.max.y : box.min.y,
                          c & 4 ? box.max.z : box.min.z};
        ProjectedBlock block;
        project(toEye, corners, 8, block);
        double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL, minZ = HUGE_VAL,
               maxZ = -HUGE_VAL;
        double leastW = HUGE_VAL;
        int positive = 0;
        for (int c = 0; c < 8; ++c) {
            if (block.finite[c] != 0.0)
                return true;
            const double w = clip({block.eyeX[c], block.eyeY[c], block.eyeZ[c]}).w;
            positive += w > 0;
            leastW = std::min(leastW, std::fabs(w));
            minX = std::min(minX, block.windowX[c]);
            maxX = std::max(maxX, block.windowX[c]);
            minY = std::min(minY, block.windowY[c]);
            maxY = std::max(maxY, block.windowY[c]);
            minZ = std::min(minZ, block.eyeZ[c]);
            maxZ = std::max(maxZ, block.eyeZ[c]);
        }
        if (positive != 0 && positive != 8)
            return true;
        const double x = std::max(std::fabs(box.min.x), std::fabs(box.max.x));
        const double y = std::max(std::fabs(box.min.y), std::fabs(box.max.y));
        const double z = std::max(std::fabs(box.min.z), std::fabs(box.max.z));
        double eye[3];
        for (int r = 0; r < 3; ++r) {
            eye[r] = std::fabs(toEye[4 * r]) * x + std::fabs(toEye[4 * r + 1]) * y +
                     std::fabs(toEye[4 * r + 2]) * z + std::fabs(toEye[4 * r + 3]);
        }
        const niMatrix4d& p = projection;
        double clipBound = 0;
        for (int r = 0; r < 4; ++r) {
            clipBound = std::max(clipBound, std::fabs(p[4 * r]) * eye[0] + std::fabs(p[4 * r + 1]) * eye[1] +
                                                std::fabs(p[4 * r + 2]) * eye[2] + std::fabs(p[4 * r + 3]));
        }
        // The least |w| over the box is at a corner and, k being small, at least half the
        // computed one.
        const double k = 2 * clipBound / leastW;
        if (!(k <= kMaxSpread))
            return true;
        constexpr double u = std::numeric_limits<double>::epsilon() / 2;
        const double windowMargin = 128 * u * k * k * std::max(width, height);
        const double depthMargin = 16 * u * eye[2];
        return maxX + windowMargin >= reached.right.windowX || minX - windowMargin <= reached.left.windowX ||
               maxY + windowMargin >= reached.bottom.windowY || minY - windowMargin <= reached.top.windowY ||
               maxZ + depthMargin >= reached.nearest.eye.z || minZ - depthMargin <= reached.farthest.eye.z;
    }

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

    const std::vector<std::shared_ptr<iRenderer>>& surfaces;
    std::vector<VertexBlocks> blocks;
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
                    const niMatrix4d& projection, const std::array<int, 4>& viewport,
                    std::size_t blockSearchVertices)
{
    std::vector<std::shared_ptr<iRenderer>> surfaces;
    for (const auto& renderer : renderers) {
        if (renderer->getSurface())
            surfaces.push_back(renderer);
    }
    if (!hasArea(viewport))
        return false;
    niMatrix4d fitted = modelView;
    PerspectiveFit fit(surfaces, blockSearchVertices, fitted, projection, viewport);
    if (!fit.findExtremes())
        return false;
    fit.placeInFront();
    for (int pass = 0; pass < kMaxFitPasses; ++pass) {
        if (pass > 0 && !fit.findExtremes())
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
