#pragma once

// The settings part of the girder-line card as its controller fills it: the
// run's id, the job texts and options, and the job's status line. Each
// setter only keeps what it is given.

#include <Oriv_ModelCore/BridgeModelTypes.h>

#include <string>

namespace kvon {

class IBridgeAnalysisGirderLineCardSummaryView {
public:
    virtual ~IBridgeAnalysisGirderLineCardSummaryView() = default;
    virtual void setAnalysisId(const std::wstring& id) = 0;
    virtual void setJobName(const std::wstring& text) = 0;
    virtual void setJobNumber(const std::wstring& text) = 0;
    virtual void setJobStatusMessage(const std::wstring& text) = 0;
    virtual void setReverseBendingPlot(bool on) = 0;
    virtual void setPermissibleFactor(double factor) = 0;
    virtual void setHarpTendons(bool on) = 0;
    virtual void setCurrentDesignStandard(ModelCore::BridgeModel::BridgeDesignStandardType standard) = 0;
};

} // namespace kvon
