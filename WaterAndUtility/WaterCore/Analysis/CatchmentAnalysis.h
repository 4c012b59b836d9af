#pragma once

// The catchment analysis: the design flow a catchment delivers to an inlet
// by the rational formula Q = C · 1.008 · i · A (A in acres, i in in/h,
// Q in ft³/s; FHWA HEC-22, 3rd ed., eq. 3-1 in US units), the intensity
// from the configured rainfall at the catchment's time of concentration.
// Each result is a record of the model's catchment store. A manager is
// used by one thread at a time.

#include "CatchmentAnalysisComponents.h"
#include "Framework/BaseAnalysisManager.h"

#include <memory>
#include <string>

namespace kvon {

class InletAnalysisRule;

namespace api {
class CoreModel;
}

namespace analysis {

class CatchmentAnalysisManager : public BaseAnalysisManager<CatchmentInfo> {
public:
    // Without a model the results are computed but not stored.
    explicit CatchmentAnalysisManager(const api::CoreModel* model);
    ~CatchmentAnalysisManager() override;

    // A catchment without a time of concentration of its own is analysed
    // for the configuration's duration, or the rule's when it gives none;
    // the duration used is part of the configuration's id.
    std::shared_ptr<Record> process(const CatchmentInfo& info, const CatchmentConfig& config) override;

    // In in/h: the rainfall's (the attached one when its id matches, else
    // the model's by id), else the inlet rule's for the period and duration.
    double rainfallIntensity(const std::wstring& rainfallID, double ari, double durationMin) const;

private:
    std::shared_ptr<CatchmentAnalysisResult> run(const CatchmentInfo& info, const CatchmentConfig& config) override;
    double durationFor(const CatchmentInfo& info, const CatchmentConfig& config) const;

    const api::CoreModel* m_model = nullptr;
    std::shared_ptr<InletAnalysisRule> m_rule;
    CatchmentConfig m_config;
};

} // namespace analysis
} // namespace kvon
