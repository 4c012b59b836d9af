#pragma once

// The analysis settings of the girder-line card as its summary controller
// fills them.

#include <Oriv_ModelCore/BridgeModelTypes.h>

#include <string>

namespace kvon {

class IBridgeAnalysisGirderLineCardSummaryView {
public:
    virtual ~IBridgeAnalysisGirderLineCardSummaryView();
    virtual void setAnalysisId(const std::wstring& id) = 0;
    virtual void setJobName(const std::wstring& text) = 0;
    virtual void setJobNumber(const std::wstring& text) = 0;
    // Filled by the view itself; the controllers never call it.
    virtual void setJobStatusMessage(const std::wstring& text) = 0;
    virtual void setReverseBendingPlot(bool on) = 0;
    virtual void setPermissibleFactor(double factor) = 0;
    virtual void setHarpTendons(bool on) = 0;
    virtual void setCurrentDesignStandard(ModelCore::BridgeModel::BridgeDesignStandardType standard) = 0;
};

} // namespace kvon
