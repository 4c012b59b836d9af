#pragma once

// The road side of a pavement inlet analysis: the design road an inlet sits
// on, its station, offsets and side, whether it sits in a sag or on a grade,
// the stretch of road that drains to it and the inlets upstream on its
// gutter. Stations and offsets are metres; offsets are negative on the left
// of the alignment. Points are in model coordinates, the alignment's own;
// polygons are buffered and tested in the road's working frame.

#include "InletData.h"
#include "WaterSpread.h"

#include <WaterAndUtility/WaterCore/Analysis/ICatchmentProvider.h>
#include <WaterAndUtility/WaterCore/Utils/RoadUtils.h>

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Vec.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace kvon {

class ComponentRoadDrainageHelper;
class ComponentRoadSectionSource;
class CompositeInletCatchmentProvider;
class Database;
struct GutterAtStation;
class GeometryBuffer;
class InletAnalysisRule;
class InletDataHelper;
class LocalCSTransforms;
class RoadData;
class RoadLineProvider;
class RoadWidthSolver;

namespace analysis {
class InletAnalysisManager;
}
namespace api {
class CoreModel;
}
namespace ModelCore {
class IFeature;
class IRoadModel;
} // namespace ModelCore

class InletAnalysisRoadHelper : public ICatchmentProvider {
public:
    using RoadLocationType = WaterCore::RoadUtils::RoadLocationType;
    using RoadLocation = WaterCore::RoadUtils::RoadLocation;

    struct InletLocation {
        double station = 0.0;         // of the gutter point
        double insertionOffset = 0.0; // of the insertion point
        double gutterOffset = 0.0;    // of the gutter point
        bool leftSide = false;
    };

    struct UpstreamInlet {
        double elevation = 0.0; // of the feature's first point
        double station = 0.0;   // of its gutter point
        ClassFeatureID inlet;
    };

    InletAnalysisRoadHelper(api::CoreModel* model, const std::shared_ptr<InletAnalysisRule>& rule,
                            const std::shared_ptr<const ModelCore::IRoadModel>& road,
                            const std::shared_ptr<RoadData>& roadData,
                            const std::shared_ptr<RoadLineProvider>& roadLines,
                            const std::vector<RoadLocation>& highLowPoints);
    ~InletAnalysisRoadHelper() override;

    RoadLocationType locationType() const { return m_locationType; }
    void setLocationType(RoadLocationType type) { m_locationType = type; }
    bool isLeftSide() const { return m_inletLocation.leftSide; }
    void setLeftSide(bool left) { m_inletLocation.leftSide = left; }
    void setInletStation(double station) { m_inletLocation.station = station; }
    void setInletOffsets(double insertionOffset, double gutterOffset);
    InletData inletData() const { return m_inletData; }
    InletLocation inletLocation() const { return m_inletLocation; }
    std::vector<UpstreamInlet> upstreamInlets() const { return m_upstreamInlets; }
    std::vector<double> stationRange() const { return m_governingStations; }
    std::shared_ptr<const ModelCore::IRoadModel> roadModel() const { return m_road; }
    void setRoadModel(const std::shared_ptr<const ModelCore::IRoadModel>& road) { m_road = road; }
    std::shared_ptr<RoadLineProvider> roadLineProvider() const { return m_roadLines; }
    std::shared_ptr<RoadWidthSolver> roadWidthSolver() const { return m_widthSolver; }
    std::shared_ptr<LocalCSTransforms> localTransforms() const { return m_localTransforms; }
    std::wstring roadStyleName() const { return m_roadStyleName; }
    double laneWidth() const { return m_laneWidth; }

    // The design road under a feature's first point, or under a point (model
    // coordinates): of several, the one whose profile is nearest in height.
    static bool FindRoadByFeature(api::CoreModel* model, const ClassFeatureID& feature,
                                  std::shared_ptr<const ModelCore::IRoadModel>& road);
    static bool FindRoadByPoint(api::CoreModel* model, const Vec3d& point,
                                std::shared_ptr<const ModelCore::IRoadModel>& road);

    // Makes what is missing of the road's data and lines and measures its
    // first lane.
    static void initRoadLineData(api::CoreModel* model, const ClassFeatureID& road,
                                 std::shared_ptr<RoadData>& roadData, std::shared_ptr<RoadLineProvider>& roadLines,
                                 double& laneWidth);
    bool findRoad(api::CoreModel* model, const ClassFeatureID& inlet);
    bool setRoad(api::CoreModel* model, const std::shared_ptr<const ModelCore::IRoadModel>& road);
    bool setRoad(api::CoreModel* model, const std::shared_ptr<const ModelCore::IRoadModel>& road,
                 const std::shared_ptr<RoadLineProvider>& roadLines);
    bool initRoad(api::CoreModel* model, const ClassFeatureID& inlet,
                  const std::shared_ptr<const ModelCore::IRoadModel>& road, std::shared_ptr<RoadData>& roadData,
                  const std::shared_ptr<RoadLineProvider>& roadLines);
    bool updateRoadWidthSolver();
    // Its catchment provider reads stored analyses through these managers.
    void useAnalysisManagers(const std::shared_ptr<analysis::InletAnalysisManager>& inlets);
    // Takes the other helper's road, its data, lines, frame and width, so a
    // second helper on the same road measures none of them again.
    void shareRoad(const InletAnalysisRoadHelper& other);
    bool updateLocalTransforms(const Database* db, const std::wstring& definitionGuid);

    // The road zones starting strictly between the stations, with the
    // profile's elevation there (the station when it has none).
    bool zoneStartsBetweenStations(double a, double b, std::vector<Vec2d>& starts) const;

    // Where the inlet meets its gutter.
    bool calculateInletLocation(const Database* db, const ClassFeatureID& inlet,
                                const std::shared_ptr<const ModelCore::IRoadModel>& road, double offsetFeet,
                                InletLocation& location) const;
    static bool calculateFeatureLocation(const Database* db, const ModelCore::IFeature& feature,
                                         const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                         const std::shared_ptr<LocalCSTransforms>& cs, double offsetFeet,
                                         InletLocation& location);
    // (signed offset, station, found).
    std::tuple<double, double, bool> stationOffsetOfPoint(const Vec3d& point) const;
    bool calculateLocationTypeAndRange(double inletStation, const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                       double& start, double& end);
    bool clipRangeToZone(const Database* db, const ClassFeatureID& inlet, double x, double a, double& start,
                         double& end, std::shared_ptr<GeometryBuffer>& boundary);
    bool calculateUpstreamInlets(api::CoreModel* model, const ClassFeatureID& inlet);
    bool calculateInletsWithinStationRange(api::CoreModel* model, const ClassFeatureID& inlet, double x, double a);
    bool calculateStationRangeFromClosestUpstream(api::CoreModel* model, const ClassFeatureID& inlet, double& start,
                                                  double& end);

    // The buffered road side between the stations that holds the inlet
    // (working frame), and on which side it is.
    bool calcContainedLanesBoundary(const Database* db, const ClassFeatureID& inlet, double start, double end,
                                    std::shared_ptr<GeometryBuffer>& boundary, GutterLocation& gutter) const;
    // Left: left edge, then the centre line back; right: centre line, then the
    // right edge back (model coordinates).
    bool sidePolygons(const std::shared_ptr<RoadLineProvider>& roadLines, double start, double end,
                      std::shared_ptr<GeometryBuffer>& left, std::shared_ptr<GeometryBuffer>& right) const;

    // The catchment of the inlet: the lanes on its side between the
    // closest upstream inlet (or the crest or sag) and itself.
    bool calculateCatchment(const ClassFeatureID& inlet, InletCatchment& catchment) override;
    bool calculateCatchment(const ClassFeatureID& inlet, std::shared_ptr<const ModelCore::IRoadModel>& road,
                            std::shared_ptr<RoadData>& roadData, std::shared_ptr<RoadLineProvider>& roadLines,
                            const std::vector<RoadLocation>& highLowPoints, InletCatchment& catchment);
    // Between two stations, for an inlet whose location is set.
    bool calculateCatchment(std::shared_ptr<const ModelCore::IRoadModel>& road,
                            const std::shared_ptr<RoadLineProvider>& roadLines, double start, double end,
                            const InletData& inletData, InletCatchment& catchment);
    // Between a station and the inlet's own.
    bool calculateCatchment(const ClassFeatureID& inlet, double station, RoadLocationType locationType,
                            InletCatchment& catchment);
    // On a component road, along the gutter found at the curb-line offset.
    bool calculateCurblineCatchment(std::shared_ptr<const ModelCore::IRoadModel>& road, double curbLineOffset,
                                    double start, double end, const InletData& inletData,
                                    InletCatchment& catchment);
    bool catchmentFromClosestUpstream(const ClassFeatureID& inlet, InletCatchment& catchment);
    bool lanesCatchmentBetweenStations(double start, double end, InletCatchment& catchment);
    bool lanesPolygonBetweenStations(double& start, double& end, GeometryBuffer& polygon,
                                     std::vector<CatchmentSectionRecord>& sections, GutterLocation& gutter);
    bool curbLineCatchmentBetweenStations(double start, double end, double offset, InletCatchment& catchment);
    // The strip draining to the gutter at the offset (component roads only).
    bool curbLinePolygonBetweenStations(double& start, double& end, double offset, GeometryBuffer& polygon,
                                        std::vector<CatchmentSectionRecord>& sections, GutterLocation& gutter);
    // Whether the ground beyond the inlet side's curb drains back into the
    // gutter (its next component's "Slope" rises away from the road). True
    // for any road but a component road whose assembly there reads, and
    // when no curb or slope tells otherwise.
    bool checkBeyondCurbSlope(const std::shared_ptr<const ModelCore::IRoadModel>& road, const InletData& data,
                              double station, double insertionOffset, bool leftSide, bool orientation) const;
    // A component road's drainage view, made once per road; null for any
    // other road.
    std::shared_ptr<ComponentRoadDrainageHelper> componentHelper() const;
    // The gutter a component road's inlet drains at its station, reached
    // from its gutter point within half its width; a grate also from the
    // mirrored point. False without a gutter component.
    bool gutterLocationAtInlet(const ComponentRoadDrainageHelper& components, const InletLocation& location,
                               const InletData& data, GutterAtStation& gutter) const;
    bool getCatchmentConfig(const ClassFeatureID& inlet, analysis::CatchmentConfig& config) override;

    // Manning's n, cross slopes and width from the rule; the longitudinal
    // slope from the profile between the stations when it has heights there.
    bool gutterInfoFromRule(double start, double end, analysis::GutterInfo& gutter) const;
    double catchmentRunoffCoefficient() const;
    // Component roads weight their surfaces' coefficients; others have none.
    double componentRunoffCoefficient() const;
    // ΣC·A/ΣA over the components on the inlet's side (half of one on the
    // centre line) between the catchment's stations; false for a road
    // without component sections.
    bool weightedRunoffCoefficient(double& coefficient) const;
    // The rule's largest spread (feet) at the station; lane width in metres,
    // 0 to measure it.
    double allowableSpreadBothSides(double station, RoadLocationType type, double laneWidth) const;
    double allowableSpread(double station, RoadLocationType type, double laneWidth, bool leftSide) const;
    double averageLaneWidth(double station) const;
    // The road data's first lane at the station, where its lane zones count
    // its lanes (the right side's, else the left's), metres; `otherwise`
    // without one there.
    double laneWidthAt(double station, double otherwise) const;
    // A component road's lane on the side (its "Lane" component nearest the
    // edge) and the shoulder at its edge, metres; false without a lane.
    bool laneAndShoulderWidths(double station, bool leftSide, double& laneWidth, double& shoulderWidth) const;
    // What the rule's spread rows read of the road at a station: its road
    // type's name and its design speed (km/h, 0 for none).
    struct SpreadRoadClass {
        std::wstring roadType;
        double designSpeedKph = 0.0;
    };
    SpreadRoadClass spreadRoadClass(double station) const;
    std::shared_ptr<InletAnalysisRule> rule() const { return m_rule; }

    // The spread along the catchment from the inlet's analysed spreads:
    // rising to the inlet, falling across it (on grade) or to the far end
    // (sag). Appends to `spread`.
    bool generateWaterSpread(const InletCatchment& catchment, const WaterSpreadInput& analysed,
                             RoadLocationType type, WaterSpread& spread);
    bool spreadStationRange(double& farEnd, double& firstInletStation, double& secondInletStation) const;
    // `sections`: a component road's, whose curb faces the flow line takes.
    bool spreadBetween(WaterSpread& spread, double start, double end, double spreadAtStart, double spreadAtEnd,
                       const std::shared_ptr<const ComponentRoadSectionSource>& sections = nullptr) const;

private:
    // Whether the helper's road is a component road, asked of the road once.
    bool roadIsComponentRoad() const;
    void finishCatchment(InletCatchment& catchment);
    // The polygon (model coordinates) as the catchment's boundary and area.
    bool setCatchmentBoundary(GeometryBuffer polygon, InletCatchment& catchment) const;
    // How far from the alignment the road drains on a side at a station.
    bool roadEdgeForRunoff(double station, bool leftSide, double& width) const;
    // The component road's strip draining to the gutter, its flow line as
    // section records and the gutter's location and data.
    bool componentStripBetweenStations(const ComponentRoadDrainageHelper& components, const GutterAtStation& found,
                                       double& start, double& end, GeometryBuffer& polygon,
                                       std::vector<CatchmentSectionRecord>& sections, GutterLocation& gutter) const;
    // The centre line, then the road-width solver's edge on the side back
    // along the lines' stations, closed.
    bool roadWidthOutline(const GeometryBuffer& centre, const GeometryBuffer& edge, bool left,
                          GeometryBuffer& polygon) const;
    // Whether the data is of the helper's road.
    bool ownsRoadData(const std::shared_ptr<RoadData>& data) const;

    Database* m_db = nullptr;
    api::CoreModel* m_model = nullptr;
    ClassFeatureID m_inlet;
    std::shared_ptr<InletAnalysisRule> m_rule;
    std::shared_ptr<const ModelCore::IRoadModel> m_road;
    std::shared_ptr<RoadLineProvider> m_roadLines;
    std::shared_ptr<RoadData> m_roadData;
    double m_laneWidth = 0.0;
    std::vector<RoadLocation> m_highLowPoints;
    std::shared_ptr<LocalCSTransforms> m_localTransforms;
    std::vector<UpstreamInlet> m_upstreamInlets;
    InletLocation m_inletLocation;
    RoadLocationType m_locationType = WaterCore::RoadUtils::OnGrade;
    std::vector<double> m_governingStations;
    std::shared_ptr<RoadWidthSolver> m_widthSolver;
    std::wstring m_roadStyleName;
    InletCatchment m_catchment;
    std::shared_ptr<InletDataHelper> m_inletDataHelper;
    InletData m_inletData;
    std::shared_ptr<CompositeInletCatchmentProvider> m_catchmentProvider;
    // Whether m_componentRoadOf is a component road, while it is the road.
    mutable std::weak_ptr<const ModelCore::IRoadModel> m_componentRoadOf;
    mutable bool m_isComponentRoad = false;
    mutable std::shared_ptr<ComponentRoadDrainageHelper> m_componentHelper;
    mutable std::shared_ptr<const ModelCore::IRoadModel> m_componentRoad; // the road it was made for
};

} // namespace kvon
