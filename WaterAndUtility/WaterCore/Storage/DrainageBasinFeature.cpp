/*
 * Keeps one basin row in memory as two copies of its values: the pending ones, which the setters
 * change, and the ones last read or written. Make fills both from a row, Create starts a feature
 * that has no row yet, and commit compares the copies and writes only when they differ or the
 * feature is new. Design values and gradings travel through JSON text, which serves both for
 * storing and for comparing. After setGeometry, onGeometryChanged has to run, since the volume
 * depends on the bottom points it derives from the outline.
 */
#include "DrainageBasinFeature.h"

#include "StorageUtils.h"

#include <WaterAndUtility/WaterCore/Culvert/CulvertCreationContext.h>
#include <WaterAndUtility/WaterCore/Utils/DrainageUtils.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/WatershedColumns.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/ModelStorage/StorageCreationContext.h>
#include <Oriv_ModelCore/ModelWater/DrainageRowValues.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Log.h>

#include <QUuid>

#include <cmath>

namespace kvon::storage::core {

namespace {

using ModelCore::ModelStorage::BasinGrading;
using ModelCore::ModelStorage::DrainageBasinAnalysisData;

Dom basinNumber(double value)
{
    // NaN (not set) is kept as null: JSON has no NaN.
    return std::isfinite(value) ? Dom(value) : Dom::Null();
}

// The reverse of basinNumber: null, or anything else that is not a number, comes back as NAN, so
// "not set" survives a save and a load and stays distinct from a real 0.
double basinReal(const Dom& d, const char* key)
{
    return d[key].isNumber() ? d[key].asDouble() : NAN;
}

Dom basinPoint(const Vec2d& p)
{
    Dom a = Dom::Array();
    a.append(Dom(p.x));
    a.append(Dom(p.y));
    return a;
}

// Anything but an array of two gives a default Vec2d.
Vec2d basinReadPoint(const Dom& d)
{
    return d.isArray() && d.size() == 2 ? Vec2d(d[0].asDouble(), d[1].asDouble()) : Vec2d();
}

// The keys must match those in basinReadValues. basinSameValues compares this text too, so a field
// left out here would be neither saved nor noticed as an edit.
std::string basinValuesJson(const DrainageBasinFeature::Values& v)
{
    Dom d = Dom::Object();
    d["bottomElevation"] = basinNumber(v.bottomElevation);
    d["bottomSlope"] = v.bottomSlope;
    d["bermElevation"] = basinNumber(v.bermElevation);
    d["bermWidth"] = basinNumber(v.bermWidth);
    d["bermSlope"] = v.bermSlope;
    d["freeboardHeight"] = v.freeboardHeight;
    d["maxDepth"] = v.maxDepth;
    d["bottomMaterial"] = ToUtf8(v.bottomMaterial);
    d["bermMaterial"] = ToUtf8(v.bermMaterial);
    d["lowPoint"] = basinPoint(v.lowPoint);
    d["flowPoint"] = basinPoint(v.flowPoint);
    return d.ToJson();
}

// Text that is not a JSON object leaves v untouched, so a row without design values keeps the
// defaults of Values, with both elevations not set.
void basinReadValues(const std::string& json, DrainageBasinFeature::Values& v)
{
    const Dom d = Dom::FromJson(json);
    if (!d.isObject())
        return;
    v.bottomElevation = basinReal(d, "bottomElevation");
    v.bottomSlope = d["bottomSlope"].asDouble(0.0);
    v.bermElevation = basinReal(d, "bermElevation");
    v.bermWidth = basinReal(d, "bermWidth");
    v.bermSlope = d["bermSlope"].asDouble(0.0);
    v.freeboardHeight = d["freeboardHeight"].asDouble(0.0);
    v.maxDepth = d["maxDepth"].asDouble(0.0);
    v.bottomMaterial = Utf8ToW(d["bottomMaterial"].asString());
    v.bermMaterial = Utf8ToW(d["bermMaterial"].asString());
    v.lowPoint = basinReadPoint(d["lowPoint"]);
    v.flowPoint = basinReadPoint(d["flowPoint"]);
}

Dom basinGradingsDom(const std::vector<BasinGrading>& gradings)
{
    Dom a = Dom::Array();
    for (const BasinGrading& g : gradings) {
        Dom o = Dom::Object();
        o["cutRun"] = g.cutRun;
        o["cutRise"] = g.cutRise;
        o["fillRun"] = g.fillRun;
        o["fillRise"] = g.fillRise;
        o["cutMaterial"] = ToUtf8(g.cutMaterial);
        o["fillMaterial"] = ToUtf8(g.fillMaterial);
        a.append(o);
    }
    return a;
}

// The array order is the grading index used by the setters. A missing run or rise keeps the
// default of BasinGrading, and anything but an array gives an empty list, for which computeVolume
// falls back to its own slope.
std::vector<BasinGrading> basinReadGradings(const Dom& a)
{
    std::vector<BasinGrading> out;
    if (!a.isArray())
        return out;
    for (size_t i = 0; i < a.size(); ++i) {
        const Dom& o = a[i];
        BasinGrading g;
        g.cutRun = o["cutRun"].asDouble(g.cutRun);
        g.cutRise = o["cutRise"].asDouble(g.cutRise);
        g.fillRun = o["fillRun"].asDouble(g.fillRun);
        g.fillRise = o["fillRise"].asDouble(g.fillRise);
        g.cutMaterial = Utf8ToW(o["cutMaterial"].asString());
        g.fillMaterial = Utf8ToW(o["fillMaterial"].asString());
        out.push_back(g);
    }
    return out;
}

std::string basinGradingsJson(const DrainageBasinFeature::Values& v)
{
    Dom d = Dom::Object();
    d["inside"] = basinGradingsDom(v.inside);
    d["outside"] = basinGradingsDom(v.outside);
    return d.ToJson();
}

// The design values are compared as JSON text because NAN never equals itself: compared as
// numbers, a basin with an elevation not set would look changed at every commit. As text, both
// sides are null and match.
bool basinSameValues(const DrainageBasinFeature::Values& a, const DrainageBasinFeature::Values& b)
{
    return a.kind == b.kind && a.name == b.name && a.parentTable == b.parentTable && a.parentGuid == b.parentGuid
           && basinValuesJson(a) == basinValuesJson(b) && basinGradingsJson(a) == basinGradingsJson(b)
           && a.record.toJson() == b.record.toJson() && a.bioretentionInputs == b.bioretentionInputs
           && a.volume == b.volume && ModelCore::ModelWater::DrainageRowValues::sameGeometry(a.geometry, b.geometry);
}

// Where a bottom falls: from the outline's vertex farthest against its
// longest edge's direction to the one farthest along it.
void basinBottomPoints(const GeometryBuffer& outline, Vec2d& low, Vec2d& flow)
{
    // Without a first contour of at least three points, the points passed in keep their values.
    if (outline.cntr_count() < 1 || outline.cntr_size(0) < 3)
        return;
    const size_t start = outline.cntr_start(0), n = outline.cntr_size(0);
    // The strict comparison below keeps the first of equally long edges and skips those of zero
    // length, so the division is never by zero. For a 40 by 10 rectangle whose first edge runs
    // from (0,0) to (40,0), along is (1,0): the low point lies at x = 40 and the flow point at x =
    // 0. Drawn from (40,0) to (0,0) instead, the two swap ends.
    Vec2d along(1.0, 0.0);
    double longest = 0.0;
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vec3d a = outline.GetPoint(start + i), b = outline.GetPoint(start + i + 1);
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length > longest) {
            longest = length;
            along = Vec2d((b.x - a.x) / length, (b.y - a.y) / length);
        }
    }
    // Both searches must succeed before either point is written, so a new low point is never
    // paired with an old flow point.
    Vec3d lowVertex, flowVertex;
    if (StorageUtils::FindFarthestPointAlongDirection(outline, along, lowVertex)
        && StorageUtils::FindFarthestPointAlongDirection(outline, Vec2d(-along.x, -along.y), flowVertex)) {
        low = Vec2d(lowVertex.x, lowVertex.y);
        flow = Vec2d(flowVertex.x, flowVertex.y);
    }
}

} // namespace

// m_values copies the argument before m_stored moves it away. Members are initialised in the order
// the class declares them, so m_values has to stay declared ahead of m_stored.
DrainageBasinFeature::DrainageBasinFeature(const ClassFeatureID& id, std::wstring guid, const BBox2d& extent,
                                           int64_t context, Values values)
    : IBioretentionModelManip(id, ClassType_DrainageBasin, std::move(guid), extent, context)
    , m_values(values)
    , m_stored(std::move(values))
{
}

// Gives null when the row cannot be found. The feature starts with equal pending and stored values
// and with m_new false, so a later commit updates this row instead of inserting one.
std::shared_ptr<ModelCore::IFeature> DrainageBasinFeature::Make(const Database* db, int64_t ctx,
                                                                const ClassFeatureID& id, int,
                                                                const std::wstring& guid, const BBox2d& extent)
{
    namespace RowValues = ModelCore::ModelWater::DrainageRowValues;
    CityObject row(db, id.classID);
    if (!row.isValid() || !row.queryID(id.featureID))
        return nullptr;
    Values v;
    row.getGeometryBuffer(v.geometry);
    v.kind = RowValues::integer(row, WatershedColumns::_BasinKind());
    v.name = RowValues::text(row, CityObject::_Name());
    v.parentTable = RowValues::text(row, CityObject::_ParentTable());
    v.parentGuid = RowValues::text(row, CityObject::_ParentGuid());
    basinReadValues(ToUtf8(RowValues::text(row, WatershedColumns::_BasinValues())), v);
    const Dom gradings = Dom::FromJson(ToUtf8(RowValues::text(row, WatershedColumns::_BasinGradings())));
    v.inside = basinReadGradings(gradings["inside"]);
    v.outside = basinReadGradings(gradings["outside"]);
    DrainageBasinAnalysisData::FromJson(ToUtf8(RowValues::text(row, WatershedColumns::_BasinRecord())), v.record);
    v.bioretentionInputs = ToUtf8(RowValues::text(row, WatershedColumns::_BioretentionInputs()));
    v.volume = RowValues::real(row, WatershedColumns::_BasinVolume());
    return std::make_shared<DrainageBasinFeature>(id, guid, extent, ctx, std::move(v));
}

std::shared_ptr<ModelCore::IFeature> DrainageBasinFeature::Create(Database* db, int64_t ctx,
                                                                  ModelCore::ICreationContext* context)
{
    const std::vector<ClassID> classes = db ? db->GetClassIDs(ClassType_DrainageBasin) : std::vector<ClassID>();
    if (classes.empty() || !context || context->featureType() != ModelCore::FeatureType_DrainageBasin)
        return nullptr;
    Values v;
    // The context's type picks the kind: a DrainageBasinCreationContext gives a detention basin,
    // the default of Values, together with its analysis record. Another context of the same
    // feature type gives a bioretention area.
    if (auto* basin = dynamic_cast<ModelCore::ModelStorage::DrainageBasinCreationContext*>(context))
        v.record = basin->analysisData;
    else
        v.kind = ModelCore::ModelStorage::BasinKind_Bioretention;
    const std::wstring guid = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdWString();
    auto feature =
        std::make_shared<DrainageBasinFeature>(ClassFeatureID(classes.front(), -1), guid, BBox2d(), ctx, Values());
    // Only the pending values are set; the stored ones stay at their defaults. With m_new set,
    // commit writes the row without comparing the two.
    feature->m_values = v;
    feature->m_new = true;
    return feature;
}

void DrainageBasinFeature::RegisterFactory()
{
    ModelCore::CacheManager* cache = ModelCore::CacheManager::Instance();
    cache->registerFeatureFactory(ClassType_DrainageBasin, &DrainageBasinFeature::Make);
    // One creator serves the library's features: culverts come through it too.
    cache->setStorageCreator(&ModelCore::ModelWater::createWaterFeature);
}

// Clearing the storage creator ends the creation of culverts as well, since they come through the
// same one.
void DrainageBasinFeature::UnregisterFactory()
{
    ModelCore::CacheManager* cache = ModelCore::CacheManager::Instance();
    cache->unregisterFeatureFactory(ClassType_DrainageBasin);
    cache->setStorageCreator(nullptr);
}

// Any stored number other than bioretention reads as detention. The number itself stays in
// m_values.kind and is written back as it was.
ModelCore::ModelStorage::BasinKind DrainageBasinFeature::getKind() const
{
    return m_values.kind == ModelCore::ModelStorage::BasinKind_Bioretention
               ? ModelCore::ModelStorage::BasinKind_Bioretention
               : ModelCore::ModelStorage::BasinKind_Detention;
}

// The outline is taken into a local coordinate system before it is measured. The area is 0 without
// a database for the context or with fewer than three points.
double DrainageBasinFeature::getArea() const
{
    const Database* db = ModelCore::CacheManager::DatabaseFromContext(context());
    if (!db || m_values.geometry.point_count() < 3)
        return 0.0;
    LocalCS cs;
    return getClipperPolygonArea(ModelCore::ModelWater::DrainageUtils::GetLocalPolygon(db, m_values.geometry, cs));
}

// The volume last read or computed. Changing an elevation or a grading does not refresh it;
// onGeometryChanged and commit do.
double DrainageBasinFeature::getVolume(int) const
{
    return m_values.volume;
}

// Hands out a copy, so changes made to it reach the basin only through setGeometry.
std::shared_ptr<GeometryBuffer> DrainageBasinFeature::getGeometry() const
{
    return std::make_shared<GeometryBuffer>(m_values.geometry);
}

// The caller's buffer is overwritten even when the result is false for an empty outline.
bool DrainageBasinFeature::geometryBuffer(GeometryBuffer& geometry) const
{
    geometry = m_values.geometry;
    return m_values.geometry.point_count() > 0;
}

// An index past the end grows the list and fills the gap with the same grading: index 2 on an
// empty list gives three equal entries. Entries already there keep their values, and a negative
// index is ignored. Entry 0 also sets the side slope used by computeVolume.
void DrainageBasinFeature::setInsideGrading(const BasinGrading& grading, int index)
{
    if (index < 0)
        return;
    if (size_t(index) >= m_values.inside.size())
        m_values.inside.resize(size_t(index) + 1, grading);
    m_values.inside[size_t(index)] = grading;
}

void DrainageBasinFeature::setOutsideGrading(const BasinGrading& grading, int index)
{
    if (index < 0)
        return;
    if (size_t(index) >= m_values.outside.size())
        m_values.outside.resize(size_t(index) + 1, grading);
    m_values.outside[size_t(index)] = grading;
}

// Null is ignored. Only the outline is replaced here; the bottom points and the volume still
// belong to the old one until onGeometryChanged runs.
void DrainageBasinFeature::setGeometry(const std::shared_ptr<GeometryBuffer>& geometry)
{
    if (geometry)
        m_values.geometry = *geometry;
}

void DrainageBasinFeature::setParent(const std::wstring& table, const std::wstring& guid)
{
    m_values.parentTable = table;
    m_values.parentGuid = guid;
}

// The points come first because computeVolume lays the sloping bottom through them.
void DrainageBasinFeature::onGeometryChanged()
{
    basinBottomPoints(m_values.geometry, m_values.lowPoint, m_values.flowPoint);
    m_values.volume = computeVolume();
}

// With the berm at 102, a freeboard of 0.3 and the bottom at 100, the depth is 1.7. While either
// elevation is not set, maxDepth keeps its last value. Writing through values() does not come
// through here, so such a caller sets the depth itself.
void DrainageBasinFeature::followDepth()
{
    Values& v = m_values;
    if (std::isfinite(v.bottomElevation) && std::isfinite(v.bermElevation))
        v.maxDepth = v.bermElevation - v.freeboardHeight - v.bottomElevation;
}

double DrainageBasinFeature::computeVolume() const
{
    const Values& v = m_values;
    if (!std::isfinite(v.bottomElevation) || !std::isfinite(v.bermElevation))
        return 0.0;
    // Side slope as run per unit of rise: a cut of 4 over 2 gives 2. Without an inside grading, or
    // with a rise that is zero, negative or NAN, it is 3; the negated test is what catches NAN.
    const double run = v.inside.empty() || !(v.inside.front().cutRise > 0.0)
                           ? 3.0
                           : v.inside.front().cutRun / v.inside.front().cutRise;
    // The bottom rises from its low point towards its flow point.
    const double fall = std::hypot(v.flowPoint.x - v.lowPoint.x, v.flowPoint.y - v.lowPoint.y) * v.bottomSlope;
    // The bottom elevation belongs to the low point. With the points 50 apart, a slope of 0.01 and
    // a bottom at 100, the flow point lies at 100.5.
    const Vec3d low(v.lowPoint.x, v.lowPoint.y, v.bottomElevation);
    const Vec3d flow(v.flowPoint.x, v.flowPoint.y, v.bottomElevation + fall);
    double volume = 0.0;
    if (!StorageUtils::GetBasinVolume(v.geometry, v.bermElevation, run, low, flow,
                                      v.bermElevation - v.freeboardHeight, volume))
        return 0.0;
    return volume;
}

bool DrainageBasinFeature::commit()
{
    // Recomputed before the comparison, since most setters leave the volume alone. A volume that
    // differs from the stored one is enough to have the row written.
    m_values.volume = computeVolume();
    if (!m_new && basinSameValues(m_values, m_stored))
        return false;
    Database* db = ModelCore::CacheManager::DatabaseFromContext(context());
    if (!db)
        return false;
    // A new feature has no row to look up, so queryID is run only for a stored one.
    CityObject row(db, id().classID);
    if (!row.isValid() || (!m_new && !row.queryID(id().featureID))) {
        KVON_LOG(Log::Error, "Drainage basin " << id().featureID << " not found to save.");
        return false;
    }
    const Values& v = m_values;
    row.setGeometryBuffer(v.geometry);
    row.set(CityObject::_Name(), v.name);
    // An empty parent table or guid is not written, so an update leaves the row's own value in
    // place.
    if (!v.parentTable.empty())
        row.set(CityObject::_ParentTable(), v.parentTable);
    if (!v.parentGuid.empty())
        row.setParentGuid(v.parentGuid);
    row.set(WatershedColumns::_BasinKind(), v.kind);
    row.set(WatershedColumns::_BasinValues(), Utf8ToW(basinValuesJson(v)));
    row.set(WatershedColumns::_BasinGradings(), Utf8ToW(basinGradingsJson(v)));
    row.set(WatershedColumns::_BasinRecord(), Utf8ToW(v.record.toJson()));
    row.set(WatershedColumns::_BasinVolume(), v.volume);
    // The required volume is also inside the record's JSON; this column repeats it as a plain
    // number and has to be written along with it.
    row.set(WatershedColumns::_RequiredVolume(), v.record.requiredVolume);
    row.set(WatershedColumns::_BioretentionInputs(), Utf8ToW(v.bioretentionInputs));
    // The insert gives the real feature ID, which replaces the −1 set by Create. m_new is cleared
    // only after the feature has taken that ID, so later commits update the row.
    if (m_new) {
        row.setGuid(guid());
        const int64_t stored = row.insert();
        if (stored < 0 || !becomeStored(ClassFeatureID(id().classID, stored), v.geometry.GetBBox2d()))
            return false;
        m_new = false;
    } else {
        if (!row.update())
            return false;
        updateExtent(v.geometry.GetBBox2d());
    }
    // Reached only after a successful write. After a failed one, the edits still differ from
    // m_stored and the next commit tries them again.
    m_stored = m_values;
    return true;
}

} // namespace kvon::storage::core
