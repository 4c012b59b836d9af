#pragma once

// The analysis settings of the girder-line card (run id, job name and
// number, reverse bending plot, permissible factor, harped tendons): shown
// from the bridge's analysis settings, empty job texts from the user's
// remembered defaults; an edit is written into the bridge's settings
// (pending until the owner commits) and, for the job texts and the plot,
// remembered as the user's default.

#include <Oriv_Platform/ClassFeatureID.h>

#include <cstdint>
#include <memory>
#include <functional>
#include <string>

namespace kvon {

namespace ModelCore {
class IBridgeModel;
struct BridgeModelSettings;
struct BridgeAnalysisUserDefaults;
}

class BridgeAnalysisGirderLineCardController;
class IBridgeAnalysisGirderLineCardSummaryView;

class BridgeAnalysisGirderLineCardSummaryController {
public:
    BridgeAnalysisGirderLineCardSummaryController(int64_t context, const ClassFeatureID& bridge,
                                                  BridgeAnalysisGirderLineCardController* owner);

    // Keeps the view and fills it; nothing is shown without a view or
    // without the bridge extension service.
    void initialize(IBridgeAnalysisGirderLineCardSummaryView* view);

    void updateAnalysisId(const std::wstring& id);
    void updateJobName(const std::wstring& text);
    void updateJobNumber(const std::wstring& text);
    // False, and nothing changed, where the settings refuse the factor.
    bool updatePermissibleFactor(double factor);
    void updateHarpTendons(bool on);
    void updateReverseBendingPlot(bool on);
    std::shared_ptr<ModelCore::IBridgeModel> bridgeModel() const;
    // The owner's commit.
    bool commit();

private:
    // Writes one change into the bridge's pending settings and, with
    // `remember`, into the user's defaults; false where it was not kept.
    bool update(const std::function<bool(ModelCore::BridgeModelSettings&)>& change,
                const std::function<void(ModelCore::BridgeAnalysisUserDefaults&)>& remember);

    int64_t m_context;
    ClassFeatureID m_bridge;
    BridgeAnalysisGirderLineCardController* m_owner;
    IBridgeAnalysisGirderLineCardSummaryView* m_view = nullptr;
};

} // namespace kvon
