#pragma once

// Puts a spiral-curve-spiral at one vertex of an alignment: adds one where
// the vertex has no curve, else changes its curve. The radius is limited to
// what fits there (measured on a private copy); refused values are retried
// with both spirals shortened by a tenth of the first. No undo record: the
// caller commits the geometry.

#include <Oriv_Data/CONTROL_POINT_ID.h>
#include <Oriv_DesignGeometryCore/Kernel/DesignGeomTypes.h>
#include <Oriv_DesignGeometryCore/VertexCurveCommandSupport.h>
#include <Oriv_Platform/Math/Vec.h>

#include <memory>

namespace kvon {

class IDesignGeometryDef;

class RoadSCSAtVertexCommand {
public:
    using CurveValues = DesignGeom::CurveValues;

    // `vertexPosition` (local frame, may be null) is read here only.
    RoadSCSAtVertexCommand(std::shared_ptr<IDesignGeometryDef> target, const Vec2d* vertexPosition,
                           CONTROL_POINT_ID vertex, const CurveValues& values, bool add);
    virtual ~RoadSCSAtVertexCommand();

    // True when the target took the curve. False without a target, when a
    // curve is to be added but the vertex's tangents are not found, or when
    // the target refused every try.
    virtual bool execute();

    VertexCurveCommand::ElementPair elementPair() const { return m_site.pair; }

private:
    CurveValues preparedValues() const;

    VertexCurveCommand::Site m_site;
    CurveValues m_values;
    bool m_add;
};

} // namespace kvon
