#pragma once

// The design-geometry definition over the kernel: a GUID, a reference point
// in model coordinates, the solved constraints in the frame local to it, and
// whether the outline is closed (an area). A copy is deep: it shares nothing
// with the original (the draw tools keep one as a snapshot).
//
// Stored form (a Dom, kept as JSON in the constrained-definition row):
//   {"Version": 1, "Guid": "{...}", "ReferencePoint": [x, y, z],
//    "Closed": false, "StartStation": 0.0,
//    "Vertices": [{"X": .., "Y": .., "Curve": 0 arc | 1 spiral-arc-spiral
//                  (absent: none), "Radius": .., "SpiralIn": .., "SpiralOut": ..,
//                  "LineGuid": "{...}", "LineId": n, and the same for "Arc",
//                  "SpiralIn", "SpiralOut" where the vertex has that element}],
//    "Profile": [{"Station": .., "Elevation": .., "CurveLength": ..}],
//    "DesignSpeeds": [{"Station": .., "Speed": ..}] (only when there are any),
//    "Superelevation": {"Applied": bool, "MaxRate": .., "TangentRunoff": ..,
//                       "SpiralRunoff": ..} (fractions; only once set),
//    "Zones": {..} (the road's zones, kept as the road model wrote them; only
//    when there are any)}
// A stored geometry may also hold "ComponentModel" (a component road's
// components), which the roads application writes into the row itself.
// Element GUIDs and ids come back as stored; a form without them (or with
// identities that repeat) numbers its elements anew.

#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Json/Dom.h>

#include <cstdint>
#include <string>

namespace kvon {

class DesignGeometryDef : public IDesignGeometryDef {
public:
    // A new, empty geometry with a new GUID.
    DesignGeometryDef();
    DesignGeometryDef(const DesignGeometryDef& other);
    DesignGeometryDef& operator=(const DesignGeometryDef& other);
    ~DesignGeometryDef() override;

    // Reads the stored form; null (with `error`) when it is not one or when
    // the kernel refuses its vertices, curves or profile.
    static std::shared_ptr<DesignGeometryDef> fromDom(const Dom& dom, std::string* error = nullptr);

    std::wstring getGuid() const override { return m_guid; }
    Vec3d getReferencePoint() const override { return m_reference; }
    void setReferencePoint(const Vec3d& point, const Database* db) override;

    std::shared_ptr<ConstraintManager> getConstraintManager() const override { return m_manager; }
    bool getDesignGeomElements(std::vector<DesignGeom::HCurve>& elements) const override;
    double getMaxRadiusBetweenElements(std::uint32_t first, std::uint32_t second) const override;
    bool setElementLength(std::uint32_t element, double length) override;

    bool addPICurve(const CONTROL_POINT_ID& id, const CurveValues& values) override;
    bool setPICurveValues(const CONTROL_POINT_ID& id, const CurveValues& values) override;
    bool deletePICurve(const CONTROL_POINT_ID& id) override;
    bool getPICurveValues(const CONTROL_POINT_ID& id, CurveValues& values) const override;
    bool moveControlPoint(const CONTROL_POINT_ID& id, const Vec3d& localPoint) override;

    void getConstraintControlIds(int element,
                                 std::vector<std::pair<CONTROL_POINT_ID, std::int32_t>>& ids) const override;
    bool getControlPoint(const CONTROL_POINT_ID& id, Vec3d& localPoint) const override;
    std::vector<DesignGeometryAnnotation> getAnnotations() const override;

    bool isClosed() const override { return m_closed; }
    void setClosed(bool closed) { m_closed = closed; }

    Dom toDom() const override;

    // The zones of the road this geometry belongs to, as the road model
    // keeps them; null when the road has none of its own.
    const Dom& zones() const { return m_zones; }
    void setZones(Dom zones)
    {
        m_zones = std::move(zones);
        m_zonesStamp = NextZonesStamp();
    }
    // Taken anew whenever the zones are set, so readers may keep what they
    // made of them while the stamp stands.
    uint64_t zonesStamp() const { return m_zonesStamp; }

    // Copies into `written` what the road layers keep in a stored geometry:
    // its "Zones" where `written` has none (a form built anew must not drop
    // them), and always its "ComponentModel" and "Sublayers" (written into
    // the row alone).
    static void CarryRoadMembers(const Dom& stored, Dom& written);

    // The outline in model coordinates within `chordTolerance`; z from the
    // profile where it covers a point, else the reference point's.
    std::vector<Vec3d> tessellateModel(double chordTolerance) const;

private:
    std::wstring m_guid;
    Vec3d m_reference;
    bool m_closed = false;
    std::shared_ptr<ConstraintManager> m_manager;
    Dom m_zones;
    uint64_t m_zonesStamp = NextZonesStamp();

    static uint64_t NextZonesStamp();
};

} // namespace kvon
