/*
 * Carries a road through drawing and editing: it starts a new road or activates a stored one,
 * gives access to its geometry, and commits the result to the database. The interaction context
 * supplies the active road, and this class keeps only a weak reference to it, so each method locks
 * the reference first and handles a road that has gone. One of the initializeDesignGeometry
 * overloads must succeed before a commit can do anything. The start state taken there is what a
 * later commit of a stored road is given to work from. Whether a road is new or stored is read
 * from its feature id throughout.
 */
#include "ActiveRoadModelFeaturizer.h"
#include "DesignGeometryGround.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Road.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/Kernel/DesignSpeeds.h>
#include <Oriv_DesignStandards/RoadDesignStandards.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/RoadCreationContext.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>

#include <QString>

#include <algorithm>

namespace kvon {

namespace {

// Null when there is no application or no active document; callers check for it.
AppLayer::InteractionContext* armfInteractionContext()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
    return doc ? doc->GetInteractionContext() : nullptr;
}

// The definition's asset class and the rows of it whose parent is the
// definition (the road's features).
ClassID armfAssetRows(const Database* db, const ModelCore::IRoadModel& road, std::vector<int64_t>* rows)
{
    if (!db)
        return -1;
    // Yields -1 when the definition can't be found or names no asset type, and rows is then left
    // untouched.
    ConstrainedDefinition definition(db);
    if (!definition.isValid() || !definition.queryID(road.id().featureID))
        return -1;
    const std::wstring assetType = definition.getAssetType();
    // The asset type has been copied out by now, so the query can be closed before the second
    // table is read.
    definition.endQuery();
    const ClassID classID = assetType.empty() ? ClassID(-1) : db->GetClassID(assetType);
    // Passing null for rows asks for the class alone and saves the second query.
    if (classID < 0 || !rows)
        return classID;
    // Features name their parent by guid: that of the design geometry if the road has one,
    // otherwise the road's own.
    const std::shared_ptr<IDesignGeometryDef> geometry = road.getDesignGeometry();
    const std::wstring parent = geometry ? geometry->getGuid() : road.guid();
    CityFeature table(db, classID);
    if (table.isValid())
        *rows = table.queryIDs(fdo::Expression::CreateValueFilter(CityObject::_ParentGuid(), fdo::Expression::Op_Equal,
                                                                  fdo::Value(parent)));
    return classID;
}

bool armfIsNew(const ModelCore::IRoadModel& road)
{
    // A feature id of -1 marks a road that has no database row yet.
    return road.id().featureID == -1;
}

} // namespace

ActiveRoadModelFeaturizer::ActiveRoadModelFeaturizer() : m_ground(DesignGeometryGround::OfActiveView()) {}

ActiveRoadModelFeaturizer::ActiveRoadModelFeaturizer(const short& classID, std::wstring assetStyle, bool flag,
                                                     const Dom* options)
    : m_classID(classID), m_assetStyle(std::move(assetStyle)), m_flag(flag), m_ground(DesignGeometryGround::OfActiveView())
{
    if (options)
        m_options = *options;
}

ActiveRoadModelFeaturizer::~ActiveRoadModelFeaturizer() = default;

void ActiveRoadModelFeaturizer::clear()
{
    // Only the link to the road and its start state go; class, style and options stay for the next
    // road.
    m_roadModel.reset();
    m_startState = LogicLayer::UpdateManager::StartStateInfo();
}

std::shared_ptr<ModelCore::IRoadModel> ActiveRoadModelFeaturizer::getMyRoadModel() const
{
    // The returned pointer keeps the road alive while the caller holds it, so lock once per
    // operation and test for null.
    return m_roadModel.lock();
}

std::shared_ptr<const ModelCore::IHorizGeomInfo> ActiveRoadModelFeaturizer::getMyHorizInfo() const
{
    const auto road = getMyRoadModel();
    return road ? road->horizontalGeometry() : nullptr;
}

std::shared_ptr<ModelCore::IProfileGeomManip> ActiveRoadModelFeaturizer::getProfileManip()
{
    const auto road = getMyRoadModel();
    return road ? road->getProfileManip() : nullptr;
}

std::shared_ptr<const IDesignGeometryDef> ActiveRoadModelFeaturizer::getDesignGeometry() const
{
    const auto road = getMyRoadModel();
    return road ? road->getDesignGeometry() : nullptr;
}

std::shared_ptr<IDesignGeometryDef> ActiveRoadModelFeaturizer::getDesignGeometry()
{
    const auto road = getMyRoadModel();
    return road ? road->getDesignGeometry() : nullptr;
}

void ActiveRoadModelFeaturizer::refreshDesignGeometry()
{
    // The road models here read their geometry when they are made: a
    // refresh is activating the same road again with a reload.
    const auto road = getMyRoadModel();
    AppLayer::InteractionContext* ic = armfInteractionContext();
    // A new road has no stored row to load again, and a road that is no longer the active one must
    // not be made active by a mere refresh.
    if (!road || armfIsNew(*road) || !ic || !ic->isActiveRoadModel(road->id()))
        return;
    KvonApplication* app = KvonApplication::Instance();
    // The reference is taken again from the context because the reload may have put another object
    // in place of the old one.
    if (app && ic->activateRoadModel(app->GetActiveModelDb(), road->id(), true))
        m_roadModel = ic->activeRoadModel();
}

bool ActiveRoadModelFeaturizer::isNewGeometry() const
{
    const auto road = getMyRoadModel();
    // No road at all counts as new too, so false guarantees that a stored road was there.
    return !road || armfIsNew(*road);
}

ClassFeatureID ActiveRoadModelFeaturizer::id() const
{
    const auto road = getMyRoadModel();
    return road && !armfIsNew(*road) ? road->id() : ClassFeatureID();
}

std::set<ClassFeatureID> ActiveRoadModelFeaturizer::getMyDatabaseAssets() const
{
    std::set<ClassFeatureID> assets;
    const auto road = getMyRoadModel();
    if (!road || armfIsNew(*road))
        return assets;
    // The set holds the definition itself besides its features. With an unknown asset class the
    // rows stay empty and the definition is the only member.
    assets.insert(road->id());
    KvonApplication* app = KvonApplication::Instance();
    std::vector<int64_t> rows;
    const ClassID classID = armfAssetRows(app ? app->GetActiveModelDb() : nullptr, *road, &rows);
    for (int64_t row : rows)
        assets.insert(ClassFeatureID(classID, row));
    return assets;
}

bool ActiveRoadModelFeaturizer::belongsToMe(ClassFeatureID feature) const
{
    if (!getMyRoadModel())
        return false;
    // The set is built from the database on each call; to test many features, fetch
    // getMyDatabaseAssets once instead.
    const std::set<ClassFeatureID> assets = getMyDatabaseAssets();
    return assets.count(feature) > 0;
}

void ActiveRoadModelFeaturizer::setAssetStyle(const std::wstring& style)
{
    m_assetStyle = style;
}

bool ActiveRoadModelFeaturizer::initializeDesignGeometry(Database* db, const Vec3d& position, short classID,
                                                         const std::wstring& assetStyle, bool flag,
                                                         const Dom* options)
{
    // Checked before anything is stored, so a refused call leaves the earlier class, style and
    // options in place.
    if (!db || classID == -1 || !KvonApplication::Instance())
        return false;
    m_classID = classID;
    m_assetStyle = assetStyle;
    m_flag = flag;
    // Null options keep those given before rather than clearing them.
    if (options)
        m_options = *options;
    return initializeDesignGeometry(db, position);
}

bool ActiveRoadModelFeaturizer::initializeDesignGeometry(Database* db, const Vec3d& position)
{
    if (!db || m_classID == -1)
        return false;
    AppLayer::InteractionContext* ic = armfInteractionContext();
    if (!ic)
        return false;
    ModelCore::RoadCreationContext context;
    initializeContext(db, position, context);
    // Creation makes the road the context's active one, which is how the next line gets hold of
    // it.
    ic->createRoadModel(&context);
    m_roadModel = ic->activeRoadModel();
    // Drops the state of any road edited earlier; otherwise its old extent would be merged into
    // this road's at commit.
    m_startState = LogicLayer::UpdateManager::StartStateInfo();
    // A start that made no road has nothing to draw into.
    return static_cast<bool>(getMyRoadModel());
}

void ActiveRoadModelFeaturizer::initializeContext(Database* db, const Vec3d& position,
                                                  ModelCore::RoadCreationContext& context) const
{
    // Set ahead of the check below, so the position is filled in even when there is no model or
    // class and the rest keeps its defaults.
    context.position = position;
    KvonApplication* app = KvonApplication::Instance();
    KvonModel* model = app ? app->GetActiveModel() : nullptr;
    if (!model || m_classID == -1)
        return;
    context.designStandards = model->getDesignStandards(api::DesignStandards_Road);
    context.className = db ? db->GetDBClassName(m_classID) : std::wstring();
    // A non-empty override style wins over the asset style.
    context.styleName = m_overrideStyle.empty() ? m_assetStyle : m_overrideStyle;
    context.options = options();
    if (m_options)
        for (const Dom::Member& member : m_options->objects()) {
            // Only the function and the speed are picked out here. A speed that is not a number
            // becomes 0 and so falls through to the default below.
            const std::wstring name = QString::fromStdString(member.first).toStdWString();
            if (name == Road::_Function())
                context.roadFunction = QString::fromStdString(member.second.asString()).toStdWString();
            else if (name == Road::_MaxSpeed())
                context.designSpeed = member.second.isNumber() ? member.second.asDouble() : 0.0;
        }
    // No speed given (|speed| <= 0.1): the default of the road's function in
    // the model's road design standards, for one lane each way.
    if (context.designSpeed * context.designSpeed <= 0.010000000000000002) {
        // Comparing the square ignores the sign: 0.05 gives 0.0025 and is replaced, 30 gives 900
        // and is kept. If the standards can't be loaded, the speed stays as it was.
        bool ok = false;
        const auto standards = RoadDesignStandards::CreateRoadDesignStandards(
            context.designStandards, app->GetResourceDataPath().toStdWString(), ok);
        if (standards && ok)
            context.designSpeed = standards->defaultDesignSpeed(context.roadFunction, 1, 1, 1.0);
    }
}

bool ActiveRoadModelFeaturizer::initializeDesignGeometry(Database* db, const ClassFeatureID& feature)
{
    if (!db)
        return false;
    // Callers may pass either the definition or a road feature; the latter is traced back to its
    // definition, since that is what gets activated.
    ClassFeatureID definition = feature;
    if (feature.classID != ConstrainedDefinition::DbClassID(db)) {
        definition = ConstraintUtils::getConstrainedDefIDFromRoadID(db, feature);
        if (!definition.isValid())
            return false;
    }
    AppLayer::InteractionContext* ic = armfInteractionContext();
    if (!ic || !ic->activateRoadModel(db, definition, false))
        return false;
    m_roadModel = ic->activeRoadModel();
    const auto road = getMyRoadModel();
    // Must be taken before any edit, as commitDesignGeometry uses it as the state before the
    // update, including the old extent.
    m_startState = LogicLayer::UpdateManager::StartUpdate(road);
    if (!road)
        return false;
    // The class comes from the stored definition here, not from the caller. If it can't be
    // resolved, the previous class remains.
    const ClassID roadClass = armfAssetRows(db, *road, nullptr);
    if (roadClass >= 0)
        m_classID = static_cast<short>(roadClass);
    return true;
}

ClassFeatureID ActiveRoadModelFeaturizer::commitDesignGeometry(Database* db, std::set<short>& changedClasses,
                                                               BBox2d& extents,
                                                               std::map<short, std::vector<BBox2d>>& classExtents,
                                                               const std::shared_ptr<std::vector<Vec3d>>& points)
{
    // Outputs are emptied first so that an early return doesn't hand back values from an earlier
    // commit.
    changedClasses.clear();
    extents = BBox2d();
    classExtents.clear();
    ClassFeatureID result;
    if (!db || m_classID == -1)
        return result;
    const auto road = getMyRoadModel();
    if (!road)
        return result;
    // Read before the commit, because a stored road gets an id and would afterwards be reported as
    // an edit.
    const bool isNew = armfIsNew(*road);
    // Only a DesignRoadModel takes the ground, and it has to have it before the commit runs.
    if (const auto design = std::dynamic_pointer_cast<DesignRoadModel>(road))
        design->setGroundElevation(m_ground);
    std::map<short, std::vector<BBox2d>> newClassExtents;
    if (isNew) {
        int culverts = 0;
        bool drainage = false;
        if (LogicLayer::UpdateManager::CommitNew(road, changedClasses, culverts, newClassExtents, drainage)) {
            if (drainage)
                Analytics::CommonCommandInvoked(L"Drainage_AutoAddDrainage", Analytics::Waypoint(), 0);
            if (culverts > 0) {
                Analytics::Waypoint culvertsMade(L"Pravo.CulvertsCreated", L"Pravo.CulvertsCreated_RoadCreatedState");
                culvertsMade.addAttribute(L"Pravo.CountOfCulverts", culverts);
                Analytics::WaypointReached(culvertsMade);
            }
            result = road->id();
            // The context keeps this road active: the stack and the views
            // must get the same one from the cache.
            ModelCore::CacheManager::Instance()->cacheStoredFeature(road->context(), road);
        }
    } else if (LogicLayer::UpdateManager::CommitUpdates(road, 2, m_startState, changedClasses, points)) {
        const auto stored = getMyRoadModel();
        if (stored)
            result = stored->id();
    }
    // On failure the extents are still empty, but changedClasses may already have been written to
    // by the commit.
    if (!result.isValid())
        return result;

    Analytics::Waypoint used(L"Pravo.DrawToolUsed", L"Pravo.DrawToolUsed_State");
    used.addAttribute(L"Pravo.AssetType", db->GetDBClassName(m_classID));
    used.addAttribute(L"Pravo.Operation", isNew ? L"Create" : L"Edit");
    Analytics::WaypointReached(used);

    // Covers both the new and the former place of the road: moved from x 0 to 10 to x 20 to 30, it
    // yields 0 to 30.
    extents = road->extent();
    const BBox2d before = m_startState.getBBoxBeforeUpdate();
    if (before.isValid())
        extents.extend(before);
    // Filled only when a road is created; after an update the map is returned empty.
    classExtents = std::move(newClassExtents);
    return result;
}

bool ActiveRoadModelFeaturizer::getDefaultHorizontalCurveValues(double station, UnitCulture, CurveValues& values,
                                                                bool) const
{
    const auto info = getMyHorizInfo();
    // Both ends count as on the road: with stations 0 to 500, 500 passes and 500.1 fails. Written
    // as a negated range test, it also turns away NaN, for which every comparison is false.
    if (!info || !(station >= info->getStartStation() && station <= info->getEndStation()))
        return false;
    // The road's horizontal information has no table of its own here: the
    // kernel's defaults for a new PI curve hold along the whole road.
    values = DesignGeom::DesignSpeeds::defaultCurveValues(station);
    return true;
}

} // namespace kvon
