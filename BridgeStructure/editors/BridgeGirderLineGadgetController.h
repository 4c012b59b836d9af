#pragma once

// What the view needs to draw a bridge's girder lines marked by their
// girder-line analysis: a local frame near the bridge, the girders' class,
// each girder's governing performance ratio and its row, and the girders
// sorted into failing, near the limit, passing, code two and without
// results. It reads only.

#include <Oriv_Platform/ClassFeatureID.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace kvon {

class LocalCSTransforms;

namespace ModelCore {
class IBridgeModel;
}

class IBridgeGirderLineGadgetView {
public:
    virtual ~IBridgeGirderLineGadgetView();
    virtual void reset() = 0;
    // Owned by the controller; valid until its next initialize.
    virtual void setLocalTransforms(LocalCSTransforms* transforms) = 0;
    virtual void setGirderClassId(short classId) = 0;
    // Girders by feature id.
    virtual void setFailingGirders(const std::vector<long long>& girders) = 0;
    virtual void setNearLimitGirders(const std::vector<long long>& girders) = 0;
    virtual void setPassingGirders(const std::vector<long long>& girders) = 0;
    virtual void setCodeTwoGirders(const std::vector<long long>& girders) = 0;
    virtual void setGirdersWithoutResults(const std::vector<long long>& girders) = 0;
    // Per girder: the governing ratio's row (-1 none) and its value (NaN
    // without results).
    virtual void setGirderRatios(const std::map<long long, std::pair<int, double>>& ratios) = 0;
};

class BridgeGirderLineGadgetController {
public:
    explicit BridgeGirderLineGadgetController(int64_t context);
    virtual ~BridgeGirderLineGadgetController();
    BridgeGirderLineGadgetController(const BridgeGirderLineGadgetController&) = delete;
    BridgeGirderLineGadgetController& operator=(const BridgeGirderLineGadgetController&) = delete;

    // True when the lists reached the view; false (after its reset) for a
    // missing bridge, one of steel plate girders or no bridge services.
    bool initialize(IBridgeGirderLineGadgetView* view, const ClassFeatureID& bridgeId);

    // The lower bound of near the limit and of failing.
    static constexpr double NearLimitRatio = 0.85;
    static constexpr double FailingRatio = 1.0;

private:
    std::shared_ptr<ModelCore::IBridgeModel> bridgeModel() const;

    ClassFeatureID m_bridge{-1, -1};
    IBridgeGirderLineGadgetView* m_view = nullptr;
    int64_t m_context = 0;
    std::unique_ptr<LocalCSTransforms> m_transforms;
};

} // namespace kvon
