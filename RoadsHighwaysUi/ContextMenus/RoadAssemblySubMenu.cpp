#include "RoadAssemblySubMenu.h"

#include "RoadMenuSupport.h"

namespace kvon {

RoadAssemblySubMenu::~RoadAssemblySubMenu() = default;

unsigned RoadAssemblySubMenu::getAssetMenus(const Dom&)
{
    const auto trigger = [](const char* action) {
        return [action](const Dom&) {
            roadmenu::triggerAction(action);
            return true;
        };
    };
    addMenu("ReplaceAssembly", "Replace Assembly", trigger("RoadComponentModel_ReplaceAssembly_Action_ID"));
    addMenu("AddToLibrary", "Add To Library", trigger("RoadComponentModel_AddToLibrary_Action_ID"));
    return 2;
}

} // namespace kvon
