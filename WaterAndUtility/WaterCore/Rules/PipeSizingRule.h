#pragma once

// The pipe-sizing values of the drainage design standard, read from the rule
// template "PipeSizing.template": Manning coefficients of pipe materials,
// head-loss coefficients by flow angle, the smallest structure per pipe size,
// wall thicknesses, and single values such as the default rainfall. Nothing
// is cached: every query asks the rules again. Sizes in the rules are in
// inches; the size maps hold metres. Copies share the rule session.

#include <Oriv_PipeNetSolver/PipeNetTypes.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace RuleSystem {
class RuleSession;
}

namespace kvon {

class PipeSizingRule {
public:
    PipeSizingRule();
    PipeSizingRule(const PipeSizingRule&) = default;
    PipeSizingRule& operator=(const PipeSizingRule&) = default;
    virtual ~PipeSizingRule();

    // `standardFolder` is the resource-data folder: the template lies in
    // its "Standards/Drainage".
    bool initialize(const std::wstring& standardFolder);

    // (default, minimum, maximum); zeros when the material has no row.
    std::tuple<double, double, double> calcManningCoeff(const std::string& material);
    std::map<solvane::VertexType, std::map<double, double>> getFlowAngleHeadLossCoeffMap();
    solvane::MinStructureSizeMap getMinStructureSizeMap();
    solvane::PipeWallThicknessMap getPipeWallThicknessMap();

    double groutThickness() const;
    double minCatchBasinDiameter() const;
    double minimalDistance() const;
    std::string defaultRainfall() const;
    solvane::PipeTailwaterType pipeTailwaterCondition() const;

private:
    double getClipsRuleGlobalVal(const std::string& name) const;
    std::string getClipsRuleGlobalText(const std::string& name) const;
    bool fillConcreteSizeMap(const char* table, const char* sizeName, const char* valueName,
                             solvane::DrainagePartKeyValueMap& map);

    std::shared_ptr<RuleSystem::RuleSession> m_session;
};

} // namespace kvon
