#pragma once

// Design speeds along an alignment: transition keys at stations, each giving
// the speed from its station on to the next key. Keys keep their id for as
// long as they exist and stay in station order (a move may not pass a
// neighbour). Before the first key the first key's speed holds.
//
// defaultCurveValues gives the static defaults a new PI curve starts from
// (radius 100, spirals 50 and 50, a plain arc allowed, spiral-arc-spiral
// not). They are defaults for the editor, not a check against any design
// standard.

#include <Oriv_DesignGeometryCore/Kernel/DesignGeomTypes.h>

#include <optional>
#include <vector>

namespace kvon::DesignGeom {

struct TransitionKey {
    std::uint32_t id = 0;
    double station = 0.0;
    double speed = 0.0;
};

class DesignSpeeds {
public:
    const std::vector<TransitionKey>& keys() const { return m_keys; }
    std::optional<TransitionKey> key(std::uint32_t id) const;

    // Sets the speed from a station on: replaces the value of a key at that
    // station, else adds a key. The key's id; 0 when the values are not finite.
    std::uint32_t setSpeed(double station, double speed);
    bool removeKey(std::uint32_t id);
    // CurvesOverlap when the key would reach or pass a neighbour.
    StatusCode moveKey(std::uint32_t id, double station);

    // The key before (station below) and after (station above) a station.
    std::optional<TransitionKey> previousKey(double station) const;
    std::optional<TransitionKey> nextKey(double station) const;
    // Speed at a station; none without keys.
    std::optional<double> speedAt(double station) const;

    // Control points of the keys (grip kind 2003, index = key id).
    std::vector<std::pair<CONTROL_POINT_ID, eGripType>> getControlIds() const;

    static CurveValues defaultCurveValues(double station);

private:
    int indexOf(std::uint32_t id) const;

    std::vector<TransitionKey> m_keys;
    std::uint32_t m_nextId = 1;
};

} // namespace kvon::DesignGeom
