/*
 * Adds two items whose clicks trigger the matching component-road action; RoadContextMenu adds the
 * returned 2 to its own total, so it must match the items added.
 */
#include "RoadAssemblySubMenu.h"

#include "RoadMenuSupport.h"

#include <Framework/Common/RoadComponentActionIds.h>

namespace kvon {

RoadAssemblySubMenu::~RoadAssemblySubMenu() = default;

unsigned RoadAssemblySubMenu::getAssetMenus(const Dom&)
{
    addMenu("ReplaceAssembly", "Replace Assembly", roadmenu::triggering(RoadComponentActions::ReplaceAssembly));
    addMenu("AddToLibrary", "Add To Library", roadmenu::triggering(RoadComponentActions::AddToLibrary));
    return 2;
}

} // namespace kvon
