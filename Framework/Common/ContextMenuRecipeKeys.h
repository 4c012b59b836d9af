#pragma once

// Keys inside context-menu recipes and requests exchanged with the
// design-geometry core. Each including source file holds its own copy.

#include <string>

namespace kvon {
namespace ContextMenuRecipe {

static const std::string SelectionInfo = "ContextMenu_SelectionInfo";
static const std::string Menus = "ContextMenu_Menus";
static const std::string ActionId = "ContextMenu_ActionId";
// "---" makes an entry a separator.
static const std::string DisplayText = "ContextMenu_DisplayText";
// Looked up under ":/Icons/Common/".
static const std::string IconName = "ContextMenu_IconName";
static const std::string Enabled = "ContextMenu_Enabled";
static const std::string Checkable = "ContextMenu_Checkable";
static const std::string IsChecked = "ContextMenu_isChecked";
static const std::string SubMenu = "ContextMenu_subMenu";
static const std::string AnalyticsType = "ContextMenu_AnalyticsType";
// Shown when the pointer rests on the item (why a disabled item is disabled).
static const std::string ToolTip = "ContextMenu_ToolTip";

} // namespace ContextMenuRecipe
} // namespace kvon
