/*
 * Offers the right-of-way command for whichever road is active when the item is chosen, not when
 * the menu is built.
 */
#include "RoadSiteDesignContextSubMenu.h"

#include "RoadAssetCommands.h"
#include "RoadMenuSupport.h"

namespace kvon {

RoadSiteDesignContextSubMenu::~RoadSiteDesignContextSubMenu() = default;

unsigned RoadSiteDesignContextSubMenu::getAssetMenus(const Dom&)
{
    NavToolBase* tool = m_tool;
    addMenu("AddROW", "Add Right of Way",
            [tool](const Dom&) {
                return RoadAssetCommands::addRightOfWay(roadmenu::activeRoad(), tool,
                                                        RoadAssetMenuKind::AssetSubMenu);
            },
            std::string(), RoadAssetCommands::isRightOfWayAvailable());
    addSeparator();
    // The separator isn't counted, and the item counts even when disabled.
    return 1;
}

} // namespace kvon
