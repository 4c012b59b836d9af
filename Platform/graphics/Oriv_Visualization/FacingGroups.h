#pragma once

// A mesh's triangles sorted into groups of like facing (up, down and
// sectors around the compass), each with the cone its normals lie in and the
// box of its corners. A group that faces away from the eye as a whole is
// left out before the GPU shades a vertex of it: back-face culling that
// costs one test a group instead of three vertices a triangle. Within a
// group the triangles go by place, in parts with boxes of their own, so a
// mesh that reaches out of the view (or out of one strip of it) hands over
// only its parts within. Plain maths, no GL.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <vector>

namespace kvon {

struct SceneMesh;

// Triangles of a group that lie in one cell of a grid over the mesh.
struct FacingGroupPart {
    uint32_t first = 0, count = 0; // triangles, in the sorted order
    BBox3d box;                    // the corners, relative to the mesh's origin
};

struct FacingGroup {
    uint32_t first = 0, count = 0; // triangles, in the sorted order
    Vec3d axis;                    // unit
    double spread = 0.0;           // radians from the axis to the farthest normal
    BBox3d box;                    // the corners, relative to the mesh's origin
    std::vector<FacingGroupPart> parts; // in order, covering the group
};

class FacingGroups {
public:
    // The groups of a mesh's triangles and the order that puts them
    // together (`order[i]` is the mesh's triangle drawn i-th; within a part
    // the mesh's own order is kept). Triangles without a normal, and all of
    // an open mesh's (whose back faces show), form a group that never faces
    // away.
    static std::vector<FacingGroup> Sort(const SceneMesh& mesh, std::vector<uint32_t>& order);
    // Whether every triangle of the group shows its back to `eye` (relative
    // to the mesh's origin), wherever in its box it lies. Conservative: a
    // group the eye lies close to, or whose normals spread too wide, never
    // faces away.
    static bool FacesAway(const FacingGroup& group, const Vec3d& eye);
};

} // namespace kvon
