#pragma once

// What a component-road controller needs of the document it edits; the
// tool that owns the controller implements it.

#include <Oriv_Platform/Math/BBox.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kvon {
class Database;
}

namespace kvon::ComponentModel {

class IDoc {
public:
    virtual ~IDoc();
    virtual Database* database() const = 0;
    // The constrained-definition row of the active component road; -1 without one.
    virtual int64_t activeRoadDefinition() const = 0;
    // Closes the pending writes into one undo step named `text`.
    virtual bool commitUndoStep(const std::wstring& text) = 0;

    // Changed areas (2-D boxes, model coordinates) by feature class.
    using ChangedAreas = std::map<short, std::vector<BBox2d>>;
    // Starts an update of the active road: its 2-D extent before it (empty
    // without a road), kept for the commit.
    virtual BBox2d startRoadModelUpdate() = 0;
    // Ends the update: the road's areas, before and now, and `areas` are
    // drawn again. False when no update was started.
    virtual bool commitRoadModelUpdates(const ChangedAreas& areas) = 0;
    // A stretch of the active road drawn with one street style.
    struct StreetStyleZone {
        double start = 0.0;
        double end = 0.0;
        std::wstring streetStyle;
    };
    // The active road's street styles along it, in station order; false
    // (the default) when the document cannot tell.
    virtual bool streetStyleZones(std::vector<StreetStyleZone>& zones) const;
};

} // namespace kvon::ComponentModel
