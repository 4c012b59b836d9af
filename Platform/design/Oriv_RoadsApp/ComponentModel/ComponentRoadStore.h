#pragma once

// Reads and writes the components of a component road in its constrained
// definition row: the member "ComponentModel" of the stored design
// geometry; every other member of that geometry is written back as read.
// The caller closes the write into an undo step.

#include <Oriv_Platform/Math/BBox.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kvon {
class Database;
class Dom;
} // namespace kvon

namespace kvon::ComponentModel {

class ComponentRoadModel;

class ComponentRoadStore {
public:
    // A road that keeps no components yet gets one zone over its whole
    // alignment with `defaultAssembly` (an assembly's references).
    static bool load(const Database* db, int64_t definitionRow, const Dom& defaultAssembly, ComponentRoadModel& model,
                     std::wstring* why = nullptr);
    // The components the road keeps of its own; false when it keeps none
    // (or they do not read), with no default made.
    static bool loadKept(const Database* db, int64_t definitionRow, ComponentRoadModel& model);
    // Both lay the junctions of the road out again on its section as now
    // stored (their arms take its width), in the caller's step; `redraw`
    // gains what they changed, by class (model coordinates).
    using Areas = std::map<short, std::vector<BBox2d>>;
    static bool save(Database* db, int64_t definitionRow, const ComponentRoadModel& model, std::wstring* why = nullptr,
                     Areas* redraw = nullptr);
    // The road keeps no components of its own any more.
    static bool remove(Database* db, int64_t definitionRow, std::wstring* why = nullptr, Areas* redraw = nullptr);
    // The road's sublayers, the member "Sublayers" of the stored design
    // geometry: {"groups": [{"sublayerWidth": w, "sublayerDepth": d,
    // "sublayerMaterial": m}]} (the material left out when empty), the form
    // the road styles keep them in. False when the road keeps none.
    static bool loadSublayers(const Database* db, int64_t definitionRow, Dom& sublayers);
    // Written into the row alone: the road's geometry is not laid out again.
    static bool saveSublayers(Database* db, int64_t definitionRow, const Dom& sublayers, std::wstring* why = nullptr);
    // A write whose undo step could not be recorded is taken back, so the
    // rows hold nothing the history does not know: the road gets
    // `previous` again (no components of its own when null). Logged with
    // the step's text; false when the row could not be put back.
    static bool putBack(Database* db, int64_t definitionRow, const ComponentRoadModel* previous,
                        const std::wstring& undoText);
    // What the user is told then.
    static const std::wstring& notRecordedText();
};

} // namespace kvon::ComponentModel
