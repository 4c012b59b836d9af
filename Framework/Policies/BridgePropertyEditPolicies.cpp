#include "BridgePropertyEditPolicies.h"

#include <Framework/Policies/PropertyEditPolicy.h>

#include <Oriv_Data/Bridge.h>

#include <algorithm>

namespace kvon {

unsigned BridgePartPropertyEditPolicy::getPropertyExecutionRules(const std::wstring& columnOrPath) const
{
    // The columns the part's shape is made from (Bridge::PartColumns).
    static const wchar_t* const shaping[] = {L"PartSizeId", L"ModelRotateZ", L"Height",  L"Diameter", L"CapWidth",
                                             L"Width",      L"Thickness",    L"Length",  L"Depth",    L"Definition"};
    const bool shapes = std::any_of(std::begin(shaping), std::end(shaping),
                                    [&](const wchar_t* name) { return columnOrPath == name; });
    return shapes ? m_flags : 0;
}

void installBridgePropertyEditPolicies()
{
    const std::shared_ptr<PropertyEditPolicy> policies = PropertyEditPolicy::Instance();
    policies->installPolicyHandler(Bridge::GirderClassType,
                                   std::make_shared<BridgePartPropertyEditPolicy>(BridgeRefresh_Girders));
    policies->installPolicyHandler(Bridge::GirderGroupClassType,
                                   std::make_shared<BridgePartPropertyEditPolicy>(BridgeRefresh_GirderGroups));
    for (const ClassType part : {Bridge::PierClassType, Bridge::AbutmentClassType, Bridge::PierFoundationClassType})
        policies->installPolicyHandler(part, std::make_shared<BridgePartPropertyEditPolicy>(BridgeRefresh_FirstElements));
    policies->installPolicyHandler(Bridge::DeckClassType,
                                   std::make_shared<BridgePartPropertyEditPolicy>(BridgeRefresh_SecondElements));
}

namespace {

const bool s_bridgePropertyEditPoliciesRegistered = [] {
    PropertyEditPolicy::Instance()->registerConfigCb(installBridgePropertyEditPolicies);
    return true;
}();

} // namespace

} // namespace kvon
