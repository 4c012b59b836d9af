#pragma once

// The inlet design values of the drainage design standard (return period,
// catchment time of concentration, rainfall intensity, runoff and Manning
// coefficients, cross slopes, gutter width, allowable spread), read from the
// rule template "InletAnalysis.template" in the units the template states.
// Copies share the rule session; an object and its copies are used by one
// thread at a time.

#include <Quorv_RuleSystem/RuleValue.h>

#include <memory>
#include <string>
#include <vector>

namespace RuleSystem {
class RuleSession;
}

namespace kvon {

class InletAnalysisRule {
public:
    InletAnalysisRule();
    InletAnalysisRule(const InletAnalysisRule&) = default;
    InletAnalysisRule& operator=(const InletAnalysisRule&) = default;
    virtual ~InletAnalysisRule();

    // `standardFolder` is the resource-data folder: the template lies in
    // its "Standards/Drainage".
    bool initialize(const std::wstring& standardFolder);

    double ari() const { return m_ari; }
    double inletCatchmentToC() const { return m_inletCatchmentToC; }
    double crossSlopeX() const { return m_crossSlopeX; }
    double crossSlopeW() const { return m_crossSlopeW; }
    double gutterWidth() const { return m_gutterWidth; }

    double rainfallIntensity(double returnPeriod, double timeOfConcentration);
    double runoffCoefficient(const std::wstring& material);
    double manningCoefficient(const std::wstring& material);
    // The rule material a road component of the definition drains as;
    // "DEFAULT" for a definition the rule does not name. A material of the
    // component's own (a material style id) that the rule knows, by its id
    // or by a word of its name, comes first.
    std::wstring componentSurfaceMaterial(const std::wstring& definitionId,
                                          const std::wstring& materialId = std::wstring());
    double maxAllowableSpread(const std::wstring& roadType, double designSpeed, double laneWidth,
                              double shoulderWidth, bool sag);

private:
    double evaluateARI();
    double evaluateInletCatchmentToC();
    double evaluateCrossSlopeX();
    double evaluateCrossSlopeW();
    double evaluateGutterWidth();
    double evaluateMaxAllowableSpread(const std::wstring& roadType, double designSpeed, double laneWidth,
                                      double shoulderWidth, bool sag);
    double evaluateRainfallIntensity(double returnPeriod, double timeOfConcentration);
    bool evaluateRunoffManningCoefficient(const std::wstring& material, double& runoff, double& manning);
    // The rule material of a material style id; empty when the rule names none.
    std::wstring evaluateMaterialSurface(const std::wstring& materialId);

    // One rule query: the values of `names` when the first matching row
    // resolves; false otherwise. Logs `failure` and yields false when the
    // query throws (a value that is not a number among them).
    bool query(const char* table, const RuleSystem::RuleValueMap& arguments, const std::vector<std::string>& names,
               std::vector<double>& values, const char* failure);
    double querySingle(const char* table, const RuleSystem::RuleValueMap& arguments, const char* name,
                       const char* failure);

    std::shared_ptr<RuleSystem::RuleSession> m_session;
    double m_ari = 0.0;
    double m_inletCatchmentToC = 0.0;
    double m_runoffCoefficient = 0.0;
    double m_rainfallIntensity = 0.0;
    double m_intensityKeyReturnPeriod = 0.0;
    double m_intensityKeyToC = 0.0;
    std::wstring m_spreadKeyRoadType = L"Freeway";
    double m_spreadKeyDesignSpeed = 45.0;
    double m_spreadKeyLaneWidth = 8.0;
    double m_spreadKeyShoulderWidth = 0.0;
    bool m_spreadKeySag = false;
    double m_manningCoefficient = 0.0;
    double m_crossSlopeX = 0.0;
    double m_crossSlopeW = 0.0;
    double m_gutterWidth = 0.0;
    double m_maxAllowableSpread = 0.0;
    std::wstring m_materialKey;
};

} // namespace kvon
