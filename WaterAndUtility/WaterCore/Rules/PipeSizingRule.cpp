#include "PipeSizingRule.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Quorv_RuleSystem/ModelTemplateDataSource.h>
#include <Quorv_RuleSystem/RuleRuntime.h>
#include <Quorv_RuleSystem/RuleSession.h>

#include <stdexcept>
#include <vector>

namespace kvon {

namespace {

using RuleSystem::RuleValue;
using RuleSystem::RuleValueList;
using RuleSystem::RuleValueMap;

// Row i of the parallel lists of a table query; an output that is not a
// list (or too short) fails the query.
const RuleValue& psrCell(const RuleValueMap& result, const std::string& name, std::size_t row)
{
    const auto found = result.find(name);
    if (found == result.end() || found->second.kind() != RuleValue::Kind::List
        || row >= found->second.list().size())
        throw std::invalid_argument("not a list of rows: " + name);
    return found->second.list()[row];
}

std::size_t psrRowCount(const RuleValueMap& result, const std::string& name)
{
    const auto found = result.find(name);
    if (found == result.end() || found->second.kind() != RuleValue::Kind::List)
        throw std::invalid_argument("not a list of rows: " + name);
    return found->second.list().size();
}

double psrInchesToMeters(double inches)
{
    return UnitConverter::UnitToMeters(UOM_Inch, inches);
}

} // namespace

PipeSizingRule::PipeSizingRule() : m_session(RuleSystem::Utils::CreateRuleRuntime()->CreateRuleSession()) {}

PipeSizingRule::~PipeSizingRule() = default;

bool PipeSizingRule::initialize(const std::wstring& standardFolder)
{
    // No folder is no template: a relative "Standards/Drainage" would be
    // looked for wherever the process happens to run.
    const std::wstring folder = File::ConcatPaths(standardFolder, L"Standards/Drainage");
    if (standardFolder.empty() || !File::Exists(File::ConcatPaths(folder, L"PipeSizing.template"))) {
        KVON_LOG(Log::Error, "The template file does not exist.");
        return false;
    }
    try {
        m_session->AddDataSource(RuleSystem::ModelTemplateDataSource(L"PipeSizing.template", folder, {}, {}));
        return true;
    } catch (...) {
        KVON_LOG(Log::Error, "Exception: Failed to initialize for PipeSizingRule.");
    }
    return false;
}

std::tuple<double, double, double> PipeSizingRule::calcManningCoeff(const std::string& material)
{
    double values[3] = {0.0, 0.0, 0.0};
    try {
        m_session->Reset();
        const RuleValueMap result = m_session->Evaluate(
            "PipeManningsCoeff", {{"Material", material}},
            {"Mannings-Default", "Mannings-Min", "Mannings-Max", "Resolved"}, false);
        const auto resolved = result.find("Resolved");
        if (!result.empty() && resolved != result.end() && resolved->second.asTruth()) {
            const char* names[3] = {"Mannings-Default", "Mannings-Min", "Mannings-Max"};
            for (int i = 0; i < 3; ++i)
                values[i] = result.at(names[i]).asNumber();
        }
    } catch (...) {
        KVON_LOG(Log::Warning, "Failed to get information of Manning's n coefficient values from CLIPS file.");
    }
    return {values[0], values[1], values[2]};
}

std::map<solvane::VertexType, std::map<double, double>> PipeSizingRule::getFlowAngleHeadLossCoeffMap()
{
    std::map<solvane::VertexType, std::map<double, double>> map;
    try {
        m_session->Reset();
        const RuleValueMap result = m_session->Evaluate(
            "HeadLossCoeff", {}, {"StructureType", "InflowOutflowAngle", "HeadLossCoeff", "Resolved"}, true);
        if (result.empty())
            return map;
        std::map<double, double> accessHoles;
        std::map<double, double> inlets;
        const std::size_t rows = psrRowCount(result, "StructureType");
        for (std::size_t i = 0; i < rows; ++i) {
            const std::wstring type = Utf8ToW(psrCell(result, "StructureType", i).asText());
            const double angle = psrCell(result, "InflowOutflowAngle", i).asNumber();
            const double coefficient = psrCell(result, "HeadLossCoeff", i).asNumber();
            if (!psrCell(result, "Resolved", i).asTruth())
                continue;
            // The first coefficient of an angle stays.
            if (type == L"AccessHole")
                accessHoles.emplace(angle, coefficient);
            else if (type == L"Inlet")
                inlets.emplace(angle, coefficient);
        }
        if (!accessHoles.empty())
            map[solvane::VertexType_AccessHole] = accessHoles;
        if (!inlets.empty())
            map[solvane::VertexType_Inlet] = inlets;
    } catch (...) {
        map.clear();
        KVON_LOG(Log::Warning, "Failed to get FlowAngleHeadLossCoeffMap from CLIPS file.");
    }
    return map;
}

bool PipeSizingRule::fillConcreteSizeMap(const char* table, const char* sizeName, const char* valueName,
                                         solvane::DrainagePartKeyValueMap& map)
{
    try {
        m_session->Reset();
        const RuleValueMap result = m_session->Evaluate(table, {}, {"Material", sizeName, valueName, "Resolved"}, true);
        if (result.empty())
            return true;
        const std::size_t rows = psrRowCount(result, sizeName);
        for (std::size_t i = 0; i < rows; ++i) {
            const std::wstring material = Utf8ToW(psrCell(result, "Material", i).asText());
            const double size = psrInchesToMeters(psrCell(result, sizeName, i).asNumber());
            const double value = psrInchesToMeters(psrCell(result, valueName, i).asNumber());
            if (material == L"Concrete" && psrCell(result, "Resolved", i).asTruth())
                map.add(size, value);
        }
        return true;
    } catch (...) {
        map.clear();
    }
    return false;
}

solvane::MinStructureSizeMap PipeSizingRule::getMinStructureSizeMap()
{
    solvane::MinStructureSizeMap map;
    if (!fillConcreteSizeMap("StructureSize", "PipeSize", "StructSize", map))
        KVON_LOG(Log::Warning, "Failed to get MinStructureSizeMap from CLIPS file.");
    return map;
}

solvane::PipeWallThicknessMap PipeSizingRule::getPipeWallThicknessMap()
{
    solvane::PipeWallThicknessMap map;
    if (!fillConcreteSizeMap("WallThickness", "Innersize", "Thickness", map))
        KVON_LOG(Log::Warning, "Failed to get PipeWallThicknessMap from CLIPS file.");
    return map;
}

double PipeSizingRule::getClipsRuleGlobalVal(const std::string& name) const
{
    try {
        m_session->Reset();
        return m_session->GetGlobal(name).asNumber();
    } catch (...) {
        KVON_LOG(Log::Warning, "Failed to get information of getClipsRuleGlobalVal from CLIPS file.");
    }
    return 0.0;
}

std::string PipeSizingRule::getClipsRuleGlobalText(const std::string& name) const
{
    try {
        m_session->Reset();
        return m_session->GetGlobal(name).asText();
    } catch (...) {
        KVON_LOG(Log::Warning, "Failed to get information of getClipsRuleGlobalVal from CLIPS file.");
    }
    return {};
}

double PipeSizingRule::groutThickness() const
{
    return getClipsRuleGlobalVal("SizeGroutThickness");
}

double PipeSizingRule::minCatchBasinDiameter() const
{
    return getClipsRuleGlobalVal("MinCatchBasinDiameter");
}

double PipeSizingRule::minimalDistance() const
{
    return getClipsRuleGlobalVal("SizeMinDistance");
}

std::string PipeSizingRule::defaultRainfall() const
{
    return getClipsRuleGlobalText("DefaultApplicationRainfall");
}

solvane::PipeTailwaterType PipeSizingRule::pipeTailwaterCondition() const
{
    const std::string condition = getClipsRuleGlobalText("DefaultPipeTailwaterCondition");
    if (condition == "average-dc-D")
        return solvane::PipeTailwater_AverageCriticalAndDiameter;
    if (condition == "crown")
        return solvane::PipeTailwater_Crown;
    return solvane::PipeTailwater_Default;
}

} // namespace kvon
