#pragma once

// The design geometry of one feature as callers see it: a reference point in
// model coordinates and the solved constraints in the frame local to it.
// DesignGeometryDef is the implementation; callers hold this interface.

#include <Oriv_Data/CONTROL_POINT_ID.h>
#include <Oriv_DesignGeometryCore/Kernel/DesignGeomTypes.h>
#include <Oriv_DesignGeometryCore/Kernel/HCurve.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

class ConstraintManager;
class Database;
class Dom;

// What the property route shows beside one element: its kind, length and
// radius (0 for a line), and where the annotation sits (local frame).
struct DesignGeometryAnnotation {
    std::uint32_t element = 0;
    DesignGeom::HCurveType type = DesignGeom::HCurveType::Line;
    double length = 0.0;
    double radius = 0.0;
    Vec3d position;
};

class IDesignGeometryDef {
public:
    using CurveValues = DesignGeom::CurveValues;

    virtual ~IDesignGeometryDef();

    virtual std::wstring getGuid() const = 0;
    virtual Vec3d getReferencePoint() const = 0;
    // Points already in the local frame keep their model position only when
    // the caller moves them too; the database is the one the point is in.
    virtual void setReferencePoint(const Vec3d& point, const Database* db) = 0;

    virtual std::shared_ptr<ConstraintManager> getConstraintManager() const = 0;
    // The horizontal elements in station order; false when there are none.
    virtual bool getDesignGeomElements(std::vector<DesignGeom::HCurve>& elements) const = 0;
    virtual double getMaxRadiusBetweenElements(std::uint32_t first, std::uint32_t second) const = 0;
    // A curve's length through its radius or spirals; an end tangent's by
    // moving the line's end it reaches. False when refused, which changes nothing.
    virtual bool setElementLength(std::uint32_t element, double length) = 0;

    // Curve edits at a PI (the control point's key is the vertex index);
    // false when the kernel refuses, which changes nothing.
    virtual bool addPICurve(const CONTROL_POINT_ID& id, const CurveValues& values) = 0;
    virtual bool setPICurveValues(const CONTROL_POINT_ID& id, const CurveValues& values) = 0;
    virtual bool deletePICurve(const CONTROL_POINT_ID& id) = 0;
    virtual bool getPICurveValues(const CONTROL_POINT_ID& id, CurveValues& values) const = 0;
    virtual bool moveControlPoint(const CONTROL_POINT_ID& id, const Vec3d& localPoint) = 0;

    // Control points with their grip kinds; element -1 gives those of every
    // element, else those of that element (its vertex and, for a line, the
    // vertex it runs to).
    virtual void getConstraintControlIds(int element,
                                         std::vector<std::pair<CONTROL_POINT_ID, std::int32_t>>& ids) const = 0;
    virtual bool getControlPoint(const CONTROL_POINT_ID& id, Vec3d& localPoint) const = 0;

    // Radius and length annotations of the elements, in element order.
    virtual std::vector<DesignGeometryAnnotation> getAnnotations() const = 0;

    // An area's outline returns to its first vertex.
    virtual bool isClosed() const = 0;

    // The stored form (see DesignGeometryDef::fromDom).
    virtual Dom toDom() const = 0;
};

} // namespace kvon
