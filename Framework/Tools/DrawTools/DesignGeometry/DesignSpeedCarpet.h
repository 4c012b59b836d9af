#pragma once

// The design-speed carpet beside a road: one band per design speed, from
// its transition's station to the next one's (the last to the road's end),
// its opacity growing with the speed. Bands are named by their start
// station rounded down. After a transition moves, only the two bands on
// either side of it are drawn again. Main thread.

#include <Oriv_Data/TransitionKeyId.h>
#include <Oriv_Platform/Math/Color.h>

#include <map>
#include <utility>
#include <vector>

namespace kvon {

namespace ModelCore {
class IRoadModel;
}
namespace Gizmos {
class PlaygroundSceneGraphicsGizmo;
}

class DesignSpeedCarpet {
public:
    using SpeedRange = std::pair<double, double>; // start station, design speed

    // `ranges` in station order; bands for as many of them as the road has
    // transitions.
    void drawDesignSpeedCarpet(Gizmos::PlaygroundSceneGraphicsGizmo* gizmo, const ModelCore::IRoadModel* road,
                               const std::vector<SpeedRange>& ranges, const Color& color);
    // The bands either side of a transition moved to `station`; whether
    // they were drawn again.
    bool editDesignSpeedCarpet(Gizmos::PlaygroundSceneGraphicsGizmo* gizmo, const ModelCore::IRoadModel* road,
                               const TransitionKeyId& key, double station, const Color& color);

    const std::map<double, double>& speedByStation() const { return m_speedByStation; }
    const std::map<TransitionKeyId, double>& stationByKey() const { return m_stationByKey; }
    const std::vector<SpeedRange>& ranges() const { return m_ranges; }

    // The road's design-speed transitions, in station order.
    static std::vector<TransitionKeyId> TransitionKeys(const ModelCore::IRoadModel* road);
    static std::vector<SpeedRange> SpeedRanges(const ModelCore::IRoadModel* road);

protected:
    // The last range start more than 3 below and the first more than 3
    // above a station; 0 for none.
    std::pair<double, double> getClosestStations(double station) const;
    static Color getColorForCarpet(double speed, Color color);

private:
    std::map<double, double> m_speedByStation;
    std::map<TransitionKeyId, double> m_stationByKey;
    std::vector<SpeedRange> m_ranges;
};

} // namespace kvon
