#pragma once

// The road model of a design road: the model core's view of a constrained
// definition whose asset is a road, over the design geometry kept in its
// row. The cache makes it for such a definition once
// RegisterRoadModelFactory has run; for any other row it keeps the plain
// feature. The same registration makes new roads from a creation context:
// an empty geometry on the context's position, row -1 until stored. Edits
// through its geometry, profile and constraint manager change the loaded
// geometry only; its update interface writes the definition row and the
// road row (inside the caller's model change), and a new road then takes
// its definition's identity.

#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_DesignGeometryCore/SuperelevationDesign.h>
#include <Oriv_TransportationModel/RoadLaneWidths.h>
#include <Oriv_TransportationModel/RoadZones.h>

#include <functional>

#include <memory>
#include <string>

namespace kvon {

class Database;
class DesignGeometryDef;
class RoadZones;

namespace ModelCore {
struct RoadCreationContext;
}

class DesignRoadModel : public ModelCore::IRoadModel, private ModelCore::IFeatureUpdate {
public:
    DesignRoadModel(const Database* db, const ClassFeatureID& definition, ClassType classType, std::wstring guid,
                    const BBox2d& extent, int64_t context, std::shared_ptr<DesignGeometryDef> geometry);
    ~DesignRoadModel() override;

    // A new road of the context's class; null when the database has no
    // such class or no constrained-definition class can be made.
    static std::shared_ptr<DesignRoadModel> Create(Database* db, int64_t context,
                                                   const ModelCore::RoadCreationContext& creation);

    // Registers the factory of ClassType_ConstrainedDefinition and the
    // creator of new roads with the model core's cache.
    static void RegisterRoadModelFactory();
    static void UnregisterRoadModelFactory();

    ModelCore::IFeatureUpdate* getFeatureUpdate() override;
    // The ground its rows are laid on while the geometry has no profile
    // (none: at the reference point's height).
    void setGroundElevation(DesignGeometryFeaturizerBase::GroundElevation ground) { m_ground = std::move(ground); }
    // Why the last write-back wrote nothing; empty after one that wrote.
    const std::wstring& lastError() const { return m_lastError; }

    // A stored road keeps its zones with its definition; a road not stored
    // yet has none and only its geometry is edited.
    std::shared_ptr<ModelCore::IZoneReader> zoneReader() const override;
    std::shared_ptr<ModelCore::IZoneEditor> zoneEditor() const override;
    bool isGeometryOnly() const override;
    // A road styled with an instanced assembly (a converted one) or whose
    // definition keeps components of its own.
    bool isComponentRoad() const override;
    bool getAssociatedFeatures(std::vector<ClassFeatureID>& features) const override;
    bool isEditable() const override;
    bool isEditable(bool& locked, bool& notDesigned) const override;
    bool getReferencePoint(Vec3d& point) const override;
    std::shared_ptr<const ModelCore::IRoadGeometry> getRoadGeometry() const override;

    std::shared_ptr<IDesignGeometryDef> getDesignGeometry() const override;
    std::shared_ptr<ConstraintManager> constraintManager() const override;
    std::shared_ptr<const ModelCore::IHorizGeomInfo> horizontalGeometry() const override;
    std::shared_ptr<ModelCore::IProfileGeomManip> getProfileManip() const override;
    // The style the road's feature row names (its manual style, else its
    // rule style); null when the definition has no road row.
    std::shared_ptr<ModelCore::IRoadStyleProvider> getStyleProvider() const override;
    // A component road takes superelevation; its settings travel in the
    // loaded geometry, so the road's update interface stores them.
    bool getRoadWidths(double start, double end, double& left, double& right) const override;
    // Tapers `lanes` (of this road, its row reaching `left` and `right`) to
    // the widths it meets: its bridges' decks, the roads its ends run on into.
    void taperLanes(RoadLaneWidths& lanes, double left, double right) const;
    bool supportsSuperelevation() const override;
    std::shared_ptr<ModelCore::Superelevation::ISuperelevation> superelevation() const override;
    // The road row's function; the speed of the design speeds at the
    // station, else the row's speed (both km/h).
    ModelCore::RoadClass roadClass(double station) const override;
    // The road row that names the definition as its parent; invalid for none.
    ClassFeatureID roadRowID() const;
    // What a component road's cross section gives its superelevation (its
    // lanes' width and count a side, their crown slope), read by whoever
    // draws the sections; false or none: the inputs as they come. Set once
    // for the process; empty removes it.
    using SuperelevationSectionProvider =
        std::function<bool(const Database& db, const ClassFeatureID& roadRow, SuperelevationDesign::Inputs& inputs)>;
    static void SetSuperelevationSectionProvider(SuperelevationSectionProvider provider);
    // How far a road row reaches to each side at `along` metres from its
    // start (RoadSideGradings::SideWidthsOf), widened where the lane zones
    // of its design say; a row of no design as SideWidthsOf gives.
    static void SideWidthsAlong(const Database& db, const ClassFeatureID& roadRow, double along, double& left,
                                double& right);
    // The same where it changes: (along, left, right) at the road's start,
    // where a side starts or stops widening, and at its end; false (none)
    // for a road whose lane zones leave it as wide as its row.
    static bool SideWidthProfile(const Database& db, const ClassFeatureID& roadRow, std::vector<Vec3d>& profile);
    // The widths a definition's lane zones add to each side of a road whose
    // lanes are `laneWidth` wide (its road row's lane counts the default);
    // empty without lane zones or a readable definition. `start` and `end`,
    // when given, get the road's first and last station.
    static RoadLaneWidths LaneZoneWidths(const Database& db, int64_t definitionRow, double laneWidth,
                                         double* start = nullptr, double* end = nullptr);
    // The road row of a definition row; invalid for none.
    static ClassFeatureID RoadRowOfDefinition(const Database& db, int64_t definitionRow);
    // Files the side gradings of the stored road anew in the caller's change
    // of the model, for when what cuts them changed without the road (a
    // bridge laid out, moved or removed). False when there is no stored road
    // or its gradings could not be written.
    bool refileGradings(Database& db) const;

private:
    struct NewRoad;
    DesignRoadModel(Database* db, std::unique_ptr<NewRoad> creation, int64_t context);
    bool commit() override;
    bool commitExisting();
    // The road row that names the definition as its parent; -1 for none.
    int64_t roadRow(ClassID& roadClass) const;
    static int64_t roadRowOf(const Database* db, int64_t definitionRow, const std::wstring& guid, ClassID& roadClass);
    static bool findCrossings(const Database* db, int64_t definitionRow,
                              const std::shared_ptr<const DesignGeometryDef>& geometry,
                              std::vector<ModelCore::HorizCrossing>& crossings, int classType, double tolerance);

    const Database* m_db;
    std::unique_ptr<NewRoad> m_new; // the writer of a road not stored yet
    std::shared_ptr<DesignGeometryDef> m_geometry;
    std::shared_ptr<ModelCore::IProfileGeomManip> m_profile;
    std::wstring m_lastError;
    DesignGeometryFeaturizerBase::GroundElevation m_ground;
    // Made on first use for a component road.
    std::shared_ptr<RoadZones> zones() const;
    // What the road row gives the zones (style, lanes, grading).
    RoadZones::Defaults rowDefaults() const;
    mutable std::shared_ptr<RoadZones> m_zones;
};

} // namespace kvon
