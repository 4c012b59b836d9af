/*
 * Keeps one culvert in memory as two sets of values, the edited ones and those last stored, and
 * moves them to and from its database row. Make loads an existing row, while Create prepares a
 * culvert that gets its row at the first commit. Setters change the edited set only; commit
 * compares the two sets, runs the hydraulic analysis again if one of its inputs differs, and
 * writes just the changed columns. The analysis result travels with the values as JSON text
 * together with a status. The factory has to be registered with the cache before the cache can
 * load or create culverts through this class.
 */
#include "CulvertFeature.h"

#include "AdditionalCulvertAnalysisUtils.h"
#include "CulvertCreationContext.h"
#include "CulvertsContentCatalog.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/CulvertColumns.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/ModelWater/DrainageRowValues.h>
#include <Oriv_FlowSolver/CulvertAnalysisUtils.h>
#include <Oriv_FlowSolver/CulvertHydrologyData.h>
#include <Oriv_FlowSolver/CulvertModelData.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <QString>

#include <cmath>
#include <utility>
#include <vector>

namespace kvon::WaterCore {

namespace {

using Columns = CulvertColumns;
namespace DrainageRowValues = ModelCore::ModelWater::DrainageRowValues;

// The inputs the analysis reads.
bool hydraulicsChanged(const CulvertFeature::Values& a, const CulvertFeature::Values& b)
{
    // Compared exactly, without a tolerance for the numbers. An input newly read by Analyse has to
    // be added here, or commit would store a changed value beside an old result. Name, style,
    // headwall height and flare angle are absent because the analysis does not use them.
    return !DrainageRowValues::sameGeometry(a.geometry, b.geometry) || a.familyId != b.familyId || a.sizeId != b.sizeId
        || a.barrels != b.barrels || a.shape != b.shape || a.material != b.material || a.manning != b.manning
        || a.entrance != b.entrance || a.designFlow != b.designFlow || a.tailwaterType != b.tailwaterType
        || a.tailwaterElevation != b.tailwaterElevation;
}

// The higher end of the line is the entrance, whichever way it was drawn: with a first point at 3
// and a last at 5, the last becomes the entrance. At equal heights the first point keeps that
// role. Fewer than two points give two zero points, and so a length of zero.
void culvertEnds(const GeometryBuffer& g, Vec3d& entrance, Vec3d& exit)
{
    entrance = exit = Vec3d();
    if (g.point_count() < 2)
        return;
    entrance = g.GetPoint(0);
    exit = g.GetPoint(g.point_count() - 1);
    if (exit.z > entrance.z)
        std::swap(entrance, exit);
}

// The stream's normal depth 5 m beyond the outlet: the ground across the
// barrel's line there, sampled on 21 m each side.
bool streamTailwaterDepth(const Database* db, const Vec3d& entrance, const Vec3d& exit, double flow, double& depth,
                          std::wstring& why)
{
    const auto services = DynamicServiceManager::getService<ModelCore::IWaterUtilityServices>();
    const double dx = exit.x - entrance.x, dy = exit.y - entrance.y, length = std::hypot(dx, dy);
    // The view finds the ground by longitude and latitude.
    const auto toLL = db ? SRSTransform::Create(db->GetCoordinateSystem(), SRSCoordSys::LL84()) : nullptr;
    // A zero plan length is refused here because it would leave no direction to divide out below.
    if (!services || !toLL || length <= 0.0) {
        why = L"The stream's normal depth needs the ground below the outlet";
        return false;
    }
    const double ux = dx / length, uy = dy / length;
    const Vec3d centre(exit.x + 5.0 * ux, exit.y + 5.0 * uy, 0.0);
    std::vector<AdditionalCulvertAnalysisUtils::SectionPoint> section;
    for (int i = -10; i <= 10; i += 1) {
        // calcNormalDepthAtIrregularSection refuses more than 20 points, and the loop alone would
        // collect 21. The last sample is therefore i = 9, at station 39.9.
        if (section.size() == 20)
            break;
        // The offset runs along (-uy, ux), at right angles to the barrel, in steps of 2.1 m.
        Vec3d p(centre.x - uy * 2.1 * i, centre.y + ux * 2.1 * i, 0.0);
        // The transform overwrites the point in place, and the elevation lookup then supplies its
        // height. One sample without ground fails the whole section, since a gap would distort its
        // shape.
        if (!toLL->TransformPoints(&p.x, &p.y, &p.z, 1) || !services->findElevation(p)) {
            why = L"The stream's normal depth needs the ground below the outlet";
            return false;
        }
        // Stations are shifted to begin at 0: i = -10 gives 0 and i = -9 gives 2.1. The same
        // roughness applies to each point.
        section.push_back({2.1 * (i + 10), p.z, 0.035});
    }
    // The barrel's fall over its plan length stands for the stream's slope, with a floor of 0.0001
    // so that a level barrel still gives a positive one. A fall from 12 to 11.5 over 50 m gives
    // 0.01.
    const double slope = length > 0.0 ? std::max((entrance.z - exit.z) / length, 1e-4) : 1e-4;
    if (!AdditionalCulvertAnalysisUtils::calcNormalDepthAtIrregularSection(section, flow, slope, true, depth)) {
        why = L"The stream's section below the outlet cannot carry the design flow";
        return false;
    }
    return true;
}

} // namespace

// Edited and stored values start equal, so an untouched culvert has nothing to commit. The
// argument is copied for the first and moved into the second; members are initialised in the order
// of their declaration, so m_values has to be declared ahead of m_stored.
CulvertFeature::CulvertFeature(const ClassFeatureID& id, ClassType classType, std::wstring guid,
                               const BBox2d& extent, int64_t context, Values values)
    : ICulvertModelManip(id, classType, std::move(guid), extent, context), m_values(values), m_stored(std::move(values))
{
}

// Loads the culvert from its row, or returns null when the class table or the row cannot be found.
// The values read here also become the baseline that commit compares with.
std::shared_ptr<ModelCore::IFeature> CulvertFeature::Make(const Database* db, int64_t ctx, const ClassFeatureID& id,
                                                          int classType, const std::wstring& guid,
                                                          const BBox2d& extent)
{
    DatabaseTable row(db, id.classID);
    if (!row.isValid() || !row.queryID(id.featureID))
        return nullptr;
    Values v;
    row.getGeometryBuffer(v.geometry);
    v.name = DrainageRowValues::text(row, CityObject::_Name());
    v.style = DrainageRowValues::text(row, CityFeature::_ManualStyle());
    v.parentGuid = DrainageRowValues::text(row, CityObject::_ParentGuid());
    v.familyId = DrainageRowValues::text(row, Columns::_PartFamilyId());
    v.sizeId = DrainageRowValues::text(row, Columns::_PartSizeId());
    v.barrels = DrainageRowValues::integer(row, Columns::_BarrelCount());
    v.shape = DrainageRowValues::integer(row, Columns::_Shape());
    v.material = DrainageRowValues::integer(row, Columns::_Material());
    v.manning = DrainageRowValues::real(row, Columns::_Manning());
    v.entrance = DrainageRowValues::integer(row, Columns::_EntranceType());
    v.headwallHeight = DrainageRowValues::real(row, Columns::_HeadwallHeight());
    v.flareAngle = DrainageRowValues::real(row, Columns::_FlareAngle());
    v.designFlow = DrainageRowValues::real(row, Columns::_DesignFlow());
    v.flowFromWatershed = DrainageRowValues::integer(row, Columns::_FlowFromWatershed()) != 0;
    v.tailwaterType = DrainageRowValues::integer(row, Columns::_TailwaterType());
    v.tailwaterElevation = DrainageRowValues::real(row, Columns::_TailwaterElevation());
    v.status = DrainageRowValues::integer(row, Columns::_CulvertStatus());
    v.analysis = ToUtf8(DrainageRowValues::text(row, Columns::_Analysis()));
    return std::make_shared<CulvertFeature>(id, static_cast<ClassType>(classType), guid, extent, ctx, std::move(v));
}

// Makes a culvert in memory only: the feature id of -1 and m_new mark it as having no row until
// commit inserts one. The GUID is created now, so it is already fixed when the row is written. The
// first culvert class of the database is used; a database without one, or a context of another
// type, gives null.
std::shared_ptr<ModelCore::IFeature> CulvertFeature::Create(Database* db, int64_t ctx,
                                                            ModelCore::ICreationContext* context)
{
    const std::vector<ClassID> classes = db ? db->GetClassIDs(ClassType_Culvert) : std::vector<ClassID>();
    if (classes.empty() || !context || context->featureType() != ModelCore::FeatureType_Culvert)
        return nullptr;
    auto culvert = std::make_shared<CulvertFeature>(ClassFeatureID(classes.front(), -1), ClassType_Culvert,
                                                    StringUtils::CreateGuid(), BBox2d(), ctx, Values());
    culvert->m_new = true;
    return culvert;
}

void CulvertFeature::RegisterFactory()
{
    ModelCore::CacheManager* cache = ModelCore::CacheManager::Instance();
    cache->registerFeatureFactory(ClassType_Culvert, &CulvertFeature::Make);
    // This creator also makes drainage basins, so setting or clearing it concerns them as well as
    // culverts.
    cache->setStorageCreator(&ModelCore::ModelWater::createWaterFeature);
}

void CulvertFeature::UnregisterFactory()
{
    ModelCore::CacheManager* cache = ModelCore::CacheManager::Instance();
    cache->unregisterFeatureFactory(ClassType_Culvert);
    cache->setStorageCreator(nullptr);
}

// Worked out from the line at each call rather than stored, so a change of end heights can turn
// entrance into exit.
Vec3d CulvertFeature::getEntrance() const
{
    Vec3d entrance, exit;
    culvertEnds(m_values.geometry, entrance, exit);
    return entrance;
}

Vec3d CulvertFeature::getExit() const
{
    Vec3d entrance, exit;
    culvertEnds(m_values.geometry, entrance, exit);
    return exit;
}

// Changes the edited geometry only. Analysis and status stay as they were until analyse or commit
// runs.
void CulvertFeature::setEnds(const Vec3d& a, const Vec3d& b)
{
    m_values.geometry = DrainageRowValues::lineBetween(a, b);
}

// Fills the analysis text and the status of the given values and leaves the inputs alone. Success
// stores the engine's results with Status_Current; a failure stores an object with an "Error" text
// and Status_OutOfDate, so the analysis is replaced in both cases.
void CulvertFeature::Analyse(Values& v, const Database* db)
{
    // The engine's entrance table ships with the application's resources.
    if (!solvane::CulvertAnalysisUtils::HasEntranceTypes())
        if (const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>())
            solvane::CulvertAnalysisUtils::LoadEntranceTypes(services->resourceDataPath());
    Dom result = Dom::Object();
    std::wstring error;
    auto model = std::make_shared<solvane::CulvertModelData>();
    auto hydrology = std::make_shared<solvane::CulvertHydrologyData>();
    Vec3d entrance, exit;
    culvertEnds(v.geometry, entrance, exit);
    model->DataUnit = solvane::DataUnitMetres;
    model->Shape = v.shape;
    model->Material = v.material;
    model->EntranceType = v.entrance;
    model->BarrelCount = v.barrels;
    model->ManningN = v.manning;
    model->InletInvert = entrance.z;
    model->OutletInvert = exit.z;
    // This is the length in space, fall included, whereas the tailwater's slope uses the plan
    // length.
    model->Length = (entrance - exit).length();
    // The barrel's size from its catalogue part, in metres.
    CulvertsContentCatalog::Instance()->getBarrelRiseAndSpan(ToUtf8(v.familyId), ToUtf8(v.sizeId),
                                                             static_cast<solvane::CulvertShapeType>(v.shape),
                                                             model->Rise, model->Span);
    hydrology->DesignFlow = v.designFlow;
    hydrology->TailwaterType = v.tailwaterType;
    hydrology->TailwaterElevation = v.tailwaterElevation;
    // Each later step runs only while this holds, so the first failure's message is the one that
    // is reported.
    bool ok = true;
    // Only this tailwater type needs the database and the ground; the others can be analysed with
    // a null database.
    if (v.tailwaterType == solvane::CulvertTailwaterNormalDepth)
        ok = streamTailwaterDepth(db, entrance, exit, v.designFlow, hydrology->TailwaterDepth, error);
    // The part lookup is judged by the rise it leaves in the model; the negated test also refuses
    // NaN.
    if (ok && !(model->Rise > 0.0))
        ok = false, error = L"The culvert's part has no size " + v.sizeId;
    ok = ok && solvane::CulvertAnalysisUtils::Analyze(model, hydrology, &error);
    if (ok) {
        hydrology->toDom(result);
        v.status = Status_Current;
    } else {
        result["Error"] = ToUtf8(error);
        v.status = Status_OutOfDate;
    }
    v.analysis = result.ToJson();
}

// Runs the analysis whether or not an input has changed, and updates memory only; commit has to
// follow to store the result.
bool CulvertFeature::analyse()
{
    Analyse(m_values, ModelCore::CacheManager::DatabaseFromContext(context()));
    return m_values.status == Status_Current;
}

bool CulvertFeature::insertRow(Database* db)
{
    // The analysis comes first so that its text and status go into the same insert; v refers to
    // m_values and therefore sees them.
    Analyse(m_values, db);
    const Values& v = m_values;
    DatabaseTable row(db, id().classID);
    if (!row.isValid())
        return false;
    // A column the class lacks is skipped, so a new culvert can be stored without it, whereas
    // commit refuses a changed value that has no column.
    const auto set = [&row](const std::wstring& column, const fdo::Value& value) {
        if (DrainageRowValues::has(row, column))
            row.set(column, value);
    };
    set(CityObject::_Name(), v.name);
    set(CityFeature::_ManualStyle(), v.style);
    set(CityObject::_ParentGuid(), v.parentGuid);
    set(Columns::_PartFamilyId(), v.familyId);
    set(Columns::_PartSizeId(), v.sizeId);
    set(Columns::_BarrelCount(), v.barrels);
    set(Columns::_Shape(), v.shape);
    set(Columns::_Material(), v.material);
    set(Columns::_Manning(), v.manning);
    set(Columns::_EntranceType(), v.entrance);
    set(Columns::_HeadwallHeight(), v.headwallHeight);
    set(Columns::_FlareAngle(), v.flareAngle);
    set(Columns::_DesignFlow(), v.designFlow);
    set(Columns::_FlowFromWatershed(), v.flowFromWatershed ? 1 : 0);
    set(Columns::_TailwaterType(), v.tailwaterType);
    set(Columns::_TailwaterElevation(), v.tailwaterElevation);
    set(Columns::_CulvertStatus(), v.status);
    set(Columns::_Analysis(), Utf8ToW(v.analysis));
    row.setGuid(guid());
    row.setGeometryBuffer(v.geometry);
    const int64_t stored = row.insert();
    // The negative id from a failed insert leaves m_new set, so the next commit tries an insert
    // again. On success the feature takes over the row's id and its extent.
    if (stored < 0 || !becomeStored(ClassFeatureID(id().classID, stored), v.geometry.GetBBox2d()))
        return false;
    m_new = false;
    m_stored = m_values;
    return true;
}

// True means that a row was written. False covers a failure and also the case where nothing had
// changed, so a caller cannot tell the two apart by the result.
bool CulvertFeature::commit()
{
    Database* db = ModelCore::CacheManager::DatabaseFromContext(context());
    if (db && m_new)
        return insertRow(db);
    if (!db || id().featureID < 0)
        return false;
    DatabaseTable row(db, id().classID);
    if (!row.isValid() || !row.queryID(id().featureID)) {
        KVON_LOG(Log::Warning, "CulvertFeature: no row " << id().featureID << " to store");
        return false;
    }
    // Must come before the comparison below, so that a new analysis and status are among the
    // changes. Renaming a culvert leaves the analysis alone and writes the name column only.
    if (hydraulicsChanged(m_values, m_stored))
        Analyse(m_values, db);
    const Values& now = m_values;
    const Values& was = m_stored;
    // Holds the address of each column name, not a copy, so the names passed in must outlive the
    // list.
    std::vector<std::pair<const std::wstring*, fdo::Value>> changes;
    const auto text = [&](const std::wstring& column, const std::wstring& a, const std::wstring& b) {
        if (a != b)
            changes.emplace_back(&column, fdo::Value(a));
    };
    const auto real = [&](const std::wstring& column, double a, double b) {
        if (a != b)
            changes.emplace_back(&column, fdo::Value(a));
    };
    const auto integer = [&](const std::wstring& column, int a, int b) {
        if (a != b)
            changes.emplace_back(&column, fdo::Value(a));
    };
    text(CityObject::_Name(), now.name, was.name);
    text(CityFeature::_ManualStyle(), now.style, was.style);
    text(CityObject::_ParentGuid(), now.parentGuid, was.parentGuid);
    text(Columns::_PartFamilyId(), now.familyId, was.familyId);
    text(Columns::_PartSizeId(), now.sizeId, was.sizeId);
    integer(Columns::_BarrelCount(), now.barrels, was.barrels);
    integer(Columns::_Shape(), now.shape, was.shape);
    integer(Columns::_Material(), now.material, was.material);
    real(Columns::_Manning(), now.manning, was.manning);
    integer(Columns::_EntranceType(), now.entrance, was.entrance);
    real(Columns::_HeadwallHeight(), now.headwallHeight, was.headwallHeight);
    real(Columns::_FlareAngle(), now.flareAngle, was.flareAngle);
    real(Columns::_DesignFlow(), now.designFlow, was.designFlow);
    integer(Columns::_FlowFromWatershed(), now.flowFromWatershed, was.flowFromWatershed);
    integer(Columns::_TailwaterType(), now.tailwaterType, was.tailwaterType);
    real(Columns::_TailwaterElevation(), now.tailwaterElevation, was.tailwaterElevation);
    integer(Columns::_CulvertStatus(), now.status, was.status);
    // The analysis is kept as UTF-8 in memory and as wide text in the column, hence the conversion
    // of both sides.
    text(Columns::_Analysis(), Utf8ToW(now.analysis), Utf8ToW(was.analysis));
    // Geometry has no entry in the list of changes, so a move is tracked on its own and is enough
    // to cause an update.
    const bool moved = !DrainageRowValues::sameGeometry(now.geometry, was.geometry);
    if (changes.empty() && !moved)
        return false;
    // Every column is checked before the first one is set, so a missing column stops the commit
    // with the row still untouched.
    for (const auto& change : changes)
        if (!DrainageRowValues::has(row, *change.first)) {
            KVON_LOG(Log::Warning, "CulvertFeature: the class has no column " << QString::fromStdWString(*change.first));
            // Puts back the stored analysis and status but keeps the user's other edits. If one of
            // those is a hydraulic input, it still differs from the stored set and the next commit
            // analyses again.
            m_values.analysis = m_stored.analysis;
            m_values.status = m_stored.status;
            return false;
        }
    for (const auto& [column, value] : changes)
        row.set(*column, value);
    if (moved)
        row.setGeometryBuffer(now.geometry);
    // After a failed update m_stored is unchanged, so the next commit finds the same differences
    // and tries them again.
    if (!row.update())
        return false;
    // Only now do the edited values become the new baseline; the extent then follows the stored
    // line.
    m_stored = m_values;
    updateExtent(now.geometry.GetBBox2d());
    return true;
}

} // namespace kvon::WaterCore
