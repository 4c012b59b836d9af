#include "BridgeFrameworkReactors.h"

#include <Oriv_Json/Dom.h>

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

} // namespace kvon
