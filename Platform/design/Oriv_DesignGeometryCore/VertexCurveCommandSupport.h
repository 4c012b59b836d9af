#pragma once

// What the curve commands at an alignment vertex share: a private copy of
// the alignment to measure on, the pair of tangents meeting at the vertex,
// the radius that fits between them and applying the values to the target.

#include <Oriv_Data/CONTROL_POINT_ID.h>
#include <Oriv_DesignGeometryCore/Kernel/DesignGeomTypes.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <memory>

namespace kvon {

class Constraint;
class DesignGeometryDef;
class IDesignGeometryDef;

namespace VertexCurveCommand {

// Usage numbers the commands count.
enum Usage : int {
    Usage_ArcAsRequested = 65,
    Usage_ArcReduced = 66,
    Usage_SpiralCurveSpiralAsRequested = 67,
    Usage_SpiralCurveSpiralReduced = 68,
};

constexpr std::uint32_t UnsetElement = 0xffffffffu;

struct ElementPair {
    std::uint32_t incoming = UnsetElement;
    std::uint32_t outgoing = UnsetElement;
    bool isSet() const { return incoming != UnsetElement && outgoing != UnsetElement; }
};

// The geometry a command changes, its private copy to measure on, the
// vertex and the vertex's tangents, found once when the command is made.
struct Site {
    std::shared_ptr<IDesignGeometryDef> target;
    std::shared_ptr<DesignGeometryDef> scratch; // null without a target
    CONTROL_POINT_ID vertex;
    ElementPair pair;

    Site(std::shared_ptr<IDesignGeometryDef> target, const Vec2d* vertexPosition, CONTROL_POINT_ID vertex);
    // Adding needs the tangents; changing needs only the target.
    bool canApply(bool add) const { return target && (!add || pair.isSet()); }
};

// A deep copy of the target's geometry; null without a target.
std::shared_ptr<DesignGeometryDef> makeScratch(const std::shared_ptr<IDesignGeometryDef>& target);

// The tangent ending at the vertex (by position, else the vertex number)
// and the one after it in station order; after the last tangent the pair
// wraps to (number of tangents, 1). Unset when the geometry has fewer than
// two elements or the incoming number is no tangent.
ElementPair findElementPair(const DesignGeometryDef& scratch, const Vec2d* vertexPosition,
                            const CONTROL_POINT_ID& vertex);

// The largest radius that fits between the pair on the scratch; 0 when
// that is unknown (the pair is unset or names no two tangents).
double maxRadiusBetween(const DesignGeometryDef& scratch, const ElementPair& pair);

// The target's curve constraint at the vertex; null where it has none.
std::shared_ptr<Constraint> constraintAt(const IDesignGeometryDef& target, const CONTROL_POINT_ID& vertex);
// The largest radius the constraint allows; 0 when it says none.
double maxRadiusOf(const Constraint& constraint, const CONTROL_POINT_ID& vertex);

// Adds the curve at the vertex, or changes the one it has.
bool apply(IDesignGeometryDef& target, const CONTROL_POINT_ID& vertex, const DesignGeom::CurveValues& values,
           bool add);

} // namespace VertexCurveCommand
} // namespace kvon
