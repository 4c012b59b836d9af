#pragma once

// Where a straight ribbon lying on a lattice ground mesh (square cells, each
// cut along its diagonal from the lower-left corner) is cut across: a flat
// quad may span folds of the mesh as long as it stays within a tolerance of
// the ground under it, so only folds that bend the ground by more than that
// cost triangles.

#include <Oriv_Platform/Math/Vec.h>

#include <functional>
#include <vector>

namespace kvon {

class RibbonDrape {
public:
    using Height = std::function<double(double, double)>;

    // `ground` is the height of the mesh at a plan point; `step` > 0.
    RibbonDrape(const Vec2d& anchor, double step, Height ground);

    // The lowest and highest of (the plane through a, b, c) minus (the ground
    // plus `above`) over the triangle: the difference is linear on each
    // ground triangle, so it is taken at the triangle's corners, at the
    // lattice nodes inside it and where its edges cross the mesh's folds.
    // `above` must be linear in plan.
    void deviation(const Vec3d& a, const Vec3d& b, const Vec3d& c, const Height& above, double& lowest,
                   double& highest) const;

    // A run of the ribbon between two cuts across it; `exact`: no flat quad
    // over it keeps within the tolerance, it is to be cut along every fold.
    struct Piece {
        double t0 = 0.0, t1 = 1.0;
        bool exact = false;
    };

    // The ribbon from `a` to `b` in plan, `half` to either side; `corner(t, side)`
    // is its corner at t (0 at a, 1 at b) to the left (side 1) or right (-1)
    // on the ground plus `above`. Quads are split as (t0 right, t1 right,
    // t1 left) and (t0 right, t1 left, t0 left). The pieces cover 0..1 in
    // order, cut only where the ribbon's edges or middle cross a fold.
    std::vector<Piece> pieces(const Vec2d& a, const Vec2d& b, double half,
                              const std::function<Vec3d(double, double)>& corner, const Height& above,
                              double tolerance) const;

    // The parameters in (0, 1) where the plan segment p..q crosses a fold
    // of the mesh (a cell edge or a cell diagonal), unsorted.
    void foldCrossings(const Vec2d& p, const Vec2d& q, std::vector<double>& ts) const;

private:
    Vec2d m_anchor;
    double m_step;
    Height m_ground;
};

} // namespace kvon
