/*
 * Defines the property names of the board, the builders that pack a request into a Dom, and the
 * readers that unpack it again. A sender builds a request and sets it as the value of a named
 * property; the answering side passes that value to the matching reader. Builder and reader agree
 * only through the key texts, so a key has to change in both. Apart from installNewReactor and
 * hideClearanceEnvelopeOf, which work on the property list, the functions depend on their
 * arguments alone.
 */
#include "BridgeFrameworkReactors.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Properties/Property.h>

#include <QString>

namespace kvon {

// These texts are the lookup keys of the properties, so each must stay distinct: installNewReactor
// returns the existing property for a name already in use, and two requests sharing a text would
// end up on one property.
const char* const BridgeFrameworkReactors::BR_QUANTTIESPANEL_TOGGLE = "TQPanel";
const char* const BridgeFrameworkReactors::BR_QUANTTIESPANEL_ENABLE = "EQPanel";
const char* const BridgeFrameworkReactors::BR_QUANTTIESPANEL_CHECK = "CQPanel";
const char* const BridgeFrameworkReactors::BR_EXPORTSTAVROPANEL_REQUEST = "TRPanel";
const char* const BridgeFrameworkReactors::BR_EXPORTTOSTAVRO_REQUEST = "TRExport";
const char* const BridgeFrameworkReactors::BR_EXPORTSTAVRO_PROGRESS = "ERProgress";
const char* const BridgeFrameworkReactors::BR_EXPORTSTAVRO_MESSAGE = "ERMesssage";
const char* const BridgeFrameworkReactors::BR_EXPORTSTAVRO_FINISH = "ERFinish";
const char* const BridgeFrameworkReactors::BR_BRIDGETRANSPARENCY_TOGGLE = "TTransparency";
const char* const BridgeFrameworkReactors::BR_BRIDGETRANSPARENCY_ENABLE = "ETransparency";
const char* const BridgeFrameworkReactors::BR_BRIDGECONTENTBROWSER_TOGGLE = "CBrowser";
const char* const BridgeFrameworkReactors::BR_BRIDGE_TEMPLATE_BROWSER_TOGGLE = "TemplBrowser";
const char* const BridgeFrameworkReactors::BR_BRIDGECOMP_PUSHGIZMO = "CGizmo";
const char* const BridgeFrameworkReactors::BR_BRIDGECOMP_OPENMENU = "MComponent";
const char* const BridgeFrameworkReactors::BR_BRIDGECOMP_CHANGED = "CComponent";
const char* const BridgeFrameworkReactors::BR_ANALYSISGIRDERLINE_TOGGLE = "TGAnalysis";
// Takes values made by createClearanceEnvelopeRequest; hideClearanceEnvelopeOf sends one here to
// hide the envelope.
const char* const BridgeFrameworkReactors::BR_CLEARANCEENVELOPE_TOGGLE = "TCEnvelope";
const char* const BridgeFrameworkReactors::BR_DIMENSION_AVAILABLE = "DimAvailable";
const char* const BridgeFrameworkReactors::BR_STRUCTURE_CREATE_NEW = "CreateNewStructure";
const char* const BridgeFrameworkReactors::BR_TUNNELCOMP_PUSHGIZMO = "CTGizmo";
const char* const BridgeFrameworkReactors::BR_EXPORTSTAVRO_EXISTS_REQUEST = "eStavroExsReq";
// Holds the GUID as text, which hideClearanceEnvelopeOf compares character by character. Whoever
// sets it has to use the same spelling as the structure's own GUID.
const char* const BridgeFrameworkReactors::BR_CLEARANCEENVELOPE_GUID = "GCEnvelope";
const char* const BridgeFrameworkReactors::BR_SHOW_MODELPROPERTIES = "MProperties";
const char* const BridgeFrameworkReactors::BR_BRIDGEEXPORTCATALOG_REQUEST = "BECatalog";
const char* const BridgeFrameworkReactors::BR_BRIDGEIMPORTCATALOG_REQUEST = "BICatalog";
const char* const BridgeFrameworkReactors::BR_COMMAND_REQUEST = "CommandReq";
const char* const BridgeFrameworkReactors::BR_BRIDGECOMP_DIMAVAILABLE = "DimComp";
const char* const BridgeFrameworkReactors::BR_BRIDGECOMP_DIMREQUEST = "RDimComp";
const char* const BridgeFrameworkReactors::BR_BRIDGECOMP_TRANSLATE_REQUEST = "BCompTrReq";
const char* const BridgeFrameworkReactors::BR_BRIDGECOMP_TRANSLATE_AVAILABLE = "BCompTrAvb";
const char* const BridgeFrameworkReactors::BR_REPORT_BEAM_SEAT_ELEVATION = "BRptBeamSeatElev";
const char* const BridgeFrameworkReactors::BR_LIBRARY_ADD_AS_TEMPLATE = "BridgeAddToTemplate";
const char* const BridgeFrameworkReactors::BR_BRIDGECOMP_SLICESELECTED = "SliceSel";
const char* const BridgeFrameworkReactors::BR_BRIDGECOMP_SLICESELECTED_NEW = "SliceSelAddNew";
const char* const BridgeFrameworkReactors::BR_BRIDGECOMP_SLICESELECTED_DUPLICATE = "SliceSelDuplicate";
const char* const BridgeFrameworkReactors::BR_BRIDGECOMP_SLICESELECTED_DELETE = "SliceSelDelete";
const char* const BridgeFrameworkReactors::BR_BRIDGECOMP_APPLYTO_REQUEST = "BrApplyTo";
const char* const BridgeFrameworkReactors::ULVAR_CONTENT_PICKER_REFRESH_CATTYPE = "ContentPickRef";
const char* const BridgeFrameworkReactors::ULVAR_CONTENT_CATALOG_CACHE = "ContentCatCache";
const char* const BridgeFrameworkReactors::BR_STRUCTURE_CREATE_NEW_STATE = "CreateNewStructureState";
const char* const BridgeFrameworkReactors::BR_TUNNELCOMP_OPENMENU = "MTComponent";
const char* const BridgeFrameworkReactors::BR_EXPORTSTAVRO_EXISTS_AVAILABLE = "eStavroExsAvb";

namespace {

// Counterpart of reactorsReadIdentity; the keys "class" and "asset" must be the same in both.
void reactorsWriteIdentity(Dom& request, const ClassFeatureID& id)
{
    request["class"] = static_cast<int>(id.classID);
    request["asset"] = static_cast<long long>(id.featureID);
}

// A missing number becomes -1 instead of an error, which leaves it to the calling reader to test
// the id, or to ignore it where a hide request may come without one.
ClassFeatureID reactorsReadIdentity(const Dom& request)
{
    return ClassFeatureID(static_cast<ClassID>(request["class"].asInt(-1)), request["asset"].asInt(-1));
}

// Tells a request that says "hide" from one that says nothing: {"visible": false} gives true here,
// while an absent or null "visible" gives false.
bool reactorsHasVisible(const Dom& request)
{
    return request.has("visible") && !request["visible"].isNull();
}

} // namespace

BridgeFrameworkReactors::BridgeFrameworkReactors() = default;

BridgeFrameworkReactors::~BridgeFrameworkReactors() = default;

// Components may install the same name in any order and share one property. If the first installs
// it with 1 and a second asks with 2, the second gets the property still holding 1, and its own
// `initial` is dropped.
std::shared_ptr<Platform::Properties::Property> BridgeFrameworkReactors::installNewReactor(const std::string& name,
                                                                                       const Dom& initial)
{
    if (std::shared_ptr<Platform::Properties::Property> existing = getProperty(name))
        return existing;
    return addProperty(name, initial, Platform::Properties::Property::ReadWrite);
}

// "type" holds a ModelCore::FeatureType here but a ClassType in createAssetRequest. The Dom keeps
// only the integer, so the request must be read with getContentAssetMousePointRequest for the
// number to keep its meaning.
Dom BridgeFrameworkReactors::createAssetMousePointRequest(const ClassFeatureID& id, ModelCore::FeatureType type, int x,
                                                          int y)
{
    Dom request;
    reactorsWriteIdentity(request, id);
    request["x"] = x;
    request["y"] = y;
    request["type"] = static_cast<int>(type);
    return request;
}

Dom BridgeFrameworkReactors::createAssetRequest(const ClassFeatureID& id, ClassType type)
{
    Dom request;
    reactorsWriteIdentity(request, id);
    request["type"] = static_cast<int>(type);
    return request;
}

// The identity is written even when hiding, unlike in the browser and export toggles, so the keys
// are the same in both states.
Dom BridgeFrameworkReactors::createClearanceEnvelopeRequest(bool visible, const ClassFeatureID& id)
{
    Dom request;
    reactorsWriteIdentity(request, id);
    request["visible"] = visible;
    return request;
}

Dom BridgeFrameworkReactors::createContentBrowserToggleRequest(bool visible, int64_t type, const std::string& partId)
{
    Dom request;
    request["visible"] = visible;
    // The details matter only for showing; getContentBrowserToggleRequest returns before reading
    // them when the request hides.
    if (visible) {
        request["type"] = static_cast<long long>(type);
        request["partid"] = partId;
    }
    return request;
}

// Nothing is checked here, but an empty name or a null value makes the reader with the name and
// value parameters report the request as unusable.
Dom BridgeFrameworkReactors::createDimensionAvailableActionRequest(const std::string& name, const ClassFeatureID& id,
                                                                   const Dom& value)
{
    Dom request;
    reactorsWriteIdentity(request, id);
    request["name"] = name;
    request["value"] = value;
    return request;
}

// When hiding, `id` and `type` are dropped, and the reader then yields -1 for both parts of the
// identity and 0 for the type.
Dom BridgeFrameworkReactors::createExportTambToggleRequest(bool visible, const ClassFeatureID& id,
                                                           ReactorTypeAction type)
{
    Dom request;
    request["visible"] = visible;
    if (visible) {
        reactorsWriteIdentity(request, id);
        request["type"] = static_cast<int>(type);
    }
    return request;
}

Dom BridgeFrameworkReactors::createFeatureActionRequest(const ClassFeatureID& id)
{
    Dom request;
    reactorsWriteIdentity(request, id);
    return request;
}

Dom BridgeFrameworkReactors::createShowModelPropertiesRequest()
{
    return Dom();
}

Dom BridgeFrameworkReactors::createTemplateBrowserToggleRequest(bool visible, const std::string& templateId)
{
    Dom request;
    request["visible"] = visible;
    if (visible)
        request["templateId"] = templateId;
    return request;
}

// The result rests on the identity alone: a request with a valid id but no position returns true
// with x and y at -1. The outputs are written even when the result is false.
bool BridgeFrameworkReactors::getContentAssetMousePointRequest(const Dom& request, ClassFeatureID& id,
                                                               ModelCore::FeatureType& type, int& x, int& y)
{
    id = reactorsReadIdentity(request);
    type = static_cast<ModelCore::FeatureType>(request["type"].asInt(0));
    x = static_cast<int>(request["x"].asInt(-1));
    y = static_cast<int>(request["y"].asInt(-1));
    return id.isValid();
}

// A missing "type" does not make the request unusable; it arrives as 0 together with a true
// result.
bool BridgeFrameworkReactors::getContentAssetRequest(const Dom& request, ClassFeatureID& id, ClassType& type)
{
    id = reactorsReadIdentity(request);
    type = static_cast<ClassType>(request["type"].asInt(0));
    return id.isValid();
}

// The id is not part of the result, because a hide request may carry an empty one, as
// hideClearanceEnvelopeOf sends it. A caller that shows the envelope has to check the id itself.
bool BridgeFrameworkReactors::getContentClearanceEnvelopeRequest(const Dom& request, ClassFeatureID& id, bool& visible)
{
    id = reactorsReadIdentity(request);
    // Read as an integer: senders write a bool, older ones a number.
    const Dom& flag = request["visible"];
    // A number counts as visible unless it is 0, so 1 and 2 both show; a missing flag gives false
    // here and a false result below.
    visible = flag.isBool() ? flag.asBool() : flag.asInt(0) != 0;
    return reactorsHasVisible(request);
}

// The result says only that "visible" was given, and the state itself is in `visible`. The id is
// not checked, since a hide request has none.
bool BridgeFrameworkReactors::getContentExportTambToggleRequest(const Dom& request, ClassFeatureID& id, bool& visible,
                                                                ReactorTypeAction& type)
{
    id = reactorsReadIdentity(request);
    visible = request["visible"].asBool(false);
    type = static_cast<ReactorTypeAction>(request["type"].asInt(0));
    return reactorsHasVisible(request);
}

bool BridgeFrameworkReactors::getContentFeatureActionRequest(const Dom& request, ClassFeatureID& id)
{
    id = reactorsReadIdentity(request);
    return id.isValid();
}

// Reads what createDimensionAvailableActionRequest builds. All three outputs are assigned before
// the check, so they may hold partial data when the result is false.
bool BridgeFrameworkReactors::getContentFeatureActionRequest(const Dom& request, std::string& name,
                                                             ClassFeatureID& id, Dom& value)
{
    name = request["name"].asString();
    id = reactorsReadIdentity(request);
    value = request["value"];
    return id.isValid() && !name.empty() && !value.isNull();
}

// False covers both a hide request and one without "visible". For {"visible": false} the caller's
// `type` and `partId` keep their earlier values.
bool BridgeFrameworkReactors::getContentBrowserToggleRequest(const Dom& request, int64_t& type, std::string& partId)
{
    if (!reactorsHasVisible(request) || !request["visible"].asBool(false))
        return false;
    type = request["type"].asInt(0);
    partId = request["partid"].asString();
    return true;
}

// Follows the same rule as getContentBrowserToggleRequest. A show request without "templateId"
// still returns true, with an empty text.
bool BridgeFrameworkReactors::getTemplateBrowserToggleRequest(const Dom& request, std::string& templateId)
{
    if (!reactorsHasVisible(request) || !request["visible"].asBool(false))
        return false;
    templateId = request["templateId"].asString();
    return true;
}

// Does nothing if the GUID property is not installed or names another structure, so deleting one
// bridge leaves the envelope of another on screen. The GUID property itself is not cleared here.
void BridgeFrameworkReactors::hideClearanceEnvelopeOf(const std::wstring& guid)
{
    const auto shown = getProperty(BR_CLEARANCEENVELOPE_GUID);
    if (!shown || shown->getValue().asString() != QString::fromStdWString(guid).toStdString())
        return;
    // The toggle exists only once some component has installed it; without it the hide request is
    // dropped. The empty id is enough, as the reader accepts the request on "visible" alone.
    if (const auto toggle = getProperty(BR_CLEARANCEENVELOPE_TOGGLE))
        toggle->setValue(createClearanceEnvelopeRequest(false, ClassFeatureID()));
}

} // namespace kvon
