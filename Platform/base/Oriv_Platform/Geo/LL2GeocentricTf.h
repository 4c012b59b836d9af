#pragma once

// Longitude, latitude (degrees) and ellipsoidal height (metres) to world
// (earth-centred, WGS 84) coordinates, as GlobeMath converts them. Without z
// the height is 0 and the point's own z is lost.

#include <Oriv_Platform/Geo/ITransform.h>

namespace kvon {

class LL2GeocentricTf : public ITransform {
public:
    // A point with a coordinate that is not finite or a latitude beyond
    // +-90 degrees fails.
    bool TransformPoints(double* x, double* y, double* z, size_t count) const override;
};

} // namespace kvon
