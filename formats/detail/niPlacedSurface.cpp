/*
 * Puts a placed copy of a surface in place of the surface's own arrays for as long as this object
 * lives. The constructor builds the placed vertices and, when the linear part is not the identity,
 * the turned normals, then swaps them into the surface. The destructor swaps them back. Meanwhile
 * the surface's original vectors sit in this object's members, and the two swaps exchange vectors
 * only, so nothing is copied back. m_placed makes sure the second swap happens only when the first
 * did.
 */
#include "formats/detail/niPlacedSurface.h"

#include "geometry/niPolySurface.h"

#include <array>

namespace niTypes {

namespace {

using Matrix3 = std::array<double, 9>;

bool isIdentity(const Matrix3& linear)
{
    // A default-constructed niMatrix4d is the identity, the same value the constructor compares
    // the whole placement with.
    const niMatrix4d identity;
    return linear == identity.upper3x3();
}

// Normals turn with the inverse transpose of the linear part. The cofactor matrix is that
// times the determinant, so it serves as well once the normals are made unit length again,
// with its sign flipped for a mirroring placement.
Matrix3 normalMatrix(const Matrix3& a)
{
    // Each entry is the cofactor of the same entry of the row-major a. For the scale diag(2,2,2)
    // this gives diag(4,4,4): the inverse transpose diag(0.5,0.5,0.5) times the determinant 8.
    Matrix3 c = {a[4] * a[8] - a[5] * a[7], a[5] * a[6] - a[3] * a[8], a[3] * a[7] - a[4] * a[6],
                 a[2] * a[7] - a[1] * a[8], a[0] * a[8] - a[2] * a[6], a[1] * a[6] - a[0] * a[7],
                 a[1] * a[5] - a[2] * a[4], a[2] * a[3] - a[0] * a[5], a[0] * a[4] - a[1] * a[3]};
    // The determinant is expanded along the first row, and only its sign is used. For the mirror
    // diag(-1,1,1), c is diag(1,-1,-1) and the determinant is -1, so the flip gives diag(-1,1,1),
    // the inverse transpose itself.
    const double determinant = a[0] * c[0] + a[1] * c[1] + a[2] * c[2];
    if (determinant < 0)
        for (double& e : c)
            e = -e;
    return c;
}

niPoint3<float> placedPoint(const niMatrix4d& m, const niPoint3<float>& p)
{
    niPoint3<float> r;
    for (int row = 0; row < 3; ++row) {
        const double* e = &m[4 * row];
        // The matrix is row-major with the translation in column 3; the bottom row is not used.
        // The sum is taken in double and stored as float.
        r[row] = static_cast<float>(e[0] * p.x + e[1] * p.y + e[2] * p.z + e[3]);
    }
    return r;
}

niPoint3<float> turnedNormal(const Matrix3& m, const niPoint3<float>& n)
{
    niPoint3<float> r;
    for (int row = 0; row < 3; ++row)
        r[row] = static_cast<float>(m[3 * row] * n.x + m[3 * row + 1] * n.y + m[3 * row + 2] * n.z);
    // Normalizing removes the length that the cofactor matrix scaled in.
    normalize(r);
    return r;
}

std::vector<niPoint3<float>> turnedNormals(const Matrix3& m, const std::vector<niPoint3<float>>& normals)
{
    std::vector<niPoint3<float>> result;
    result.reserve(normals.size());
    for (const niPoint3<float>& n : normals)
        result.push_back(turnedNormal(m, n));
    return result;
}

} // namespace

niPlacedSurface::niPlacedSurface(niPolySurface& surface, const niMatrix4d& placement) : m_surface(surface)
{
    // With an identity placement m_placed stays false, so the destructor leaves the surface alone.
    if (placement == niMatrix4d())
        return;
    const std::vector<niPoint3<float>>& vertices = surface.vertices();
    m_vertices.reserve(vertices.size());
    for (const niPoint3<float>& v : vertices)
        m_vertices.push_back(placedPoint(placement, v));

    const Matrix3 linear = placement.upper3x3();
    // A translation-only placement keeps the normals. m_normalsTurned makes both calls to
    // swapArrays swap the same set of arrays.
    m_normalsTurned = !isIdentity(linear);
    if (m_normalsTurned) {
        const Matrix3 turn = normalMatrix(linear);
        m_vertexNormals = turnedNormals(turn, surface.vertexNormals());
        m_triangleNormals = turnedNormals(turn, surface.triangleNormals());
    }
    // After this swap the surface holds the placed arrays and the members hold the originals.
    swapArrays();
    m_placed = true;
}

niPlacedSurface::~niPlacedSurface()
{
    if (m_placed)
        swapArrays();
}

void niPlacedSurface::swapArrays()
{
    // The same swap run a second time restores the originals.
    m_surface.vertices().swap(m_vertices);
    if (m_normalsTurned)
        m_surface.swapNormals(m_vertexNormals, m_triangleNormals);
}

} // namespace niTypes
