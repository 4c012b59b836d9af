#pragma once

// The views of the girder-line analysis card, as its controllers fill them:
// the card and its summary, project, girder and results parts. The
// application's analysis card implements them.

#include "IBridgeObjectCardNavigationView.h"

#include <BridgeStructure/analysis/BridgeDesignStandardRatio.h>
#include <BridgeStructure/analysis/BridgeAnalysisJobManager.h>

#include <Oriv_ModelCore/BridgeModelTypes.h>

#include <map>
#include <string>
#include <vector>

namespace kvon {

class IBridgeAnalysisGirderLineCardSummaryView;
class IBridgeAnalysisGirderLineCardResultsView;
class IBridgeAnalysisGirderLineCardGirderView;
class IBridgeAnalysisGirderLineCardProjectView;

class IBridgeAnalysisGirderLineCardView {
public:
    virtual ~IBridgeAnalysisGirderLineCardView();
    virtual void setAnalysisResutsAvailable(bool available) = 0;
    virtual void setAnalysisState(BridgeAnalysisStateStatusType state) = 0;
    virtual IBridgeObjectCardNavigationView* navigationView() const = 0;
    virtual IBridgeAnalysisGirderLineCardSummaryView* summaryView() const = 0;
    virtual IBridgeAnalysisGirderLineCardResultsView* resultsView() const = 0;
    virtual IBridgeAnalysisGirderLineCardGirderView* girderView() const = 0;
    virtual IBridgeAnalysisGirderLineCardProjectView* projectView() const = 0;
};

class IBridgeAnalysisGirderLineCardProjectView {
public:
    virtual ~IBridgeAnalysisGirderLineCardProjectView();
    virtual void setProjectName(const std::wstring& text) = 0;
    virtual void setCompanyName(const std::wstring& text) = 0;
    virtual void setCompanyAddress(const std::wstring& text) = 0;
    virtual void setCompanyLogo(const std::wstring& path) = 0;
    virtual void setUserName(const std::wstring& text) = 0;
    virtual void setUserInitials(const std::wstring& text) = 0;
};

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

class IBridgeAnalysisGirderLineCardGirderView {
public:
    using Ratios = std::map<BridgeDesignStandardRatioType, double>;
    virtual ~IBridgeAnalysisGirderLineCardGirderView();
    virtual void setAnalysisId(const std::wstring& id) = 0;
    virtual void setGirderRatioResults(const Ratios& ratios) = 0;
    virtual void setGirderReportResultPath(const std::wstring& path) = 0;
    virtual void setGirderReportLogPath(const std::wstring& path) = 0;
    virtual void setGirderReportModelPath(const std::wstring& path) = 0;
    virtual void setCurrentDesignStandard(ModelCore::BridgeModel::BridgeDesignStandardType standard) = 0;
    virtual void appendWarnings(const std::vector<std::wstring>& messages) = 0;
    virtual void appendErrors(const std::vector<std::wstring>& messages) = 0;
    virtual void appendFatals(const std::vector<std::wstring>& messages) = 0;
    virtual void setGirderDesignType(ModelCore::BridgeModel::GirderDesignType type) = 0;
};

class IBridgeAnalysisGirderLineCardResultsView {
public:
    virtual ~IBridgeAnalysisGirderLineCardResultsView();
    virtual void setNumGirdersAnalyzed(uint32_t count) = 0;
    virtual void setNumGirdersFailed(uint32_t count) = 0;
    virtual void setNumGirdersInvalid(uint32_t count) = 0;
};

} // namespace kvon
