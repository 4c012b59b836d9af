#include "TunnelHighlightPolicies.h"

#include <Framework/Policies/AssemblyGuidLookup.h>
#include <Framework/Policies/AssetHighlightPolicy.h>
#include <Framework/Policies/StructureAtStation.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Tunnel.h>

#include <string>

namespace kvon {

namespace {

// A tunnel's own GUID, or for a part the GUID of the tunnel that owns it;
// empty when the feature does not exist.
std::wstring tunnelPoliciesKey(const Database* db, const ObjectInfo& object)
{
    return AssemblyGuidLookup::AssemblyGuid(db, object, Tunnel::ClassTypeNumber, [](ClassType type) {
        return type == Tunnel::ClassTypeNumber || type == Tunnel::ComponentClassTypeNumber;
    });
}

bool tunnelPoliciesSameTunnel(const Database* db, const ObjectInfo& a, const ObjectInfo& b)
{
    const std::wstring key = tunnelPoliciesKey(db, a);
    return !key.empty() && key == tunnelPoliciesKey(db, b);
}

bool tunnelPoliciesFindTunnel(const Database* db, const std::wstring& guid, ObjectInfo& out)
{
    return AssemblyGuidLookup::FindByGuid(db, Tunnel::ClassTypeNumber, guid, out);
}

bool tunnelPoliciesSelectTarget(const Database* db, const ObjectInfo& picked, ClassType pickedClass,
                                ClassType target, ObjectInfo& out)
{
    if (pickedClass == target) {
        out = picked;
        return true;
    }
    if (target != Tunnel::ClassTypeNumber)
        return false;
    return tunnelPoliciesFindTunnel(db, tunnelPoliciesKey(db, picked), out);
}

void installTunnelHighlightPolicies()
{
    const std::shared_ptr<AssetHighlightPolicy> registry = AssetHighlightPolicy::Instance();
    registry->installPolicyHandler(Tunnel::ComponentClassTypeNumber, std::make_shared<TunnelBaseHighlightPolicy>());
    registry->installPolicyHandler(Tunnel::ClassTypeNumber, std::make_shared<TunnelHighlightPolicy>());
}

} // namespace

bool TunnelBaseHighlightPolicy::customSelectAction(Database* db, const ObjectInfo& current,
                                                   const ObjectInfo& picked, ClassType target, ObjectInfo& out)
{
    if (!db)
        return false;
    const ClassType pickedClass = db->GetClassType(picked.classID());
    if (!current.valid())
        return tunnelPoliciesSelectTarget(db, picked, pickedClass, target, out);

    if (current == picked && pickedClass == Tunnel::ComponentClassTypeNumber) {
        CityObject part(db, picked.classID());
        if (!part.isValid() || !part.queryID(picked.featureID()))
            return false;
        if (tunnelPoliciesFindTunnel(db, part.getParentGuid(), out))
            return true;
    }

    if (!tunnelPoliciesSameTunnel(db, current, picked)) {
        target = AssetHighlightPolicy::Instance()->getRegisteredCustomSelectAction(0, pickedClass);
        if (target == 0)
            return false;
    }
    return tunnelPoliciesSelectTarget(db, picked, pickedClass, target, out);
}

bool TunnelHighlightPolicy::reactSelectAction(Database* db, const ObjectInfo& current, const ObjectInfo& picked,
                                              const Vec<3, double>& hit, ObjectInfo& out)
{
    if (!db || !(current == picked) || db->GetClassType(picked.classID()) != ClassType_ConstrainedDefinition)
        return false;
    return StructureAtStation::Find(db, picked, hit, ModelCore::FeatureType_Tunnel, out);
}

bool registerTunnelHighlightPolicies()
{
    const std::shared_ptr<AssetHighlightPolicy> registry = AssetHighlightPolicy::Instance();
    registry->registerConfigCb(installTunnelHighlightPolicies);
    registry->registerReactSelectAction(ClassType_ConstrainedDefinition, Tunnel::ClassTypeNumber, 1);
    registry->registerCustomSelectAction(0, Tunnel::ComponentClassTypeNumber, Tunnel::ClassTypeNumber);
    registry->registerCustomSelectAction(Tunnel::ClassTypeNumber, Tunnel::ComponentClassTypeNumber,
                                         Tunnel::ComponentClassTypeNumber);
    return true;
}

} // namespace kvon
