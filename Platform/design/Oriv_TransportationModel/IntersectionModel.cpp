#include "IntersectionModel.h"
#include "IntersectionModelRecord.h"

#include "JunctionArmCenterline.h"
#include "RoundaboutModel.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/JunctionCutBacks.h>
#include <Oriv_Data/JunctionSurface.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_ModelCore/CacheManager.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kvon {

namespace {

// A planning road: a road sketched while planning (a markup's row, drawn
// with the sketch tools), not designed nor an existing road of the model's
// data. A design road's junction cannot be shaped with one among its arms:
// such a junction is kept, but cannot be edited until the planning road
// goes or no longer crosses.
bool ixmHasPlanningRoad(const Database* db, const std::vector<IntersectionModel::ArmSpec>& arms)
{
    bool planning = false, designed = false;
    for (const IntersectionModel::ArmSpec& arm : arms) {
        if (!db || !arm.road.isValid() || db->GetClassType(arm.road.classID) != ClassType_Road)
            continue;
        DatabaseTable table(db, arm.road.classID);
        if (!table.getTableDef() || !table.queryID(arm.road.featureID))
            continue;
        const auto text = [&table](const std::wstring& column) {
            return table.getTableDef()->IndexOf(column) >= 0 && !table.isNull(column) ? table.get(column).AsString()
                                                                                      : std::wstring();
        };
        const bool parented = !text(CityObject::_ParentGuid()).empty();
        const bool sketched = parented && text(CityObject::_ParentTable()) == Markup::DbTableName();
        table.endQuery();
        planning = planning || sketched;
        designed = designed || (parented && !sketched);
    }
    return planning && designed;
}

} // namespace

namespace {

QJsonArray ixmVec(const Vec3d& v)
{
    return QJsonArray{v.x, v.y, v.z};
}

Vec3d ixmVec(const QJsonValue& value)
{
    const QJsonArray a = value.toArray();
    return Vec3d(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble());
}

QJsonArray ixmId(const ClassFeatureID& id)
{
    return QJsonArray{int(id.classID), double(id.featureID)};
}

ClassFeatureID ixmId(const QJsonValue& value)
{
    const QJsonArray a = value.toArray();
    if (a.size() != 2)
        return ClassFeatureID();
    return ClassFeatureID(ClassID(a.at(0).toInt(-1)), int64_t(a.at(1).toDouble(-1)));
}

ClassID ixmClass(Database* db, ClassType type, const wchar_t* name, const std::vector<fdo::ColumnDef>& columns,
                 QString* error)
{
    const std::vector<ClassID> ids = db->GetClassIDs(type);
    if (!ids.empty())
        return ids.front();
    return db->AddClass(name, type, columns, error);
}

} // namespace

const std::wstring& IntersectionModel::_JunctionData()
{
    static const std::wstring name = L"JunctionData";
    return name;
}

IntersectionModel::IntersectionModel(const Database* db, const ClassFeatureID& id, std::wstring guid,
                                     const BBox2d& extent, int64_t context)
    : IIntersectionModel(id, ClassType_Intersection, std::move(guid), extent, context), m_db(db),
      m_state(std::make_unique<Record>())
{
}

IntersectionModel::~IntersectionModel() = default;

std::shared_ptr<IntersectionModel> IntersectionModel::Create(Database* db, int64_t context, const Vec3d& centre,
                                                             const std::vector<ArmSpec>& arms, double radius,
                                                             QString* error)
{
    if (!db) {
        if (error)
            *error = QStringLiteral("No model database.");
        return nullptr;
    }
    QString why;
    const ClassID junctions = ixmClass(db, ClassType_Intersection, L"Intersection",
                                       {{_JunctionData(), fdo::DataType_String}}, &why);
    DatabaseTable junctionTable(db, junctions);
    if (junctions == -1 || !junctionTable.getTableDef()) {
        if (error)
            *error = why.isEmpty() ? QStringLiteral("The junction class cannot be added.") : why;
        return nullptr;
    }
    const std::wstring guid = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdWString();
    junctionTable.clearPending();
    junctionTable.setGuid(guid);
    const int64_t row = junctionTable.insert();
    if (row < 0) {
        if (error)
            *error = QStringLiteral("The intersection cannot be written.");
        return nullptr;
    }
    const ClassFeatureID id(junctions, row);
    if (!StoreInto(db, id, centre, arms, radius, error)) {
        junctionTable.removeID(row);
        return nullptr;
    }
    auto model = std::make_shared<IntersectionModel>(db, id, guid, BBox2d(), context);
    if (!model->load()) {
        if (error)
            *error = QStringLiteral("The intersection cannot be read back.");
        return nullptr;
    }
    return model;
}

bool IntersectionModel::StoreInto(Database* db, const ClassFeatureID& junction, const Vec3d& centre,
                                  const std::vector<ArmSpec>& arms, double radius, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!db)
        return fail(QStringLiteral("No model database."));
    Record record;
    if (!MakeRecord(centre, arms, radius, record, error))
        return false;
    record.editable = !ixmHasPlanningRoad(db, arms);

    QString why;
    const ClassID regions = ixmClass(db, ClassType_IntersectionRegion, L"IntersectionRegion", {}, &why);
    if (regions == -1)
        return fail(why.isEmpty() ? QStringLiteral("The junction classes cannot be added.") : why);
    DatabaseTable regionTable(db, regions);
    for (Record::Region& region : record.regions) {
        regionTable.clearPending();
        regionTable.setGuid(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdWString());
        region.row = regionTable.insert();
        if (region.row < 0)
            return fail(QStringLiteral("An intersection region cannot be written."));
    }
    IntersectionModel model(db, junction, std::wstring(), BBox2d(), 0);
    *model.m_state = record;
    BBox2d changed;
    if (!model.store(changed))
        return fail(QStringLiteral("The intersection cannot be written."));
    return true;
}

bool IntersectionModel::StoredAs(const Database* db, const ClassFeatureID& junction, const Vec3d& centre,
                                 const std::vector<ArmSpec>& arms, double radius)
{
    Record record;
    if (!db || !MakeRecord(centre, arms, radius, record, nullptr))
        return false;
    record.editable = !ixmHasPlanningRoad(db, arms);
    DatabaseTable table(db, junction.classID);
    if (!table.getTableDef() || table.getTableDef()->IndexOf(_JunctionData()) < 0 || !table.queryID(junction.featureID)
        || table.isNull(_JunctionData()))
        return false;
    const std::wstring stored = table.get(_JunctionData()).AsString();
    table.endQuery();
    // Its regions keep their rows: only what the roads give may differ.
    const QJsonArray storedRegions = QJsonDocument::fromJson(QString::fromStdWString(stored).toUtf8())
                                         .object()
                                         .value(QStringLiteral("regions"))
                                         .toArray();
    if (storedRegions.size() != int(record.regions.size()))
        return false;
    for (int i = 0; i < storedRegions.size(); ++i)
        record.regions[size_t(i)].row =
            int64_t(storedRegions.at(i).toObject().value(QStringLiteral("row")).toDouble(-1));
    const QByteArray made = QJsonDocument(RecordJson(record)).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(made).toStdWString() == stored;
}

bool IntersectionModel::MakeRecord(const Vec3d& centre, const std::vector<ArmSpec>& arms, double radius,
                                   Record& record, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (arms.size() < 3)
        return fail(QStringLiteral("An intersection needs at least three arms."));
    record = Record();
    record.centre = centre;
    for (const ArmSpec& spec : arms) {
        Record::Arm arm;
        const double n = std::hypot(spec.direction.x, spec.direction.y);
        if (n <= 0.0 || spec.halfWidth <= 0.0 || spec.length <= 0.0)
            return fail(QStringLiteral("An arm has no direction, width or length."));
        arm.direction = Vec3d(spec.direction.x / n, spec.direction.y / n, 0.0);
        arm.halfWidth = spec.halfWidth;
        arm.length = spec.length;
        arm.road = spec.road;
        arm.roadStation = spec.roadStation;
        arm.roadDirection = spec.roadDirection < 0 ? -1 : 1;
        arm.heights = spec.heights;
        arm.main = spec.main;
        arm.crossSlope = spec.crossSlope;
        record.arms.push_back(arm);
    }
    std::sort(record.arms.begin(), record.arms.end(), [](const Record::Arm& a, const Record::Arm& b) {
        return std::atan2(a.direction.y, a.direction.x) < std::atan2(b.direction.y, b.direction.x);
    });
    for (std::size_t i = 0; i + 1 < record.arms.size(); ++i) {
        const Vec3d& a = record.arms[i].direction;
        const Vec3d& b = record.arms[i + 1].direction;
        if (std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9)
            return fail(QStringLiteral("Two arms point the same way."));
    }
    record.regions.resize(record.arms.size());
    for (Record::Region& region : record.regions)
        region.radius = region.defaultRadius = radius;
    // Arms that still overlap where they end leave no outline that does not
    // cross itself: it could be neither drawn nor cut into the roads.
    if (ixmOutlineCrossesItself(record.boundary()))
        return fail(QString::fromLatin1(record.sharpestCorner() < SharpestCornerDegrees * kIxmPi / 180.0
                                            ? SharpCornerWarning()
                                            : OverlapWarning()));
    return true;
}

const char* IntersectionModel::SharpCornerWarning()
{
    return QT_TRANSLATE_NOOP("Intersection", "The arms meet at too sharp an angle.");
}

const char* IntersectionModel::OverlapWarning()
{
    return QT_TRANSLATE_NOOP("Intersection", "The arms overlap here.");
}

void IntersectionModel::RegisterFeatureFactory()
{
    ModelCore::CacheManager::Instance()->registerFeatureFactory(
        ClassType_Intersection,
        [](const Database* db, int64_t ctx, const ClassFeatureID& id, int, const std::wstring& guid,
           const BBox2d& extent) -> std::shared_ptr<ModelCore::IFeature> {
            // Intersections and roundabouts share the junction class.
            auto model = std::make_shared<IntersectionModel>(db, id, guid, extent, ctx);
            if (model->load())
                return model;
            return RoundaboutModel::Load(db, id, guid, extent, ctx);
        });
}

void IntersectionModel::UnregisterFeatureFactory()
{
    ModelCore::CacheManager::Instance()->unregisterFeatureFactory(ClassType_Intersection);
}

bool IntersectionModel::load()
{
    DatabaseTable table(m_db, id().classID);
    if (!table.getTableDef() || !table.queryID(id().featureID) || table.isNull(_JunctionData()))
        return false;
    const std::wstring text = table.get(_JunctionData()).AsString();
    const QJsonObject root = QJsonDocument::fromJson(QString::fromStdWString(text).toUtf8()).object();
    if (root.value(QStringLiteral("kind")).toInt(-1) != 0)
        return false;
    Record record;
    record.centre = ixmVec(root.value(QStringLiteral("centre")));
    record.editable = root.value(QStringLiteral("editable")).toBool(true);
    const QJsonObject junction = root.value(QStringLiteral("settings")).toObject();
    record.settings.name = junction.value(QStringLiteral("name")).toString().toStdWString();
    record.settings.designVehicle = junction.value(QStringLiteral("designVehicle")).toString().toStdWString();
    record.settings.toolTip = junction.value(QStringLiteral("toolTip")).toString().toStdWString();
    record.settings.extendLaneMarkings = junction.value(QStringLiteral("extendLaneMarkings")).toBool(false);
    record.settings.showYieldLines = junction.value(QStringLiteral("showYieldLines")).toBool(true);
    for (const QJsonValue& value : root.value(QStringLiteral("arms")).toArray()) {
        const QJsonObject o = value.toObject();
        Record::Arm arm;
        arm.direction = ixmVec(o.value(QStringLiteral("direction")));
        arm.halfWidth = o.value(QStringLiteral("halfWidth")).toDouble(3.6);
        arm.length = o.value(QStringLiteral("length")).toDouble(60.0);
        arm.laneWidth = o.value(QStringLiteral("laneWidth")).toDouble(3.6);
        arm.road = ixmId(o.value(QStringLiteral("road")));
        if (o.contains(QStringLiteral("roadStation"))) {
            arm.roadStation = o.value(QStringLiteral("roadStation")).toDouble();
            arm.roadDirection = o.value(QStringLiteral("roadDirection")).toInt(1) < 0 ? -1 : 1;
        }
        arm.centerTurnLanes = o.value(QStringLiteral("centerTurnLanes")).toInt();
        arm.centerTurnWidening = o.value(QStringLiteral("centerTurnWidening")).toDouble();
        arm.centerTurnTransition = o.value(QStringLiteral("centerTurnTransition")).toDouble();
        for (const QJsonValue& z : o.value(QLatin1String(JunctionSurface::HeightsKey())).toArray())
            arm.heights.push_back(z.toDouble());
        arm.main = o.value(QLatin1String(JunctionSurface::MainKey())).toBool(false);
        arm.crossSlope = o.value(QLatin1String(JunctionSurface::CrossSlopeKey())).toDouble(0.0);
        record.arms.push_back(arm);
    }
    for (const QJsonValue& value : root.value(QStringLiteral("regions")).toArray()) {
        const QJsonObject o = value.toObject();
        Record::Region region;
        region.radius = o.value(QStringLiteral("radius")).toDouble(10.0);
        region.defaultRadius = o.value(QStringLiteral("defaultRadius")).toDouble(region.radius);
        region.vehicleMaxRadius = o.value(QStringLiteral("vehicleMaxRadius")).toDouble(50.0);
        region.row = int64_t(o.value(QStringLiteral("row")).toDouble(-1));
        const QJsonObject curb = o.value(QStringLiteral("curbReturn")).toObject();
        region.curbReturn.curveType = curb.value(QStringLiteral("curveType")).toInt(0);
        region.curbReturn.offset = curb.value(QStringLiteral("offset")).toDouble(0.0);
        region.curbReturn.taper = curb.value(QStringLiteral("taper")).toDouble(10.0);
        const QJsonArray sides = o.value(QStringLiteral("sides")).toArray();
        for (int s = 0; s < 2 && s < sides.size(); ++s) {
            const QJsonObject so = sides.at(s).toObject();
            Record::Side& side = region.sides[s];
            side.lanes = so.value(QStringLiteral("lanes")).toInt();
            side.widening = so.value(QStringLiteral("widening")).toDouble();
            side.transition = so.value(QStringLiteral("transition")).toDouble();
            side.laneWidth = so.value(QStringLiteral("laneWidth")).toDouble(3.6);
            side.yield = so.value(QStringLiteral("yield")).toDouble(2.0);
            const QJsonObject ws = so.value(QStringLiteral("settings")).toObject();
            side.settings.transitionType = ws.value(QStringLiteral("transitionType")).toInt(0);
            side.settings.curve1Radius = ws.value(QStringLiteral("curve1Radius")).toDouble(30.0);
            side.settings.curve2Radius = ws.value(QStringLiteral("curve2Radius")).toDouble(30.0);
            side.settings.reverseCurveRadius = ws.value(QStringLiteral("reverseCurveRadius")).toDouble(30.0);
            for (const QJsonValue& arrow : so.value(QStringLiteral("turnArrows")).toArray())
                side.turnArrows.push_back(arrow.toInt(ModelCore::Turn_Through));
        }
        record.regions.push_back(region);
    }
    if (record.arms.size() < 3 || record.regions.size() != record.arms.size())
        return false;
    *m_state = record;
    return true;
}

QJsonObject IntersectionModel::RecordJson(const Record& r)
{
    QJsonObject root;
    root.insert(QStringLiteral("kind"), 0);
    root.insert(QStringLiteral("centre"), ixmVec(r.centre));
    root.insert(QStringLiteral("editable"), r.editable);
    root.insert(QStringLiteral("settings"),
                QJsonObject{{QStringLiteral("name"), QString::fromStdWString(r.settings.name)},
                            {QStringLiteral("designVehicle"), QString::fromStdWString(r.settings.designVehicle)},
                            {QStringLiteral("toolTip"), QString::fromStdWString(r.settings.toolTip)},
                            {QStringLiteral("extendLaneMarkings"), r.settings.extendLaneMarkings},
                            {QStringLiteral("showYieldLines"), r.settings.showYieldLines}});
    QJsonArray arms;
    for (const Record::Arm& arm : r.arms) {
        QJsonObject o;
        o.insert(QStringLiteral("direction"), ixmVec(arm.direction));
        o.insert(QStringLiteral("halfWidth"), arm.halfWidth);
        o.insert(QStringLiteral("length"), arm.length);
        o.insert(QStringLiteral("laneWidth"), arm.laneWidth);
        if (arm.road.isValid())
            o.insert(QStringLiteral("road"), ixmId(arm.road));
        const int index = int(arms.size());
        if (r.cutsRoad(index)) {
            // The road is drawn up to the junction's mouth on this arm.
            const double mouth = arm.roadStation + arm.roadDirection * r.mouthStation(index);
            o.insert(QStringLiteral("roadStation"), arm.roadStation);
            o.insert(QStringLiteral("roadDirection"), arm.roadDirection);
            o.insert(QString::fromLatin1(JunctionCutBacks::ArmKey()),
                     QJsonArray{std::min(arm.roadStation, mouth), std::max(arm.roadStation, mouth)});
        }
        o.insert(QStringLiteral("centerTurnLanes"), arm.centerTurnLanes);
        o.insert(QStringLiteral("centerTurnWidening"), arm.centerTurnWidening);
        o.insert(QStringLiteral("centerTurnTransition"), arm.centerTurnTransition);
        if (!arm.heights.empty()) {
            QJsonArray heights;
            for (const double z : arm.heights)
                heights.append(z);
            o.insert(QLatin1String(JunctionSurface::HeightsKey()), heights);
        }
        o.insert(QLatin1String(JunctionSurface::MainKey()), arm.main);
        o.insert(QLatin1String(JunctionSurface::CrossSlopeKey()), arm.crossSlope);
        o.insert(QLatin1String(JunctionSurface::MouthKey()), r.mouthStation(index));
        arms.append(o);
    }
    root.insert(QStringLiteral("arms"), arms);
    QJsonArray regions;
    for (int index = 0; index < int(r.regions.size()); ++index) {
        const Record::Region& region = r.regions[index];
        QJsonObject o;
        o.insert(QStringLiteral("radius"), region.radius);
        o.insert(QStringLiteral("defaultRadius"), region.defaultRadius);
        o.insert(QStringLiteral("vehicleMaxRadius"), region.vehicleMaxRadius);
        o.insert(QStringLiteral("row"), double(region.row));
        o.insert(QStringLiteral("curbReturn"), QJsonObject{{QStringLiteral("curveType"), region.curbReturn.curveType},
                                                           {QStringLiteral("offset"), region.curbReturn.offset},
                                                           {QStringLiteral("taper"), region.curbReturn.taper}});
        QJsonArray sides;
        for (int s = 0; s < 2; ++s) {
            const Record::Side& side = region.sides[s];
            QJsonObject so;
            so.insert(QStringLiteral("lanes"), side.lanes);
            so.insert(QStringLiteral("widening"), side.widening);
            so.insert(QStringLiteral("transition"), side.transition);
            so.insert(QStringLiteral("laneWidth"), side.laneWidth);
            so.insert(QStringLiteral("yield"), side.yield);
            // Where the drawing finds the yield line (its turn arrows stand behind it).
            if (r.arms.size() == r.regions.size())
                so.insert(QStringLiteral("yieldStation"), r.cornerStation(index, s == 0) + side.yield);
            so.insert(QStringLiteral("settings"),
                      QJsonObject{{QStringLiteral("transitionType"), side.settings.transitionType},
                                  {QStringLiteral("curve1Radius"), side.settings.curve1Radius},
                                  {QStringLiteral("curve2Radius"), side.settings.curve2Radius},
                                  {QStringLiteral("reverseCurveRadius"), side.settings.reverseCurveRadius}});
            if (!side.turnArrows.empty()) {
                QJsonArray arrows;
                for (const int arrow : side.turnArrows)
                    arrows.append(arrow);
                so.insert(QStringLiteral("turnArrows"), arrows);
            }
            sides.append(so);
        }
        o.insert(QStringLiteral("sides"), sides);
        regions.append(o);
    }
    root.insert(QStringLiteral("regions"), regions);
    return root;
}

bool IntersectionModel::store(BBox2d& changed)
{
    const Record& r = *m_state;
    const QJsonObject root = RecordJson(r);

    DatabaseTable junctions(m_db, id().classID);
    if (!junctions.getTableDef() || !junctions.queryID(id().featureID))
        return false;
    changed.extend(junctions.getExtent());
    const std::shared_ptr<GeometryBuffer> outline = zoneOutline(Zone_Boundary, -1);
    if (!outline)
        return false;
    junctions.set(_JunctionData(),
                  fdo::Value(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact)).toStdWString()));
    junctions.setGeometryBuffer(*outline);
    if (!junctions.update())
        return false;
    const std::vector<ClassID> regionClasses = m_db->GetClassIDs(ClassType_IntersectionRegion);
    if (!regionClasses.empty()) {
        DatabaseTable rows(m_db, regionClasses.front());
        for (int i = 0; i < int(r.regions.size()); ++i) {
            const std::shared_ptr<GeometryBuffer> area = zoneOutline(Zone_Region, i);
            if (r.regions[i].row < 0 || !area || !rows.queryID(r.regions[i].row))
                continue;
            rows.setGeometryBuffer(*area);
            if (!rows.update())
                return false;
        }
    }
    const BBox2d now = outline->GetBBox2d();
    changed.extend(now);
    updateExtent(now);
    return true;
}

bool IntersectionModel::applyUpdate(const std::function<bool(ModelCore::IIntersectionModel&)>& change,
                                    BBox2d& changed)
{
    const Record before = *m_state;
    if (!change || !change(*this) || !store(changed)) {
        *m_state = before;
        return false;
    }
    return true;
}

void IntersectionModel::setEditable(bool editable)
{
    m_state->editable = editable;
}

void IntersectionModel::setDesignatedRegion(int region)
{
    m_state->designated = region;
}

int IntersectionModel::armCount() const
{
    return int(m_state->arms.size());
}

int IntersectionModel::junctionKind() const
{
    return 0;
}

ModelCore::IJunctionModel::TypeConverter* IntersectionModel::typeConverter()
{
    return this;
}

bool IntersectionModel::convert(bool isIntersection)
{
    if (!isIntersection || !m_db)
        return false;
    std::vector<RoundaboutModel::ArmSpec> arms;
    for (const Record::Arm& a : m_state->arms)
        arms.push_back(RoundaboutModel::ArmOf(
            {a.direction, a.halfWidth, a.length, a.road, a.roadStation, a.roadDirection, a.heights, a.main, a.crossSlope}));
    Database* db = const_cast<Database*>(m_db);
    if (!RoundaboutModel::StoreInto(db, id(), m_state->centre, arms))
        return false;
    // The regions go with the intersection.
    const std::vector<ClassID> classes = db->GetClassIDs(ClassType_IntersectionRegion);
    if (!classes.empty()) {
        DatabaseTable rows(db, classes.front());
        for (const Record::Region& region : m_state->regions)
            if (region.row >= 0)
                rows.removeID(region.row);
    }
    return true;
}

Vec3d IntersectionModel::junctionPoint() const
{
    return m_state->centre;
}

bool IntersectionModel::canEdit() const
{
    return m_state->editable;
}

void IntersectionModel::refresh()
{
    // The outlines are computed from the record on every query.
}

ModelCore::IIntersectionModel::RegionReader* IntersectionModel::regionReader()
{
    return this;
}

ModelCore::IIntersectionRegionManip* IntersectionModel::regionManip()
{
    return this;
}

ModelCore::IIntersectionModel::ArmReader* IntersectionModel::armReader()
{
    return this;
}

ModelCore::IIntersectionArmManip* IntersectionModel::armManip()
{
    return this;
}

ModelCore::IIntersectionModel::GeometryQueries* IntersectionModel::geometryQueries()
{
    return this;
}

ModelCore::IIntersectionModel::PreviewTransaction* IntersectionModel::previewTransaction()
{
    return this;
}

ModelCore::IIntersectionModel::Rebuilder* IntersectionModel::rebuilder()
{
    return this;
}

ModelCore::IIntersectionModel::Settings* IntersectionModel::settings()
{
    return this;
}

ModelCore::JunctionArmID IntersectionModel::armFor(int region, bool incoming) const
{
    ModelCore::JunctionArmID arm;
    if (validRegion(region))
        arm.index = m_state->armOfSide(region, incoming);
    return arm;
}

std::vector<Vec3d> IntersectionModel::referencePoints() const
{
    return {m_state->centre};
}

bool IntersectionModel::supportsFreeFlow(bool) const
{
    return false;
}

bool IntersectionModel::validRegion(int region) const
{
    return region >= 0 && region < int(m_state->regions.size());
}

// --- Regions ---------------------------------------------------------------

int IntersectionModel::regionCount() const
{
    return int(m_state->regions.size());
}

std::shared_ptr<const ModelCore::IntersectionRegion> IntersectionModel::region(int index) const
{
    if (!validRegion(index))
        return nullptr;
    const Record& r = *m_state;
    auto out = std::make_shared<ModelCore::IntersectionRegion>();
    const Record::Fillet f = r.fillet(index, r.regions[index].radius);
    out->hasRadius = f.ok;
    out->radius = f.ok ? r.regions[index].radius : -1.0;
    if (f.ok) {
        out->arcCenter = f.centre;
        const std::vector<Vec3d> curb = r.curb(index);
        out->arcPoint = curb[curb.size() / 2];
    }
    out->outline = zoneOutline(Zone_Region, index);
    out->edge = ixmPolyline(r.curb(index));
    for (int side = 0; side < 2; ++side) {
        const bool incoming = side == 0;
        const double start = r.cornerStation(index, incoming);
        out->cornerPoints[side] = r.edgePoint(index, incoming, start);
        const Record::Side& s = r.regions[index].sides[side];
        if (s.lanes <= 0)
            continue;
        const double w = s.lanes * s.laneWidth;
        const Vec3d inner = r.edgePoint(index, incoming, start, w);
        const Vec3d boundary = r.edgePoint(index, incoming, start + s.widening, w);
        // Incoming polylines run towards the junction, outgoing ones away.
        out->widening[side] = incoming ? ixmPolyline({boundary, inner}) : ixmPolyline({inner, boundary});
        std::vector<Vec3d> transition = r.wideningEdge(index, incoming);
        transition.erase(transition.begin());
        if (incoming)
            std::reverse(transition.begin(), transition.end());
        out->transition[side] = ixmPolyline(transition);
        out->previewOutline[side] = zoneOutline(incoming ? Zone_IncomingWidening : Zone_OutgoingWidening, index);
    }
    return out;
}

bool IntersectionModel::sideFlag(int, bool incoming) const
{
    return incoming;
}

bool IntersectionModel::hasWidening(int region, bool incoming) const
{
    return validRegion(region) && m_state->regions[region].sides[incoming ? 0 : 1].lanes > 0;
}

double IntersectionModel::wideningOffset(int region, bool incoming) const
{
    if (!validRegion(region))
        return 0.0;
    const Record::Side& s = m_state->regions[region].sides[incoming ? 0 : 1];
    const int arm = m_state->armOfSide(region, incoming);
    // Measured as the side's edits run: negated where they run against the arm's stations.
    const double direction = armDirectionFlag(region, incoming) ? 1.0 : -1.0;
    return direction * Record::sideSign(incoming) * (m_state->arms[arm].halfWidth + s.lanes * s.laneWidth);
}

double IntersectionModel::wideningLaneWidth(int region, bool incoming) const
{
    return validRegion(region) ? m_state->regions[region].sides[incoming ? 0 : 1].laneWidth : -1.0;
}

int IntersectionModel::wideningLaneCount(int region, bool incoming) const
{
    return validRegion(region) ? m_state->regions[region].sides[incoming ? 0 : 1].lanes : -1;
}

bool IntersectionModel::checkPoint(int region, bool incoming, Vec3d& point) const
{
    if (!validRegion(region))
        return false;
    double station = 0.0;
    const int arm = m_state->armOfSide(region, incoming);
    return m_state->line(arm).getStationAtPoint(point, station, false) && station >= 0.0;
}

ClassFeatureID IntersectionModel::regionId(int region) const
{
    if (!validRegion(region) || !m_db)
        return ClassFeatureID();
    const std::vector<ClassID> classes = m_db->GetClassIDs(ClassType_IntersectionRegion);
    if (classes.empty() || m_state->regions[region].row < 0)
        return ClassFeatureID();
    return ClassFeatureID(classes.front(), m_state->regions[region].row);
}

int IntersectionModel::designatedRegion() const
{
    return m_state->designated;
}

bool IntersectionModel::radiusThroughPoint(int region, const Vec3d& point, double& radius) const
{
    if (!validRegion(region) || !m_state->hasCurb(region))
        return false;
    // The arc's middle moves along the corner's bisector as the radius grows.
    const Record::Fillet f0 = m_state->fillet(region, 0.0);
    const Record::Fillet f1 = m_state->fillet(region, 1.0);
    const double wx = f1.centre.x - f0.centre.x;
    const double wy = f1.centre.y - f0.centre.y;
    const double w = std::hypot(wx, wy);
    if (w <= 1.0 + 1e-9)
        return false;
    const double d = ((point.x - f0.centre.x) * wx + (point.y - f0.centre.y) * wy) / w;
    const double r = d / (w - 1.0);
    if (r <= 0.0)
        return false;
    radius = r;
    return true;
}

bool IntersectionModel::maxRadius(int region, double& radius) const
{
    if (!validRegion(region) || !m_state->hasCurb(region))
        return false;
    const Record& r = *m_state;
    const Record::Fillet f0 = r.fillet(region, 0.0);
    const Record::Fillet f1 = r.fillet(region, 1.0);
    double limit = r.regions[region].vehicleMaxRadius;
    const auto bound = [&](double s0, double s1, int arm, int side) {
        const Record::Side& s = r.regions[region].sides[side];
        const double reserve = std::max(kIxmArmReserve, s.lanes > 0 ? s.widening + s.transition : 0.0);
        const double slope = s1 - s0;
        if (slope > 1e-12)
            limit = std::min(limit, (r.arms[arm].length - reserve - r.taperLength(region) - s0) / slope);
    };
    bound(f0.inStation, f1.inStation, region, 0);
    bound(f0.outStation, f1.outStation, r.outArm(region), 1);
    if (limit <= 0.01)
        return false;
    radius = limit;
    return true;
}

bool IntersectionModel::setRadius(int region, double radius)
{
    double limit = 0.0;
    if (!maxRadius(region, limit) || radius <= 0.01 || radius > limit + 1e-9 || !m_state->widenings(region, radius))
        return false;
    m_state->regions[region].radius = radius;
    return true;
}

ClassFeatureID IntersectionModel::armFeatureId(int region, bool incoming) const
{
    if (!validRegion(region))
        return ClassFeatureID();
    const int arm = m_state->armOfSide(region, incoming);
    const ClassFeatureID& road = m_state->arms[arm].road;
    // Arms without a road are named by their index.
    return road.isValid() ? road : ClassFeatureID(-1, arm);
}

bool IntersectionModel::armDirectionFlag(int, bool incoming) const
{
    // Stations grow away from the junction on both sides.
    return !incoming;
}

bool IntersectionModel::setWideningLengths(int region, bool incoming, double widening, double transition)
{
    if (!hasWidening(region, incoming) || widening < 0.5 || transition < 0.5
        || !m_state->wideningFits(region, incoming, widening, transition))
        return false;
    Record::Side& s = m_state->regions[region].sides[incoming ? 0 : 1];
    s.widening = widening;
    s.transition = transition;
    return true;
}

bool IntersectionModel::addWidening(int region, bool incoming, int lanes, double widening, double transition)
{
    if (!validRegion(region) || hasWidening(region, incoming) || lanes < 1 || widening < 0.5 || transition < 0.5
        || !allowsWidening(region, incoming) || !m_state->wideningFits(region, incoming, widening, transition))
        return false;
    Record::Side& s = m_state->regions[region].sides[incoming ? 0 : 1];
    s.lanes = lanes;
    s.widening = widening;
    s.transition = transition;
    return true;
}

bool IntersectionModel::setTransitionLength(int region, bool incoming, double transition)
{
    if (!hasWidening(region, incoming))
        return false;
    const Record::Side& s = m_state->regions[region].sides[incoming ? 0 : 1];
    return setWideningLengths(region, incoming, s.widening, transition);
}

bool IntersectionModel::setWideningLaneCount(int region, bool incoming, int lanes)
{
    if (!hasWidening(region, incoming) || lanes < 0 || lanes > 4)
        return false;
    m_state->regions[region].sides[incoming ? 0 : 1].lanes = lanes;
    return true;
}

bool IntersectionModel::setYieldLineOffset(int region, bool incoming, double offset)
{
    if (!validRegion(region) || offset < 0.0 || offset > maxYieldLineOffset(region, incoming) + 1e-9)
        return false;
    m_state->regions[region].sides[incoming ? 0 : 1].yield = offset;
    return true;
}

bool IntersectionModel::resetTurningZone(int region, bool keepWidenings, bool)
{
    if (!validRegion(region))
        return false;
    Record::Region& r = m_state->regions[region];
    r.radius = r.defaultRadius;
    if (!keepWidenings)
        for (Record::Side& s : r.sides)
            s = Record::Side();
    return true;
}

bool IntersectionModel::resetWidening(int region, bool incoming, bool)
{
    if (!validRegion(region))
        return false;
    Record::Side& s = m_state->regions[region].sides[incoming ? 0 : 1];
    const double yield = s.yield;
    s = Record::Side();
    s.yield = yield;
    return true;
}

// --- Arms ------------------------------------------------------------------

bool IntersectionModel::armOf(int region, bool incoming, ModelCore::JunctionArmID& arm, bool& flag) const
{
    arm = armFor(region, incoming);
    flag = !incoming;
    return arm.isValid();
}

bool IntersectionModel::hasCenterTurnLane(const ModelCore::JunctionArmID& arm) const
{
    return centerTurnLaneCount(arm) > 0;
}

int IntersectionModel::centerTurnLaneCount(const ModelCore::JunctionArmID& arm) const
{
    return arm.index >= 0 && arm.index < armCount() ? m_state->arms[arm.index].centerTurnLanes : -1;
}

bool IntersectionModel::canAddCenterTurnLane(const ModelCore::JunctionArmID& arm) const
{
    if (arm.index < 0 || arm.index >= armCount() || m_state->arms[arm.index].centerTurnLanes > 0)
        return false;
    double inner = 0.0, boundary = 0.0, outer = 0.0;
    m_state->centerTurnStations(arm.index, inner, boundary, outer);
    return inner + 2.0 < m_state->arms[arm.index].length;
}

bool IntersectionModel::setCenterTurnLanes(const ModelCore::JunctionArmID& arm, int count, double widening,
                                           double transition)
{
    if (arm.index < 0 || arm.index >= armCount() || count < 0 || widening < 0.0 || transition < 0.0)
        return false;
    Record::Arm& a = m_state->arms[arm.index];
    double inner = 0.0, boundary = 0.0, outer = 0.0;
    m_state->centerTurnStations(arm.index, inner, boundary, outer);
    if (count > int(2.0 * a.halfWidth / a.laneWidth) || inner + widening + transition > a.length + 1e-9)
        return false;
    a.centerTurnLanes = count;
    a.centerTurnWidening = widening;
    a.centerTurnTransition = transition;
    return true;
}

bool IntersectionModel::setCenterTurnTransitionLength(const ModelCore::JunctionArmID& arm, double transition)
{
    if (!hasCenterTurnLane(arm))
        return false;
    const Record::Arm& a = m_state->arms[arm.index];
    return setCenterTurnLanes(arm, a.centerTurnLanes, a.centerTurnWidening, transition);
}

bool IntersectionModel::setCenterTurnLaneCount(const ModelCore::JunctionArmID& arm, int count)
{
    if (!hasCenterTurnLane(arm))
        return false;
    const Record::Arm& a = m_state->arms[arm.index];
    return setCenterTurnLanes(arm, count, a.centerTurnWidening, a.centerTurnTransition);
}

bool IntersectionModel::resetLaneMarkings(const ModelCore::JunctionArmID& arm, bool, bool, bool)
{
    if (arm.index < 0 || arm.index >= armCount())
        return false;
    // Lane markings are the yield lines here: back to their default offset.
    for (int region = 0; region < regionCount(); ++region)
        for (int side = 0; side < 2; ++side)
            if (m_state->armOfSide(region, side == 0) == arm.index)
                m_state->regions[region].sides[side].yield = Record::Side().yield;
    return true;
}

bool IntersectionModel::resetCenterTurnLane(const ModelCore::JunctionArmID& arm)
{
    return setCenterTurnLanes(arm, 0, 0.0, 0.0);
}

// --- Preview and rebuild -----------------------------------------------------

void IntersectionModel::begin()
{
    m_previewStart = std::make_unique<Record>(*m_state);
}

void IntersectionModel::end()
{
    m_previewStart.reset();
}

void IntersectionModel::cancel()
{
    if (m_previewStart)
        *m_state = *m_previewStart;
    m_previewStart.reset();
}

bool IntersectionModel::isRunning() const
{
    return bool(m_previewStart);
}

bool IntersectionModel::rebuild(bool regions, bool widenings, bool laneMarkings, bool centerTurnLanes, bool)
{
    for (Record::Region& region : m_state->regions) {
        if (regions)
            region.radius = region.defaultRadius;
        for (Record::Side& side : region.sides) {
            if (widenings) {
                side.lanes = 0;
                side.widening = side.transition = 0.0;
            }
            if (laneMarkings)
                side.yield = Record::Side().yield;
        }
    }
    if (centerTurnLanes)
        for (Record::Arm& arm : m_state->arms) {
            arm.centerTurnLanes = 0;
            arm.centerTurnWidening = arm.centerTurnTransition = 0.0;
        }
    return true;
}

// --- Settings --------------------------------------------------------------

namespace {

constexpr int kIxmAllTurns = ModelCore::Turn_Through | ModelCore::Turn_Right | ModelCore::Turn_Left;

const std::vector<ModelCore::IntersectionDesignVehicle>& ixmDesignVehicles()
{
    static const std::vector<ModelCore::IntersectionDesignVehicle> vehicles = {
        {L"Passenger Car", L"PassengerCar.png"},
        {L"Single-Unit Truck", L"SingleUnitTruck.png"},
        {L"City Bus", L"CityBus.png"},
        {L"Semitrailer", L"Semitrailer.png"},
    };
    return vehicles;
}

} // namespace

ModelCore::IntersectionJunctionSettings IntersectionModel::junctionSettings() const
{
    return m_state->settings;
}

bool IntersectionModel::setJunctionSettings(const ModelCore::IntersectionJunctionSettings& settings)
{
    if (!settings.designVehicle.empty()) {
        const auto& vehicles = ixmDesignVehicles();
        if (std::none_of(vehicles.begin(), vehicles.end(),
                         [&](const ModelCore::IntersectionDesignVehicle& v) { return v.name == settings.designVehicle; }))
            return false;
    }
    m_state->settings = settings;
    return true;
}

ModelCore::IntersectionCurbReturnSettings IntersectionModel::curbReturn(int region) const
{
    return validRegion(region) ? m_state->regions[region].curbReturn : ModelCore::IntersectionCurbReturnSettings();
}

double IntersectionModel::maxCurbReturnOffset(int region) const
{
    if (!validRegion(region))
        return 0.0;
    const double bound = m_state->laneOffsetBound(region);
    if (!m_state->hasCurb(region))
        return bound;
    // Its taper (the offset run out over 1 : taper) must still fit the arms
    // beside the curb: the largest offset that does, to the centimetre below.
    Record trial = *m_state;
    const auto fits = [&](double offset) {
        trial.regions[region].curbReturn.offset = offset;
        return trial.widenings(region, trial.regions[region].radius);
    };
    if (fits(bound))
        return bound;
    if (!fits(0.0))
        return 0.0;
    double low = 0.0, high = bound;
    while (high - low > 1e-4) {
        const double middle = (low + high) / 2.0;
        (fits(middle) ? low : high) = middle;
    }
    return std::floor(low * 100.0) / 100.0;
}

bool IntersectionModel::setCurbReturn(int region, const ModelCore::IntersectionCurbReturnSettings& settings)
{
    if (!validRegion(region) || !m_state->hasCurb(region) || settings.curveType < 0 || settings.curveType > 1
        || !(settings.offset >= 0.0 && settings.offset <= m_state->laneOffsetBound(region) + 1e-9)
        || !(settings.taper > 0.0 && settings.taper <= 100.0))
        return false;
    // Its tapers and widenings must still fit their arms.
    const ModelCore::IntersectionCurbReturnSettings before = m_state->regions[region].curbReturn;
    m_state->regions[region].curbReturn = settings;
    if (!m_state->widenings(region, m_state->regions[region].radius)) {
        m_state->regions[region].curbReturn = before;
        return false;
    }
    return true;
}

ModelCore::IntersectionWideningSettings IntersectionModel::widening(int region, bool incoming) const
{
    return validRegion(region) ? m_state->regions[region].sides[incoming ? 0 : 1].settings
                               : ModelCore::IntersectionWideningSettings();
}

bool IntersectionModel::setWidening(int region, bool incoming, const ModelCore::IntersectionWideningSettings& settings)
{
    if (!validRegion(region) || settings.transitionType < 0 || settings.transitionType > 3
        || !(settings.curve1Radius > 0.0) || !(settings.curve2Radius > 0.0) || !(settings.reverseCurveRadius > 0.0))
        return false;
    m_state->regions[region].sides[incoming ? 0 : 1].settings = settings;
    return true;
}

std::vector<int> IntersectionModel::turnArrows(int region, bool incoming) const
{
    if (!validRegion(region))
        return {};
    const Record& r = *m_state;
    const Record::Arm& arm = r.arms[r.armOfSide(region, incoming)];
    const Record::Side& side = r.regions[region].sides[incoming ? 0 : 1];
    // The arm's lanes on this side and the widening's added lanes.
    const int base = std::max(1, int(std::lround(arm.halfWidth / std::max(arm.laneWidth, 0.1))));
    std::vector<int> arrows = side.turnArrows;
    arrows.resize(std::size_t(base + std::max(0, side.lanes)), ModelCore::Turn_Through);
    return arrows;
}

int IntersectionModel::allowedTurnArrows(int region, bool) const
{
    return validRegion(region) ? kIxmAllTurns : 0;
}

bool IntersectionModel::setTurnArrows(int region, bool incoming, const std::vector<int>& arrows)
{
    if (!validRegion(region) || arrows.size() != turnArrows(region, incoming).size())
        return false;
    const int allowed = allowedTurnArrows(region, incoming);
    for (const int arrow : arrows)
        if (arrow == 0 || (arrow & ~allowed) != 0)
            return false;
    m_state->regions[region].sides[incoming ? 0 : 1].turnArrows = arrows;
    return true;
}

std::wstring IntersectionModel::designVehicleListKey() const
{
    return L"standard-4";
}

std::vector<ModelCore::IntersectionDesignVehicle> IntersectionModel::designVehicles() const
{
    return ixmDesignVehicles();
}

} // namespace kvon
