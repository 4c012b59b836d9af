#include "DesignRoadModel.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/HorizGeomInfo.h>
#include <Oriv_DesignGeometryCore/ProfileGeomManip.h>
#include <Oriv_DesignGeometryCore/SuperelevationDesign.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadGeometry.h>
#include <Oriv_ModelCore/IRoadStyleProvider.h>
#include <Oriv_ModelCore/RoadCreationContext.h>
#include <Oriv_Data/Road.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_TransportationModel/RoadLaneWidths.h>
#include <Oriv_TransportationModel/RoadWidthTapers.h>
#include <Oriv_TransportationModel/RoadSideGradings.h>
#include <Oriv_TransportationModel/RoadZones.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

// The surveyed ground under the alignment every 10 m and at its element
// ends, the existing ground that profiles are designed against, in model
// heights (the profile's own).
std::vector<std::pair<double, double>> drmGroundAlong(const Database* db, const DesignGeometryDef& geometry)
{
    if (!db)
        return {};
    // The generator only reads the model.
    const TileMeshGenerator terrain(const_cast<Database*>(db));
    return TransportationModelUtilities::getEGProfilePoints(geometry, terrain, 10.0);
}

// Where the contours of `crossed` cross the alignment's line (stations
// along it) in plan: the station on the alignment and the crossed line's z.
void drmCrossingsOf(const std::vector<std::pair<double, Vec3d>>& line, const GeometryBuffer& crossed,
                    const ClassFeatureID& feature, double tolerance, std::vector<ModelCore::HorizCrossing>& out)
{
    for (int c = 0; c < crossed.cntr_count(); ++c) {
        const size_t first = crossed.cntr_start(c);
        const size_t count = crossed.cntr_size(c);
        for (size_t k = first; k + 1 < first + count; ++k) {
            const Vec3d q0 = crossed.GetPoint(k);
            const Vec3d q1 = crossed.GetPoint(k + 1);
            for (size_t i = 0; i + 1 < line.size(); ++i) {
                const Vec3d& p0 = line[i].second;
                const Vec3d& p1 = line[i + 1].second;
                const double rx = p1.x - p0.x, ry = p1.y - p0.y;
                const double sx = q1.x - q0.x, sy = q1.y - q0.y;
                const double denominator = rx * sy - ry * sx;
                if (std::fabs(denominator) < 1e-12)
                    continue; // parallel pieces do not cross
                const double t = ((q0.x - p0.x) * sy - (q0.y - p0.y) * sx) / denominator;
                const double u = ((q0.x - p0.x) * ry - (q0.y - p0.y) * rx) / denominator;
                // The tolerance widens both pieces by that much at their ends.
                const double tt = tolerance / std::max(std::hypot(rx, ry), 1e-12);
                const double tu = tolerance / std::max(std::hypot(sx, sy), 1e-12);
                if (t < -tt || t > 1.0 + tt || u < -tu || u > 1.0 + tu)
                    continue;
                const double station = line[i].first + (line[i + 1].first - line[i].first) * std::clamp(t, 0.0, 1.0);
                const double elevation = q0.z + (q1.z - q0.z) * std::clamp(u, 0.0, 1.0);
                // A crossing on the joint of two pieces is found by both.
                const bool seen = std::any_of(out.begin(), out.end(), [&](const ModelCore::HorizCrossing& x) {
                    return x.feature == feature && std::fabs(x.station - station) < 1e-6;
                });
                if (!seen)
                    out.push_back({feature, station, elevation});
            }
        }
    }
}

// A profile made from the ground holds model heights: the road's reference
// point goes to height 0, where the profile view, which adds the reference
// height to profile heights, and the 3-D view read them alike.
class DesignRoadProfile : public ProfileGeomManip {
public:
    DesignRoadProfile(const Database* db, const std::shared_ptr<DesignGeometryDef>& geometry)
        : ProfileGeomManip(geometry->getConstraintManager()), m_geometry(geometry)
    {
        // The manipulator lives with the road, within the session of its model.
        const std::weak_ptr<DesignGeometryDef> weak = geometry;
        setGroundSampler([db, weak]() {
            const auto locked = weak.lock();
            return locked ? drmGroundAlong(db, *locked) : std::vector<std::pair<double, double>>();
        });
    }
    bool reCreateProfile() override { return atModelHeights(ProfileGeomManip::reCreateProfile()); }
    bool reCreateDrapedProfile() override { return atModelHeights(ProfileGeomManip::reCreateDrapedProfile()); }

private:
    bool atModelHeights(bool made) const
    {
        if (const auto geometry = m_geometry.lock(); made && geometry) {
            const Vec3d reference = geometry->getReferencePoint();
            geometry->setReferencePoint(Vec3d(reference.x, reference.y, 0.0), nullptr);
        }
        return made;
    }
    std::weak_ptr<DesignGeometryDef> m_geometry;
};

class DesignRoadGeometryLength : public ModelCore::IRoadGeometry {
public:
    explicit DesignRoadGeometryLength(std::shared_ptr<const DesignGeometryDef> geometry)
        : m_geometry(std::move(geometry))
    {
    }
    double getLength() const override { return m_geometry->getConstraintManager()->horizontal().length(); }

private:
    std::shared_ptr<const DesignGeometryDef> m_geometry;
};

class DesignRoadStyleName : public ModelCore::IRoadStyleProvider {
public:
    explicit DesignRoadStyleName(std::wstring name) : m_name(std::move(name)) {}
    std::wstring getStyleName() const override { return m_name; }

private:
    std::wstring m_name;
};

// The plan extent the definition row was written with; empty without it.
BBox2d definitionExtent(const Database& db, int64_t row)
{
    ConstrainedDefinition definition(&db);
    if (!definition.isValid() || !definition.queryID(row))
        return BBox2d();
    const BBox2d extent = definition.getExtent();
    definition.endQuery();
    return extent;
}

std::wstring designRoadText(const CityFeature& row, const std::wstring& column)
{
    const fdo::Value value = row.get(column);
    return value.IsNull() ? std::wstring() : value.AsString();
}

// What a road's zones default to: its row's style, lane counts and grading.
RoadZones::Defaults designRoadRowDefaults(const Database* db, ClassID roadClass, int64_t row)
{
    RoadZones::Defaults defaults;
    CityFeature road(db, roadClass);
    if (row >= 0 && road.isValid() && road.queryID(row)) {
        defaults.style = designRoadText(road, CityFeature::_ManualStyle());
        const auto lanes = [&road](const std::wstring& column, int& out) {
            const fdo::Value value = road.get(column);
            if (value.IsNumber() && value.AsInt64() >= 0)
                out = int(value.AsInt64());
        };
        lanes(Road::_LanesForward(), defaults.lanesForward);
        lanes(Road::_LanesBackward(), defaults.lanesBackward);
        const std::wstring grading = designRoadText(road, Road::_GradingData());
        if (!grading.empty())
            defaults.grading = Dom::FromJson(QString::fromStdWString(grading).toStdString());
        road.endQuery();
    }
    return defaults;
}

DesignRoadModel::SuperelevationSectionProvider& designRoadSuperelevationSection()
{
    static DesignRoadModel::SuperelevationSectionProvider provider;
    return provider;
}

// The lanes of the road's cross section where it has one, else its row's
// lane counts with the usual lane and crown.
SuperelevationDesign::Inputs designRoadSuperelevationInputs(const Database* db, const ClassFeatureID& roadRow,
                                                            const RoadZones::Defaults& row)
{
    SuperelevationDesign::Inputs inputs;
    inputs.lanesPerSide = std::max({1, row.lanesForward, row.lanesBackward});
    SuperelevationDesign::Inputs section = inputs;
    if (db && roadRow.isValid() && designRoadSuperelevationSection()
        && designRoadSuperelevationSection()(*db, roadRow, section) && section.laneWidth > 0.0
        && section.lanesPerSide > 0 && std::isfinite(section.nominalSlope))
        inputs = section;
    return inputs;
}

// Every commit of a design road, by whichever tool, files its side
// gradings anew with it: drawn, its alignment edited or its profile.
std::wstring designRoadFileGradings(Database& db, const ClassFeatureID& feature,
                                    const std::shared_ptr<DesignGeometryDef>& geometry)
{
    if (!geometry || db.GetClassType(feature.classID) != ClassType_Road)
        return std::wstring();
    const RoadZones::Defaults defaults = designRoadRowDefaults(&db, feature.classID, feature.featureID);
    const RoadZones zones(geometry, std::make_shared<HorizGeomInfo>(geometry), defaults);
    // Empty while the road's superelevation is not applied.
    const auto curves =
        SuperelevationDesign(geometry->getConstraintManager(), designRoadSuperelevationInputs(&db, feature, defaults))
            .getAllCurvesSuperElevData();
    if (!RoadSideGradings::Update(&db, feature, *geometry, &zones, curves))
        return L"the road's gradings were not written";
    return std::wstring();
}

} // namespace

// What a new road is stored with: its class, style, function and speed go
// into the road row where the class has those columns.
struct DesignRoadModel::NewRoad : DesignGeometryFeaturizerBase {
    NewRoad(Database* db, const ModelCore::RoadCreationContext& creation)
        : DesignGeometryFeaturizerBase(db),
          style(creation.styleName),
          function(creation.roadFunction),
          speed(creation.designSpeed)
    {
    }
    // A new road starts with a profile on its ground, as a drawn one does.
    void prepareGeometry(DesignGeometryDef& geometry) override
    {
        ProfileGeomManip::FitNewProfileToGround(
            geometry, [this](double x, double y, double& z) { return groundElevationAt(x, y, z); });
    }
    void prepareNewAsset(CityObject& asset) const override
    {
        const auto* def = asset.getTableDef();
        const auto setIf = [&](const std::wstring& column, const fdo::Value& value) {
            if (def && def->IndexOf(column) > 0)
                asset.set(column, value);
        };
        if (!style.empty())
            setIf(CityFeature::_ManualStyle(), fdo::Value(style));
        Road::SetClassValues(asset, function, speed);
    }

    std::wstring style;
    std::wstring function;
    double speed = 0.0;
};

std::shared_ptr<DesignRoadModel> DesignRoadModel::Create(Database* db, int64_t context,
                                                         const ModelCore::RoadCreationContext& creation)
{
    const ClassID roadClass = db && !creation.className.empty() ? db->GetClassID(creation.className) : ClassID(-1);
    if (roadClass < 0) {
        KVON_LOG(Log::Warning, L"No road class \"" << creation.className << L"\" for a new road");
        return nullptr;
    }
    auto writer = std::make_unique<NewRoad>(db, creation);
    writer->setClassID(roadClass);
    if (!writer->initializeDesignGeometry(creation.position))
        return nullptr;
    return std::shared_ptr<DesignRoadModel>(new DesignRoadModel(db, std::move(writer), context));
}

DesignRoadModel::DesignRoadModel(Database* db, std::unique_ptr<NewRoad> creation, int64_t context)
    : IRoadModel(ClassFeatureID(ConstrainedDefinition::DbClassID(db), -1), ConstrainedDefinition::ClassTypeNumber,
                 creation->designGeometry()->getGuid(), BBox2d(), context),
      m_db(db),
      m_new(std::move(creation)),
      m_geometry(m_new->designGeometry()),
      m_profile(std::make_shared<DesignRoadProfile>(m_db, m_geometry))
{
}

DesignRoadModel::DesignRoadModel(const Database* db, const ClassFeatureID& definition, ClassType classType,
                                 std::wstring guid, const BBox2d& extent, int64_t context,
                                 std::shared_ptr<DesignGeometryDef> geometry)
    : IRoadModel(definition, classType, std::move(guid), extent, context),
      m_db(db),
      m_geometry(std::move(geometry)),
      m_profile(std::make_shared<DesignRoadProfile>(m_db, m_geometry))
{
}

DesignRoadModel::~DesignRoadModel() = default;

void DesignRoadModel::RegisterRoadModelFactory()
{
    DesignGeometryFeaturizerBase::SetCommitHook(&designRoadFileGradings);
    ModelCore::CacheManager::Instance()->registerFeatureFactory(
        ConstrainedDefinition::ClassTypeNumber,
        [](const Database* db, int64_t ctx, const ClassFeatureID& id, int classType, const std::wstring& guid,
           const BBox2d& extent) -> std::shared_ptr<ModelCore::IFeature> {
            if (!TransportationModelUtilities::IsAConstrainedDefinitionForARoad(db, id))
                return nullptr;
            auto geometry = DesignGeometryFeaturizerBase::LoadDefinition(db, id.featureID);
            if (!geometry)
                return nullptr;
            return std::make_shared<DesignRoadModel>(db, id, classType, guid, extent, ctx, std::move(geometry));
        });
    ModelCore::CacheManager::Instance()->setFeatureCreator(
        [](Database* db, int64_t ctx, ModelCore::RoadCreationContext* context) -> std::shared_ptr<ModelCore::IFeature> {
            return context ? Create(db, ctx, *context) : nullptr;
        });
}

void DesignRoadModel::UnregisterRoadModelFactory()
{
    DesignGeometryFeaturizerBase::SetCommitHook(nullptr);
    ModelCore::CacheManager::Instance()->unregisterFeatureFactory(ConstrainedDefinition::ClassTypeNumber);
    ModelCore::CacheManager::Instance()->setFeatureCreator(nullptr);
}

ModelCore::IFeatureUpdate* DesignRoadModel::getFeatureUpdate()
{
    return this;
}

bool DesignRoadModel::commit()
{
    m_lastError.clear();
    if (!isEditable()) {
        m_lastError = L"the model is read-only";
        return false;
    }
    if (!m_new)
        return commitExisting();
    m_new->setGroundElevation(m_ground);
    const ClassFeatureID road = m_new->commitDesignGeometry();
    if (!road.isValid()) {
        m_lastError = m_new->lastError();
        return false;
    }
    const ClassID definitionClass = ConstrainedDefinition::DbClassID(m_db);
    if (!becomeStored(ClassFeatureID(definitionClass, m_new->definitionRow()),
                      definitionExtent(*m_db, m_new->definitionRow()))) {
        m_lastError = L"the road took no identity";
        return false;
    }
    // Stored: later commits update its rows as for any stored road.
    m_new.reset();
    return true;
}

int64_t DesignRoadModel::roadRow(ClassID& roadClass) const
{
    return roadRowOf(m_db, id().featureID, m_geometry->getGuid(), roadClass);
}

bool DesignRoadModel::getAssociatedFeatures(std::vector<ClassFeatureID>& features) const
{
    features.clear();
    const ClassFeatureID row = roadRowID();
    if (row.isValid())
        features.push_back(row);
    return !features.empty();
}

ClassFeatureID DesignRoadModel::roadRowID() const
{
    ClassID roadClass = -1;
    const int64_t row = roadRow(roadClass);
    return row < 0 ? ClassFeatureID() : ClassFeatureID(roadClass, row);
}

ModelCore::RoadClass DesignRoadModel::roadClass(double station) const
{
    ModelCore::RoadClass result;
    ClassID roadClass = -1;
    const int64_t row = roadRow(roadClass);
    CityFeature road(m_db, roadClass);
    if (row >= 0 && road.isValid() && road.queryID(row)) {
        result.roadType = designRoadText(road, Road::_Function());
        const fdo::Value speed = road.get(Road::_MaxSpeed());
        if (speed.IsNumber() && std::isfinite(speed.AsReal()) && speed.AsReal() > 0.0)
            result.designSpeedKmh = speed.AsReal();
        road.endQuery();
    }
    // The speed along the road, as the road's panel edits it, holds over
    // the one the road was made with.
    if (const auto manager = m_geometry ? m_geometry->getConstraintManager() : nullptr)
        if (const auto speed = manager->designSpeeds().speedAt(station); speed && std::isfinite(*speed) && *speed > 0.0)
            result.designSpeedKmh = *speed;
    return result;
}

bool DesignRoadModel::refileGradings(Database& db) const
{
    const ClassFeatureID row = roadRowID();
    if (!row.isValid())
        return false;
    // The stored geometry: the gradings follow what the model keeps.
    DesignGeometryFeaturizerBase reader(&db);
    if (!reader.initializeDesignGeometry(row) || !reader.designGeometry())
        return false;
    const std::wstring why = designRoadFileGradings(db, row, reader.designGeometry());
    if (!why.empty())
        KVON_LOG(Log::Warning, L"Road " << row.featureID << L": " << why);
    return why.empty();
}

int64_t DesignRoadModel::roadRowOf(const Database* db, int64_t definitionRow, const std::wstring& guid,
                                   ClassID& roadClass)
{
    roadClass = -1;
    if (!db)
        return -1;
    ConstrainedDefinition definition(db);
    if (!definition.isValid() || !definition.queryID(definitionRow))
        return -1;
    const std::wstring assetType = definition.getAssetType();
    definition.endQuery();
    roadClass = assetType.empty() ? ClassID(-1) : db->GetClassID(assetType);
    CityFeature road(db, roadClass);
    if (!road.isValid())
        return -1;
    const std::vector<int64_t> rows = road.queryIDs(fdo::Expression::CreateValueFilter(
        CityObject::_ParentGuid(), fdo::Expression::Op_Equal, fdo::Value(guid)));
    return rows.empty() ? -1 : rows.front();
}

bool DesignRoadModel::commitExisting()
{
    ClassID roadClass = -1;
    const int64_t row = roadRow(roadClass);
    Database* db = ModelCore::CacheManager::DatabaseFromContext(context());
    if (row < 0 || !db) {
        m_lastError = L"the road's row is missing";
        return false;
    }
    // The writer reads the stored rows, then writes the edited geometry into them.
    DesignGeometryFeaturizerBase writer(db);
    writer.setGroundElevation(m_ground);
    if (!writer.initializeDesignGeometry(ClassFeatureID(roadClass, row)) || writer.definitionRow() != id().featureID
        || !writer.adoptDesignGeometry(m_geometry)) {
        m_lastError = L"the road's stored geometry does not read";
        return false;
    }
    if (!writer.commitDesignGeometry().isValid()) {
        m_lastError = writer.lastError();
        return false;
    }
    updateExtent(definitionExtent(*db, id().featureID));
    return true;
}

std::shared_ptr<RoadZones> DesignRoadModel::zones() const
{
    if (m_zones || m_new || !m_db)
        return m_zones;
    m_zones = std::make_shared<RoadZones>(m_geometry, horizontalGeometry(), rowDefaults());
    return m_zones;
}

RoadZones::Defaults DesignRoadModel::rowDefaults() const
{
    if (m_new || !m_db)
        return RoadZones::Defaults();
    ClassID roadClass = -1;
    const int64_t row = roadRow(roadClass);
    return designRoadRowDefaults(m_db, roadClass, row);
}

std::shared_ptr<ModelCore::IZoneReader> DesignRoadModel::zoneReader() const
{
    return zones();
}

std::shared_ptr<ModelCore::IZoneEditor> DesignRoadModel::zoneEditor() const
{
    return isEditable() ? zones() : nullptr;
}

bool DesignRoadModel::isGeometryOnly() const
{
    return !zones();
}

bool DesignRoadModel::isComponentRoad() const
{
    if (!m_db)
        return false;
    if (const auto style = getStyleProvider()) {
        const std::wstring name = style->getStyleName();
        if (!name.empty() && name.front() == L'{')
            return true;
    }
    return DesignGeometryFeaturizerBase::StoredGeometryHas(m_db, id().featureID, "ComponentModel");
}

bool DesignRoadModel::supportsSuperelevation() const
{
    return isComponentRoad() && m_geometry->getConstraintManager()->horizontal().vertexCount() >= 2;
}

std::shared_ptr<ModelCore::Superelevation::ISuperelevation> DesignRoadModel::superelevation() const
{
    if (!supportsSuperelevation())
        return nullptr;
    return std::make_shared<SuperelevationDesign>(m_geometry->getConstraintManager(),
                                                  designRoadSuperelevationInputs(m_db, roadRowID(), rowDefaults()));
}

void DesignRoadModel::SetSuperelevationSectionProvider(SuperelevationSectionProvider provider)
{
    designRoadSuperelevationSection() = std::move(provider);
}

bool DesignRoadModel::isEditable() const
{
    return m_db && !m_db->IsReadOnly();
}

bool DesignRoadModel::isEditable(bool& locked, bool& notDesigned) const
{
    locked = !isEditable();
    notDesigned = false;
    return !locked;
}

bool DesignRoadModel::getRoadWidths(double start, double end, double& left, double& right) const
{
    const std::shared_ptr<const ModelCore::IHorizGeomInfo> horizontal = horizontalGeometry();
    if (!m_db || !horizontal || !std::isfinite(start) || !std::isfinite(end))
        return false;
    if (start > end)
        std::swap(start, end);
    constexpr double tolerance = 1e-6;
    if (start < horizontal->getStartStation() - tolerance || end > horizontal->getEndStation() + tolerance)
        return false;
    const ClassFeatureID row = roadRowID();
    double l = 0.0, r = 0.0;
    // A road drawn from its cross section's components: its drawn widths
    // there, which hold its lane zones already.
    if (RoadSideGradings::ProvidedSideWidthsOver(*m_db, row.isValid() ? row : id(), start, end, l, r)) {
        left = l;
        right = r;
        return left > 0.0 || right > 0.0;
    }
    // Its row keeps its width; its lane zones widen or narrow it.
    RoadSideGradings::SideWidthsOf(*m_db, row.isValid() ? row : id(), l, r);
    if (!(l > 0.0) || !(r > 0.0))
        return false;
    if (const auto zoned = zones()) {
        const RoadZones::Defaults defaults = rowDefaults();
        RoadLaneWidths lanes(zoned.get(), defaults.lanesForward, defaults.lanesBackward,
                             RoadLaneWidths::LaneWidthOf(l + r, defaults.lanesForward, defaults.lanesBackward));
        taperLanes(lanes, l, r);
        double extraLeft = 0.0, extraRight = 0.0;
        lanes.extraOver(start, end, extraLeft, extraRight);
        l = std::max(0.0, l + extraLeft);
        r = std::max(0.0, r + extraRight);
    }
    left = l;
    right = r;
    return left > 0.0 || right > 0.0;
}

void DesignRoadModel::taperLanes(RoadLaneWidths& lanes, double left, double right) const
{
    const std::shared_ptr<const ModelCore::IHorizGeomInfo> horizontal = horizontalGeometry();
    const ClassFeatureID row = roadRowID();
    if (m_db && horizontal && row.isValid())
        RoadWidthTapers::Add(*m_db, row, horizontal->getStartStation(), horizontal->getEndStation(), left, right,
                             lanes);
}

void DesignRoadModel::SideWidthsAlong(const Database& db, const ClassFeatureID& roadRow, double along, double& left,
                                      double& right)
{
    RoadSideGradings::SideWidthsOf(db, roadRow, left, right);
    DesignGeometryFeaturizerBase reader(const_cast<Database*>(&db));
    if (!reader.initializeDesignGeometry(roadRow))
        return;
    const auto geometry = std::dynamic_pointer_cast<DesignGeometryDef>(reader.getDesignGeometry());
    if (!geometry)
        return;
    const RoadZones::Defaults defaults = designRoadRowDefaults(&db, roadRow.classID, roadRow.featureID);
    const auto horizontal = std::make_shared<HorizGeomInfo>(geometry);
    // A road drawn from its cross section's components: its drawn widths
    // there, which hold its lane zones already.
    const double station =
        std::clamp(horizontal->getStartStation() + along, horizontal->getStartStation(), horizontal->getEndStation());
    if (double l = 0.0, r = 0.0; RoadSideGradings::ProvidedSideWidthsOver(db, roadRow, station, station, l, r)) {
        left = l;
        right = r;
        return;
    }
    const RoadZones zones(geometry, horizontal, defaults);
    const RoadLaneWidths lanes(&zones, defaults.lanesForward, defaults.lanesBackward,
                               RoadLaneWidths::LaneWidthOf(left + right, defaults.lanesForward, defaults.lanesBackward));
    lanes.widen(horizontal->getStartStation() + along, left, right);
}

bool DesignRoadModel::SideWidthProfile(const Database& db, const ClassFeatureID& roadRow, std::vector<Vec3d>& profile)
{
    profile.clear();
    double left = 0.0, right = 0.0;
    RoadSideGradings::SideWidthsOf(db, roadRow, left, right);
    DesignGeometryFeaturizerBase reader(const_cast<Database*>(&db));
    if (!reader.initializeDesignGeometry(roadRow))
        return false;
    const auto geometry = std::dynamic_pointer_cast<DesignGeometryDef>(reader.getDesignGeometry());
    if (!geometry)
        return false;
    const RoadZones::Defaults defaults = designRoadRowDefaults(&db, roadRow.classID, roadRow.featureID);
    const auto horizontal = std::make_shared<HorizGeomInfo>(geometry);
    const RoadZones zones(geometry, horizontal, defaults);
    RoadLaneWidths lanes(&zones, defaults.lanesForward, defaults.lanesBackward,
                         RoadLaneWidths::LaneWidthOf(left + right, defaults.lanesForward, defaults.lanesBackward));
    const double start = horizontal->getStartStation(), end = horizontal->getEndStation();
    RoadWidthTapers::Add(db, roadRow, start, end, left, right, lanes);
    if (lanes.empty())
        return false;
    std::vector<double> stations{start};
    for (double bend : lanes.bends())
        if (bend > start && bend < end)
            stations.push_back(bend);
    stations.push_back(end);
    for (double station : stations) {
        double l = left, r = right;
        lanes.widen(station, l, r);
        profile.emplace_back(station - start, l, r);
    }
    return true;
}

namespace {

std::wstring designRoadDefinitionGuid(const Database& db, int64_t definitionRow, const DesignGeometryDef* geometry)
{
    std::wstring guid = geometry ? geometry->getGuid() : std::wstring();
    if (ConstrainedDefinition definition(&db); guid.empty() && definition.isValid() && definition.queryID(definitionRow)) {
        guid = definition.getGuid();
        definition.endQuery();
    }
    return guid;
}

} // namespace

RoadLaneWidths DesignRoadModel::LaneZoneWidths(const Database& db, int64_t definitionRow, double laneWidth,
                                               double* start, double* end)
{
    const auto geometry = DesignGeometryFeaturizerBase::LoadDefinition(&db, definitionRow);
    if (!geometry)
        return RoadLaneWidths(nullptr, 1, 1, laneWidth);
    const std::wstring guid = designRoadDefinitionGuid(db, definitionRow, geometry.get());
    ClassID roadClass = -1;
    const int64_t row = guid.empty() ? -1 : roadRowOf(&db, definitionRow, guid, roadClass);
    const RoadZones::Defaults defaults = designRoadRowDefaults(&db, roadClass, row);
    const auto horizontal = std::make_shared<HorizGeomInfo>(geometry);
    if (start)
        *start = horizontal->getStartStation();
    if (end)
        *end = horizontal->getEndStation();
    const RoadZones zones(geometry, horizontal, defaults);
    return RoadLaneWidths(&zones, defaults.lanesForward, defaults.lanesBackward, laneWidth);
}

ClassFeatureID DesignRoadModel::RoadRowOfDefinition(const Database& db, int64_t definitionRow)
{
    const std::wstring guid = designRoadDefinitionGuid(db, definitionRow, nullptr);
    ClassID roadClass = -1;
    const int64_t row = guid.empty() ? -1 : roadRowOf(&db, definitionRow, guid, roadClass);
    return row >= 0 ? ClassFeatureID(roadClass, row) : ClassFeatureID();
}

bool DesignRoadModel::getReferencePoint(Vec3d& point) const
{
    point = m_geometry->getReferencePoint();
    return true;
}

std::shared_ptr<const ModelCore::IRoadGeometry> DesignRoadModel::getRoadGeometry() const
{
    return std::make_shared<DesignRoadGeometryLength>(m_geometry);
}

std::shared_ptr<IDesignGeometryDef> DesignRoadModel::getDesignGeometry() const
{
    return m_geometry;
}

std::shared_ptr<ConstraintManager> DesignRoadModel::constraintManager() const
{
    return m_geometry->getConstraintManager();
}

std::shared_ptr<const ModelCore::IHorizGeomInfo> DesignRoadModel::horizontalGeometry() const
{
    // The crossings are looked up in the model at each call. Callers take
    // this information per use, within the model session that holds the
    // database.
    const Database* db = m_db;
    const int64_t definitionRow = id().featureID;
    const std::shared_ptr<const DesignGeometryDef> geometry = m_geometry;
    return std::make_shared<HorizGeomInfo>(
        m_geometry, [db, definitionRow, geometry](std::vector<ModelCore::HorizCrossing>& crossings, int classType,
                                                  double tolerance) {
            return findCrossings(db, definitionRow, geometry, crossings, classType, tolerance);
        });
}

bool DesignRoadModel::findCrossings(const Database* db, int64_t definitionRow,
                                    const std::shared_ptr<const DesignGeometryDef>& geometry,
                                    std::vector<ModelCore::HorizCrossing>& crossings, int classType, double tolerance)
{
    crossings.clear();
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    if (!db || !manager)
        return false;
    const DesignGeom::HAlignment& h = manager->horizontal();
    if (h.vertexCount() < 2 || !(h.length() > 0.0))
        return false;
    // The alignment as a line a point at least every metre, in model coordinates.
    const Vec3d origin = geometry->getReferencePoint();
    const int pieces = std::clamp(int(std::ceil(h.length())), 1, 8192);
    std::vector<std::pair<double, Vec3d>> line;
    GeometryBuffer footprint(pieces + 1, GeometryBuffer::Dim_XYZ, false);
    footprint.SetGeometryType(GeometryBuffer::GT_LineString);
    for (int i = 0; i <= pieces; ++i) {
        const double station = i == pieces ? h.endStation() : h.startStation() + h.length() * i / pieces;
        Vec2d p;
        if (!h.pointAt(station, p))
            continue;
        const Vec3d at(origin.x + p.x, origin.y + p.y, 0.0);
        footprint.AddPoint(line.empty(), at);
        line.emplace_back(station, at);
    }
    if (line.size() < 2)
        return false;
    tolerance = std::isfinite(tolerance) ? std::max(0.0, tolerance) : 0.0;
    ClassID ownClass = -1;
    const int64_t ownRow = roadRowOf(db, definitionRow, geometry->getGuid(), ownClass);
    for (const ClassID classID : db->GetClassIDs(ClassType(classType))) {
        CityFeature rows(db, classID);
        if (!rows.isValid() || !rows.querySequential(CityObject::CreateFilter(DatabaseTable::_Geometry(), footprint, 4)))
            continue;
        while (rows.readNext()) {
            if (classID == ownClass && rows.getID() == ownRow)
                continue; // the road itself
            GeometryBuffer geometry;
            if (rows.getGeometryBuffer(geometry))
                drmCrossingsOf(line, geometry, rows.getClassFeatureID(), tolerance, crossings);
        }
        rows.endQuery();
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const ModelCore::HorizCrossing& a, const ModelCore::HorizCrossing& b) { return a.station < b.station; });
    return true;
}

std::shared_ptr<ModelCore::IProfileGeomManip> DesignRoadModel::getProfileManip() const
{
    return m_profile;
}

std::shared_ptr<ModelCore::IRoadStyleProvider> DesignRoadModel::getStyleProvider() const
{
    if (!m_db)
        return nullptr;
    // The road row points to its definition by the definition's GUID.
    ConstrainedDefinition definition(m_db);
    if (!definition.isValid() || !definition.queryID(id().featureID))
        return nullptr;
    const std::wstring assetType = definition.getAssetType();
    definition.endQuery();
    CityFeature road(m_db, assetType.empty() ? ClassID(-1) : m_db->GetClassID(assetType));
    if (!road.isValid())
        return nullptr;
    const std::vector<int64_t> rows = road.queryIDs(fdo::Expression::CreateValueFilter(
        CityObject::_ParentGuid(), fdo::Expression::Op_Equal, fdo::Value(m_geometry->getGuid())));
    if (rows.empty() || !road.queryID(rows.front()))
        return nullptr;
    std::wstring name = road.getCurrentStyle();
    road.endQuery();
    return std::make_shared<DesignRoadStyleName>(std::move(name));
}

} // namespace kvon
