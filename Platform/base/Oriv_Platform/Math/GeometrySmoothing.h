#pragma once

// Rounded corners of markup geometry, by the corner-curve type and parameter
// of a draw tool's settings ("SmoothType", "SmoothParam").

#include <Oriv_Platform/Math/GeometryBuffer.h>

namespace kvon {

class GeometrySmoothing {
public:
    // The corner-curve types known here; another number leaves corners sharp.
    // A circular arc tangent to both legs; the parameter is its radius.
    static constexpr GeometryBuffer::CornerCurveType CircularArc = GeometryBuffer::CornerCurveType(1);
    // A quadratic curve between the points at the parameter's distance from
    // the corner along each leg.
    static constexpr GeometryBuffer::CornerCurveType Parabolic = GeometryBuffer::CornerCurveType(2);

    // `out` becomes `in` with every corner rounded by `type` with `parameter`
    // (a length); `maxStepDegrees` bounds the turn of each chord of a corner
    // curve. A corner's curve never reaches past the middle of either leg, so
    // neighbouring corners do not overlap. Open contours keep their end
    // points; closed ones (a polygon's rings) round every corner. z follows
    // the legs. False, with `out` a plain copy, when nothing is rounded (no or
    // an unknown type, a parameter not above 0).
    static bool Smooth(const GeometryBuffer& in, GeometryBuffer& out, GeometryBuffer::CornerCurveType type,
                       double parameter, double maxStepDegrees);
};

} // namespace kvon
