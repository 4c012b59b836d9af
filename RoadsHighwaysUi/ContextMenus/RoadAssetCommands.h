#pragma once

// The drainage, culvert and right-of-way commands of one road, shared by
// the road context menu's sub-menus and the road centre-line menu. The
// culverts, drainage networks and right-of-way sites are made by the water
// and site-design services; a command whose service is not there tells the
// user so and changes nothing. Main thread.

#include <memory>
#include <set>

class QString;

namespace kvon {

class KvonDocument;
class NavToolBase;

namespace ModelCore {
class IRoadModel;
}

enum class RoadAssetMenuKind { AssetSubMenu, CentreLineMenu };

namespace RoadAssetCommands {

// What the user is told of each.
extern const char* const DrainageNotAvailable;
extern const char* const RightOfWayNotAvailable;
extern const char* const NoCurbsForDrainageNetwork;
extern const char* const NoDrainageNetworkRules;

// Whether a service that designs drainage (networks, culverts, sizing) or
// right-of-way sites is there; the menus disable the items without one.
bool isDrainageDesignAvailable();
// Whether the water library's service that adds culverts and adds and deletes networks is there.
bool isDrainageNetworkAvailable();
bool isRightOfWayAvailable();
// Why Add Drainage Network cannot lay a network along the road, as its
// menus tip it: no drainage service, no pavement drainage standard to read
// the network's rules from, or no curb; null when it can.
const char* addDrainageNetworkRefusal(const std::shared_ptr<ModelCore::IRoadModel>& road);
// Whether the road has a drainage network of its own in the active model
// (the menus offer Delete Drainage Network only then).
bool hasDrainageNetwork(const std::shared_ptr<ModelCore::IRoadModel>& road);

// Each: false without a road; with one, false and the user told when its
// service is not there or nothing was made. A network added or deleted is
// one undo step of the active document; so are culverts added ("Add Culverts"),
// whose outcome a tip tells ("3 culverts placed", "No stream crosses this road.").
bool addCulverts(const std::shared_ptr<ModelCore::IRoadModel>& road, NavToolBase* tool, RoadAssetMenuKind kind);
bool addDrainageNetwork(const std::shared_ptr<ModelCore::IRoadModel>& road);
bool deleteDrainageNetwork(const std::shared_ptr<ModelCore::IRoadModel>& road, NavToolBase* tool,
                           RoadAssetMenuKind kind);
bool sizeDrainageNetwork(const std::shared_ptr<ModelCore::IRoadModel>& road, RoadAssetMenuKind kind);
// The road's centreline as a line Shapefile in the model's UTM projection,
// at the path the user chooses; false when none was chosen or it could not
// be written (the user told).
bool exportRoadToShapefile(const std::shared_ptr<ModelCore::IRoadModel>& road);
// Opens the Drainage Quantities window of the road (over the main window,
// not modal); false without a road.
bool showDrainageQuantities(const std::shared_ptr<ModelCore::IRoadModel>& road);
// Opens the Drainage Reports window: the last sizing's reports as tables.
bool showDrainageReports(const std::shared_ptr<ModelCore::IRoadModel>& road);
// A right-of-way site over the road's outer edges, one undo step ("Add ROW
// Site"; "Add ROW SIte" from the centre-line menu) even when the road gave
// none ("Invalid RoW geometry"). False without the tool's view, the road or
// the site-design service.
bool addRightOfWay(const std::shared_ptr<ModelCore::IRoadModel>& road, NavToolBase* tool, RoadAssetMenuKind kind);
// Starts the commit task of an added site: the document's undo step `text`
// once its earlier commits are done; returns at once.
void commitAddedFeature(KvonDocument* document, const QString& text, const std::set<short>& classes);

} // namespace RoadAssetCommands
} // namespace kvon
