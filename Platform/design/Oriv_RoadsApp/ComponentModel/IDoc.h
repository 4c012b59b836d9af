#pragma once

// What a component-road controller needs of the document it edits; the
// tool that owns the controller implements it.

#include <Oriv_Platform/Math/BBox.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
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
    virtual bool undoCheckpoint(const std::wstring& text, int undoType) = 0;
    // Tells the document's listeners that features of the class changed.
    virtual void signalFeaturesChanged(short classID) = 0;
    // A task that closes the undo step and then signals every changed
    // class. Run, it does its work on the main thread after the caller's
    // change handling has returned (queued), never inside it. Run again
    // before then, it closes the step at once (so that the next edit does
    // not write into it), and so does an undo or redo of the document, so
    // the step keeps its text; once closed, it does nothing. `onFailed` runs
    // instead of the signals when the step cannot be closed.
    using UndoCheckpointTask = std::function<void()>;
    virtual UndoCheckpointTask makeUndoCheckpointTask(const std::set<short>& changedClasses,
                                                      const std::wstring& text, int undoType,
                                                      std::function<void()> onFailed) = 0;

    // Changed areas (2-D boxes, model coordinates) by feature class.
    using ChangedAreas = std::map<short, std::vector<BBox2d>>;
    // Starts an update of the active road: its 2-D extent before it (empty
    // without a road), kept for the commit.
    virtual BBox2d startRoadModelUpdate() = 0;
    // Ends the update: the road's areas, before and now, and `areas` are
    // drawn again. False when no update was started.
    virtual bool commitRoadModelUpdates(const ChangedAreas& areas) = 0;
    // As commitRoadModelUpdates for whole classes; the road's own classes
    // join `changedClasses`.
    virtual bool commitRoadModelUpdatesForClasses(std::set<short>& changedClasses) = 0;
    // As commitRoadModelUpdatesForClasses, with `also` (what the edit
    // changed beside the road: its junctions) drawn again too and its
    // classes joining `changedClasses`.
    bool commitRoadModelUpdatesWith(const ChangedAreas& also, std::set<short>& changedClasses);
    // Draws the areas again.
    virtual void generateModel(const ChangedAreas& areas) = 0;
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
