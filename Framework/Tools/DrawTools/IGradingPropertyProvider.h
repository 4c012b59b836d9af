#pragma once

// One road-side grading as a flat property list: its description, its
// footprint and, for each end, the neighbour's id, the path the boundary
// may be moved along and the daylight line with it. The grading UI
// handler manager draws and edits from the list alone.

#include <memory>

namespace kvon {

class LocalCS;

namespace Platform::Properties {
class PropertyList;
}

class IGradingPropertyProvider {
public:
    IGradingPropertyProvider() = default;
    IGradingPropertyProvider(const IGradingPropertyProvider&) = default;
    IGradingPropertyProvider& operator=(const IGradingPropertyProvider&) = default;
    virtual ~IGradingPropertyProvider() = default;

    virtual std::shared_ptr<Platform::Properties::PropertyList> getPropertyList() = 0;
    // The frame the list's points are in; may be null.
    virtual const LocalCS* getLocalEditCS() const = 0;
};

} // namespace kvon
