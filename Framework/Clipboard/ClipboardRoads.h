#pragma once

// What the clipboard does for roads. A design road is its constrained
// definition (its alignment, profile, zones and components, as JSON) and
// the road rows it shapes: the two travel together, and a pasted copy is a
// road of its own whose junctions with other roads are rebuilt as for a
// drawn one. Main thread.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>

#include <map>
#include <set>
#include <vector>

namespace kvon {

class Database;

namespace api {
class SelectionSet;
}

namespace ClipboardRoads {

// The definitions of design roads among the selected features.
std::vector<ClassFeatureID> SelectedDefinitions(const Database* db, const api::SelectionSet& selection);
// The definitions of the design roads the selection names: those selected
// and those of selected road rows.
std::vector<ClassFeatureID> DesignRoadsOf(const Database* db, const api::SelectionSet& selection);
// Adds each definition and its road rows to `copySet`.
void AddDesignRoads(const Database* db, const std::vector<ClassFeatureID>& definitions, api::SelectionSet& copySet);

// After the rows of a paste went in: each pasted design road is written
// again through its definition (its outline laid on the ground where it
// landed, its gradings filed), a definition without a pasted road is taken
// out again, and the junctions of the pasted roads are rebuilt. `regions`
// gains what changed; the features the rebuild touched besides the pasted.
std::set<ClassFeatureID> FinishPaste(Database* db, std::vector<ClassFeatureID>& inserted,
                                     std::map<short, std::vector<BBox2d>>& regions);
// What a paste selects: a design road by its definition, as a click on it
// does; everything else as pasted.
std::vector<ClassFeatureID> SelectionOfPasted(const Database* db, const std::vector<ClassFeatureID>& inserted);

} // namespace ClipboardRoads
} // namespace kvon
