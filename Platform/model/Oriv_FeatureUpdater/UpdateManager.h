#pragma once

// The feature updater: brings a design road up to date after an edit, in
// two halves around the edit (StartUpdate before, a commit after), and
// cleans up the drainage components that lie under deleted roads.
// Main thread, inside the caller's model change.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvon {

class Database;

namespace ModelCore {
struct BridgeLayout;
class IBridgeModel;
class IBridgeModelComponent;
class IRoadModel;
class ITunnelModel;
namespace RPS {
class RPSIndex;
}
}

namespace LogicLayer::UpdateManager {

// The state of a road when its update started.
struct StartStateInfo {
    ClassFeatureID feature;                     // the road (invalid: no update under way)
    BBox2d bboxBeforeUpdate;                    // its 2-D extent then
    std::vector<ClassFeatureID> removedFeatureIds; // structures of the road deleted with the edit
    // Its centreline then, sampled evenly from axisStart to axisEnd, so the
    // commit can tell the handlers which stretch the edit changed.
    double axisStart = 0.0, axisEnd = 0.0;
    std::vector<Vec3d> axisBefore;
    // Its RPS pieces then, so the commit can tell the handlers which changed.
    std::shared_ptr<const ModelCore::RPS::RPSIndex> rpsBefore;

    BBox2d getBBoxBeforeUpdate() const { return bboxBeforeUpdate; }
    void SetRemovedFeatureIds(const std::vector<ClassFeatureID>& ids) { removedFeatureIds = ids; }
};

// The road's state before the edit; default-constructed for a null road.
StartStateInfo StartUpdate(const std::shared_ptr<ModelCore::IRoadModel>& road);

// Writes the road's pending state through its update interface. When that
// changed something, the road's class (its definition's, and the road
// rows' class the definition names) joins `changedClassIDs`. False when
// the road is null, has no update interface, or nothing changed.
// `rulesExecutionType` and `points` are taken for the road's rules, which
// this build does not run; the type goes to the feature-update handlers,
// whose begin and end events come before and after the write.
bool CommitUpdates(const std::shared_ptr<ModelCore::IRoadModel>& road, int rulesExecutionType,
                   const StartStateInfo& start, std::set<short>& changedClassIDs,
                   const std::shared_ptr<std::vector<Vec3d>>& points);

// An update whose rows the road's own editor wrote (a component road's
// components): nothing is left pending in the road, so only what must be
// drawn again is gathered. The road's extent before the update and now
// join `changedAreas` under the road's definition class and its road
// class, and those classes join `changedClassIDs` (either may be null).
// The handlers' begin and end events come now. False when no update of
// this road was started.
bool CommitUpdates(const std::shared_ptr<ModelCore::IRoadModel>& road, int rulesExecutionType,
                   const StartStateInfo& start, std::map<short, std::vector<BBox2d>>* changedAreas,
                   std::set<short>* changedClassIDs);

// The road an edit of `edited` updates, as stored now: the road model of
// that feature or, for a road row that belongs to a design record (a design
// road's row, a component street's), of its record, so that an edit made
// through the row reaches the handlers as one made through the road does.
// What the cache held of either is dropped first. Null when neither is a road.
std::shared_ptr<ModelCore::IRoadModel> StoredRoadModelOf(int64_t ctx, const ClassFeatureID& edited);

// Stores a new road (row -1) through its update interface; the road then
// carries its stored identity. On success its definition's class and its
// road class join `changedClassIDs` and `classExtents` gets the road's
// extent under the road class. `culvertCount` and `drainageAdded` stay as
// given: this build makes no drainage with a road. The handlers' begin and
// end create events come before and after the store. False for a null or
// already stored road, or when the store refuses it.
bool CommitNew(const std::shared_ptr<ModelCore::IRoadModel>& road, std::set<short>& changedClassIDs,
               int& culvertCount, std::map<short, std::vector<BBox2d>>& classExtents, bool& drainageAdded);

// A new road its draw tool stored already: the handlers' begin and end
// create events come now. Its definition class and road class join
// `changedClassIDs`, its extent `changedAreas` under them, with what the
// handlers changed (either may be null). False for a null or unstored road.
bool CommitNew(const std::shared_ptr<ModelCore::IRoadModel>& road, std::map<short, std::vector<BBox2d>>* changedAreas,
               std::set<short>* changedClassIDs);

// Writes the road's state after structures of it (start.removedFeatureIds)
// were deleted; false as for CommitUpdates.
bool CommitDelete(const std::shared_ptr<ModelCore::IRoadModel>& road, const StartStateInfo& start);

// The drainage networks of `roads` (the drainage structures, pipelines and
// end structures whose parent is a road row or the design record the row
// belongs to) are collected into `components` by class, ascending and once
// each; a part of another network under a road is not collected. Unless
// `collectOnly`, every component listed in `components` is then deleted (and
// dropped from the feature cache). False without a database or when a
// deletion failed.
bool CollectAndDeleteDrainageComponentsUnderRoad(Database* db, const std::vector<ClassFeatureID>& roads,
                                                 std::map<short, std::vector<int64_t>>& components,
                                                 bool collectOnly);

// Bridges and tunnels on a road (StructureFeatures.h). Each lays the
// structure on the road's centreline between the two stations (either
// order), writes it to the model (a new row of the model's first bridge or
// tunnel class, or the structure's own row) and answers it as the cache now
// reads it; null, with nothing written, when the road is null or has no
// centreline there, the model has no such class, or the row cannot be
// written. `start` is taken for the road's rules, which this build does not
// run.
// A bridge keeps the ids of its bridge style and street style (the styles
// themselves belong to the styles library, above this layer). Creating and
// re-laying a bridge also writes its parts (writeBridgeParts).
// The bridges of a road follow its new geometry: each bridge the road keeps
// that is not held is laid anew between its stations, in the caller's
// pending changes (so in the undo step of the road's edit). Where the
// bridges and their parts lay before and lie now joins `regions` under
// their classes (may be null). The number of bridges laid anew.
// A program without the bridge library's handlers gets this from the
// commits; with them, the handlers lay the bridges anew instead.
int RegenerateRoadBridges(const std::shared_ptr<ModelCore::IRoadModel>& road,
                          std::map<short, std::vector<BBox2d>>* regions);
// Where a bridge or tunnel of that extent and its parts lie joins `regions`
// under the model's structure and part classes.
void noteStructureRegion(const Database* db, const BBox2d& extent, std::map<short, std::vector<BBox2d>>& regions);

// Lays the bridge's parts out anew on its road, from the layout the bridge
// services give for its style (the default layout without them), and writes
// them as rows of the model's part classes with "ParentGuid" the bridge's
// GUID, in place of its old parts; renews the bridge's record GUID. The
// piers keep the stations `placement` keeps (null: equal spans). The
// bridge's other settings (hold, design standard, clearance) stay. False
// when the bridge, its road or its model is not there, the layout fails or
// a row cannot be written.
bool writeBridgeParts(const std::shared_ptr<ModelCore::IBridgeModel>& bridge,
                      const ModelCore::BridgeLayout* placement = nullptr);
// Files a design road's side gradings anew, in the caller's pending
// changes, over the bridges it now carries (none under their decks). True
// for a road of another kind (it files none); false when they could not be
// written.
bool refileRoadGradings(const std::shared_ptr<ModelCore::IRoadModel>& road);
// Deletes the bridge or tunnel part rows whose "ParentGuid" is that GUID.
bool removeStructureParts(Database* db, const std::wstring& parentGuid);

// A part of the bridge (an abutment) changed its shape: the bridge, read
// anew, is laid out again around it keeping its piers' places, and
// answered as the cache reads it afterwards (its parts are new rows). Null
// when the bridge cannot be read again. `abutment` may be null.
std::shared_ptr<ModelCore::IBridgeModel> updateBridges(const ModelCore::IBridgeModel* bridge,
                                                       const ModelCore::IBridgeModelComponent* abutment);

std::shared_ptr<ModelCore::IBridgeModel> createBridgeAndSave(const std::shared_ptr<ModelCore::IRoadModel>& road,
                                                             const std::wstring& bridgeStyleId,
                                                             const std::wstring& streetStyleId, double startStation,
                                                             double endStation, StartStateInfo& start);
std::shared_ptr<ModelCore::IBridgeModel> updateBridgeGeometryAndSave(
    const std::shared_ptr<ModelCore::IRoadModel>& road, const std::shared_ptr<ModelCore::IBridgeModel>& bridge,
    double startStation, double endStation, StartStateInfo& start,
    const ModelCore::BridgeLayout* placement = nullptr);
// A new tunnel's section while its segment has no catalogue size: the
// tube's clear height over the road and its wall thickness, metres, as its
// road's style gives them; the tube is as wide inside as the road. Without
// them (0) the segment is drawn only once it is given a size.
struct TunnelSection {
    double clearHeight = 0.0;
    double wallThickness = 0.0;
    // A round tube: its radius inside the lining, its centre that far over the road.
    bool circular = false;
    double radius = 0.0;
    double centerOffset = 0.0;
};

// A tunnel keeps the ground over its tube: its road files no earthwork
// between its ends, and the ground is cut only at its two portals.
std::shared_ptr<ModelCore::ITunnelModel> createTunnelAndSave(const std::shared_ptr<ModelCore::IRoadModel>& road,
                                                             double startStation, double endStation,
                                                             StartStateInfo& start,
                                                             const TunnelSection& section = TunnelSection());
std::shared_ptr<ModelCore::ITunnelModel> updateTunnelGeometryAndSave(
    const std::shared_ptr<ModelCore::IRoadModel>& road, const std::shared_ptr<ModelCore::ITunnelModel>& tunnel,
    double startStation, double endStation, StartStateInfo& start);

} // namespace LogicLayer::UpdateManager
} // namespace kvon
