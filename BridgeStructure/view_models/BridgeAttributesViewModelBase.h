#pragma once

// The base of the bridge-level view models (the bridge and its girder
// groups): how an edit of the bridge is committed and which area and
// classes it touches.

#include "StructureAttributesViewModelBase.h"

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

} // namespace BridgeViewModels
} // namespace kvon
