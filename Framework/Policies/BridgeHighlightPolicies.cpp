#include "BridgeHighlightPolicies.h"

#include <Framework/Policies/AssemblyGuidLookup.h>
#include <Framework/Policies/AssetHighlightPolicy.h>
#include <Framework/Policies/StructureAtStation.h>

#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>

#include <vector>

namespace kvon {

namespace {

// The GUID of the bridge a feature belongs to: a bridge's own, a part's
// parent GUID; empty for anything else or a feature that does not exist.
std::wstring bridgePoliciesBridgeGuid(const Database* db, const ObjectInfo& object)
{
    return AssemblyGuidLookup::AssemblyGuid(db, object, Bridge::ClassTypeNumber,
                                            [](ClassType type) { return Bridge::IsComponentClassType(type, false); });
}

// A girder's group GUID, or a group's own; empty otherwise.
std::wstring bridgePoliciesGroupGuid(const Database* db, const ObjectInfo& object)
{
    if (!db || !object.valid())
        return {};
    const ClassType type = db->GetClassType(object.classID());
    if (type != Bridge::GirderClassType && type != Bridge::GirderGroupClassType)
        return {};
    CityObject row(db, object.classID());
    if (!row.isValid() || !row.queryID(object.featureID()))
        return {};
    if (type == Bridge::GirderGroupClassType)
        return row.getGuid();
    return row.get(BridgeBaseHighlightPolicy::GirderSegmentGroupGuidColumn()).AsString();
}

bool bridgePoliciesSameBridge(const Database* db, const ObjectInfo& a, const ObjectInfo& b)
{
    const std::wstring key = bridgePoliciesBridgeGuid(db, a);
    return !key.empty() && key == bridgePoliciesBridgeGuid(db, b);
}

bool bridgePoliciesSameGroup(const Database* db, const ObjectInfo& a, const ObjectInfo& b)
{
    const std::wstring key = bridgePoliciesGroupGuid(db, a);
    return !key.empty() && key == bridgePoliciesGroupGuid(db, b);
}

bool bridgePoliciesFind(const Database* db, ClassType type, const std::wstring& guid, ObjectInfo& out)
{
    return AssemblyGuidLookup::FindByGuid(db, type, guid, out);
}

bool bridgePoliciesResolveTarget(const Database* db, const ObjectInfo& current, const ObjectInfo& picked,
                                 ClassType pickedClass, ClassType target, ObjectInfo& out)
{
    if (pickedClass == target) {
        if (target != Bridge::GirderClassType) {
            out = picked;
            return true;
        }
        // A girder stands on its own only inside the selected group.
        if (current.valid() && !(current == picked) && bridgePoliciesSameGroup(db, current, picked)) {
            out = picked;
            return true;
        }
        target = Bridge::GirderGroupClassType;
    }
    if (target == Bridge::GirderGroupClassType) {
        if (pickedClass != Bridge::GirderClassType)
            return false;
        return bridgePoliciesFind(db, Bridge::GirderGroupClassType, bridgePoliciesGroupGuid(db, picked), out);
    }
    if (target == Bridge::ClassTypeNumber)
        return bridgePoliciesFind(db, Bridge::ClassTypeNumber, bridgePoliciesBridgeGuid(db, picked), out);
    return false;
}

bool bridgePoliciesIsPlainPart(ClassType type)
{
    return type == Bridge::PierClassType || type == Bridge::AbutmentClassType || type == Bridge::PierFoundationClassType
           || type == Bridge::DeckClassType;
}

void installBridgeHighlightPolicies()
{
    const std::shared_ptr<AssetHighlightPolicy> registry = AssetHighlightPolicy::Instance();
    registry->installPolicyHandler(Bridge::GirderClassType, std::make_shared<BridgeBaseHighlightPolicy>());
    registry->installPolicyHandler(Bridge::GirderGroupClassType, std::make_shared<GirderSegmentGroupHighlightPolicy>());
    registry->installPolicyHandler(Bridge::ClassTypeNumber, std::make_shared<BridgeHighlightPolicy>());
    for (const ClassType part :
         {Bridge::PierClassType, Bridge::PierFoundationClassType, Bridge::AbutmentClassType, Bridge::DeckClassType})
        registry->installPolicyHandler(part, std::make_shared<BridgeBaseHighlightPolicy>());
}

} // namespace

const std::wstring& BridgeBaseHighlightPolicy::GirderSegmentGroupGuidColumn()
{
    static const std::wstring column = L"GirderSegmentGroupGuid";
    return column;
}

bool BridgeBaseHighlightPolicy::customSelectAction(Database* db, const ObjectInfo& current, const ObjectInfo& picked,
                                                   ClassType target, ObjectInfo& out)
{
    if (!db)
        return false;
    const ClassType pickedClass = db->GetClassType(picked.classID());
    if (current.valid()) {
        if (current == picked && bridgePoliciesIsPlainPart(pickedClass)
            && bridgePoliciesFind(db, Bridge::ClassTypeNumber, bridgePoliciesBridgeGuid(db, picked), out))
            return true;
        if (!bridgePoliciesSameBridge(db, current, picked)) {
            target = AssetHighlightPolicy::Instance()->getRegisteredCustomSelectAction(0, pickedClass);
            if (target == 0)
                return false;
        }
    }
    return bridgePoliciesResolveTarget(db, current, picked, pickedClass, target, out);
}

bool GirderSegmentGroupHighlightPolicy::customSelectSet(Database* db, const fdo::Expression& filter,
                                                        std::shared_ptr<api::SelectionSet>& set)
{
    if (!db)
        return false;
    bool found = false;
    for (const ClassID groups : db->GetClassIDs(Bridge::GirderGroupClassType)) {
        CityObject group(db, groups);
        if (!group.isValid() || !group.querySequential(filter))
            continue;
        while (group.readNext()) {
            const std::wstring guid = group.getGuid();
            found = true;
            if (guid.empty())
                continue;
            for (const ClassID girders : db->GetClassIDs(Bridge::GirderClassType)) {
                if (!set)
                    set = std::make_shared<api::SelectionSet>(db);
                set->combineFilter(api::SelectionSet::Add, girders,
                                   fdo::Expression::CreateValueFilter(GirderSegmentGroupGuidColumn(),
                                                                      fdo::Expression::Op_Equal, guid));
            }
        }
    }
    return found;
}

bool BridgeHighlightPolicy::reactSelectAction(Database* db, const ObjectInfo& current, const ObjectInfo& picked,
                                              const Vec<3, double>& hit, ObjectInfo& out)
{
    if (!db || !(current == picked) || db->GetClassType(picked.classID()) != ClassType_ConstrainedDefinition)
        return false;
    return StructureAtStation::Find(db, picked, hit, ModelCore::FeatureType_Bridge, out);
}

bool registerBridgeHighlightPolicies()
{
    const std::shared_ptr<AssetHighlightPolicy> registry = AssetHighlightPolicy::Instance();
    registry->registerConfigCb(installBridgeHighlightPolicies);
    registry->registerForCustomSelect(L"GirderSegmentGroup");
    registry->registerReactSelectAction(ClassType_ConstrainedDefinition, Bridge::ClassTypeNumber, 1);
    for (const ClassType part : {Bridge::PierClassType, Bridge::AbutmentClassType, Bridge::PierFoundationClassType,
                                 Bridge::GirderClassType, Bridge::GirderGroupClassType, Bridge::DeckClassType})
        registry->registerCustomSelectAction(0, part, Bridge::ClassTypeNumber);
    for (const ClassType part :
         {Bridge::PierClassType, Bridge::AbutmentClassType, Bridge::PierFoundationClassType, Bridge::DeckClassType})
        registry->registerCustomSelectAction(Bridge::ClassTypeNumber, part, part);
    for (const ClassType current : {Bridge::ClassTypeNumber, Bridge::PierClassType, Bridge::AbutmentClassType,
                                    Bridge::PierFoundationClassType, Bridge::DeckClassType}) {
        registry->registerCustomSelectAction(current, Bridge::GirderClassType, Bridge::GirderGroupClassType);
        registry->registerCustomSelectAction(current, Bridge::GirderGroupClassType, Bridge::GirderClassType);
    }
    registry->registerCustomSelectAction(Bridge::GirderGroupClassType, Bridge::GirderClassType,
                                         Bridge::GirderClassType);
    registry->registerCustomSelectAction(Bridge::GirderClassType, Bridge::GirderClassType, Bridge::GirderClassType);
    return true;
}

namespace {

const bool s_bridgeHighlightPoliciesRegistered = registerBridgeHighlightPolicies();

} // namespace

} // namespace kvon
