#pragma once

// An intersection (junction kind 0) as the model core holds it: its regions
// (curb-return corners between neighbouring arms), its arms, outlines of its
// zones and a preview transaction. Manipulators change the model's working
// state; `applyUpdate` runs a change and stores it in the junction's rows, or
// puts the state back when the change or the store fails. Geometry is in
// model coordinates. Main thread only.

#include <Oriv_ModelCore/IJunctionModel.h>
#include <Oriv_ModelCore/IntersectionRegion.h>
#include <Oriv_ModelCore/IntersectionSettings.h>
#include <Oriv_ModelCore/IntersectionWarning.h>
#include <Oriv_ModelCore/JunctionArmID.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <functional>
#include <memory>
#include <vector>

namespace kvon::ModelCore {

class IHorizGeomInfo;
class IIntersectionArmManip;
class IIntersectionRegionManip;

class IIntersectionModel : public IJunctionModel {
public:
    // Zone kinds of `GeometryQueries::zoneOutline`.
    enum ZoneKind {
        Zone_Region = 0,
        Zone_IncomingWidening = 1,
        Zone_OutgoingWidening = 2,
        Zone_IncomingLaneGroup = 3,
        Zone_OutgoingLaneGroup = 4,
        Zone_IncomingCenterTurnLane = 5,
        Zone_OutgoingCenterTurnLane = 6,
        Zone_Boundary = 8,
    };

    class RegionReader {
    public:
        virtual ~RegionReader();
        virtual int regionCount() const = 0;
        virtual std::shared_ptr<const IntersectionRegion> region(int region) const = 0;
        // The side's flag (which way a new widening's cap points).
        virtual bool sideFlag(int region, bool incoming) const = 0;
        virtual bool hasWidening(int region, bool incoming) const = 0;
        // Lateral offset of the widening's outer edge from its arm's centreline,
        // positive to the right as the side's edits run (negated where the
        // region manipulator's arm direction flag is false).
        virtual double wideningOffset(int region, bool incoming) const = 0;
        virtual double wideningLaneWidth(int region, bool incoming) const = 0;
        virtual int wideningLaneCount(int region, bool incoming) const = 0;
        // False when the point cannot lie on the side's arm.
        virtual bool checkPoint(int region, bool incoming, Vec3d& point) const = 0;
    };

    class ArmReader {
    public:
        virtual ~ArmReader();
        virtual bool armOf(int region, bool incoming, JunctionArmID& arm, bool& flag) const = 0;
        virtual bool hasCenterTurnLane(const JunctionArmID& arm) const = 0;
        virtual int centerTurnLaneCount(const JunctionArmID& arm) const = 0;
        virtual bool canAddCenterTurnLane(const JunctionArmID& arm) const = 0;
    };

    class GeometryQueries {
    public:
        virtual ~GeometryQueries();
        virtual void refresh() = 0;
        // Polygon of a zone; Zone_Boundary with region -1 is the whole
        // intersection. Null when the zone has none.
        virtual std::shared_ptr<GeometryBuffer> zoneOutline(int kind, int region) const = 0;
        // The centreline of an arm's road; stations grow away from the junction.
        virtual std::shared_ptr<const IHorizGeomInfo> armCenterline(const ClassFeatureID& arm) const = 0;
        virtual bool allowsWidening(int region, bool incoming) const = 0;
        virtual double yieldLineStation(int region, bool incoming) const = 0;
        virtual double yieldLineLateralOffset(int region, bool incoming) const = 0;
        virtual double yieldLineReferenceStation(int region, bool incoming) const = 0;
        virtual double maxYieldLineOffset(int region, bool incoming) const = 0;
        virtual double laneWidth(int region, bool incoming) const = 0;
        // A point of the side's arm at a station and lateral offset (positive right).
        virtual bool pointAt(int region, bool incoming, double station, double offset, Vec3d& point) const = 0;
        // The centre-turn lane of the side's arm: the two widths whose sum
        // bounds its lane count, its inner, boundary and outer stations, and
        // its lateral offsets at the taper's outer end and along its full width.
        virtual bool centerTurnWidths(int region, bool incoming, double& first, double& second) const = 0;
        virtual bool centerTurnStations(int region, bool incoming, double& inner, double& boundary,
                                        double& outer) const = 0;
        virtual bool centerTurnOffsets(int region, bool incoming, double& narrow, double& full) const = 0;
        // Polygon of the existing centre-turn lane; null without one.
        virtual std::shared_ptr<GeometryBuffer> centerTurnOutline(int region, bool incoming) const = 0;
        // Polygon of a centre-turn lane with those stations (one lane when the arm has none).
        virtual std::shared_ptr<GeometryBuffer> centerTurnOutlineFor(int region, bool incoming, double inner,
                                                                     double boundary, double outer) const = 0;
        // Polyline of the side's arm from one station to another at a lateral offset.
        virtual std::shared_ptr<GeometryBuffer> edgeBetween(int region, bool incoming, double from, double to,
                                                            double offset) const = 0;
    };

    class PreviewTransaction {
    public:
        virtual ~PreviewTransaction();
        virtual void begin() = 0;
        virtual void end() = 0;    // keeps the previewed state
        virtual void cancel() = 0; // back to the state at begin
        virtual bool isRunning() const = 0;
    };

    class Rebuilder {
    public:
        virtual ~Rebuilder();
        virtual bool rebuild(bool regions, bool widenings, bool laneMarkings, bool centerTurnLanes, bool force) = 0;
    };

    // The settings of the junction's parts (IntersectionSettings.h). Setters
    // change the working state, as the manipulators do; false refuses the
    // value and changes nothing.
    class Settings {
    public:
        virtual ~Settings();
        virtual IntersectionJunctionSettings junctionSettings() const = 0;
        virtual bool setJunctionSettings(const IntersectionJunctionSettings& settings) = 0;
        virtual IntersectionCurbReturnSettings curbReturn(int region) const = 0;
        virtual bool setCurbReturn(int region, const IntersectionCurbReturnSettings& settings) = 0;
        // The largest curb-return offset the region's arms allow.
        virtual double maxCurbReturnOffset(int region) const = 0;
        virtual IntersectionWideningSettings widening(int region, bool incoming) const = 0;
        virtual bool setWidening(int region, bool incoming, const IntersectionWideningSettings& settings) = 0;
        // One direction set per approach lane, left to right as a driver
        // approaching the junction sees them; the directions a lane may take.
        virtual std::vector<int> turnArrows(int region, bool incoming) const = 0;
        virtual int allowedTurnArrows(int region, bool incoming) const = 0;
        virtual bool setTurnArrows(int region, bool incoming, const std::vector<int>& arrows) = 0;
        // The vehicles the design vehicle is chosen from, and a key that
        // changes whenever that list does.
        virtual std::wstring designVehicleListKey() const = 0;
        virtual std::vector<IntersectionDesignVehicle> designVehicles() const = 0;
    };

    using IJunctionModel::IJunctionModel;
    ~IIntersectionModel() override;

    virtual bool canEdit() const = 0;
    virtual void refresh() = 0;
    virtual RegionReader* regionReader() = 0;
    virtual IIntersectionRegionManip* regionManip() = 0;
    virtual ArmReader* armReader() = 0;
    virtual IIntersectionArmManip* armManip() = 0;
    virtual GeometryQueries* geometryQueries() = 0;
    virtual PreviewTransaction* previewTransaction() = 0;
    virtual Rebuilder* rebuilder() = 0;
    virtual JunctionArmID armFor(int region, bool incoming) const = 0;
    // Points the junction is placed by (its centre first).
    virtual std::vector<Vec3d> referencePoints() const = 0;
    virtual bool supportsFreeFlow(bool flag) const = 0;
    // Null for a model that keeps no settings.
    virtual Settings* settings() { return nullptr; }

    // Runs the change and stores the result in the rows; `changed` is
    // widened by the area before and after. On false nothing is stored and
    // the working state is what it was before the call.
    virtual bool applyUpdate(const std::function<bool(IIntersectionModel&)>& change, BBox2d& changed) = 0;
};

} // namespace kvon::ModelCore
