#include "LL2GeocentricTf.h"

#include "GlobeMath.h"

#include <cmath>

namespace kvon {

bool LL2GeocentricTf::TransformPoints(double* x, double* y, double* z, size_t count) const
{
    return TransformEachPoint(x, y, z, count, [](Vec3d& p) {
        if (std::abs(p.y) > 90.0)
            return false;
        GlobeMath::LL2Geocentric(p);
        return true;
    });
}

} // namespace kvon
