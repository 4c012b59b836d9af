#pragma once

// The base of the bridge-level view models (the bridge and its girder
// groups): how an edit of the bridge is committed and which area and
// classes it touches.

#include "StructureAttributesViewModelBase.h"

#include <Oriv_Platform/Files/StringUtils.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon::ModelCore {
class IBridgeModel;
}

namespace kvon {
namespace BridgeViewModels {

class BridgeAttributesViewModelBase : public StructureAttributesViewModelBase {
public:
    static const char* const ClearanceEnvelopeName;

    BridgeAttributesViewModelBase(const BridgeAttributesViewModelBase& other) = default;
    BridgeAttributesViewModelBase& operator=(const BridgeAttributesViewModelBase& other) = default;
    ~BridgeAttributesViewModelBase() override;

    void saveModel(bool regenerateLengths, bool commitRoad) override;
    bool getAffectedAreaAndAssets(BBox2d& area, std::set<short>& assets, bool roadGeometry) override;
    void refreshClearanceEnvelope();

    virtual std::shared_ptr<ModelCore::IBridgeModel> bridgeModel() const = 0;

protected:
    BridgeAttributesViewModelBase(int64_t modelContext, const ClassFeatureID& feature);
};

// A part whose change lays out, and so redraws, its whole bridge: the
// bridge's drawn box (its extent without geometry) and the classes of its
// parts. False when the bridge has no box.
bool wholeBridgeAffected(const ModelCore::IBridgeModel& bridge, BBox2d& area, std::set<short>& assets);

// Lays the bridge out again where its piers stand, from its rows as they are
// stored now; the bridge as laid out (its parts are new rows), or null.
std::shared_ptr<ModelCore::IBridgeModel> layOutBridgeAgain(int64_t modelContext, const ClassFeatureID& bridge);

// A part's navigate bar parents: the bridges of its bridge's road, its own
// bridge selected. Empty without a road.
std::vector<NavigationEntry> bridgeParentNavigation(const ModelCore::IBridgeModel* bridge, std::string& selectedKey,
                                                    std::string& selectedName, const std::string& keyPrefix,
                                                    const std::string& titlePrefix);

// Parts numbered by their place in their bridge (1 first): the navigate
// bar's siblings, keyed by the prefix and the place, and the name of the one
// that is `active` (its own, or `typeName` and its place; empty when it is
// not among them).
template <class PartList>
std::vector<NavigationEntry> placedPartNavigation(const PartList& parts, const ClassFeatureID& active,
                                                  std::string& selectedKey, std::string& selectedName,
                                                  const std::string& keyPrefix, const std::string& titlePrefix)
{
    std::vector<NavigationEntry> out;
    int place = 1;
    for (const auto& part : parts) {
        const std::string number = std::to_string(place++);
        std::string name = ToUtf8(part->name());
        if (name.empty())
            name = titlePrefix + " " + number;
        out.push_back({keyPrefix + number, {name, part->id()}});
        if (part->id() == active) {
            selectedKey = out.back().first;
            selectedName = name;
        }
    }
    return out;
}

template <class PartList>
std::string placedPartName(const PartList& parts, const ClassFeatureID& active, const std::string& typeName)
{
    std::string key, name;
    placedPartNavigation(parts, active, key, name, std::string(), typeName);
    return name;
}

} // namespace BridgeViewModels
} // namespace kvon
