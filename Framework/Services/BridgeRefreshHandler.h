#pragma once

// Follow-up work when a deletion cuts into bridges: a whole bridge goes,
// some of its parts go, or the road that carries bridges goes. The
// document's delete operation feeds one handler while it sorts the features
// to delete, lets it remove the deleted parts' display primitives, and at
// the end lets it bring the remaining bridges and their roads up to date
// and report the areas to generate again. Main thread.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kvon {

class BridgeRefreshHandler {
public:
    explicit BridgeRefreshHandler(int64_t context);
    virtual ~BridgeRefreshHandler();
    BridgeRefreshHandler(const BridgeRefreshHandler&) = default;
    BridgeRefreshHandler& operator=(const BridgeRefreshHandler&) = default;

    void AddBridgeForRemoval(const ClassFeatureID& bridge);
    void AddBridgeComponentForRemoval(const ClassFeatureID& part);
    void AddRoadForRemoval(const ClassFeatureID& road);
    // After the features are deleted.
    void RemovePrimitives();
    // Last: refreshes the bridges and roads and adds the changed areas to
    // `areas` by class number.
    void CommitUpdates(std::map<short, std::vector<BBox2d>>& areas);

private:
    enum : int { WholeBridge = 1, PartsOnly = 2 };
    enum : int { RoadDeleted = 1, RoadToUpdate = 2 };

    struct RemovalEntry {
        ClassFeatureID bridge;
        ClassFeatureID road;
        bool piersChanged = false;
        bool abutmentsChanged = false;
        int kind = PartsOnly;
        std::wstring structureIdentifier;
        std::wstring streetStyle;
        std::set<ClassFeatureID> parts;
    };

    void RefreshBridges();

    short m_bridgeClass = -1;
    short m_roadClass = -1;
    std::map<ClassFeatureID, RemovalEntry> m_bridges;
    std::map<ClassFeatureID, int> m_roads;
    std::vector<BBox2d> m_bridgeAreas;
    std::vector<BBox2d> m_roadAreas;
    int64_t m_context;
};

} // namespace kvon
