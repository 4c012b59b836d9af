#pragma once

// What the bridge and tunnel refresh handlers do alike when a deletion
// takes structures, their parts or their roads away.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace kvon {

namespace ModelCore {
class IFeature;
}

namespace StructureRefresh {

// Appends the boxes to the class's list of regions (nothing without boxes).
void AppendRegions(std::map<short, std::vector<BBox2d>>& regions, short classID, const std::vector<BBox2d>& boxes);
// Hides the clearance envelope of the active document when it shows this structure.
void HideClearanceEnvelopeOf(const ModelCore::IFeature& structure);
// Deletes the display primitives of the parts, in the context's database.
void DeletePartPrimitives(int64_t context, const std::set<ClassFeatureID>& parts);
// Commits through the update manager every road whose state is `toUpdate`.
void CommitRoadUpdates(int64_t context, const std::map<ClassFeatureID, int>& roads, int toUpdate);

} // namespace StructureRefresh
} // namespace kvon
