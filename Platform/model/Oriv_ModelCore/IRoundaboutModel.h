#pragma once

// A roundabout (junction kind 1) as the model core holds it: a roundel (its
// inscribed circle, apron and central island on a tilted plane around a
// centre) and straight arms whose roads hand over to it at their blend
// points. Manipulators change the working state, a preview session puts it
// back, and the updater stores it in the junction's rows. Geometry is in
// model coordinates unless said otherwise. Main thread only.

#include <Oriv_ModelCore/IJunctionModel.h>
#include <Oriv_ModelCore/RoundaboutArmGeometries.h>
#include <Oriv_ModelCore/RoundaboutRoundelGeometries.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace kvon::ModelCore {

class IRoundaboutArmManip;
class IRoundaboutRoundelManip;

class IRoundaboutModel : public IJunctionModel {
public:
    using Range = std::pair<double, double>;

    class Constraints {
    public:
        virtual ~Constraints();
        // Non-zero: the geometry cannot be edited.
        virtual int hasError() const = 0;
        // Empty when the geometry is sound; "VT_WARN" when arms or radii lack space.
        virtual std::wstring warningCode() const = 0;
        virtual double minBlendDistance() const = 0;
        virtual double maxBlendDistance() const = 0;
    };

    class PreviewSession {
    public:
        virtual ~PreviewSession();
        virtual void begin() = 0;
        virtual void commit() = 0;   // keeps the previewed state
        virtual void rollback() = 0; // back to the state at begin
        virtual bool isOpen() const = 0;
    };

    // The plan line of an arm's road. The plain queries answer only for
    // points beside the line's stations; the flagged ones extend the line
    // beyond its ends. `stationAlong` is the same measure as `stationAt`
    // here. Points are given in local edit coordinates (x, y).
    class ArmAlignment {
    public:
        virtual ~ArmAlignment();
        virtual bool stationAt(double x, double y, double& station) const = 0;
        virtual bool stationAt(double x, double y, bool extend, double& station) const = 0;
        virtual bool stationAlong(double x, double y, double& station) const = 0;
        virtual bool stationAlong(double x, double y, bool extend, double& station) const = 0;
        virtual bool pointAtStation(double station, double& x, double& y) const = 0;
        virtual bool closestPoint(double x, double y, bool extend, Vec3d& point) const = 0;
        virtual double endStation() const = 0;
        // Plan direction of growing stations (unit, z 0).
        virtual Vec3d direction() const = 0;
    };

    class ArmProfile {
    public:
        virtual ~ArmProfile();
        virtual bool elevationAt(double station, double& elevation, double& grade) const = 0;
    };

    class ArmRoad {
    public:
        virtual ~ArmRoad();
        virtual std::shared_ptr<const ArmAlignment> horizontalAlignment() const = 0;
        virtual std::shared_ptr<const ArmProfile> verticalProfile() const = 0;
    };

    class Arms {
    public:
        virtual ~Arms();
        virtual int count() const = 0;
        virtual std::shared_ptr<const ArmRoad> armRoad(int arm) const = 0;
        virtual bool armGeometries(int arm, RoundaboutArmGeometries& geometries) const = 0;
        // Non-zero when the roundabout lies at the end of the arm's road.
        virtual int roundaboutAtArmEnd(int arm) const = 0;
        virtual double maxBlendDistance(int arm) const = 0;
        virtual double blendDistance(int arm) const = 0;
        virtual Vec3d blendPoint(int arm) const = 0;
    };

    class Roundel {
    public:
        virtual ~Roundel();
        virtual bool geometries(RoundaboutRoundelGeometries& geometries) const = 0;
        virtual Vec3d centre() const = 0;
        virtual Vec3d centreOffset() const = 0;
        virtual double planeSlope() const = 0;
        virtual double planeBearing() const = 0; // degrees clockwise from north
        virtual double icdRadius() const = 0;
        virtual double apronRadius() const = 0;
        virtual double islandRadius() const = 0;
        virtual Range icdRadiusRange() const = 0;
        virtual Range apronRadiusRange() const = 0;
        virtual Range islandRadiusRange() const = 0;
        virtual Range centreElevationRange() const = 0;
        // The circulating lanes that share the roadway between the apron and
        // the inscribed circle, and how many it may have.
        virtual int circulatingLanes() const { return 1; }
        virtual std::pair<int, int> circulatingLanesRange() const { return {1, 1}; }
        virtual Range planeSlopeRange() const = 0;
        virtual Vec3d icdGripPoint() const = 0;
        virtual Vec3d apronGripPoint() const = 0;
        virtual Vec3d islandGripPoint() const = 0;
        virtual Vec3d bearingGripPoint() const = 0;
        virtual Vec3d slopeGripPoint() const = 0;
        // 0 the slope guide, 1 the bearing guide; null when there is none.
        virtual std::shared_ptr<GeometryBuffer> planeGuide(int which) const = 0;
    };

    // Zone outlines in local edit coordinates: zone type 0 the roundel
    // (arm -1), 1 an arm.
    class ZoneGeometry {
    public:
        using Transform = std::function<Vec3d(const Vec3d&)>;
        virtual ~ZoneGeometry();
        // Between model and local edit coordinates (none: unchanged).
        virtual void setLocalTransforms(const Transform& modelToLocal, const Transform& localToModel) = 0;
        virtual std::shared_ptr<GeometryBuffer> zoneOutline(int zoneType, int arm) const = 0;
    };

    class Updater {
    public:
        // Whether the working state differs from what the rows hold.
        class ChangeState {
        public:
            virtual ~ChangeState();
            virtual bool hasChanges() const = 0;
        };
        virtual ~Updater();
        virtual bool needsPreparation() const = 0;
        virtual void prepare() = 0;
        virtual const ChangeState* changeState() const = 0;
        // Stores the working state; on false the rows and the state are as before.
        virtual bool apply() = 0;
    };

    using IJunctionModel::IJunctionModel;
    ~IRoundaboutModel() override;

    virtual Vec3d referencePoint() const = 0;
    // Texts of the junction by key (its name, dates, tag, tooltip...), kept
    // with its record; empty when unset. Setting changes the working state.
    virtual std::wstring attribute(const std::string& key) const = 0;
    virtual bool setAttribute(const std::string& key, const std::wstring& value) = 0;
    virtual void refresh() = 0;
    virtual Constraints* constraints() = 0;
    virtual PreviewSession* previewSession() = 0;
    virtual Arms* arms() = 0;
    virtual IRoundaboutArmManip* armManip() = 0;
    virtual Roundel* roundel() = 0;
    virtual IRoundaboutRoundelManip* roundelManip() = 0;
    virtual ZoneGeometry* zoneGeometry() = 0;
    virtual Updater* updater() = 0;
};

} // namespace kvon::ModelCore
