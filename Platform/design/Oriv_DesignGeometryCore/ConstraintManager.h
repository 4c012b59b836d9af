#pragma once

// The solved constraints of one design geometry: its horizontal alignment and,
// when it has one, its vertical profile, both of the kernel. Points are in
// the geometry's local frame (model coordinates minus its reference point).

#include <Oriv_Data/CONTROL_POINT_ID.h>
#include <Oriv_DesignGeometryCore/Kernel/DesignSpeeds.h>
#include <Oriv_DesignGeometryCore/Kernel/HAlignment.h>
#include <Oriv_DesignGeometryCore/Kernel/VProfile.h>
#include <Oriv_ModelCore/ProfileElem.h>
#include <Oriv_ModelCore/Superelevation.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

class Constraint;
class Database;

// Where a point lies on the alignment.
struct GeomLocationData {
    double station = 0.0;
    double offset = 0.0; // positive to the right
    Vec3d point;         // nearest point on the alignment
    Vec3d direction;     // unit plan direction there
    int element = -1;
};

class ConstraintManager {
public:
    explicit ConstraintManager(int locationType = 0);

    int locationType() const { return m_locationType; }

    DesignGeom::HAlignment& horizontal() { return m_horizontal; }
    const DesignGeom::HAlignment& horizontal() const { return m_horizontal; }
    DesignGeom::VProfile& vertical() { return m_vertical; }
    const DesignGeom::VProfile& vertical() const { return m_vertical; }
    bool hasProfile() const { return !m_vertical.isEmpty(); }
    // Design speeds along the alignment's stations; none until set.
    DesignGeom::DesignSpeeds& designSpeeds() { return m_designSpeeds; }
    const DesignGeom::DesignSpeeds& designSpeeds() const { return m_designSpeeds; }
    // The superelevation the user set; not applied until set.
    ModelCore::Superelevation::Settings& superelevation() { return m_superelevation; }
    const ModelCore::Superelevation::Settings& superelevation() const { return m_superelevation; }

    // Station of the foot of a point on the alignment; false off its ends.
    bool getStationAtPoint(const Vec3d& point, double& station) const;
    // Plan point at a station; z is the profile's elevation where there is a
    // profile covering the station, else 0.
    bool getPointAtStation(double station, Vec3d& point) const;
    // The location nearest to a point. With `onAlignment` a point beyond an
    // end by more than `tolerance` is not located.
    bool getGeomDataNearPoint(const Vec3d& point, GeomLocationData& data, bool onAlignment,
                              double tolerance) const;
    bool getVGeomDataAtStation(double station, DesignGeom::ProfileGeomData& data) const;
    // Element numbers of the tangents in station order: the one leaving
    // each vertex but the last.
    std::vector<std::uint32_t> getOrderedHorizConstraintIds() const;
    // The curve constraint at a vertex (an ArcConstraint or a
    // SpiralCurveSpiralConstraint, its radius bounded by what fits there);
    // null where the vertex carries no curve.
    std::shared_ptr<Constraint> getHorizontalConstraint(std::uint32_t vertex) const;
    bool getPVIStationElevation(std::uint32_t pvi, double& station, double& elevation) const;
    bool getElevationAtStation(double station, double& elevation) const;

    // The zones of a road along its stations for one zone property (a
    // column such as CityFeature::_ManualStyle), in station order. A zone
    // may start with a key under which a transition gives the property a
    // value of its own from there on. The design roads of this layer keep
    // no zones: none until set.
    struct ZoneInfo {
        double startStation = 0.0;
        double endStation = 0.0;
        std::wstring startKey; // empty: the zone sets nothing of its own
    };
    std::vector<ZoneInfo> getZoneInfo(const std::wstring& property) const;
    void setZoneInfo(const std::wstring& property, std::vector<ZoneInfo> zones);
    // The value of the property from the zone start of that key; empty when
    // the transition sets none.
    std::wstring getTransitionValue(const std::wstring& startKey, const std::wstring& property) const;
    void setTransitionValue(const std::wstring& startKey, const std::wstring& property, const std::wstring& value);

    // One element of the profile as the 2-D views draw it.
    using ProfileElem = ModelCore::ProfileElem;

    // Results of CreateMarkupInDatabase.
    enum MarkupResult : int {
        Markup_Ok = 0,
        Markup_NoDatabase = 1,   // or a model that keeps no design geometry
        Markup_NoDefinition = 2, // no constrained definition with that GUID
        Markup_NoGeometry = 3,   // fewer than two vertices
        Markup_NotWritten = 4,
    };
    // Writes these constraints as the design geometry of the constrained
    // definition whose GUID is given, at the reference point (model
    // coordinates; the constraints are local to it), with the row's extent.
    // The caller closes the write into an undo step.
    int CreateMarkupInDatabase(Database* db, const std::wstring& definitionGuid, const Vec3d& referencePoint) const;

    // The kernel's control id of a caller's id: key is the vertex or PVI
    // index, subKey the grip kind, station the kind's parameter.
    static DesignGeom::CONTROL_POINT_ID toKernel(const CONTROL_POINT_ID& id);
    static CONTROL_POINT_ID fromKernel(const DesignGeom::CONTROL_POINT_ID& id);

private:
    int m_locationType = 0;
    DesignGeom::HAlignment m_horizontal;
    DesignGeom::VProfile m_vertical;
    DesignGeom::DesignSpeeds m_designSpeeds;
    ModelCore::Superelevation::Settings m_superelevation;
    std::map<std::wstring, std::vector<ZoneInfo>> m_zones;
    std::map<std::pair<std::wstring, std::wstring>, std::wstring> m_transitions;
};

} // namespace kvon
