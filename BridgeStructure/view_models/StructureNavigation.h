#pragma once

// The navigate bar's entries that the structure view models share: a
// structure or road by its name (or the title prefix and its id), a road's
// display name and the structures it carries.

#include "StructureAttributesViewModelBase.h"

#include <Oriv_ModelCore/FeatureType.h>

#include <string>
#include <vector>

namespace kvon::ModelCore {
class IRoadModel;
}

namespace kvon {
namespace BridgeViewModels {

// Key: the prefix and the decimal feature id; title: the feature's name,
// or `titlePrefix`, a blank and the id.
NavigationEntry structureNavigationEntry(int64_t context, const ClassFeatureID& id, const std::string& keyPrefix,
                                         const std::string& titlePrefix);
// The road's entry; a design road keeps its name on the road rows it makes.
NavigationEntry roadNavigationEntry(const ModelCore::IRoadModel& road, const std::string& keyPrefix,
                                    const std::string& titlePrefix);
// The road's bridges or tunnels, in the road's order.
std::vector<ClassFeatureID> roadStructures(const ModelCore::IRoadModel& road, ModelCore::FeatureType type);

// A structure's navigate bar: its road as the parent, the road's
// structures of its type as the siblings, the selected key and name those
// of the road or of `active` (left alone when none is). Empty without a road.
std::vector<NavigationEntry> roadParentNavigation(const ModelCore::IRoadModel* road, std::string& selectedKey,
                                                  std::string& selectedName, const std::string& keyPrefix,
                                                  const std::string& titlePrefix);
std::vector<NavigationEntry> roadSiblingNavigation(const ModelCore::IRoadModel* road, ModelCore::FeatureType type,
                                                   const ClassFeatureID& active, std::string& selectedKey,
                                                   std::string& selectedName, const std::string& keyPrefix,
                                                   const std::string& titlePrefix);

} // namespace BridgeViewModels
} // namespace kvon
