#pragma once

// World (earth-centred, WGS 84) coordinates to longitude, latitude (degrees)
// and ellipsoidal height (metres), as GlobeMath converts them. Without z a
// point is taken at z 0 and only longitude and latitude come back.

#include <Oriv_Platform/Geo/ITransform.h>

namespace kvon {

class Geocentric2LLTf : public ITransform {
public:
    // A point with a coordinate that is not finite fails.
    bool TransformPoints(double* x, double* y, double* z, size_t count) const override;
};

} // namespace kvon
