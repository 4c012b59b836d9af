#pragma once

// Read access to the zones of a road: for each zone property of the road
// (lanes forward, lanes backward, manual style, ...) the road is cut into
// zones along its stations; transitions separate them. A road model hands
// one out; its holders keep it alive as long as they need it. Points are in
// model coordinates. The defaults answer as a road without transitions.

#include <Oriv_Data/TransitionKey.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kvon {
class Dom;
}

namespace kvon::ModelCore {

class IZoneReader {
public:
    using TransitionKey = Transitions::TransitionKey;

    virtual ~IZoneReader();

    // Number of zones of the property; 0 when the road has none.
    virtual int64_t zoneCount(const std::wstring& property) const = 0;
    // Index of the zone of the property under a point; -1 when the point
    // lies on no zone of it.
    virtual int64_t zoneIndexAtPoint(const std::wstring& property, const Vec3d& point) const = 0;

    // Index of the zone holding a station; -1 outside the road.
    virtual int64_t zoneIndexAtStation(const std::wstring& property, double station) const;
    // The stations a zone spans; false for no such zone.
    virtual bool zoneStationRange(const std::wstring& property, int64_t index, double& start, double& end) const;
    // The zone's value; false for no such zone.
    virtual bool zoneValue(const std::wstring& property, int64_t index, Dom& value) const;
    // The property's transitions in station order.
    virtual std::vector<TransitionKey> transitionKeys(const std::wstring& property) const;
    virtual bool transitionStation(const TransitionKey& key, double& station) const;
    // The point on the road's alignment at the transition.
    virtual bool transitionPoint(const TransitionKey& key, Vec3d& point) const;
    // The transitions of the key's property within `spacing` of a station
    // (bounds included); false when the property has no transitions.
    virtual bool transitionsNear(const std::wstring& property, double station, double spacing,
                                 std::vector<TransitionKey>& keys) const;
};

} // namespace kvon::ModelCore
