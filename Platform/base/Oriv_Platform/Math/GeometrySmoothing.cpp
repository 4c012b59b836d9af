#include <Oriv_Platform/Math/GeometrySmoothing.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kvon {

namespace {

constexpr double kGeometrySmoothingPi = 3.14159265358979323846;

// The rounded form of the corner `p` between the legs to `a` and `b`,
// appended to `out`; the corner itself where it cannot be rounded.
void geometrySmoothingCorner(std::vector<Vec3d>& out, const Vec3d& a, const Vec3d& p, const Vec3d& b,
                  GeometryBuffer::CornerCurveType type, double parameter, double maxStepDegrees)
{
    const double ax = a.x - p.x, ay = a.y - p.y, bx = b.x - p.x, by = b.y - p.y;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (la <= 0.0 || lb <= 0.0) {
        out.push_back(p);
        return;
    }
    const double ux = ax / la, uy = ay / la, vx = bx / lb, vy = by / lb;
    // The angle between the legs: pi on a straight run, nothing to round.
    const double angle = std::acos(std::clamp(ux * vx + uy * vy, -1.0, 1.0));
    const double turn = kGeometrySmoothingPi - angle;
    if (turn < 1e-9 || angle < 1e-9) {
        out.push_back(p);
        return;
    }
    const double reach = std::min(la, lb) / 2.0;
    double distance = type == GeometrySmoothing::CircularArc ? parameter / std::tan(angle / 2.0) : parameter;
    distance = std::min(distance, reach);
    const double fa = distance / la, fb = distance / lb;
    const Vec3d t1(p.x + ux * distance, p.y + uy * distance, p.z + (a.z - p.z) * fa);
    const Vec3d t2(p.x + vx * distance, p.y + vy * distance, p.z + (b.z - p.z) * fb);
    const double step = maxStepDegrees > 0.0 ? maxStepDegrees : 3.0;
    const int n = std::max(1, int(std::ceil(turn * 180.0 / kGeometrySmoothingPi / step - 1e-9)));
    if (type == GeometrySmoothing::CircularArc) {
        const double radius = distance * std::tan(angle / 2.0);
        const double hx = ux + vx, hy = uy + vy, hl = std::hypot(hx, hy);
        const double toCentre = radius / std::sin(angle / 2.0);
        const double cx = p.x + hx / hl * toCentre, cy = p.y + hy / hl * toCentre;
        const double start = std::atan2(t1.y - cy, t1.x - cx);
        // Turning toward the second leg: the sign of the legs' cross product.
        const double sweep = (ux * vy - uy * vx) > 0.0 ? -turn : turn;
        for (int i = 0; i <= n; ++i) {
            const double f = double(i) / n, at = start + sweep * f;
            out.push_back(Vec3d(cx + radius * std::cos(at), cy + radius * std::sin(at), t1.z + (t2.z - t1.z) * f));
        }
        return;
    }
    for (int i = 0; i <= n; ++i) {
        const double f = double(i) / n, g = 1.0 - f;
        out.push_back(Vec3d(g * g * t1.x + 2 * g * f * p.x + f * f * t2.x, g * g * t1.y + 2 * g * f * p.y + f * f * t2.y,
                            g * g * t1.z + 2 * g * f * p.z + f * f * t2.z));
    }
}

} // namespace

bool GeometrySmoothing::Smooth(const GeometryBuffer& source, GeometryBuffer& out, GeometryBuffer::CornerCurveType type,
                               double parameter, double maxStepDegrees)
{
    if (&out == &source) {
        const GeometryBuffer copy(source);
        return Smooth(copy, out, type, parameter, maxStepDegrees);
    }
    out = source;
    if ((type != CircularArc && type != Parabolic) || !(parameter > 0.0) || !std::isfinite(parameter))
        return false;
    out.Reset(source.dimensionality(), source.ignore_z());
    out.SetGeometryType(source.geom_type());
    for (int g = 0; g < source.geom_count(); ++g) {
        out.NewGeometry();
        const int firstContour = source.geom_cntr_start(g);
        for (int c = firstContour; c < firstContour + source.geom_cntr_count(g); ++c) {
            const size_t first = source.cntr_start(c);
            std::vector<Vec3d> in;
            for (size_t i = 0; i < source.cntr_size(c); ++i)
                in.push_back(source.GetPoint(first + i));
            const bool closed = in.size() >= 4 && in.front() == in.back();
            if (closed)
                in.pop_back();
            std::vector<Vec3d> smoothed;
            const size_t n = in.size();
            for (size_t i = 0; i < n; ++i) {
                if (!closed && (i == 0 || i + 1 == n))
                    smoothed.push_back(in[i]);
                else
                    geometrySmoothingCorner(smoothed, in[(i + n - 1) % n], in[i], in[(i + 1) % n], type, parameter,
                                 maxStepDegrees);
            }
            if (closed && !smoothed.empty())
                smoothed.push_back(smoothed.front());
            for (size_t i = 0; i < smoothed.size(); ++i)
                out.AddPoint(i == 0, smoothed[i]);
        }
    }
    return true;
}

} // namespace kvon
