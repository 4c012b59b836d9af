#pragma once

// The girder-line card's summary part: the analysis id, the job's name and
// number, the permissible factor, harped tendons and the reverse bending
// plot, and the bridge's current design standard.

#include "BridgeObjectCardBaseController.h"

#include <memory>
#include <string>

namespace kvon {

namespace ModelCore {
class IBridgeModel;
}

class BridgeAnalysisGirderLineCardController;
class IBridgeAnalysisGirderLineCardSummaryView;

class BridgeAnalysisGirderLineCardSummaryController : public BridgeObjectCardBaseController {
public:
    BridgeAnalysisGirderLineCardSummaryController(long long modelContext, const ClassFeatureID& bridge,
                                                  BridgeAnalysisGirderLineCardController* owner);
    ~BridgeAnalysisGirderLineCardSummaryController() override;

    // A new analysis (no job name or number) starts from the remembered
    // job and reverse bending plot; a factor of 0 or less shows as 0.95.
    void initialize(IBridgeAnalysisGirderLineCardSummaryView* view);
    void updateAnalysisId(const std::wstring& id);
    void updateJobName(const std::wstring& text);
    void updateJobNumber(const std::wstring& text);
    // False, nothing changed, for a factor the settings refuse (above 0, at
    // most 1) or without the service.
    bool updatePermissibleFactor(double factor);
    void updateHarpTendons(bool on);
    void updateReverseBendingPlot(bool on);
    std::shared_ptr<ModelCore::IBridgeModel> bridgeModel() const;
    bool commit();

private:
    BridgeAnalysisGirderLineCardController* m_owner = nullptr;
    IBridgeAnalysisGirderLineCardSummaryView* m_view = nullptr;
};

} // namespace kvon
