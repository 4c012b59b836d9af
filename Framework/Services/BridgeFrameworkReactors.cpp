#include "BridgeFrameworkReactors.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Properties/Property.h>

#include <QString>

namespace kvon {

const char* const BridgeFrameworkReactors::BR_COMMAND_REQUEST = "CommandReq";
const char* const BridgeFrameworkReactors::BR_BRIDGECOMP_PUSHGIZMO = "CGizmo";
const char* const BridgeFrameworkReactors::BR_BRIDGECOMP_OPENMENU = "MComponent";
const char* const BridgeFrameworkReactors::BR_TUNNELCOMP_PUSHGIZMO = "CTGizmo";
const char* const BridgeFrameworkReactors::BR_TUNNELCOMP_OPENMENU = "MTComponent";
const char* const BridgeFrameworkReactors::BR_CLEARANCEENVELOPE_GUID = "GCEnvelope";
const char* const BridgeFrameworkReactors::BR_CLEARANCEENVELOPE_TOGGLE = "TCEnvelope";

BridgeFrameworkReactors::BridgeFrameworkReactors() = default;

BridgeFrameworkReactors::~BridgeFrameworkReactors() = default;

std::shared_ptr<Platform::Properties::Property> BridgeFrameworkReactors::installNewReactor(const std::string& name,
                                                                                       const Dom& initial)
{
    if (std::shared_ptr<Platform::Properties::Property> existing = getProperty(name))
        return existing;
    return addProperty(name, initial, Platform::Properties::Property::ReadWrite);
}

Dom BridgeFrameworkReactors::createClearanceEnvelopeRequest(bool visible, const ClassFeatureID& id)
{
    Dom request;
    request["class"] = static_cast<int>(id.classID);
    request["asset"] = static_cast<long long>(id.featureID);
    request["visible"] = visible;
    return request;
}

void BridgeFrameworkReactors::hideClearanceEnvelopeOf(const std::wstring& guid)
{
    const auto shown = getProperty(BR_CLEARANCEENVELOPE_GUID);
    if (!shown || shown->getValue().asString() != QString::fromStdWString(guid).toStdString())
        return;
    if (const auto toggle = getProperty(BR_CLEARANCEENVELOPE_TOGGLE))
        toggle->setValue(createClearanceEnvelopeRequest(false, ClassFeatureID()));
}

} // namespace kvon
