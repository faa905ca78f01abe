#pragma once

#include "geometry/niCurvatureSurface.h"
#include "geometry/niTextureSurface.h"

namespace niTypes {

// The triangle mesh every part of the program shares: base data (vertices, triangles,
// transform, revision) with derived arrays built on request by update and freed by
// releaseData, both named by the flag bits of niSurface.
//
// An edit follows one protocol: change vertices and/or triangles, releaseData the derived bits
// the change invalidates, update what is needed at once (passing the changed bits as stale),
// rebuild the texture tables when there are texture materials, and incrementRevision().
class niPolySurface : public niCurvatureSurface, public niTextureSurface
{
  public:
    // Frees the data named by mask: curvature, textures, adjacency, normals, then the base
    // data with BASE. TRANSFORM alone frees nothing; the transform is reset with BASE.
    void releaseData(int mask) override;

    // Brings the data named by requested (low 24 bits) up to date; stale names data that is out
    // of date even though present. Returns the bits rebuilt, prerequisites included; 0 for a
    // surface without vertices and triangles. A triangle index outside the vertex array stops
    // it with std::out_of_range; the array being built is then freed and the surface stays usable.
    int update(int requested, int stale = 0);

    // Adds offset to every vertex and every built triangle centre; the revision is unchanged.
    void translate(const niPoint3<float>& offset);

    // The mean of the vertex positions; (0, 0, 0) for a surface without vertices.
    niPoint3<float> centroid() const;
};

} // namespace niTypes
