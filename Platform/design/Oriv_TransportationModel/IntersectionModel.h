#pragma once

// The model core's intersection: a junction of straight arms around a
// centre, kept as the record "JunctionData" (JSON) of its row in the
// junction class (type 214), with one row per region in the
// intersection-region class (type 53). A region is the corner between an arm
// and the next one counter-clockwise; its curb return is an arc tangent to
// both arms' edges, and each of its sides may carry a widening. Arms may
// carry centre-turn lanes. A geometric stand-in, not an engineering solver:
// no turning paths, no lane markings beyond their outline; the warnings
// shown while it is edited are the roads plug-in's, in the words given here.
//
// The cache makes one for every junction row whose record is of kind 0
// (RegisterFeatureFactory). Main thread only.

#include <Oriv_ModelCore/IIntersectionArmManip.h>
#include <Oriv_ModelCore/IIntersectionModel.h>
#include <Oriv_ModelCore/IIntersectionRegionManip.h>

#include <QString>

#include <limits>
#include <memory>
#include <string>
#include <vector>

class QJsonObject;

namespace kvon {

class Database;

class IntersectionModel final : public ModelCore::IIntersectionModel,
                                private ModelCore::IIntersectionModel::RegionReader,
                                private ModelCore::IIntersectionModel::ArmReader,
                                private ModelCore::IIntersectionModel::GeometryQueries,
                                private ModelCore::IIntersectionModel::PreviewTransaction,
                                private ModelCore::IIntersectionModel::Rebuilder,
                                private ModelCore::IIntersectionRegionManip,
                                private ModelCore::IIntersectionArmManip,
                                private ModelCore::IIntersectionModel::Settings,
                                private ModelCore::IJunctionModel::TypeConverter {
public:
    struct ArmSpec {
        Vec3d direction;         // plan direction away from the centre
        double halfWidth = 3.6;  // centreline to edge
        double length = 60.0;
        ClassFeatureID road;     // the arm's road, if any
        // Where the arm's road passes the centre (plan metres along the road)
        // and which way the arm runs along it (+1 onwards, -1 back): the
        // road is cut back from there to the arm's mouth. NaN: not cut.
        double roadStation = std::numeric_limits<double>::quiet_NaN();
        int roadDirection = 1;
        // The road's centreline heights along the arm (evenly from the
        // centre to its end; empty: on the ground), whether it is the road
        // that goes through and its cross slope: the junction's surface
        // follows them (JunctionSurface).
        std::vector<double> heights{};
        bool main = false;
        double crossSlope = 0.0;
    };

    // The words of the junction checks (untranslated, context
    // "Intersection"): a corner sharper than SharpestCornerDegrees, and arms
    // that overlap where a curb return should part them.
    static constexpr double SharpestCornerDegrees = 30.0;
    static const char* SharpCornerWarning();
    static const char* OverlapWarning();

    // A new intersection stored in `db` (the junction and region classes are
    // added when missing); null, with `error`, when fewer than three arms are
    // given, two arms point the same way, a row cannot be written or no
    // junction can be built on the arms: they overlap still where they end,
    // so its outline would cross itself (`error` is then SharpCornerWarning
    // when a corner is sharper than SharpestCornerDegrees, else
    // OverlapWarning).
    static std::shared_ptr<IntersectionModel> Create(Database* db, int64_t context, const Vec3d& centre,
                                                     const std::vector<ArmSpec>& arms, double radius,
                                                     QString* error = nullptr);
    // Writes an intersection record (and new region rows) over an existing
    // junction row; false, with `error`, as Create.
    static bool StoreInto(Database* db, const ClassFeatureID& junction, const Vec3d& centre,
                          const std::vector<ArmSpec>& arms, double radius, QString* error = nullptr);
    // Whether the junction row already holds, byte for byte, the record
    // StoreInto would write (its region rows kept): storing it again would
    // change nothing but the region rows' ids.
    static bool StoredAs(const Database* db, const ClassFeatureID& junction, const Vec3d& centre,
                         const std::vector<ArmSpec>& arms, double radius);
    // The factory of the junction class, for intersections and roundabouts.
    static void RegisterFeatureFactory();
    static void UnregisterFeatureFactory();
    static const std::wstring& _JunctionData();

    IntersectionModel(const Database* db, const ClassFeatureID& id, std::wstring guid, const BBox2d& extent,
                      int64_t context);
    ~IntersectionModel() override;

    // False when the row holds no intersection record.
    bool load();
    // An intersection that cannot be edited (planning roads); stored by the next update.
    void setEditable(bool editable);
    void setDesignatedRegion(int region);
    int armCount() const;

    // IJunctionModel
    int junctionKind() const override;
    Vec3d junctionPoint() const override;
    ModelCore::IJunctionModel::TypeConverter* typeConverter() override;

    // IIntersectionModel
    bool canEdit() const override;
    void refresh() override;
    ModelCore::IIntersectionModel::RegionReader* regionReader() override;
    ModelCore::IIntersectionRegionManip* regionManip() override;
    ModelCore::IIntersectionModel::ArmReader* armReader() override;
    ModelCore::IIntersectionArmManip* armManip() override;
    ModelCore::IIntersectionModel::GeometryQueries* geometryQueries() override;
    ModelCore::IIntersectionModel::PreviewTransaction* previewTransaction() override;
    ModelCore::IIntersectionModel::Rebuilder* rebuilder() override;
    ModelCore::JunctionArmID armFor(int region, bool incoming) const override;
    std::vector<Vec3d> referencePoints() const override;
    bool supportsFreeFlow(bool flag) const override;
    ModelCore::IIntersectionModel::Settings* settings() override;
    bool applyUpdate(const std::function<bool(ModelCore::IIntersectionModel&)>& change, BBox2d& changed) override;

private:
    struct Record;
    static bool MakeRecord(const Vec3d& centre, const std::vector<ArmSpec>& arms, double radius, Record& record,
                           QString* error);
    static QJsonObject RecordJson(const Record& record);

    // RegionReader and IIntersectionRegionManip
    int regionCount() const override;
    std::shared_ptr<const ModelCore::IntersectionRegion> region(int region) const override;
    bool sideFlag(int region, bool incoming) const override;
    bool hasWidening(int region, bool incoming) const override;
    double wideningOffset(int region, bool incoming) const override;
    double wideningLaneWidth(int region, bool incoming) const override;
    int wideningLaneCount(int region, bool incoming) const override;
    bool checkPoint(int region, bool incoming, Vec3d& point) const override;
    ClassFeatureID regionId(int region) const override;
    int designatedRegion() const override;
    bool radiusThroughPoint(int region, const Vec3d& point, double& radius) const override;
    bool setRadius(int region, double radius) override;
    bool maxRadius(int region, double& radius) const override;
    ClassFeatureID armFeatureId(int region, bool incoming) const override;
    bool armDirectionFlag(int region, bool incoming) const override;
    bool setWideningLengths(int region, bool incoming, double widening, double transition) override;
    bool addWidening(int region, bool incoming, int lanes, double widening, double transition) override;
    bool setTransitionLength(int region, bool incoming, double transition) override;
    bool setWideningLaneCount(int region, bool incoming, int lanes) override;
    bool setYieldLineOffset(int region, bool incoming, double offset) override;
    bool resetTurningZone(int region, bool keepWidenings, bool force) override;
    bool resetWidening(int region, bool incoming, bool force) override;

    // ArmReader and IIntersectionArmManip
    bool armOf(int region, bool incoming, ModelCore::JunctionArmID& arm, bool& flag) const override;
    bool hasCenterTurnLane(const ModelCore::JunctionArmID& arm) const override;
    int centerTurnLaneCount(const ModelCore::JunctionArmID& arm) const override;
    bool canAddCenterTurnLane(const ModelCore::JunctionArmID& arm) const override;
    bool setCenterTurnLanes(const ModelCore::JunctionArmID& arm, int count, double widening,
                            double transition) override;
    bool setCenterTurnTransitionLength(const ModelCore::JunctionArmID& arm, double transition) override;
    bool setCenterTurnLaneCount(const ModelCore::JunctionArmID& arm, int count) override;
    bool resetLaneMarkings(const ModelCore::JunctionArmID& arm, bool a, bool b, bool c) override;
    bool resetCenterTurnLane(const ModelCore::JunctionArmID& arm) override;

    // GeometryQueries
    std::shared_ptr<GeometryBuffer> zoneOutline(int kind, int region) const override;
    std::shared_ptr<const ModelCore::IHorizGeomInfo> armCenterline(const ClassFeatureID& arm) const override;
    bool allowsWidening(int region, bool incoming) const override;
    double yieldLineStation(int region, bool incoming) const override;
    double yieldLineLateralOffset(int region, bool incoming) const override;
    double yieldLineReferenceStation(int region, bool incoming) const override;
    double maxYieldLineOffset(int region, bool incoming) const override;
    double laneWidth(int region, bool incoming) const override;
    bool pointAt(int region, bool incoming, double station, double offset, Vec3d& point) const override;
    bool centerTurnWidths(int region, bool incoming, double& first, double& second) const override;
    bool centerTurnStations(int region, bool incoming, double& inner, double& boundary, double& outer) const override;
    bool centerTurnOffsets(int region, bool incoming, double& narrow, double& full) const override;
    std::shared_ptr<GeometryBuffer> centerTurnOutline(int region, bool incoming) const override;
    std::shared_ptr<GeometryBuffer> centerTurnOutlineFor(int region, bool incoming, double inner, double boundary,
                                                         double outer) const override;
    std::shared_ptr<GeometryBuffer> edgeBetween(int region, bool incoming, double from, double to,
                                                double offset) const override;

    // PreviewTransaction and Rebuilder
    void begin() override;
    void end() override;
    void cancel() override;
    bool isRunning() const override;
    bool rebuild(bool regions, bool widenings, bool laneMarkings, bool centerTurnLanes, bool force) override;

    // Settings
    ModelCore::IntersectionJunctionSettings junctionSettings() const override;
    bool setJunctionSettings(const ModelCore::IntersectionJunctionSettings& settings) override;
    ModelCore::IntersectionCurbReturnSettings curbReturn(int region) const override;
    bool setCurbReturn(int region, const ModelCore::IntersectionCurbReturnSettings& settings) override;
    double maxCurbReturnOffset(int region) const override;
    ModelCore::IntersectionWideningSettings widening(int region, bool incoming) const override;
    bool setWidening(int region, bool incoming, const ModelCore::IntersectionWideningSettings& settings) override;
    std::vector<int> turnArrows(int region, bool incoming) const override;
    int allowedTurnArrows(int region, bool incoming) const override;
    bool setTurnArrows(int region, bool incoming, const std::vector<int>& arrows) override;
    std::wstring designVehicleListKey() const override;
    std::vector<ModelCore::IntersectionDesignVehicle> designVehicles() const override;

    // TypeConverter
    bool convert(bool isIntersection) override;

    bool store(BBox2d& changed);
    bool validRegion(int region) const;

    const Database* m_db;
    std::unique_ptr<Record> m_state;
    std::unique_ptr<Record> m_previewStart; // set while a preview runs
};

} // namespace kvon
