#pragma once

// Names of the design-geometry message properties, the keys inside their
// DOM values and the string values some of them carry; then the drawing-level
// names. The core on the other side matches them byte for byte. Each
// including source file holds its own copy; readers compare by value.

#include <string>

namespace kvon {
namespace DesignGeometry {

// Status-line entries.
static const std::string Msg_AttrKey = "AttrKey";
static const std::string Msg_AttrValue = "AttrValue";
static const std::string Msg_AttrUnitType = "AttrUnitType";
// The EndAction value.
static const std::string Msg_SourceOfChange = "SourceOfChange";
static const std::string Msg_Context = "Context";
static const std::string Msg_UndoMsg = "UndoMsg";
static const std::string Msg_AffectedCIDS = "AffectedCIDS";
static const std::string Msg_DirtyBBox = "DirtyBBox";
static const std::string Msg_ClearSelection = "ClearSelection";
static const std::string Msg_KeepConnected = "KeepConnected";
static const std::string Msg_KeepTangential = "KeepTangential";

} // namespace DesignGeometry
} // namespace kvon

#include <Framework/Common/DesignGeometryElementSequences.h>

namespace kvon {
namespace DesignGeometry {

// Drawing levels: containers of the core's UI elements, known by name only.
static const std::string Level_Asset = "AssetLevel";
static const std::string Level_Markup = "MarkupLevel";
static const std::string Level_MarkupGrip = "MarkupGripLevel";
static const std::string Level_ContextualElement = "ContextualElementLevel";
static const std::string Level_Grip = "GripLevel";
static const std::string Level_ContextualGripCrossDimensioning = "ContextualGripCrossDimensioningLevel";
static const std::string Level_PIGrip = "PIGripLevel";

// Message-list properties and their values.
static const std::string Msg_Resync = "Resync";
static const std::string Msg_ResyncWithChangeInfo = "ResyncWithChangeInfo";
static const std::string Msg_ResyncWithChangeInfoDom_Added = "ResyncWithChangeInfoDom_Added";
static const std::string Msg_ResyncWithChangeInfoDom_Modified = "ResyncWithChangeInfoDom_Modified";
static const std::string Msg_ResyncWithChangeInfoDom_Deleted = "ResyncWithChangeInfoDom_Deleted";
static const std::string Msg_ResyncWithChangeInfoDom_SkipOverrideBindingHandler =
    "ResyncWithChangeInfoDom_SkipOverrideBindingHandler";
static const std::string Msg_Undo = "Undo";
static const std::string Msg_SuppressPropsName = "SuppressPropsName";
static const std::string Msg_SelectionChanged = "SelectionChanged";
static const std::string Msg_CreateNewUiELem = "CreateNewUiELem";
static const std::string Msg_SynchronizeUi = "SynchronizeUi";
static const std::string Msg_GripSelectionChanged = "GripSelectionChanged";
static const std::string Msg_EndAction = "EndAction";
static const std::string Msg_HAlignmentModified = "HAlignmentModified";
static const std::string Msg_HAlignmentReverted = "HAlignmentReverted";
static const std::string Msg_CursorUpdate = "CursorUpdate";
static const std::string Msg_ClosedHandCursor = "ClosedHandCursor";
static const std::string Msg_ForbiddenCursor = "ForbiddenCursor";
static const std::string Msg_RestoreCursor = "";
static const std::string Msg_MouseEvent = "MouseEvent";
static const std::string Msg_MousePosition = "MousePosition";
static const std::string Msg_ContainerVisible = "ContainerVisible";
// Properties of the context-menu handler.
static const std::string Msg_ContextMenu_RequestMenuRecipe = "ContextMenu_RequestMenuRecipe";
static const std::string Msg_ContextMenu_SendMenuRecipe = "ContextMenu_SendMenuRecipe";
static const std::string Msg_ContextMenu_MenuClicked = "ContextMenu_MenuClicked";

} // namespace DesignGeometry
} // namespace kvon
