#pragma once

// The board of named properties on which requests to the bridge and tunnel
// editing user interface meet the components that answer them. An answering
// component installs a property under the request's name and binds a
// handler to it; a sender looks the property up and sets its value to the
// request. One per open document.

#include <Oriv_Platform/Properties/PropertyList.h>

#include <memory>
#include <string>

namespace kvon {

class Dom;
struct ClassFeatureID;

class BridgeFrameworkReactors : public Platform::Properties::PropertyList {
public:
    static const char* const BR_COMMAND_REQUEST;          // "CommandReq"
    static const char* const BR_BRIDGECOMP_PUSHGIZMO;     // "CGizmo"
    static const char* const BR_BRIDGECOMP_OPENMENU;      // "MComponent"
    static const char* const BR_TUNNELCOMP_PUSHGIZMO;     // "CTGizmo"
    static const char* const BR_TUNNELCOMP_OPENMENU;      // "MTComponent"
    static const char* const BR_CLEARANCEENVELOPE_GUID;   // "GCEnvelope"
    static const char* const BR_CLEARANCEENVELOPE_TOGGLE; // "TCEnvelope"

    BridgeFrameworkReactors();
    ~BridgeFrameworkReactors() override;

    // The property of that name: the existing one (value unchanged), or a new
    // read-write one holding `initial`.
    std::shared_ptr<Platform::Properties::Property> installNewReactor(const std::string& name, const Dom& initial);

    // The request of the clearance-envelope toggle: {"class", "asset",
    // "visible"}; an empty id (class and feature -1) when hiding.
    static Dom createClearanceEnvelopeRequest(bool visible, const ClassFeatureID& id);
    // Hides the clearance envelope when it shows the structure with this
    // GUID (the envelope of a deleted bridge or tunnel must not linger).
    void hideClearanceEnvelopeOf(const std::wstring& guid);
};

} // namespace kvon
