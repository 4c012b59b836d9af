#pragma once

// The board of named properties on which requests to the bridge and tunnel
// editing user interface meet the components that answer them. An answering
// component installs a property under the request's name and binds a
// handler to it; a sender looks the property up and sets its value to the
// request. One per open document.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_ModelCore/FeatureType.h>
#include <Oriv_Platform/Properties/PropertyList.h>

#include <cstdint>
#include <memory>
#include <string>

namespace kvon {

class Dom;
struct ClassFeatureID;

class BridgeFrameworkReactors : public Platform::Properties::PropertyList {
public:
    // Carried as "type" by the export toggle; its values belong to the
    // senders and answerers.
    enum ReactorTypeAction : int {};

    static const char* const BR_QUANTTIESPANEL_TOGGLE;              // "TQPanel"
    static const char* const BR_QUANTTIESPANEL_ENABLE;              // "EQPanel"
    static const char* const BR_QUANTTIESPANEL_CHECK;               // "CQPanel"
    static const char* const BR_EXPORTSTAVROPANEL_REQUEST;          // "TRPanel"
    static const char* const BR_EXPORTTOSTAVRO_REQUEST;             // "TRExport"
    static const char* const BR_EXPORTSTAVRO_PROGRESS;              // "ERProgress"
    static const char* const BR_EXPORTSTAVRO_MESSAGE;               // "ERMesssage"
    static const char* const BR_EXPORTSTAVRO_FINISH;                // "ERFinish"
    static const char* const BR_BRIDGETRANSPARENCY_TOGGLE;          // "TTransparency"
    static const char* const BR_BRIDGETRANSPARENCY_ENABLE;          // "ETransparency"
    static const char* const BR_BRIDGECONTENTBROWSER_TOGGLE;        // "CBrowser"
    static const char* const BR_BRIDGE_TEMPLATE_BROWSER_TOGGLE;     // "TemplBrowser"
    static const char* const BR_BRIDGECOMP_PUSHGIZMO;               // "CGizmo"
    static const char* const BR_BRIDGECOMP_OPENMENU;                // "MComponent"
    static const char* const BR_BRIDGECOMP_CHANGED;                 // "CComponent"
    static const char* const BR_ANALYSISGIRDERLINE_TOGGLE;          // "TGAnalysis"
    static const char* const BR_CLEARANCEENVELOPE_TOGGLE;           // "TCEnvelope"
    static const char* const BR_DIMENSION_AVAILABLE;                // "DimAvailable"
    static const char* const BR_STRUCTURE_CREATE_NEW;               // "CreateNewStructure"
    static const char* const BR_TUNNELCOMP_PUSHGIZMO;               // "CTGizmo"
    static const char* const BR_EXPORTSTAVRO_EXISTS_REQUEST;        // "eStavroExsReq"
    static const char* const BR_CLEARANCEENVELOPE_GUID;             // "GCEnvelope"
    static const char* const BR_SHOW_MODELPROPERTIES;               // "MProperties"
    static const char* const BR_BRIDGEEXPORTCATALOG_REQUEST;        // "BECatalog"
    static const char* const BR_BRIDGEIMPORTCATALOG_REQUEST;        // "BICatalog"
    static const char* const BR_COMMAND_REQUEST;                    // "CommandReq"
    static const char* const BR_BRIDGECOMP_DIMAVAILABLE;            // "DimComp"
    static const char* const BR_BRIDGECOMP_DIMREQUEST;              // "RDimComp"
    static const char* const BR_BRIDGECOMP_TRANSLATE_REQUEST;       // "BCompTrReq"
    static const char* const BR_BRIDGECOMP_TRANSLATE_AVAILABLE;     // "BCompTrAvb"
    static const char* const BR_REPORT_BEAM_SEAT_ELEVATION;         // "BRptBeamSeatElev"
    static const char* const BR_LIBRARY_ADD_AS_TEMPLATE;            // "BridgeAddToTemplate"
    static const char* const BR_BRIDGECOMP_SLICESELECTED;           // "SliceSel"
    static const char* const BR_BRIDGECOMP_SLICESELECTED_NEW;       // "SliceSelAddNew"
    static const char* const BR_BRIDGECOMP_SLICESELECTED_DUPLICATE; // "SliceSelDuplicate"
    static const char* const BR_BRIDGECOMP_SLICESELECTED_DELETE;    // "SliceSelDelete"
    static const char* const BR_BRIDGECOMP_APPLYTO_REQUEST;         // "BrApplyTo"
    static const char* const ULVAR_CONTENT_PICKER_REFRESH_CATTYPE;  // "ContentPickRef"
    static const char* const ULVAR_CONTENT_CATALOG_CACHE;           // "ContentCatCache"
    static const char* const BR_STRUCTURE_CREATE_NEW_STATE;         // "CreateNewStructureState"
    static const char* const BR_TUNNELCOMP_OPENMENU;                // "MTComponent"
    static const char* const BR_EXPORTSTAVRO_EXISTS_AVAILABLE;      // "eStavroExsAvb"

    BridgeFrameworkReactors();
    ~BridgeFrameworkReactors() override;

    // The property of that name: the existing one (value unchanged), or a new
    // read-write one holding `initial`.
    std::shared_ptr<Platform::Properties::Property> installNewReactor(const std::string& name, const Dom& initial);

    // Request builders. The class number goes in as an integer, the feature
    // number as a 64-bit integer.
    // {"class", "asset", "x", "y", "type"}
    static Dom createAssetMousePointRequest(const ClassFeatureID& id, ModelCore::FeatureType type, int x, int y);
    // {"class", "asset", "type"}
    static Dom createAssetRequest(const ClassFeatureID& id, ClassType type);
    // {"class", "asset", "visible"}; an empty id (class and feature -1) when hiding.
    static Dom createClearanceEnvelopeRequest(bool visible, const ClassFeatureID& id);
    // Visible: {"visible", "type", "partid"}; hidden: {"visible": false} only.
    static Dom createContentBrowserToggleRequest(bool visible, int64_t type, const std::string& partId);
    // {"class", "asset", "name", "value"}
    static Dom createDimensionAvailableActionRequest(const std::string& name, const ClassFeatureID& id,
                                                     const Dom& value);
    // Visible: {"visible", "class", "asset", "type"}; hidden: {"visible": false} only.
    static Dom createExportTambToggleRequest(bool visible, const ClassFeatureID& id, ReactorTypeAction type);
    // {"class", "asset"}
    static Dom createFeatureActionRequest(const ClassFeatureID& id);
    // A default-constructed value.
    static Dom createShowModelPropertiesRequest();
    // Visible: {"visible", "templateId"}; hidden: {"visible": false} only.
    static Dom createTemplateBrowserToggleRequest(bool visible, const std::string& templateId);

    // Request readers. Missing keys read as their defaults (-1 for the
    // identity, x and y; 0 for types; empty texts); the result tells whether
    // the request is usable.
    static bool getContentAssetMousePointRequest(const Dom& request, ClassFeatureID& id, ModelCore::FeatureType& type,
                                                 int& x, int& y);
    static bool getContentAssetRequest(const Dom& request, ClassFeatureID& id, ClassType& type);
    // "visible" counts when it reads as a non-zero integer (true does); usable
    // when "visible" is there at all.
    static bool getContentClearanceEnvelopeRequest(const Dom& request, ClassFeatureID& id, bool& visible);
    static bool getContentExportTambToggleRequest(const Dom& request, ClassFeatureID& id, bool& visible,
                                                  ReactorTypeAction& type);
    static bool getContentFeatureActionRequest(const Dom& request, ClassFeatureID& id);
    // Usable when the identity is valid, the name not empty and the value not null.
    static bool getContentFeatureActionRequest(const Dom& request, std::string& name, ClassFeatureID& id, Dom& value);
    // Whether the browser is to show; the out-parameters are written only then.
    static bool getContentBrowserToggleRequest(const Dom& request, int64_t& type, std::string& partId);
    static bool getTemplateBrowserToggleRequest(const Dom& request, std::string& templateId);

    // Hides the clearance envelope when it shows the structure with this
    // GUID (the envelope of a deleted bridge or tunnel must not linger).
    void hideClearanceEnvelopeOf(const std::wstring& guid);
};

} // namespace kvon
