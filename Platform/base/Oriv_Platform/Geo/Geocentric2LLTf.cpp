#include "Geocentric2LLTf.h"

#include "GlobeMath.h"

#include <cmath>

namespace kvon {

bool Geocentric2LLTf::TransformPoints(double* x, double* y, double* z, size_t count) const
{
    return TransformEachPoint(x, y, z, count, [](Vec3d& p) {
        GlobeMath::Geocentric2LL(p);
        return true;
    });
}

} // namespace kvon
