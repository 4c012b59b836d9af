#include "RoadHighlightPolicies.h"

#include <Framework/ActionManager.h>
#include <Framework/Common/RoadComponentActionIds.h>
#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/Policies/AssetHighlightPolicy.h>
#include <Framework/Policies/BridgeHighlightPolicies.h>
#include <Framework/Policies/TunnelHighlightPolicies.h>
#include <Framework/SelectionSet.h>

#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>
#include <Oriv_Data/Database.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/RoadComponentFeaturePartID.h>
#include <Oriv_Platform/Services/FeatureToggles.h>

#include <QAction>

#include <typeindex>
#include <vector>

namespace kvon {

namespace {

// The GUID of the constrained definition the road was generated from;
// empty when it has none.
std::wstring roadPoliciesDefinitionGuid(const Database* db, const ObjectInfo& road)
{
    CityObject row(db, road.classID());
    if (!row.isValid() || !row.queryID(road.featureID()))
        return {};
    if (row.get(CityObject::_ParentTable()).AsString() != ConstrainedDefinition::DbTableName())
        return {};
    return row.getParentGuid();
}

bool roadPoliciesPartColour(const Database* db, const ObjectInfo& object, ClassType type, Color& color)
{
    if (db && db->GetClassType(object.classID()) == type && object.featurePartID() != -1 && object.featureID() != -1)
        color = Color::fromPacked(0);
    return true;
}

// The only feature of the active document's selection; invalid when the
// selection holds none or more than one.
ClassFeatureID roadPoliciesOnlySelected(KvonDocument* document)
{
    const std::shared_ptr<SelectionSet> selection = document ? document->GetSelectionSet() : nullptr;
    std::vector<ClassFeatureID> selected;
    if (selection)
        selection->queryClassFeatureIDs(-1, selected, 2);
    return selected.size() == 1 ? selected.front() : ClassFeatureID();
}

// Whether `picked` is the only selected feature, itself or as the definition
// of the selected road row (a road is selected by either, as drawn).
bool roadPoliciesPickedIsSelected(Database* db, KvonDocument* document, const ObjectInfo& picked)
{
    const ClassFeatureID selected = roadPoliciesOnlySelected(document);
    if (selected == picked.classFeatureID())
        return true;
    ObjectInfo definition;
    return TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(db, ObjectInfo(selected), definition)
           && definition.classFeatureID() == picked.classFeatureID();
}

bool roadPoliciesEditComponentsEnabled()
{
    KvonApplication* app = KvonApplication::Instance();
    const QAction* action =
        app ? app->GetActionManager().FindActionByObjectName(RoadComponentActions::EditRoadComponents) : nullptr;
    return action && action->isEnabled();
}

// Whether the parts of the roads of the definition `guid` light up on their
// own: that definition is the only selected feature and its components may
// be edited.
bool roadPoliciesPartMode(Database* db, const std::wstring& guid)
{
    KvonApplication* app = KvonApplication::Instance();
    const ClassFeatureID selected = roadPoliciesOnlySelected(app ? app->ActiveDocument() : nullptr);
    if (!selected.isValid() || db->GetClassType(selected.classID) != ConstrainedDefinition::ClassTypeNumber)
        return false;
    ConstrainedDefinition definition(db);
    if (!definition.isValid() || definition.getClassID() != selected.classID || !definition.queryID(selected.featureID)
        || definition.getGuid() != guid)
        return false;
    return roadPoliciesEditComponentsEnabled();
}

// The hovered part of one road. A lane or component part of a Tessaly-mode
// road is drawn in its three region types: all of them light up.
void roadPartHighlightSet(const Database* db, const ClassFeatureID& road, int64_t partID,
                          std::set<ObjectInfo>& objects)
{
    int kind = 0, region = 0;
    int64_t value = 0;
    if (db->IsTessalyMode() && decodeRoadComponentFeaturePartID(partID, kind, value, region) && kind >= 3
        && kind <= 5)
        for (int regionType : {0, 1, 2})
            objects.insert(ObjectInfo(road.classID, road.featureID,
                                      encodeRoadComponentFeaturePartID(kind, value, regionType)));
    objects.insert(ObjectInfo(road.classID, road.featureID, partID));
}

bool roadPoliciesIntersectionExists(const Database* db, const ObjectInfo& object)
{
    if (!db || db->GetClassType(object.classID()) != ClassType_Intersection)
        return false;
    DatabaseTable table(db, object.classID());
    return table.isValid() && table.queryID(object.featureID());
}

} // namespace

bool RoadHighlightPolicy::objectsToHighlight(Database* db, const ObjectInfo& hovered, std::set<ObjectInfo>& objects)
{
    const std::wstring guid = roadPoliciesDefinitionGuid(db, hovered);
    if (guid.empty()) {
        objects.insert(hovered);
        return true;
    }
    api::SelectionSet roads(db);
    roads.combineFilter(api::SelectionSet::Add, hovered.classID(), CityObject::CreateFilterByParentGuid(guid));
    std::vector<ClassFeatureID> ids;
    roads.queryClassFeatureIDs(hovered.classID(), ids);
    const bool partMode = hovered.featurePartID() != -1 && roadPoliciesPartMode(db, guid);
    for (const ClassFeatureID& id : ids) {
        if (partMode)
            roadPartHighlightSet(db, id, hovered.featurePartID(), objects);
        else
            objects.insert(ObjectInfo(id));
    }
    return !ids.empty();
}

bool RoadHighlightPolicy::customHighlightColor(Database* db, const ObjectInfo& object, Color& color)
{
    return roadPoliciesPartColour(db, object, ClassType_Road, color);
}

bool RoadHighlightPolicy::objectsToSelect(Database* db, const ObjectInfo& picked, std::set<ObjectInfo>& objects)
{
    const std::wstring guid = roadPoliciesDefinitionGuid(db, picked);
    if (guid.empty())
        return false;
    ConstrainedDefinition definitions(db);
    if (!definitions.isValid() || !definitions.querySequential(DatabaseTable::CreateFilterByGuid(guid))
        || !definitions.readNext())
        return false;
    objects.insert(ObjectInfo(definitions.getClassID(), definitions.getID(), picked.featurePartID()));
    return true;
}

bool RoadHighlightPolicy::reactSelectAction(Database* db, const ObjectInfo&, const ObjectInfo& picked,
                                            const Vec<3, double>& hit, ObjectInfo& out)
{
    if (!db || db->GetClassType(picked.classID()) != ConstrainedDefinition::ClassTypeNumber)
        return false;
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    if (!roadPoliciesPickedIsSelected(db, document, picked))
        return false;
    const int64_t context = ModelCore::CacheManager::GenerateContext(db);
    AppLayer::InteractionContext* interaction = document->GetInteractionContext();
    if (context == 0 || !interaction || !interaction->isDesignRoadEditEnabled()
        || interaction->isZoneEditMode(interaction->getEditMode()))
        return false;
    // Only a designed road has components to pick.
    const std::shared_ptr<ModelCore::IRoadModel> road =
        ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(context, picked.classFeatureID());
    if (!road || !road->getDesignGeometry() || !roadPoliciesEditComponentsEnabled())
        return false;
    out = picked;
    interaction->setActiveRoadModelSubSelection(picked, &hit);
    return true;
}

bool ConstraintDefinitionHighlightPolicy::customSelectSet(Database* db, const fdo::Expression& filter,
                                                          std::shared_ptr<api::SelectionSet>& set)
{
    ConstrainedDefinition definitions(db);
    if (!definitions.isValid() || !definitions.querySequential(filter))
        return false;
    bool added = false;
    while (definitions.readNext()) {
        const std::wstring guid = definitions.getGuid();
        const std::wstring assetType = definitions.getAssetType();
        const ClassID assetClass = assetType.empty() ? -1 : db->GetClassID(assetType);
        if (guid.empty() || assetClass == -1)
            continue;
        if (!set)
            set = std::make_shared<api::SelectionSet>(db);
        set->combineFilter(api::SelectionSet::Add, assetClass, CityObject::CreateFilterByParentGuid(guid));
        added = true;
    }
    return added;
}

std::vector<ObjectInfo> roadSubSelectionDrawnParts(const Database* db, const ObjectInfo& part)
{
    if (!part.valid() || !db || db->GetClassType(part.classID()) != ConstrainedDefinition::ClassTypeNumber)
        return part.valid() ? std::vector<ObjectInfo>{part} : std::vector<ObjectInfo>();
    // A definition's part is drawn on the roads generated from it.
    ConstrainedDefinition definition(db);
    if (!definition.isValid() || !definition.queryID(part.featureID()))
        return {part};
    const std::wstring guid = definition.getGuid();
    const std::wstring assetType = definition.getAssetType();
    const ClassID roadClass = assetType.empty() ? -1 : db->GetClassID(assetType);
    if (guid.empty() || roadClass == -1)
        return {part};
    api::SelectionSet roads(db);
    roads.combineFilter(api::SelectionSet::Add, roadClass, CityObject::CreateFilterByParentGuid(guid));
    std::vector<ClassFeatureID> ids;
    roads.queryClassFeatureIDs(roadClass, ids);
    std::vector<ObjectInfo> drawn;
    for (const ClassFeatureID& id : ids)
        drawn.emplace_back(id.classID, id.featureID, part.featurePartID());
    return drawn.empty() ? std::vector<ObjectInfo>{part} : drawn;
}

bool IntersectionHighlightPolicy::objectsToHighlight(Database* db, const ObjectInfo& hovered,
                                                     std::set<ObjectInfo>& objects)
{
    if (!roadPoliciesIntersectionExists(db, hovered))
        return false;
    objects.insert(hovered);
    return true;
}

bool IntersectionHighlightPolicy::customHighlightColor(Database* db, const ObjectInfo& object, Color& color)
{
    return roadPoliciesPartColour(db, object, ClassType_Intersection, color);
}

bool IntersectionHighlightPolicy::objectsToSelect(Database* db, const ObjectInfo& picked, std::set<ObjectInfo>& objects)
{
    return objectsToHighlight(db, picked, objects);
}

bool IntersectionHighlightPolicy::reactSelectAction(Database* db, const ObjectInfo&, const ObjectInfo& picked,
                                                    const Vec<3, double>& hit, ObjectInfo& out)
{
    if (!db || db->GetClassType(picked.classID()) != ClassType_Intersection)
        return false;
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    if (!roadPoliciesPickedIsSelected(db, document, picked))
        return false;
    out = picked;
    if (AppLayer::InteractionContext* context = document->GetInteractionContext())
        context->setActiveIntersectionModelSubSelection(picked, &hit);
    return true;
}

namespace {

void installRoadHighlightPolicies()
{
    const std::shared_ptr<AssetHighlightPolicy> registry = AssetHighlightPolicy::Instance();
    registry->installPolicyHandler(ClassType_Road, std::make_shared<RoadHighlightPolicy>());
    registry->installPolicyHandler(ConstrainedDefinition::ClassTypeNumber,
                                   std::make_shared<ConstraintDefinitionHighlightPolicy>());
}

void installIntersectionHighlightPolicy()
{
    AssetHighlightPolicy::Instance()->installPolicyHandler(ClassType_Intersection,
                                                           std::make_shared<IntersectionHighlightPolicy>());
}

} // namespace

bool registerRoadHighlightPolicies()
{
    const std::shared_ptr<AssetHighlightPolicy> registry = AssetHighlightPolicy::Instance();
    registry->registerConfigCb(installRoadHighlightPolicies);
    registry->registerForCustomSelect(ConstrainedDefinition::DbTableName());
    registry->registerReactSelectAction(ConstrainedDefinition::ClassTypeNumber, ClassType_Road, 2);
    return true;
}

bool registerIntersectionHighlightPolicy()
{
    if (!FeatureToggles::isEnabled<FeatureToggles::Intersection>(1))
        return false;
    const std::shared_ptr<AssetHighlightPolicy> registry = AssetHighlightPolicy::Instance();
    registry->registerConfigCb(installIntersectionHighlightPolicy);
    registry->registerReactSelectAction(ClassType_Intersection, ClassType_Intersection, 2);
    return true;
}

namespace {

// When the library loads: the registry joins the core API's policy sets,
// then roads, bridges, tunnels and intersections register, in that order,
// so that their configuration callbacks run in that order too.
const bool s_highlightPoliciesRegistered = [] {
    AssetPolicyRegistry::Instance().setPolicySet(std::type_index(typeid(IAssetHighlightPolicy)),
                                                 AssetHighlightPolicy::Instance());
    registerRoadHighlightPolicies();
    registerBridgeHighlightPolicies();
    registerTunnelHighlightPolicies();
    registerIntersectionHighlightPolicy();
    return true;
}();

} // namespace

} // namespace kvon
