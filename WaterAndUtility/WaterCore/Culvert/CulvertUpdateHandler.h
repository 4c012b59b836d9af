#pragma once

// The feature updater's handler for culverts (context 6): a new road gets a
// culvert at each waterpath it crosses, and a changed road's culverts
// follow it (or go where it no longer crosses). Runs inside the road's
// commit, so culverts share the road's undo step.

#include <Oriv_FeatureUpdater/FeatureUpdateHandler.h>
#include <Oriv_Platform/Math/BBox.h>

#include <map>
#include <vector>

namespace kvon::WaterModelAPI::DrainageDesignUtils {

class CulvertUpdateHandler : public FeatureUpdate::FeatureUpdateHandler {
public:
    static constexpr FeatureUpdate::HandlerContext Context{6};

    void HandleBeginFeatureCreate(const Dom& change, Dom& update) override;
    void HandleEndFeatureCreate(const Dom& change, Dom& update) override;
    void HandleBeginFeatureUpdate(const Dom& change, Dom& update) override;
    void HandleEndFeatureUpdate(const Dom& change, Dom& update) override;
    void HandleEndPrimitiveFlushForCreate(const Dom& change, Dom& update) override;
    void HandleEndPrimitiveFlushForUpdate(const Dom& change, Dom& update) override;
    void collectUpdatedAssets(FeatureUpdate::UpdatedAssetsInfo& info) override;
    void reset() override;

    const std::map<short, std::vector<BBox2d>>& changedExtents() const { return m_changedExtents; }

private:
    void place(const Dom& change, const Dom& update, int op);

    std::map<short, std::vector<BBox2d>> m_changedExtents;
    bool m_placed = false; // this change's culverts were placed already
};

} // namespace kvon::WaterModelAPI::DrainageDesignUtils
