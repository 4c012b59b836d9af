#pragma once

// Write access to the zones of a road (see IZoneReader). Each change is made
// to the loaded road only; the road's feature update writes it. A refused
// change leaves the zones as they were.

#include <Oriv_Data/TransitionKey.h>

#include <cstdint>
#include <string>

namespace kvon {
class Dom;
}

namespace kvon::ModelCore {

class IZoneEditor {
public:
    using TransitionKey = Transitions::TransitionKey;

    virtual ~IZoneEditor();

    // Moves a transition; refused beyond a neighbouring transition or the
    // road's ends. Onto a neighbour, the zone between them goes.
    virtual bool moveTransition(const TransitionKey& key, double station) = 0;
    // A zone of the value from `start` to `end`, over whatever lay there; the
    // new zone's index in `index`.
    virtual bool addZone(const std::wstring& property, const Dom& value, double start, double end,
                         int64_t& index) = 0;
    // A new zone of the value from the station to the end of the zone that
    // holds it; refused on an existing transition or outside the road.
    virtual bool splitZone(const std::wstring& property, double station, const Dom& value, int64_t& index) = 0;
    // Refused for the only zone; the neighbour before (the one after, for
    // the first zone) takes its stations.
    virtual bool deleteZone(const std::wstring& property, int64_t index) = 0;
    virtual bool setZoneValue(const std::wstring& property, int64_t index, const Dom& value) = 0;
    virtual bool getZoneValue(const std::wstring& property, int64_t index, Dom& value) const = 0;
    // The zone that begins at the transition; -1 for no such transition.
    virtual int64_t zoneIndexOfKey(const TransitionKey& key) const = 0;
    // The transition before the key (the one that begins the zone before).
    virtual bool pairedKey(const TransitionKey& key, TransitionKey& other) const = 0;
    // The values a road without zones of its own has.
    virtual void defaultValues(std::wstring& style, int& lanesForward, int& lanesBackward) const = 0;
};

} // namespace kvon::ModelCore
