#pragma once

// Follow-up work when a deletion takes roads, tunnels or tunnel segments:
// the roads that carried the tunnels are rebuilt (or told that a tunnel is
// gone), the deleted segments' display primitives go, and the areas to
// generate again are reported. Fed by the document's delete operation like
// its bridge twin (BridgeRefreshHandler). Main thread.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kvon {

class TunnelRefreshHandler {
public:
    explicit TunnelRefreshHandler(int64_t context);
    virtual ~TunnelRefreshHandler();
    TunnelRefreshHandler(const TunnelRefreshHandler&) = default;
    TunnelRefreshHandler& operator=(const TunnelRefreshHandler&) = default;

    void AddRoadForRemoval(const ClassFeatureID& road);
    void AddTunnelForRemoval(const ClassFeatureID& tunnel);
    void AddTunnelComponentForRemoval(const ClassFeatureID& part);
    // After the features are deleted.
    void RemovePrimitives();
    // Last: refreshes the tunnels' roads and adds the changed areas to
    // `regions` by class number.
    void CommitUpdates(std::map<short, std::vector<BBox2d>>& regions);

private:
    enum : int { WholeTunnel = 1, PartsOnly = 2 };
    enum : int { RoadDeleted = 1, RoadToUpdate = 2 };

    struct TunnelRecord {
        ClassFeatureID tunnel;
        ClassFeatureID road;
        int state = PartsOnly;
        std::wstring name;
        std::set<ClassFeatureID> parts;
    };

    void RefreshTunnels();

    short m_tunnelClass = -1;
    short m_roadClass = -1;
    std::map<ClassFeatureID, TunnelRecord> m_tunnels;
    std::map<ClassFeatureID, int> m_roads;
    // Nothing files tunnel areas yet; kept beside the road areas so that a
    // refresh that does can report them under the tunnel class.
    std::vector<BBox2d> m_tunnelRegions;
    std::vector<BBox2d> m_roadRegions;
    int64_t m_context;
};

} // namespace kvon
