#include "ITransform.h"

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <cmath>
#include <vector>

namespace kvon {

ITransform::~ITransform() = default;

bool ITransform::Transform(Vec3d& point) const
{
    return TransformPoints(&point.x, &point.y, &point.z, 1);
}

bool ITransform::Transform(Vec2d& point) const
{
    return TransformPoints(&point.x, &point.y, nullptr, 1);
}

bool ITransform::Transform(BBox2d& box) const
{
    if (box.isEmpty())
        return false;
    return TransformBox(box);
}

bool ITransform::Transform(GeometryBuffer& geometry) const
{
    const size_t n = geometry.point_count();
    std::vector<double> x(n), y(n), z(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec3d p = geometry.GetPoint(i);
        x[i] = p.x;
        y[i] = p.y;
        z[i] = p.z;
    }
    const bool ok = TransformPoints(x.data(), y.data(), z.data(), n);
    for (size_t i = 0; i < n; ++i)
        geometry.SetPoint(i, Vec3d(x[i], y[i], z[i]));
    return ok;
}

bool ITransform::TransformBox(BBox2d& box) const
{
    constexpr int samples = 21;
    BBox2d result;
    auto add = [this, &result](double x, double y) {
        if (TransformPoints(&x, &y, nullptr, 1))
            result.extend(Vec2d(x, y));
    };
    for (int i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / (samples - 1);
        const double sx = box.min.x + t * (box.max.x - box.min.x);
        const double sy = box.min.y + t * (box.max.y - box.min.y);
        add(sx, box.min.y);
        add(sx, box.max.y);
        add(box.min.x, sy);
        add(box.max.x, sy);
    }
    if (result.isEmpty())
        return false;
    box = result;
    return true;
}

bool ITransform::TransformEachPoint(double* x, double* y, double* z, size_t count,
                                    const std::function<bool(Vec3d&)>& point)
{
    bool ok = true;
    for (size_t i = 0; i < count; ++i) {
        Vec3d p(x[i], y[i], z ? z[i] : 0.0);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !point(p)) {
            ok = false;
            continue;
        }
        x[i] = p.x;
        y[i] = p.y;
        if (z)
            z[i] = p.z;
    }
    return ok;
}

} // namespace kvon
