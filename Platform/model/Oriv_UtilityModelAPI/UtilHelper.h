#pragma once

// Finding and deleting the drainage parts of a road in a model database.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kvon {
class Database;
}

namespace kvon::UtilityModelAPI::UtilHelper {

using FeatureIdMap = std::map<ClassID, std::vector<int64_t>>;

// The drainage structures, pipelines and end structures laid out for the
// road whose GUID is given (their parent is the road), per class in id
// order. A part of another network that merely lies under the road is not
// the road's. Empty for an empty GUID.
FeatureIdMap GetDrainageComponentsCFIDsWithinRoadBoundary(const Database* db, const std::wstring& roadGuid);

// Deletes the listed features, dropping them from the feature cache; with
// `regions`, the plan extent of each class's deleted rows joins it. False
// for a read-only or missing database or when a class refused the delete
// (what went before stays deleted, inside the caller's edit).
bool BulkRemoveExistingFeatures(Database* db, const FeatureIdMap& features,
                                std::map<ClassID, std::vector<BBox2d>>* regions = nullptr);

} // namespace kvon::UtilityModelAPI::UtilHelper
