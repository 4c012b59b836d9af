/*
 * Splits a straight ribbon on a lattice ground into runs that one flat quad can cover within a
 * tolerance and runs that must follow the folds. foldCrossings gives the candidate cuts, deviation
 * measures how far a flat triangle strays from the ground, and pieces joins the two: it gathers
 * the cuts, then goes from t = 0 to 1 taking the longest quad that passes. Sampling single points
 * is enough because the difference is linear between folds. The methods change no member, so calls
 * share just the anchor, the step and the ground function.
 */
#include "RibbonDrape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kvon {

namespace {

// Twice the signed area of the triangle spanned by p and q, positive when q lies counter-clockwise
// of p.
double ribbonCross(const Vec2d& p, const Vec2d& q)
{
    return p.x * q.y - p.y * q.x;
}

} // namespace

RibbonDrape::RibbonDrape(const Vec2d& anchor, double step, Height ground)
    : m_anchor(anchor), m_step(step), m_ground(std::move(ground))
{
}

void RibbonDrape::foldCrossings(const Vec2d& p, const Vec2d& q, std::vector<double>& ts) const
{
    // Lines u = k * step in the lattice's coordinate u (x, y or x - y).
    const auto along = [&](double u0, double u1) {
        const double du = u1 - u0;
        // A segment running along these lines crosses none of them, and du is divided by below.
        if (!(std::abs(du) > 0.0))
            return;
        // With a step of 1 and u from 0.5 to 2.5, k runs from 1 to 2 and gives t = 0.25 and 0.75.
        const double k0 = std::ceil(std::min(u0, u1) / m_step), k1 = std::floor(std::max(u0, u1) / m_step);
        for (double k = k0; k <= k1; ++k) {
            const double t = (k * m_step - u0) / du;
            // Ends lying on a fold are left out: pieces adds 0 and 1 itself, and deviation takes
            // the corners itself.
            if (t > 0.0 && t < 1.0)
                ts.push_back(t);
        }
    };
    const Vec2d a(p.x - m_anchor.x, p.y - m_anchor.y), b(q.x - m_anchor.x, q.y - m_anchor.y);
    along(a.x, b.x);
    along(a.y, b.y);
    along(a.x - a.y, b.x - b.y);
}

void RibbonDrape::deviation(const Vec3d& a, const Vec3d& b, const Vec3d& c, const Height& above, double& lowest,
                            double& highest) const
{
    const Vec2d ab(b.x - a.x, b.y - a.y), ac(c.x - a.x, c.y - a.y);
    // Signed, and divided by below, so u and v come out alike for either winding of the triangle.
    const double area = ribbonCross(ab, ac);
    lowest = 1e300;
    highest = -1e300;
    const auto take = [&](double x, double y, double z) {
        const double d = z - m_ground(x, y) - above(x, y);
        lowest = std::min(lowest, d);
        highest = std::max(highest, d);
    };
    take(a.x, a.y, a.z);
    take(b.x, b.y, b.z);
    take(c.x, c.y, c.z);
    if (!(std::abs(area) > 1e-12))
        return; // no area: its corners are all of it
    const auto plane = [&](double x, double y, double& u, double& v) {
        const Vec2d ap(x - a.x, y - a.y);
        u = ribbonCross(ap, ac) / area;
        v = ribbonCross(ab, ap) / area;
        return a.z + u * (b.z - a.z) + v * (c.z - a.z);
    };
    std::vector<double> ts;
    for (const auto& edge : {std::make_pair(&a, &b), std::make_pair(&b, &c), std::make_pair(&c, &a)}) {
        const Vec3d &p = *edge.first, &q = *edge.second;
        ts.clear();
        foldCrossings(Vec2d(p.x, p.y), Vec2d(q.x, q.y), ts);
        for (double t : ts)
            take(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t);
    }
    // Lattice nodes in the triangle's bounding box; the test of u and v then keeps those inside it
    // or on its edges. A triangle between two lattice lines gives i0 > i1 or j0 > j1, and no node
    // is taken.
    const double i0 = std::ceil((std::min({a.x, b.x, c.x}) - m_anchor.x) / m_step);
    const double i1 = std::floor((std::max({a.x, b.x, c.x}) - m_anchor.x) / m_step);
    const double j0 = std::ceil((std::min({a.y, b.y, c.y}) - m_anchor.y) / m_step);
    const double j1 = std::floor((std::max({a.y, b.y, c.y}) - m_anchor.y) / m_step);
    for (double i = i0; i <= i1; ++i)
        for (double j = j0; j <= j1; ++j) {
            const double x = m_anchor.x + i * m_step, y = m_anchor.y + j * m_step;
            double u = 0.0, v = 0.0;
            const double z = plane(x, y, u, v);
            if (u >= 0.0 && v >= 0.0 && u + v <= 1.0)
                take(x, y, z);
        }
}

std::vector<RibbonDrape::Piece> RibbonDrape::pieces(const Vec2d& a, const Vec2d& b, double half,
                                                    const std::function<Vec3d(double, double)>& corner,
                                                    const Height& above, double tolerance) const
{
    std::vector<double> ts = {0.0, 1.0};
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len > 0.0) {
        // The left edge is the middle line plus side, the right edge minus side. A ribbon without
        // length has no direction and keeps just the cuts 0 and 1.
        const Vec2d side(-(b.y - a.y) / len * half, (b.x - a.x) / len * half);
        foldCrossings(a, b, ts);
        foldCrossings(Vec2d(a.x + side.x, a.y + side.y), Vec2d(b.x + side.x, b.y + side.y), ts);
        foldCrossings(Vec2d(a.x - side.x, a.y - side.y), Vec2d(b.x - side.x, b.y - side.y), ts);
    }
    std::sort(ts.begin(), ts.end());
    // Nearly equal cuts from the three lines would leave slivers. The first of a close group
    // stays, so the final 1.0 may give way to a value just under it; the line after puts it back.
    ts.erase(std::unique(ts.begin(), ts.end(), [](double s, double t) { return t - s < 1e-9; }), ts.end());
    ts.back() = 1.0;

    const auto fits = [&](double t0, double t1) {
        // The two triangles tested are those the quad is split into; the other diagonal could
        // stray from the ground differently.
        const Vec3d r0 = corner(t0, -1.0), r1 = corner(t1, -1.0), l1 = corner(t1, 1.0), l0 = corner(t0, 1.0);
        double lowest = 0.0, highest = 0.0;
        deviation(r0, r1, l1, above, lowest, highest);
        if (lowest < -tolerance || highest > tolerance)
            return false;
        deviation(r0, l1, l0, above, lowest, highest);
        return lowest >= -tolerance && highest <= tolerance;
    };
    std::vector<Piece> out;
    size_t i = 0;
    while (i + 1 < ts.size()) {
        // The furthest cut a flat quad from ts[i] reaches: steps doubled
        // while it fits, then halved back (a quad that fits over a run fits
        // over its shorter runs too, as the ground is bent no more there).
        size_t reach = i, miss = ts.size();
        for (size_t step = 1; i + step < ts.size() && fits(ts[i], ts[i + step]); step *= 2)
            reach = i + step;
        // If steps 1, 2 and 4 fit and 8 does not, reach is i + 4 and miss is i + 8, so the halving
        // tries i + 6 next. Where doubling ran off the end, miss is ts.size(), one past the last
        // cut.
        miss = std::min(ts.size(), i + 2 * (reach - i) + (reach == i ? 1 : 0));
        if (reach > i)
            while (miss - reach > 1) {
                const size_t mid = reach + (miss - reach) / 2;
                if (fits(ts[i], ts[mid]))
                    reach = mid;
                else
                    miss = mid;
            }
        // Even the shortest run misses the tolerance. It is marked exact and i still moves on by
        // one cut, so the loop ends.
        if (reach == i) {
            // Cut along every fold: runs of such pieces as one, not cut across.
            if (!out.empty() && out.back().exact)
                out.back().t1 = ts[i + 1];
            else
                out.push_back({ts[i], ts[i + 1], true});
            ++i;
        } else {
            out.push_back({ts[i], ts[reach], false});
            i = reach;
        }
    }
    return out;
}

} // namespace kvon
