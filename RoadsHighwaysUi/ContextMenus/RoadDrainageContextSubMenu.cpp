/*
 * Fills the drainage sub-menu from the state of the active road at the moment the menu is built.
 * Enabled flags and the delete item are settled then, while each command fetches the active road
 * again when it is chosen and hands it to the shared asset commands.
 */
#include "RoadDrainageContextSubMenu.h"

#include "RoadAssetCommands.h"
#include "RoadMenuSupport.h"

namespace kvon {

RoadDrainageContextSubMenu::~RoadDrainageContextSubMenu() = default;

unsigned RoadDrainageContextSubMenu::getAssetMenus(const Dom&)
{
    const auto road = roadmenu::activeRoad();
    if (!road)
        return 0;
    const bool networks = RoadAssetCommands::isDrainageNetworkAvailable();
    // The road acted on is the active one when the item is chosen.
    NavToolBase* tool = m_tool;
    // The lambdas copy the tool pointer and the kind instead of capturing this handler, so they
    // don't depend on its lifetime, but the tool must still exist when an item is chosen.
    const auto kind = RoadAssetMenuKind::AssetSubMenu;
    addMenu("AddCulverts", "Add Culverts",
            [tool, kind](const Dom&) { return RoadAssetCommands::addCulverts(roadmenu::activeRoad(), tool, kind); },
            "add.png", networks);
    unsigned count = 1;
    // Always shown: where the road cannot take a network the disabled item
    // tells why.
    const char* refusal = RoadAssetCommands::addDrainageNetworkRefusal(road);
    // Enabled by the refusal alone, not by the service flag that the other items use.
    addMenu("AddDrainageNetwork", "Add Drainage Network",
            [](const Dom&) { return RoadAssetCommands::addDrainageNetwork(roadmenu::activeRoad()); }, "add.png",
            !refusal, false, false, refusal ? refusal : "");
    ++count;
    if (RoadAssetCommands::hasDrainageNetwork(road)) {
        addMenu("DeleteDrainageNetwork", "Delete Drainage Network",
                [tool, kind](const Dom&) {
                    return RoadAssetCommands::deleteDrainageNetwork(roadmenu::activeRoad(), tool, kind);
                },
                "delete_16.png", networks);
        ++count;
    }
    addMenu("SizeDrainageNetwork", "Size Drainage Network",
            [kind](const Dom&) { return RoadAssetCommands::sizeDrainageNetwork(roadmenu::activeRoad(), kind); },
            std::string(), networks);
    addMenu("ExportRoadToShapefile", "Export Road to Shapefile...",
            [](const Dom&) { return RoadAssetCommands::exportRoadToShapefile(roadmenu::activeRoad()); }, std::string(),
            networks);
    addMenu("DrainageQuantities", "Drainage Quantities",
            [](const Dom&) { return RoadAssetCommands::showDrainageQuantities(roadmenu::activeRoad()); }, std::string(),
            networks);
    addMenu("DrainageReports", "Drainage Reports",
            [](const Dom&) { return RoadAssetCommands::showDrainageReports(roadmenu::activeRoad()); }, std::string(),
            networks);
    // The four items from Size to Reports are added unconditionally. With a network that gives 3 +
    // 4 = 7, without one 2 + 4 = 6; an item added or dropped above must change the count too.
    return count + 4;
}

} // namespace kvon
