#pragma once

// Station intervals along a road, in metres: each range runs from its
// smaller to its larger end, both ends included.

#include <utility>
#include <vector>

namespace kvon {

class StationRanges {
public:
    using Range = std::pair<double, double>;

    // Stations closer than this are the same station.
    static constexpr double StationTOL = 0.01;

    StationRanges() = default;
    // Each pair may come in either order.
    explicit StationRanges(const std::vector<Range>& ranges);

    void add(double a, double b);
    const std::vector<Range>& ranges() const { return m_ranges; }
    bool empty() const { return m_ranges.empty(); }

    // Orders the ranges by start; with `merge`, ranges that overlap or touch
    // become one.
    void sort(bool merge);
    // Snap types 0, 1 (a zone's start) and 2 (a zone's end) move `station`
    // to the nearest range end within `tolerance`; false (station untouched)
    // when none is that close or the type is another.
    bool snap(double& station, int snapType, double tolerance) const;
    // The parts of these ranges that no range of `other` covers; ranges
    // left without length are dropped.
    StationRanges subtract(const StationRanges& other) const;
    bool contains(double station) const;
    // The ranges that share a station with [a, b] (either order).
    StationRanges getRangesIntersectWith(double a, double b) const;
    // Both lists in one, sorted and merged.
    static StationRanges merge(const StationRanges& a, const StationRanges& b);
    // Whether `station` lies in [min, max], ends included.
    static bool stationInRange(double station, double min, double max);
    // Moves `station` to the nearest station inside a range; false when
    // there is no range.
    bool getClosestStation(double& station) const;

private:
    std::vector<Range> m_ranges;
};

} // namespace kvon
