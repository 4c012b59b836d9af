#pragma once

// The model core's roundabout: straight arms around a reference point that
// meet a roundel (inscribed circle, apron and central island on a tilted
// plane around a centre that may be offset from the reference point). Each
// arm's road hands over to the roundabout at its blend point, a distance
// along the road from the reference point. Kept as the record
// "JunctionData" (JSON, kind 1) of its row in the junction class (type 214),
// beside the intersections (kind 0). A geometric stand-in, not an
// engineering solver: no entry paths, deflection or sight checks.
//
// The cache makes it through IntersectionModel's factory of the junction
// class. Main thread only.

#include <Oriv_ModelCore/IRoundaboutArmManip.h>
#include <Oriv_ModelCore/IRoundaboutModel.h>
#include <Oriv_ModelCore/IRoundaboutRoundelManip.h>
#include <Oriv_TransportationModel/IntersectionModel.h>

#include <QString>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class Database;

class RoundaboutModel final : public ModelCore::IRoundaboutModel,
                              private ModelCore::IRoundaboutModel::Constraints,
                              private ModelCore::IRoundaboutModel::PreviewSession,
                              private ModelCore::IRoundaboutModel::Arms,
                              private ModelCore::IRoundaboutModel::Roundel,
                              private ModelCore::IRoundaboutModel::ZoneGeometry,
                              private ModelCore::IRoundaboutModel::Updater,
                              private ModelCore::IRoundaboutModel::Updater::ChangeState,
                              private ModelCore::IRoundaboutArmManip,
                              private ModelCore::IRoundaboutRoundelManip,
                              private ModelCore::IJunctionModel::TypeConverter {
public:
    struct ArmSpec {
        Vec3d direction;         // plan direction away from the reference point
        double halfWidth = 3.6;  // centreline to edge
        double length = 60.0;    // of the arm's road
        double blendDistance = -1.0; // -1: the smallest that fits
        bool atArmEnd = true;    // the road ends at the roundabout
        ClassFeatureID road;
        // As IntersectionModel::ArmSpec: where the road passes the reference
        // point and which way the arm runs along it; the road is cut back
        // from there to the arm's blend point. NaN: not cut.
        double roadStation = std::numeric_limits<double>::quiet_NaN();
        int roadDirection = 1;
        // As IntersectionModel::ArmSpec: the road's heights along the arm,
        // whether it goes through and its cross slope; the roundabout's
        // surface follows them (JunctionSurface).
        std::vector<double> heights{};
        bool main = false;
        double crossSlope = 0.0;
    };
    struct RoundelSpec {
        double icdRadius = 15.0;
        double apronRadius = 10.0;
        double islandRadius = 8.0;
        double minBlendDistance = 20.0;
        double maxBlendDistance = 60.0;
    };

    // The roundabout's arm along an intersection's arm: same road, width
    // and cut-back, the blend point the smallest that fits.
    static ArmSpec ArmOf(const IntersectionModel::ArmSpec& arm);

    // A new roundabout stored in `db` (the junction class is added when
    // missing); null, with `error`, when fewer than three arms are given, two
    // arms point the same way, the roundel does not fit or a row cannot be
    // written.
    static std::shared_ptr<RoundaboutModel> Create(Database* db, int64_t context, const Vec3d& centre,
                                                   const std::vector<ArmSpec>& arms, const RoundelSpec& roundel,
                                                   QString* error = nullptr);
    // Writes a roundabout record over an existing junction row; false when
    // the roundel cannot be laid out on those arms.
    static bool StoreInto(Database* db, const ClassFeatureID& junction, const Vec3d& centre,
                          const std::vector<ArmSpec>& arms, QString* error = nullptr);
    // Null when the row holds no roundabout record.
    static std::shared_ptr<RoundaboutModel> Load(const Database* db, const ClassFeatureID& id,
                                                 const std::wstring& guid, const BBox2d& extent, int64_t context);

    RoundaboutModel(const Database* db, const ClassFeatureID& id, std::wstring guid, const BBox2d& extent,
                    int64_t context);
    ~RoundaboutModel() override;

    // IJunctionModel
    int junctionKind() const override;
    Vec3d junctionPoint() const override;
    ModelCore::IJunctionModel::TypeConverter* typeConverter() override;

    // IRoundaboutModel
    Vec3d referencePoint() const override;
    std::wstring attribute(const std::string& key) const override;
    bool setAttribute(const std::string& key, const std::wstring& value) override;
    void refresh() override;
    ModelCore::IRoundaboutModel::Constraints* constraints() override;
    ModelCore::IRoundaboutModel::PreviewSession* previewSession() override;
    ModelCore::IRoundaboutModel::Arms* arms() override;
    ModelCore::IRoundaboutArmManip* armManip() override;
    ModelCore::IRoundaboutModel::Roundel* roundel() override;
    ModelCore::IRoundaboutRoundelManip* roundelManip() override;
    ModelCore::IRoundaboutModel::ZoneGeometry* zoneGeometry() override;
    ModelCore::IRoundaboutModel::Updater* updater() override;

private:
    struct Record;

    bool load();
    bool store();

    // Constraints
    int hasError() const override;
    std::wstring warningCode() const override;
    double minBlendDistance() const override;
    double maxBlendDistance() const override;
    // PreviewSession
    void begin() override;
    void commit() override;
    void rollback() override;
    bool isOpen() const override;
    // Arms and IRoundaboutArmManip
    int count() const override;
    std::shared_ptr<const ArmRoad> armRoad(int arm) const override;
    bool armGeometries(int arm, ModelCore::RoundaboutArmGeometries& geometries) const override;
    int roundaboutAtArmEnd(int arm) const override;
    double maxBlendDistance(int arm) const override;
    double blendDistance(int arm) const override;
    Vec3d blendPoint(int arm) const override;
    bool previewArmGeometries(int arm, ModelCore::RoundaboutArmGeometries& geometries) const override;
    bool setBlendPoint(int arm, const BlendPointParams& params) override;
    // Roundel and IRoundaboutRoundelManip
    bool geometries(ModelCore::RoundaboutRoundelGeometries& geometries) const override;
    Vec3d centre() const override;
    Vec3d centreOffset() const override;
    double planeSlope() const override;
    double planeBearing() const override;
    double icdRadius() const override;
    double apronRadius() const override;
    double islandRadius() const override;
    Range icdRadiusRange() const override;
    Range apronRadiusRange() const override;
    Range islandRadiusRange() const override;
    Range centreElevationRange() const override;
    int circulatingLanes() const override;
    std::pair<int, int> circulatingLanesRange() const override;
    Range planeSlopeRange() const override;
    Vec3d icdGripPoint() const override;
    Vec3d apronGripPoint() const override;
    Vec3d islandGripPoint() const override;
    Vec3d bearingGripPoint() const override;
    Vec3d slopeGripPoint() const override;
    std::shared_ptr<GeometryBuffer> planeGuide(int which) const override;
    bool previewGeometries(ModelCore::RoundaboutRoundelGeometries& geometries) const override;
    bool setCentre(const Vec3d& centre) override;
    bool setIcdRadius(double radius) override;
    bool setApronRadius(double radius) override;
    bool setIslandRadius(double radius) override;
    bool setCirculatingLanes(int lanes) override;
    bool setPlaneSlope(double slope) override;
    bool setPlaneBearing(double degrees) override;
    // ZoneGeometry
    void setLocalTransforms(const Transform& modelToLocal, const Transform& localToModel) override;
    std::shared_ptr<GeometryBuffer> zoneOutline(int zoneType, int arm) const override;
    // Updater
    bool needsPreparation() const override;
    void prepare() override;
    const ModelCore::IRoundaboutModel::Updater::ChangeState* changeState() const override;
    bool apply() override;
    bool hasChanges() const override;
    // TypeConverter
    bool convert(bool isIntersection) override;

    bool validArm(int arm) const;

    const Database* m_db;
    std::unique_ptr<Record> m_state;
    std::unique_ptr<Record> m_stored;       // what the rows hold
    std::unique_ptr<Record> m_previewStart; // set while a preview session is open
    Transform m_toLocal;
    Transform m_toModel;
};

} // namespace kvon
