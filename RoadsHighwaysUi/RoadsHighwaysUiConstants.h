#pragma once

// Names the roads plug-in's tools, menus, gizmos and panels must agree on.
// Built when the library loads, before the entry point runs.

#include <QString>

#include <map>
#include <string>
#include <vector>

namespace kvon {

// Containers of the feature-property UI-handler managers.
extern const std::string HAStationingLevel;
extern const std::string VAStationingLevel;

// Keys of the road context menu's display toggles, and the containers each
// one switches.
extern const std::string ShowRoadGeometry;
extern const std::string ShowDesignSpeed;
extern const std::string ShowSuperElevations;
extern const std::vector<std::string> ShowRoadGeometryLevels;
extern const std::vector<std::string> ShowDesignSpeedLevels;
extern const std::vector<std::string> ShowSuperElevationsLevels;

extern const QString IntersectionComponentModel_EditIntersectionComponents_Action_ID;

// Keys of the component-road status messages. The two hover keys of the
// split tools are spelt "SPLITOOL": the controllers ask for them so.
extern const std::wstring COMPONENTROAD_SPLITTOOL_SNAP_MSG;
extern const std::wstring COMPONENTROAD_SPLITOOL_HOVER_MSG;
extern const std::wstring COMPONENTROAD_SPLITTOOL_SUCCESS_MSG;
extern const std::wstring COMPONENTROAD_PLACETOOL_HOVER_MSG;
extern const std::wstring COMPONENTROAD_SAVETOOL_HOVER_MSG;
extern const std::wstring COMPONENTROAD_SAVETOOL_SUCCESS_MSG;
extern const std::wstring COMPONENTROAD_REPLACETOOL_HOVER_MSG;
extern const std::wstring COMPONENTROAD_REPLACETOOL_SELECT_MSG;
extern const std::wstring COMPONENTROAD_REPLACETOOL_SNAP_MSG;
extern const std::wstring COMPONENTROAD_REPLACETOOL_ONCLICK_MSG;
extern const std::wstring COMPONENTROAD_REPLACETOOL_SUCCESS_MSG;
extern const std::wstring COMPONENTROAD_EDITTOOL_SNAP_MSG;
extern const std::wstring COMPONENTROAD_EDITTOOL_FAILED_MSG;
extern const std::wstring COMPONENTROAD_EDITTOOL_COMMIT_MSG;
extern const std::wstring COMPONENTROAD_DECO_PLACETOOL_HOVER_MSG;
extern const std::wstring COMPONENTROAD_DECO_SPLITTOOL_SNAP_MSG;
extern const std::wstring COMPONENTROAD_DECO_SPLITOOL_HOVER_MSG;
extern const std::wstring COMPONENTROAD_DECO_SPLITTOOL_SUCCESS_MSG;
extern const std::wstring COMPONENTROAD_RANGEGRIP_STARTOFROAD_MSG;
extern const std::wstring COMPONENTROAD_RANGEGRIP_ENDOFROAD_MSG;

// Key to English source text; empty at load, filled by the component-road
// tools as they become active. No lock: the tools' thread only.
extern std::map<std::wstring, std::string> ComponentRoadMessageCatalogue;

// Inserts the twenty messages in their order; pairs already present stay.
void fillComponentRoadMessageCatalogue();
// The stored English text; a key not present is added with an empty text.
const std::string& componentRoadMessage(const std::wstring& key);

// Element names of the cross-section slice gizmo.
extern const std::wstring CrossSectionSlicePrefix;      // "CS."
extern const std::wstring CrossSectionSliceSeparator;   // "."
extern const std::wstring CrossSectionSliceComponents;  // ".components"
extern const std::wstring CrossSectionSlicePlane;       // "plane"
extern const std::wstring CrossSectionSliceMesh;        // ".mesh"
extern const std::wstring CrossSectionSliceBoundary;    // "boundary"
extern const std::wstring CrossSectionSliceArrowAhead;  // ".arrowAhead"
extern const std::wstring CrossSectionSliceArrowBack;   // ".arrowBack"

// Translated once, when the library loads (context "kvon::RoundaboutStack").
extern const std::string JunctionTypeRoundaboutName;
extern const std::string JunctionTypeIntersectionName;

} // namespace kvon
