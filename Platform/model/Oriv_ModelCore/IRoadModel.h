#pragma once

// A design road as the model core holds it: the feature of its constrained
// definition, with the road's zones and design state. The cache hands it out
// for a constrained definition of a road; it is shared between the cache and
// whoever works on the road (the interaction context keeps the active one).

#include <Oriv_ModelCore/IFeature.h>
#include <Oriv_ModelCore/IProfileGeomInfo.h>
#include <Oriv_ModelCore/IRoadAuxiliary.h>
#include <Oriv_ModelCore/IRoadGeometry.h>
#include <Oriv_ModelCore/IZoneReader.h>
#include <Oriv_ModelCore/RoadStructure.h>

#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/Math/Vec.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon {
class ConstraintManager;
class GeometryBuffer;
class IDesignGeometryDef;
} // namespace kvon

namespace kvon::ModelCore {

class IHorizGeomInfo;
class IProfileGeomManip;
class IRoadDataExporter;
class IZoneEditor;
class IRoadStyleProvider;
namespace Superelevation {
class ISuperelevation;
}
namespace RPS {
class RPSIndex;
}

// What design rules read of a road's class: the function its road design
// standards name ("Local", "Collector", "Arterial", "Freeway" in the shipped
// ones), empty when the road has none, and its design speed in km/h, 0 when
// it has none.
struct RoadClass {
    std::wstring roadType;
    double designSpeedKmh = 0.0;
};

class IRoadModel : public IFeature {
public:
    using IFeature::IFeature;
    ~IRoadModel() override;

    using ProfileGeomData = ModelCore::ProfileGeomData;
    using VerticalCurveProperties = ModelCore::VerticalCurveProperties;
    using ClearanceStatus = ModelCore::ClearanceStatus;

    FeatureType featureType() const override; // FeatureType_Road

    // The road's zones; null when the road has none to offer.
    virtual std::shared_ptr<IZoneReader> zoneReader() const = 0;
    // Changes the road's zones; null when they cannot be edited (the default).
    virtual std::shared_ptr<IZoneEditor> zoneEditor() const;
    // True when only the road's geometry can be edited (no zone editing).
    virtual bool isGeometryOnly() const = 0;
    // Whether the road may be edited now.
    virtual bool isEditable() const = 0;
    // The same, telling why not: `locked` when the road is locked against
    // edits, `notDesigned` when it has no design geometry of its own.
    virtual bool isEditable(bool& locked, bool& notDesigned) const = 0;
    // The road's reference point; false when it has none.
    virtual bool getReferencePoint(Vec3d& point) const = 0;

    // The road's design geometry; null when it has none (a road without
    // geometry has length 0).
    virtual std::shared_ptr<const IRoadGeometry> getRoadGeometry() const;
    // Shortens the road to at most `maxLength` along its geometry; false when
    // it was not shortened (the default: no geometry to cut).
    virtual bool truncate(double maxLength);
    // The data the road derives from its design; null when it keeps none.
    virtual std::shared_ptr<IRoadAuxiliary> getAuxiliary() const;

    // The design geometry behind the road and its views; null for a road
    // without one (the defaults).
    virtual std::shared_ptr<IDesignGeometryDef> getDesignGeometry() const;
    virtual std::shared_ptr<ConstraintManager> constraintManager() const;
    virtual std::shared_ptr<const IHorizGeomInfo> horizontalGeometry() const;
    virtual std::shared_ptr<IProfileGeomManip> getProfileManip() const;
    // Whether the road's profile is designed by PVIs (it has one).
    virtual bool hasPviDesign() const;
    // Moves PVIs at once, each to the station of its plan point (the
    // horizontal geometry's coordinates) and to its elevation (z); all or
    // nothing: on a refusal the PVIs are put back and the answer is false.
    virtual bool setVerticalControlPoints(const std::vector<std::pair<CONTROL_POINT_ID, Vec3d>>& points);
    // What names the road's style; null for a road that keeps no style of
    // its own (the default).
    virtual std::shared_ptr<IRoadStyleProvider> getStyleProvider() const;

    // The road's centreline at a station, in model coordinates, z the
    // profile's elevation above the reference point (the reference point's
    // own z without a profile); false outside the road or without a
    // horizontal geometry.
    virtual bool centrelinePoint(double station, Vec3d& point) const;
    // The centreline between two stations (either order) as a 3-D line
    // string, a point at least every metre and at both ends; null when the
    // road has no geometry there. `options` say what the caller wants of it
    // beyond the centreline; this layer always gives the centreline.
    virtual std::shared_ptr<GeometryBuffer> getStationRangeGeometry(double start, double end, int options) const;
    // The road's side widths (metres, both positive) that cover every
    // station from `start` to `end` (either order); false when the range
    // leaves the road or the road keeps no width (the default).
    virtual bool getRoadWidths(double start, double end, double& left, double& right) const;
    // The road's outline between two stations (either order): a closed ring
    // along its left edge from the lower station to the higher and back along
    // its right edge, a point at least every metre, each at the centreline's
    // elevation there; the widths are those covering the whole range. Null
    // where the road gives no centreline or no widths there.
    virtual std::shared_ptr<GeometryBuffer> getStationRangeOutline(double start, double end) const;
    // The road's local frame at a station: its origin the 3-D centreline
    // point there, x along the road's plan direction, y to its left, z up.
    // `toWorld` takes local coordinates to the model's, `toLocal` back;
    // false outside the road or without a horizontal geometry.
    virtual bool getLocalTransforms(double station, Mat4d& toWorld, Mat4d& toLocal) const;
    // A local frame anchored at the 3-D centreline point of a station, with
    // the scene's axes (models are drawn in their own coordinates); left
    // uninitialised (the world itself) where the road has no point there.
    LocalCS localCSAt(double station) const;

    // The structures the road carries, as it records them: bridges by their
    // structure identifier, tunnels by name. False when the road had no such
    // record (the default: it keeps none).
    virtual bool removeStructure(const std::wstring& structureId);
    // The structures standing on the road (only its bridges when
    // `bridgesOnly`), in ascending start station; false when the road cannot
    // list them. By default the cache's structure lister answers.
    virtual bool getStructures(RoadStructureList& structures, bool bridgesOnly) const;
    virtual bool removeTunnel(const std::wstring& tunnelName);
    // The features the road's design produces (its road rows); false and
    // none by default.
    virtual bool getAssociatedFeatures(std::vector<ClassFeatureID>& features) const;
    // A component road takes its styles from its assemblies and has no
    // manual-style attribute of its own.
    virtual bool isComponentRoad() const;
    virtual bool hasStyleAttribute() const;
    // Removes the street style's entry from the road's manual-style
    // attribute (CityFeature::_ManualStyle); false when it was not there.
    virtual bool removeManualStyle(const std::wstring& streetStyle);
    // Whether superelevation can be applied to the road, and the road's
    // superelevation; false and null by default (the road keeps none).
    virtual bool supportsSuperelevation() const;
    virtual std::shared_ptr<Superelevation::ISuperelevation> superelevation() const;
    // Whether the slopes of a bridge deck on the road are the road's: a
    // bridge is laid out on the road's cross slopes, so by default they are.
    virtual bool deckSlopeLocked() const;
    // The road's class at a station, as its properties set it; none by
    // default.
    virtual RoadClass roadClass(double station) const;

    // The road's RPS pieces. This layer divides no road finer than whole:
    // a road with a GUID and a horizontal geometry is one default piece
    // over all its stations, its reference made from the road's GUID (so it
    // stays across saves) and its hashes over its plan line ("Horizontal"),
    // its elevations ("Vertical") and its style ("Style"). Null for a road
    // without either.
    virtual std::shared_ptr<const RPS::RPSIndex> rpsIndex() const;
    // What writes the road's data documents (IRoadDataExporter.h), owned by
    // the caller, who keeps the road alive while using it; null unless the
    // road is a component road.
    virtual std::unique_ptr<IRoadDataExporter> dataExporter() const;
};

// The distance along a plan line, plus `startStation`, of its point nearest
// `point` (plan distances), with the point's lateral offset (left of the
// line's direction positive); false for a line without length.
bool StationAlongLine(const std::vector<Vec3d>& line, double startStation, const Vec3d& point, double& station,
                      double* offset = nullptr);

} // namespace kvon::ModelCore
