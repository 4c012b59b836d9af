#pragma once

// The inlet analysis: how much of the gutter flow arriving at a pavement
// inlet (grate, curb opening or both) the inlet captures, and how wide and
// deep the water spreads, by the inlet engine (FHWA HEC-22 chapter 4, see
// Oriv_FlowSolver). The design flow is the caller's or the inlet's
// catchment's plus the bypass from upstream; gutter values not given come
// from the inlet analysis rule. Results are records of the model's "Inlet"
// store; an inlet's head also keeps the catchment record its configuration
// names. A manager keeps the last inlet looked up and is used by one thread
// at a time; copies share the inlet data helper, the rule and the catchment
// manager.

#include "CatchmentAnalysis.h"
#include "InletAnalysisComponents.h"
#include "Framework/AssetAnalysisManager.h"

#include <Oriv_Platform/ClassFeatureID.h>

#include <memory>
#include <string>

namespace kvon {

class InletAnalysisRule;
class InletDataHelper;

namespace analysis {

class InletAnalysisManager : public AssetAnalysisManager<InletInfo> {
public:
    // Without a model nothing is stored and nothing is run for an asset.
    explicit InletAnalysisManager(api::CoreModel* model);
    InletAnalysisManager(const InletAnalysisManager&) = default;
    InletAnalysisManager& operator=(const InletAnalysisManager&) = default;
    ~InletAnalysisManager() override;

    using AssetAnalysisManager<InletInfo>::analyze;

    // A configuration without design flow names the catchment record that
    // gives it, so the inlet's head keeps that record too.
    std::shared_ptr<Record> process(const InletInfo& info, const InletConfig& config) override;

    // One uncached analysis of an inlet whose info holds its inlet data;
    // empty, logged, when it cannot be analysed.
    virtual std::shared_ptr<InletAnalysisResult> analyze(const InletInfo& info, const InletConfig& config);

    // The inlet's part size and local depression from its connector row, and
    // the dimensions of its part; the inlet becomes the current one.
    bool getAssetInfo(const ClassFeatureID& id, InletInfo& info) override;

    // Why the last analyze() gave no result, in words for the user; empty
    // after one that did.
    const std::string& failure() const { return m_failure; }

    // In in/h, as the catchment analysis takes it.
    double rainfallIntensity(const std::wstring& rainfallID, double ari, double durationMin) const;

    // The manager of the catchments this manager's analyses take.
    const std::shared_ptr<CatchmentAnalysisManager>& catchmentManager() const { return m_catchmentManager; }

    // The catchment record id that the record's configuration names; empty
    // when there is no such record or configuration.
    std::wstring getCatchmentRecordHashID(const std::wstring& recordID);
    std::wstring getCatchmentRecordHashID(const std::shared_ptr<Record>& record);

private:
    std::shared_ptr<InletAnalysisResult> run(const InletInfo& info, const InletConfig& config) override;
    bool getObjectInfo(const std::wstring& key, InletInfo& info) override;
    bool updateHead(const std::wstring& key, const std::shared_ptr<Record>& record) override;
    bool explodeHead(const std::wstring& key, const std::wstring& recordID) override;

    bool fillFromConnector(const ClassFeatureID& id, InletInfo& info);
    bool analyzeInlet(const InletInfo& info, const InletConfig& config);
    std::wstring catchmentPackagePath(const std::wstring& key, const std::wstring& catchmentRecordID) const;

    double crossSlopeX(const InletConfig& config) const;
    double crossSlopeW(const InletConfig& config) const;
    double gutterWidth(const InletConfig& config) const;
    double longitudinalSlope(const InletConfig& config) const;
    double manningCoefficient(const InletConfig& config) const;
    int32_t getInletLocation(const InletConfig& config) const;
    double bypassFlowFromUpstream() const { return m_result.UpstreamBypass; }
    void setBypassFlowFromUpstream(double flowCfs) { m_result.UpstreamBypass = flowCfs; }

    std::shared_ptr<InletDataHelper> m_inletDataHelper;
    std::shared_ptr<InletAnalysisRule> m_rule;
    ClassFeatureID m_currentFeature;
    std::shared_ptr<CatchmentAnalysisManager> m_catchmentManager;
    InletAnalysisResult m_result;
    std::string m_failure;
    bool m_ruleRead = false;
};

} // namespace analysis
} // namespace kvon
