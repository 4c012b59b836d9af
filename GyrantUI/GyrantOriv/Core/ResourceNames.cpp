/*
 * Turns numeric resource ids into image names, cursor hot spots and translation keys by direct
 * lookup in constant tables. An entry's position in its table is its id, so the order is a
 * contract with the code that passes ids in: an insertion in the middle shifts the meaning of each
 * later id without a compile error as long as the size is raised too. The lookups share one
 * pattern, a range check that gives null outside the table and otherwise a pointer into static
 * storage, which stays valid for the whole run and must not be freed.
 */
#include "ResourceNames.h"

namespace Gyrant {

namespace {

// Indexed by texture id, five names to a row, so the first name of the nth row (from zero) has id
// 5n. RewindHistory::DrawTimeline passes 89, 90 and 91 as plain numbers, which give
// "TilloraborderI", "TilloraborderA" and "Tillorabracket" here; moving those entries would change
// what the timeline draws. The names ending in "@" are ids 7 to 15. With the size written out, a
// surplus name fails to compile, but a missing one leaves a null pointer at the end.
const char* const kResourceTextureNames[192] = {
    "Nadrixfacemap", "Nadrixfacetext", "Nadrixedge", "Nadrixshadow", "Nadrixcompass",
    "NadrixcompassS", "Nadrixcompasstext", "Nadrixhome@", "NadrixhomeS@", "Nadrixlock@",
    "NadrixlockS@", "Nadrixcontext@", "NadrixcontextS@", "Nadrixarrows@", "NadrixarrowsS0@",
    "NadrixarrowsS1@", "ETilloraWords", "ETilloraRegions", "ETilloraDisabled", "ETilloraX",
    "ETilloraM", "ETilloraR", "ETilloraC", "ETilloraO", "ETilloraZ",
    "ITilloraWords", "ITilloraRegions", "ITilloraDisabled", "ITilloraX", "ITilloraM",
    "ITilloraR", "ITilloraF", "ITilloraL", "ITilloraH", "FTilloraWords",
    "FTilloraRegions", "FTilloraDisabled", "FTilloraX", "FTilloraM", "FTilloraR",
    "FTilloraO", "FTilloraZ", "FTilloraP", "FTilloraL", "FTilloraW",
    "FTilloraH", "FTilloraC", "MMTilloraRegions", "MMTilloraDisabled", "MMTilloraR",
    "MMTilloraO", "MMTilloraZ", "MMTilloraP", "MM2TilloraRegions", "MM2TilloraDisabled",
    "MM2TilloraW", "MM2TilloraH", "MM2TilloraL", "MM2TilloraR", "MMETilloraRegions",
    "MMETilloraDisabled", "MMETilloraR", "MMETilloraO", "MMETilloraZ", "MMETilloraP",
    "MMETilloraC", "MMETilloraW", "MMETilloraL", "MMETilloraH", "2DTilloraWords",
    "2DTilloraRegions", "2DTilloraDisabled", "2DTilloraP", "2DTilloraR", "2DTilloraZ",
    "2DTilloraX", "2DTilloraM", "familiarw3d_wheelonly", "familiarw3d_default", "familiarw3d_viewobject",
    "familiarw3d_tourbuilding", "familiarw3d_fullnav", "familiarw3d_largewheel", "familiarw3d_regions", "newto3d_wheelonly",
    "newto3d_default", "newto3d_viewobject", "newto3d_tourbuilding", "newto3d_regions", "TilloraborderI",
    "TilloraborderA", "Tillorabracket", "TillorabracketS", "TillorawalkI", "TillorawalkA",
    "Tilloraheight", "TilloraheighthandleI", "TilloraheighthandleA", "Tilloraforward", "Tilloraforwardhandle",
    "Tillorarewind", "TillorarollTicks", "slideNormal", "slideHighlight", "slideSelect",
    "slideSelectHighlight", "newSlide", "newSlideHighlight", "overlayItem", "overlayItemHighlight",
    "overlayItemSelect", "overlayItemSelectHighlight", "newLittleSlide", "newLittleSlideHighlight", "titlebar-blank-tall",
    "titlebar-blank-short", "sequence-open-bg", "shot-target", "shot-target-highlight", "shot-pause",
    "shot-pause-highlight", "shot-edit", "shot-edit-hover", "shot-play", "shot-play-highlight",
    "sequence-target", "sequence-target-highlight", "sequence-pause", "sequence-pause-highlight", "sequence-play",
    "sequence-play-highlight", "sequence-record", "sequence-record-highlight", "recordButton", "recordButtonHighlight",
    "importButton", "importButtonHighlight", "closeButton", "closeButtonHighlight", "closeButtonPress",
    "pause", "pauseHighlight", "pausePress", "play", "playHighlight",
    "playPress", "shotUiLoop", "shotUiLoopHighlight", "shotUiNoLoop", "shotUiNoLoopHighlight",
    "stop", "stopHighlight", "stopPress", "ShotBar", "SetBar",
    "NavBarClose", "NavBarCustomize", "NavBarFlyout", "NavBarGripHorizontal", "NavBarGripVertical",
    "NavBarMoreHorizontal", "NavBarMoreVertical", "NavBarNadrix", "NavBarFullNav", "NavBarMiniFullNav",
    "NavBarMiniObject", "NavBarMiniBuilding", "NavBarEasyObject", "NavBarEasyBuilding", "NavBar2DWheel",
    "NavBarLookAt", "NavBarOrbit", "NavBarOrbitCon", "NavBarPan", "NavBarZoom",
    "NavBarZoomWin", "NavBarZoomSel", "NavBarZoomAll", "NavBarPelmara", "NavBarCornerTL",
    "NavBarCornerTR", "NavBarCornerBL", "NavBarCornerBR", "NavBarCornerTLS", "NavBarCornerTRS",
    "NavBarCornerBLS", "NavBarCornerBRS", "NavBar2D", "NavBarCenter", "NavBarFly",
    "NavBarObject", "NavBarWalk",
};

// Indexed by cursor id and parallel to kResourceCursorHotSpots: an entry added, removed or moved
// here needs the same change there, or images and hot spots no longer belong together. The limit
// of 24 in GetCursorName and GetCursorHotSpot has to follow the size as well.
const char* const kResourceCursorNames[25] = {
    "TilloraBlank", "TilloraOrbit", "TilloraZoom", "TilloraPan", "TilloraLook",
    "TilloraLookSurface", "TilloraWalk", "TilloraWalkF", "TilloraWalkB", "TilloraWalkR",
    "TilloraWalkL", "TilloraWalkFR", "TilloraWalkFL", "TilloraWalkBR", "TilloraWalkBL",
    "TilloraWalkFastF", "TilloraWalkFastB", "TilloraWalkFastR", "TilloraWalkFastL", "TilloraWalkFastFR",
    "TilloraWalkFastFL", "TilloraWalkFastBR", "TilloraWalkFastBL", "TilloraInvalidArea", "NadrixPointer",
};

// Row n holds x, then y, for the cursor named at position n above. Four rows differ from {15, 15}:
// id 2 ("TilloraZoom") has {14, 11}, id 4 ("TilloraLook") has {15, 21}, and ids 5
// ("TilloraLookSurface") and 24 ("NadrixPointer") have {6, 4}. A row left out would read as {0,
// 0}, which callers can't tell from a real hot spot.
const int32_t kResourceCursorHotSpots[25][2] = {
    {15, 15}, {15, 15}, {14, 11}, {15, 15}, {15, 21}, {6, 4}, {15, 15}, {15, 15},
    {15, 15}, {15, 15}, {15, 15}, {15, 15}, {15, 15}, {15, 15}, {15, 15}, {15, 15},
    {15, 15}, {15, 15}, {15, 15}, {15, 15}, {15, 15}, {15, 15}, {15, 15}, {15, 15},
    {6, 4},
};

// Indexed by string id. The keys are grouped by prefix but not sorted:
// "ID_STR_TILLORA_TIP_FULL_LOOKAT" closes its group at id 13, and
// "ID_STR_TILLORA_LBL_CURSOR_LOOKAT" does so at id 58. Sorting them would therefore renumber
// strings. The entries are keys to look up, not text to show.
const char* const kResourceStringKeys[108] = {
    "ID_STR_TILLORA_TIP_FULL_CENTER",
    "ID_STR_TILLORA_TIP_FULL_CLOSE",
    "ID_STR_TILLORA_TIP_FULL_FLY",
    "ID_STR_TILLORA_TIP_FULL_LOOK",
    "ID_STR_TILLORA_TIP_FULL_MENU",
    "ID_STR_TILLORA_TIP_FULL_ORBIT",
    "ID_STR_TILLORA_TIP_FULL_PAN",
    "ID_STR_TILLORA_TIP_FULL_REWIND",
    "ID_STR_TILLORA_TIP_FULL_UPDOWN",
    "ID_STR_TILLORA_TIP_FULL_WALK",
    "ID_STR_TILLORA_TIP_FULL_WALK_NEW",
    "ID_STR_TILLORA_TIP_FULL_ZOOM",
    "ID_STR_TILLORA_TIP_FULL_ZOOMRECT",
    "ID_STR_TILLORA_TIP_FULL_LOOKAT",
    "ID_STR_TILLORA_TIP_INT_CLOSE",
    "ID_STR_TILLORA_TIP_INT_FORWARD",
    "ID_STR_TILLORA_TIP_INT_LOOK",
    "ID_STR_TILLORA_TIP_INT_MENU",
    "ID_STR_TILLORA_TIP_INT_REWIND",
    "ID_STR_TILLORA_TIP_INT_UPDOWN",
    "ID_STR_TILLORA_TIP_INT_WALK",
    "ID_STR_TILLORA_TIP_EXT_CENTER",
    "ID_STR_TILLORA_TIP_EXT_CLOSE",
    "ID_STR_TILLORA_TIP_EXT_MENU",
    "ID_STR_TILLORA_TIP_EXT_ORBIT",
    "ID_STR_TILLORA_TIP_EXT_PAN",
    "ID_STR_TILLORA_TIP_EXT_REWIND",
    "ID_STR_TILLORA_TIP_EXT_ZOOM",
    "ID_STR_TILLORA_TIP_EXT_ZOOMRECT",
    "ID_STR_TILLORA_HUD_LOOK_BOTTOM",
    "ID_STR_TILLORA_HUD_MAX_IN",
    "ID_STR_TILLORA_HUD_MAX_OUT",
    "ID_STR_TILLORA_HUD_ON_OBJECT",
    "ID_STR_TILLORA_HUD_REACTIVATE",
    "ID_STR_TILLORA_HUD_REWIND_EMPTY",
    "ID_STR_TILLORA_HUD_WALK",
    "ID_STR_TILLORA_HUD_ORBIT_ROLL",
    "ID_STR_TILLORA_HUD_WALK_WARN",
    "ID_STR_TILLORA_HUD_DRAW_RECT",
    "ID_STR_TILLORA_HUD_WALK_UP_DOWN",
    "ID_STR_TILLORA_LBL_BALL_CENTER",
    "ID_STR_TILLORA_LBL_BALL_FOCUS",
    "ID_STR_TILLORA_LBL_BALL_PIVOT",
    "ID_STR_TILLORA_LBL_BALL_TARGET",
    "ID_STR_TILLORA_LBL_FORWARDBACK_SLIDER_BACK",
    "ID_STR_TILLORA_LBL_FORWARDBACK_SLIDER_FORWARD",
    "ID_STR_TILLORA_LBL_UPDOWN_SLIDER_DOWN",
    "ID_STR_TILLORA_LBL_UPDOWN_SLIDER_UP",
    "ID_STR_TILLORA_LBL_CURSOR_CENTER",
    "ID_STR_TILLORA_LBL_CURSOR_FORWARD",
    "ID_STR_TILLORA_LBL_CURSOR_LOOK",
    "ID_STR_TILLORA_LBL_CURSOR_ORBIT",
    "ID_STR_TILLORA_LBL_CURSOR_PAN",
    "ID_STR_TILLORA_LBL_CURSOR_REWIND",
    "ID_STR_TILLORA_LBL_CURSOR_UPDOWN",
    "ID_STR_TILLORA_LBL_CURSOR_WALK",
    "ID_STR_TILLORA_LBL_CURSOR_ZOOM",
    "ID_STR_TILLORA_LBL_CURSOR_ZOOMRECT",
    "ID_STR_TILLORA_LBL_CURSOR_LOOKAT",
    "ID_STR_TILLORA_LBL_MINIWHEEL_CENTER",
    "ID_STR_TILLORA_LBL_MINIWHEEL_FORWARD",
    "ID_STR_TILLORA_LBL_MINIWHEEL_HEIGHT",
    "ID_STR_TILLORA_LBL_MINIWHEEL_LOOK",
    "ID_STR_TILLORA_LBL_MINIWHEEL_ORBIT",
    "ID_STR_TILLORA_LBL_MINIWHEEL_PAN",
    "ID_STR_TILLORA_LBL_MINIWHEEL_REWIND",
    "ID_STR_TILLORA_LBL_MINIWHEEL_WALK",
    "ID_STR_TILLORA_LBL_MINIWHEEL_ZOOM",
    "ID_STR_NADRIX_UCS_WORLDSPACE",
    "ID_STR_NADRIX_TOOLTIP_HOME",
    "ID_STR_NADRIX_TOOLTIP_LOCK",
    "ID_STR_NADRIX_TOOLTIP_PART",
    "ID_STR_NADRIX_TOOLTIP_COMPASS",
    "ID_STR_NADRIX_TOOLTIP_CONTEXT",
    "ID_STR_SEQUENCE_NAME_FORMAT",
    "ID_STR_SHOT_NAME_FORMAT",
    "ID_STR_PELMARA_PLAY_SHOT",
    "ID_STR_PELMARA_PLAY_SEQUENCE",
    "ID_STR_PELMARA_PLAY_STORY",
    "ID_STR_PELMARA_PAUSE",
    "ID_STR_PELMARA_STOP",
    "ID_STR_PELMARA_LOOP_ON",
    "ID_STR_PELMARA_LOOP_OFF",
    "ID_STR_PELMARA_RECORD",
    "ID_STR_PELMARA_IMPORT",
    "ID_STR_PELMARA_CLOSE",
    "ID_STR_PELMARA_EDIT",
    "ID_STR_PELMARA_TARGET",
    "ID_STR_PELMARA_SEQUENCE_RECORD",
    "ID_STR_PELMARA_NEW_SEQUENCE",
    "ID_STR_PELMARA_NEW_SHOT",
    "ID_STR_PELMARA_TAG_SEQUENCE",
    "ID_STR_PELMARA_TAG_CAMERA_PATH",
    "ID_STR_NAVBAR_TOOLTIP_CLOSE",
    "ID_STR_NAVBAR_TOOLTIP_CUSTOMIZE",
    "ID_STR_NAVBAR_TOOLTIP_GRIP",
    "ID_STR_NAVBAR_TOOLTIP_MORE",
    "ID_STR_NAVBAR_TOOLTIP_NADRIX",
    "ID_STR_NAVBAR_TOOLTIP_FULLNAVWHEEL",
    "ID_STR_NAVBAR_TOOLTIP_MINFULLNAVWHEEL",
    "ID_STR_NAVBAR_TOOLTIP_MINIVIEWOBJECT",
    "ID_STR_NAVBAR_TOOLTIP_MINITOURBUILDING",
    "ID_STR_NAVBAR_TOOLTIP_EASYVIEWOBJECT",
    "ID_STR_NAVBAR_TOOLTIP_EASYTOURBUILDING",
    "ID_STR_NAVBAR_TOOLTIP_2DWHEEL",
    "ID_STR_NAVBAR_TOOLTIP_PELMARA",
    "ID_STR_3DCONNEXION_HUD_WALK_WARN",
    "ID_STR_3DCONNEXION_HUD_FLY_WARN",
};

} // namespace

// The cast lets one comparison cover both ends of the range: -1 becomes 4294967295, which is above
// 191 and gives null. The bound is the table size less one and has to be changed together with it.
// A name with a trailing "@" is returned as stored, so choosing a level of detail is left to the
// caller.
const char* GetTextureName(int32_t texture)
{
    return uint32_t(texture) > 191u ? nullptr : kResourceTextureNames[texture];
}

// Works as GetTextureName does, with 24 as the last id: 24 gives "NadrixPointer", while 25 and -1
// give null.
const char* GetCursorName(int32_t cursor)
{
    return uint32_t(cursor) > 24u ? nullptr : kResourceCursorNames[cursor];
}

// Returns the row itself, so the caller may read exactly two values, [0] for x and [1] for y.
// Reading further would run into the next cursor's row. The result has to be checked for null
// before it is indexed.
const int32_t* GetCursorHotSpot(int32_t cursor)
{
    return uint32_t(cursor) > 24u ? nullptr : kResourceCursorHotSpots[cursor];
}

// Gives the untranslated key: id 0 is "ID_STR_TILLORA_TIP_FULL_CENTER", and 108 is already out of
// range and gives null.
const char* GetStringKey(int32_t stringId)
{
    return uint32_t(stringId) > 107u ? nullptr : kResourceStringKeys[stringId];
}

} // namespace Gyrant
