#include "RoadAssemblySubMenu.h"

#include "RoadMenuSupport.h"

namespace kvon {

RoadAssemblySubMenu::~RoadAssemblySubMenu() = default;

unsigned RoadAssemblySubMenu::getAssetMenus(const Dom&)
{
    addMenu("ReplaceAssembly", "Replace Assembly", roadmenu::triggering("RoadComponentModel_ReplaceAssembly_Action_ID"));
    addMenu("AddToLibrary", "Add To Library", roadmenu::triggering("RoadComponentModel_AddToLibrary_Action_ID"));
    return 2;
}

} // namespace kvon
