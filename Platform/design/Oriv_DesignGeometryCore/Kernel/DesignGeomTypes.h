#pragma once

// Vocabulary shared by the design-geometry kernel and the facades over it:
// element kinds, identifiers, grip kinds, curve values and results. Plain
// C++ without Qt.

#include <Oriv_Data/DesignGeomElementID.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <string>

namespace kvon::DesignGeom {

// Identity of a derived element (Oriv_Data's, header only): the kernel
// numbers elements 1, 2, ... in `index` with kind 0 and keeps the number for
// as long as the element exists.

// Grip kinds of control points; the values are those the grip factory keys on.
enum class eGripType : std::int32_t {
    StartPoint = 0,
    EndPoint = 1,
    MidPoint = 2,
    PointOfIntersection = 3,
    CurveStartPoint = 4,
    CurveEndPoint = 5,
    CurveMidPoint = 6,
    LinePassThroughPoint = 11,
    CurvePassThroughPoint = 12,
    VerticalPointOfIntersection = 1003,
    VSymParabStartPoint = 1008,
    VSymParabPassThroughPoint = 1009,
    VSymParabEndPoint = 1010,
    VerticalLinePassThroughPoint = 1011,
    DesignSpeedTransition = 2003,
};

// A control point: `index` is the vertex (horizontal) or PVI (vertical)
// number that managers take; `kind` the grip kind as a number; `param` a
// station where the kind needs one.
struct CONTROL_POINT_ID {
    std::uint32_t index = 0;
    std::uint32_t kind = 0;
    bool horizontal = true;
    double param = 0.0;

    eGripType gripType() const { return static_cast<eGripType>(kind); }
};

// Kinds of horizontal elements (numbers as callers test them).
enum class HCurveType : std::int32_t { Line = 1, Arc = 2, Spiral = 3 };

// What a PI carries.
enum class HPIType : std::int32_t { None = -1, Arc = 0, SpiralArcSpiral = 1 };

// Constraint type of a horizontal vertex as the grips read it.
enum class HorizontalConstraintType : std::int32_t { Unknown = 0, Arc = 1, SpiralCurveSpiral = 2, None = 3 };

// Values of one PI curve. The two flags say which curve kinds a caller may
// offer (plain arc, spiral-arc-spiral); curveType is 1 arc, 2 spiral-arc-spiral.
struct CurveValues {
    bool allowArc = true;
    bool allowSpiralCurveSpiral = false;
    double radius = 100.0;
    double spiralLength1 = 50.0;
    double spiralLength2 = 50.0;
    std::int32_t curveType = 1;
};

// Results of kernel operations; 0 is success. A refused edit changes nothing.
enum class StatusCode : std::int32_t {
    Ok = 0,
    InvalidIndex = 1,
    InvalidValue = 2,
    CurvesOverlap = 3,
    RadiusTooLarge = 4,
    UnableToFit = 5,
    TooFewSamples = 6,
    NotFound = 7,
    NotOnAlignment = 8,
};

// A short message for a status, for logs and the facades' warnings.
const char* statusMessage(StatusCode status);

} // namespace kvon::DesignGeom
