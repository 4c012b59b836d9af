#pragma once

// How much wider a design road is than its row says, station by station,
// from its lane zones: a zone of more lanes forward than the row's widens
// the right side by a lane width a lane (fewer: narrows it), lanes backward
// the left side. Each zone keeps its lanes over all its stations; where the
// count changes, the width tapers over TransitionLength inside the
// narrower neighbour (at most half that zone's length). Where the road must
// meet another width (a bridge's deck, the road it runs on into), it tapers
// from that width to its own.

#include <Oriv_Platform/Math/Vec.h>

#include <vector>

namespace kvon {

namespace ModelCore {
class IZoneReader;
}

class RoadLaneWidths {
public:
    // Our default, the same as a transition between adjoining roads.
    static constexpr double TransitionLength = 7.5;
    // A lane's width where the road's row gives no lanes to share its width.
    static constexpr double DefaultLaneWidth = 3.5;

    // The row's width `width` shared by its lanes (`lanesForward` +
    // `lanesBackward`); DefaultLaneWidth for a road without lanes.
    static double LaneWidthOf(double width, int lanesForward, int lanesBackward);

    // Nothing extra without `zones`.
    RoadLaneWidths(const ModelCore::IZoneReader* zones, int lanesForward, int lanesBackward, double laneWidth);

    // The extra width of each side at a station (negative: narrower).
    void extraAt(double station, double& left, double& right) const;
    // The same from the lane zones alone, without the tapers.
    void laneExtraAt(double station, double& left, double& right) const;
    // The largest extra width of each side from `start` to `end`.
    void extraOver(double start, double end, double& left, double& right) const;
    // `left` and `right` (the row's) made what the zones make them at a
    // station; never below 0.
    void widen(double station, double& left, double& right) const;

    // At `station` each side's extra width is `left` and `right`; from there
    // it blends linearly into the zones' over `length` metres, onwards
    // (`direction` 1) or back (-1).
    void taperTo(double station, double left, double right, double length, int direction);

    bool empty() const { return m_left.empty() && m_right.empty() && m_tapers.empty(); }
    // The stations where a side's width starts or ends changing, in order.
    std::vector<double> bends() const;

private:
    // (station, extra width) at the ends of each zone's full width, in
    // station order; linear between them, level beyond.
    using Profile = std::vector<Vec2d>;
    static Profile profileOf(const ModelCore::IZoneReader& zones, const std::wstring& property, int lanes,
                             double laneWidth);
    struct Taper {
        double station, left, right, length;
        int direction;
    };
    static double at(const Profile& profile, double station);
    // The zones' extra width of one side, tapered.
    double sideAt(const Profile& profile, bool left, double station) const;
    double over(const Profile& profile, bool left, double start, double end) const;

    Profile m_left, m_right;
    std::vector<Taper> m_tapers;
};

} // namespace kvon
