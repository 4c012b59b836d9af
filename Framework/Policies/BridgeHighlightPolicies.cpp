#include "BridgeHighlightPolicies.h"

#include <Framework/Policies/AssemblyGuidLookup.h>
#include <Framework/Policies/AssetHighlightPolicy.h>
#include <Framework/Policies/StructureAtStation.h>

#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/GirderSegmentGroup.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>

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

// A girder's group (the model core's: a girder names its span), or the group
// itself; null for anything else or a feature that does not exist.
std::shared_ptr<ModelCore::IBridgeGirderGroup> bridgePoliciesGroupOf(int64_t context, const ObjectInfo& object)
{
    if (!object.valid())
        return nullptr;
    const std::shared_ptr<ModelCore::IFeature> feature =
        ModelCore::CacheManager::Instance()->getFeature(context, object.classFeatureID());
    if (!feature)
        return nullptr;
    // The model core's typed features are the feature types (8 girder, 9 group).
    if (auto group = std::dynamic_pointer_cast<ModelCore::IBridgeGirderGroup>(feature))
        return group;
    if (const auto girder = std::dynamic_pointer_cast<ModelCore::IBridgeGirder>(feature))
        return girder->girderGroup();
    return nullptr;
}

bool sameBridge(const Database* db, const ObjectInfo& a, const ObjectInfo& b)
{
    const std::wstring key = bridgePoliciesBridgeGuid(db, a);
    return !key.empty() && key == bridgePoliciesBridgeGuid(db, b);
}

bool sameGirderSegmentGroup(int64_t context, const ObjectInfo& a, const ObjectInfo& b)
{
    const auto first = bridgePoliciesGroupOf(context, a);
    const auto second = bridgePoliciesGroupOf(context, b);
    return first && second && !first->guid().empty() && first->guid() == second->guid();
}

bool bridgePoliciesFind(const Database* db, ClassType type, const std::wstring& guid, ObjectInfo& out)
{
    return AssemblyGuidLookup::FindByGuid(db, type, guid, out);
}

bool resolveBridgeSelectTarget(const Database* db, int64_t context, const ObjectInfo& current,
                               const ObjectInfo& picked, ClassType pickedClass, ClassType target, ObjectInfo& out)
{
    if (pickedClass == target) {
        if (target != Bridge::GirderClassType) {
            out = picked;
            return true;
        }
        // A girder stands on its own only inside the selected group.
        if (current.valid() && !(current == picked) && sameGirderSegmentGroup(context, current, picked)) {
            out = picked;
            return true;
        }
        target = Bridge::GirderGroupClassType;
    }
    if (target == Bridge::GirderGroupClassType) {
        const auto girder =
            ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeGirder>(context, picked.classFeatureID());
        const auto group = girder ? girder->girderGroup() : nullptr;
        if (!group)
            return false;
        out = ObjectInfo(group->id());
        return true;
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

bool BridgeBaseHighlightPolicy::customSelectAction(Database* db, const ObjectInfo& current, const ObjectInfo& picked,
                                                   ClassType target, ObjectInfo& out)
{
    const int64_t context = ModelCore::CacheManager::GenerateContext(db);
    if (context == 0)
        return false;
    const ClassType pickedClass = db->GetClassType(picked.classID());
    if (current.valid()) {
        if (current == picked && bridgePoliciesIsPlainPart(pickedClass)
            && bridgePoliciesFind(db, Bridge::ClassTypeNumber, bridgePoliciesBridgeGuid(db, picked), out))
            return true;
        if (!sameBridge(db, current, picked)) {
            target = AssetHighlightPolicy::Instance()->getRegisteredCustomSelectAction(0, pickedClass);
            if (target == 0)
                return false;
        }
    }
    return resolveBridgeSelectTarget(db, context, current, picked, pickedClass, target, out);
}

bool GirderSegmentGroupHighlightPolicy::customSelectSet(Database* db, const fdo::Expression& filter,
                                                        std::shared_ptr<api::SelectionSet>& set)
{
    const int64_t context = ModelCore::CacheManager::GenerateContext(db);
    if (context == 0)
        return false;
    bool found = false;
    for (const ClassID groups : db->GetClassIDs(Bridge::GirderGroupClassType)) {
        DatabaseTable table(db, groups);
        if (!table.isValid())
            continue;
        for (const int64_t id : table.queryIDs(filter)) {
            const auto group = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeGirderGroup>(
                context, ClassFeatureID(groups, id));
            if (!group)
                continue;
            found = true;
            std::vector<ClassFeatureID> girders;
            for (const auto& girder : group->girders())
                girders.push_back(girder->id());
            if (!set)
                set = std::make_shared<api::SelectionSet>(db);
            set->combineFeatures(api::SelectionSet::Add, girders);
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
    registry->registerForCustomSelect(GirderSegmentGroup::DbTableName());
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

} // namespace kvon
