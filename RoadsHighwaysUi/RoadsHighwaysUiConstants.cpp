/*
 * Defines the strings the plug-in shares by name and keeps the table of component-road status
 * texts. The constants are built in the order they stand here, so one that copies another has to
 * come after it. The status texts need a second step: fillComponentRoadMessageCatalogue has to run
 * before the first componentRoadMessage call, because looking up an absent key stores an empty
 * text that a later fill does not replace. The junction type names pass through Qt's translation
 * while they are being initialised.
 */
#include "RoadsHighwaysUiConstants.h"

#include <Framework/Common/DesignGeometryMessageKeys.h>

#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_RoadsApp/ViewModels/Intersection/RoundaboutViewModel.h>

#include <QCoreApplication>

#include <utility>

namespace kvon {

// These two must stay above ShowRoadGeometryLevels. Dynamic initialisation within one source file
// follows the order of definition, and the vector copies both strings, so below it they would not
// yet be constructed when copied. The extern declarations in the included header give these const
// objects external linkage; without them each would be private to this file.
const std::string HAStationingLevel = "HAStationingLevel";
const std::string VAStationingLevel = "VAStationingLevel";

const std::string ShowRoadGeometry = "ShowRoadGeometry";
const std::string ShowDesignSpeed = "ShowDesignSpeed";
const std::string ShowSuperElevations = "ShowSuperElevations";
// Six containers hang on this one toggle: the two stationing levels above and four names taken
// from DesignGeometry. The vector holds its own copies of the strings.
const std::vector<std::string> ShowRoadGeometryLevels = {
    HAStationingLevel,          VAStationingLevel,
    DesignGeometry::Level_Grip, DesignGeometry::Level_PIGrip,
    DesignGeometry::Level_MarkupGrip, DesignGeometry::Level_ContextualElement};
// The other two toggles switch a single container each, but keep it in a vector too, so the three
// lists have the same type and can be walked by the same code.
const std::vector<std::string> ShowDesignSpeedLevels = {"DesignSpeedLevel"};
const std::vector<std::string> ShowSuperElevationsLevels = {"SuperElevationsLevel"};

const QString IntersectionComponentModel_EditIntersectionComponents_Action_ID =
    QStringLiteral("IntersectionComponentModel_EditIntersectionComponents_Action_ID");

// Each key's value repeats its variable name, so no two keys are equal and the catalogue, which
// compares contents, keeps their entries apart. Two keys with the same value would collapse into
// one entry, and the message inserted first would win.
const std::wstring COMPONENTROAD_SPLITTOOL_SNAP_MSG = L"COMPONENTROAD_SPLITTOOL_SNAP_MSG";
const std::wstring COMPONENTROAD_SPLITOOL_HOVER_MSG = L"COMPONENTROAD_SPLITOOL_HOVER_MSG";
const std::wstring COMPONENTROAD_SPLITTOOL_SUCCESS_MSG = L"COMPONENTROAD_SPLITTOOL_SUCCESS_MSG";
const std::wstring COMPONENTROAD_PLACETOOL_HOVER_MSG = L"COMPONENTROAD_PLACETOOL_HOVER_MSG";
const std::wstring COMPONENTROAD_SAVETOOL_HOVER_MSG = L"COMPONENTROAD_SAVETOOL_HOVER_MSG";
const std::wstring COMPONENTROAD_SAVETOOL_SUCCESS_MSG = L"COMPONENTROAD_SAVETOOL_SUCCESS_MSG";
const std::wstring COMPONENTROAD_REPLACETOOL_HOVER_MSG = L"COMPONENTROAD_REPLACETOOL_HOVER_MSG";
const std::wstring COMPONENTROAD_REPLACETOOL_SELECT_MSG = L"COMPONENTROAD_REPLACETOOL_SELECT_MSG";
const std::wstring COMPONENTROAD_REPLACETOOL_SNAP_MSG = L"COMPONENTROAD_REPLACETOOL_SNAP_MSG";
const std::wstring COMPONENTROAD_REPLACETOOL_ONCLICK_MSG = L"COMPONENTROAD_REPLACETOOL_ONCLICK_MSG";
const std::wstring COMPONENTROAD_REPLACETOOL_SUCCESS_MSG = L"COMPONENTROAD_REPLACETOOL_SUCCESS_MSG";
const std::wstring COMPONENTROAD_EDITTOOL_SNAP_MSG = L"COMPONENTROAD_EDITTOOL_SNAP_MSG";
const std::wstring COMPONENTROAD_EDITTOOL_FAILED_MSG = L"COMPONENTROAD_EDITTOOL_FAILED_MSG";
const std::wstring COMPONENTROAD_EDITTOOL_COMMIT_MSG = L"COMPONENTROAD_EDITTOOL_COMMIT_MSG";
const std::wstring COMPONENTROAD_DECO_PLACETOOL_HOVER_MSG = L"COMPONENTROAD_DECO_PLACETOOL_HOVER_MSG";
const std::wstring COMPONENTROAD_DECO_SPLITTOOL_SNAP_MSG = L"COMPONENTROAD_DECO_SPLITTOOL_SNAP_MSG";
const std::wstring COMPONENTROAD_DECO_SPLITOOL_HOVER_MSG = L"COMPONENTROAD_DECO_SPLITOOL_HOVER_MSG";
const std::wstring COMPONENTROAD_DECO_SPLITTOOL_SUCCESS_MSG = L"COMPONENTROAD_DECO_SPLITTOOL_SUCCESS_MSG";
const std::wstring COMPONENTROAD_RANGEGRIP_STARTOFROAD_MSG = L"COMPONENTROAD_RANGEGRIP_STARTOFROAD_MSG";
const std::wstring COMPONENTROAD_RANGEGRIP_ENDOFROAD_MSG = L"COMPONENTROAD_RANGEGRIP_ENDOFROAD_MSG";

// Adding entries to a std::map leaves references to its other values valid, so texts handed out by
// componentRoadMessage survive later insertions; erasing an entry would end them.
std::map<std::wstring, std::string> ComponentRoadMessageCatalogue;

// Emplaces the pairs of a local table one by one. A second run changes nothing, since emplace
// leaves the value of an existing key alone, so it may be called on every activation of a tool.
void fillComponentRoadMessageCatalogue()
{
    // Rows point to their keys; the strings are copied on insertion. QT_TRANSLATE_NOOP marks a
    // text for extraction under its context and yields it unchanged, so the catalogue stays
    // English and a translation has to be looked up with that same context. The placeholders are
    // part of the text: most station messages take one value as %1, the replace success message
    // takes two, %1 and %2. Some texts occur under two keys, such as the two grip snap messages,
    // so either can change alone.
    const std::pair<const std::wstring*, const char*> messages[] = {
        {&COMPONENTROAD_SPLITTOOL_SNAP_MSG,
         QT_TRANSLATE_NOOP("kvon::ComponentRoadSubSelectionTool",
                           "The road component was split at the nearest valid station, %1")},
        {&COMPONENTROAD_SPLITOOL_HOVER_MSG,
         QT_TRANSLATE_NOOP("kvon::ComponentRoadSubSelectionTool",
                           "To split, either key in a station value and press ENTER, or click at a road station")},
        {&COMPONENTROAD_SPLITTOOL_SUCCESS_MSG,
         QT_TRANSLATE_NOOP("kvon::ComponentRoadSubSelectionTool",
                           "Road component was successfully split at station %1")},
        {&COMPONENTROAD_PLACETOOL_HOVER_MSG,
         QT_TRANSLATE_NOOP("kvon::ComponentRoadSubSelectionTool",
                           "Pick a road component, hover over the road to highlight a location and click to place")},
        {&COMPONENTROAD_SAVETOOL_HOVER_MSG,
         QT_TRANSLATE_NOOP("kvon::ComponentRoadSubSelectionTool",
                           "Click to save the cross section to the assembly library")},
        {&COMPONENTROAD_SAVETOOL_SUCCESS_MSG,
         QT_TRANSLATE_NOOP("kvon::ComponentRoadSubSelectionTool",
                           "Road cross section at %1 has been saved in the assembly library")},
        {&COMPONENTROAD_REPLACETOOL_HOVER_MSG,
         QT_TRANSLATE_NOOP("kvon::ComponentRoadSubSelectionTool",
                           "Select a road assembly, hover over the road and click at a station of interest")},
        {&COMPONENTROAD_REPLACETOOL_SELECT_MSG,
         QT_TRANSLATE_NOOP("kvon::ComponentRoadSubSelectionTool",
                           "On a selected grip you can align to road end station or set a span "
                           "length. Double-click to place the assembly")},
        {&COMPONENTROAD_REPLACETOOL_SNAP_MSG,
         QT_TRANSLATE_NOOP("kvon::ComponentRoadSubSelectionTool",
                           "The grip was positioned at nearest valid station, %1")},
        {&COMPONENTROAD_REPLACETOOL_ONCLICK_MSG,
         QT_TRANSLATE_NOOP("kvon::ComponentRoadSubSelectionTool",
                           "Click on a grip to key in station value or drag it to modify the "
                           "assembly span. Double-click to place the assembly.")},
        {&COMPONENTROAD_REPLACETOOL_SUCCESS_MSG,
         QT_TRANSLATE_NOOP("kvon::ComponentRoadSubSelectionTool",
                           "Road assembly was replaced between station %1 and %2")},
        {&COMPONENTROAD_EDITTOOL_SNAP_MSG, QT_TRANSLATE_NOOP("kvon::ComponentRoadSubSelectionTool",
                                                             "The grip was positioned at nearest valid station, %1")},
        {&COMPONENTROAD_EDITTOOL_FAILED_MSG,
         QT_TRANSLATE_NOOP("kvon::ComponentRoadSubSelectionTool", "Failed to edit component")},
        {&COMPONENTROAD_EDITTOOL_COMMIT_MSG,
         QT_TRANSLATE_NOOP("kvon::ComponentRoadSubSelectionTool",
                           "You have one or more edits on the component. Click outside of the component to refresh.")},
        {&COMPONENTROAD_DECO_PLACETOOL_HOVER_MSG,
         QT_TRANSLATE_NOOP("kvon::ComponentRoadSubSelectionTool",
                           "Pick a road decoration, hover over the road to highlight a location and click to place")},
        {&COMPONENTROAD_DECO_SPLITTOOL_SNAP_MSG,
         QT_TRANSLATE_NOOP("kvon::ComponentRoadSubSelectionTool",
                           "The road decoration was split at the nearest valid station, %1")},
        {&COMPONENTROAD_DECO_SPLITOOL_HOVER_MSG,
         QT_TRANSLATE_NOOP("kvon::ComponentRoadSubSelectionTool",
                           "To split, either key in a station value and press ENTER, or click at a road station")},
        {&COMPONENTROAD_DECO_SPLITTOOL_SUCCESS_MSG,
         QT_TRANSLATE_NOOP("kvon::ComponentRoadSubSelectionTool",
                           "Road decoration was successfully split at station %1")},
        {&COMPONENTROAD_RANGEGRIP_STARTOFROAD_MSG,
         QT_TRANSLATE_NOOP("kvon::ComponentRoadSubSelectionTool", "Start of road")},
        {&COMPONENTROAD_RANGEGRIP_ENDOFROAD_MSG,
         QT_TRANSLATE_NOOP("kvon::ComponentRoadSubSelectionTool", "End of road")},
    };
    for (const auto& message : messages)
        ComponentRoadMessageCatalogue.emplace(*message.first, message.second);
}

const std::string& componentRoadMessage(const std::wstring& key)
{
    // operator[] gives an unknown key an empty string to refer to instead of failing, and the map
    // grows by that key. This makes the lookup a write, so the catalogue cannot be const.
    return ComponentRoadMessageCatalogue[key];
}

// Some parts bring their own leading dot and can be appended as they are. "plane" and "boundary"
// have none, so the dot must come from what stands before them: "CS." followed by "plane" gives
// "CS.plane".
const std::wstring CrossSectionSlicePrefix = L"CS.";
const std::wstring CrossSectionSliceSeparator = L".";
const std::wstring CrossSectionSliceComponents = L".components";
const std::wstring CrossSectionSlicePlane = L"plane";
const std::wstring CrossSectionSliceMesh = L".mesh";
const std::wstring CrossSectionSliceBoundary = L"boundary";
const std::wstring CrossSectionSliceArrowAhead = L".arrowAhead";
const std::wstring CrossSectionSliceArrowBack = L".arrowBack";

namespace {

// Looks the source text up in the RoundaboutStack context and converts the result to UTF-8 by way
// of a wide string. The -1 means the text has no plural form. If no installed translation matches
// at that moment, Qt returns the source text itself.
std::string translatedJunctionTypeName(const char* source)
{
    return ToUtf8(QCoreApplication::translate("kvon::RoundaboutStack", source, nullptr, -1).toStdWString());
}

} // namespace

const std::string JunctionTypeRoundaboutName =
    translatedJunctionTypeName(ViewModels::Intersection::RoundaboutViewModel::kstr_junctionType_Roundabout);
const std::string JunctionTypeIntersectionName =
    translatedJunctionTypeName(ViewModels::Intersection::RoundaboutViewModel::kstr_junctionType_Intersection);

} // namespace kvon
