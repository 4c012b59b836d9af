#pragma once

// Puts a plain arc at one vertex of an alignment: adds one where the vertex
// has no curve, else changes its curve. The radius is limited to what fits
// there (measured on a private copy); the limit replaces the stored radius,
// so a second execute starts from it. No retry, no undo record.

#include <Oriv_Data/CONTROL_POINT_ID.h>
#include <Oriv_DesignGeometryCore/Kernel/DesignGeomTypes.h>
#include <Oriv_DesignGeometryCore/VertexCurveCommandSupport.h>
#include <Oriv_Platform/Math/Vec.h>

#include <memory>

namespace kvon {

class IDesignGeometryDef;

class RoadArcAtVertexCommand {
public:
    using CurveValues = DesignGeom::CurveValues;

    // `vertexPosition` (local frame, may be null) is read here only.
    RoadArcAtVertexCommand(std::shared_ptr<IDesignGeometryDef> target, const Vec2d* vertexPosition,
                           CONTROL_POINT_ID vertex, const CurveValues& values, bool add);
    virtual ~RoadArcAtVertexCommand();

    // True when the target took the arc. False without a target, when an
    // arc is to be added but the vertex's tangents are not found, or when
    // the target refused it.
    virtual bool execute();

    VertexCurveCommand::ElementPair elementPair() const { return m_site.pair; }
    const CurveValues& values() const { return m_values; }

private:
    double radius() const;

    VertexCurveCommand::Site m_site;
    CurveValues m_values;
    bool m_add;
};

} // namespace kvon
