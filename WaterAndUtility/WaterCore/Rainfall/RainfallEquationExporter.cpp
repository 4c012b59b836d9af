#include "RainfallEquationExporter.h"

#include <WaterAndUtility/WaterCore/WaterCoreConstants.h>

namespace kvon {

bool RainfallEquationExporter::isTypeMatched() const
{
    return getRainfall() && getRainfall()->subTypeName() == L"Equation";
}

std::vector<std::string> RainfallEquationExporter::genHeader() const
{
    const auto equation = std::dynamic_pointer_cast<solvane::EquationRainfall>(getRainfall());
    if (!equation)
        return {};
    std::string names = "ARI in years";
    for (const std::string& name : equation->getParams())
        names += "," + name;
    return {"XDegree Coefficient format File", EquationFormPrefix + equation->getExpression(), " ", names};
}

std::vector<std::string> RainfallEquationExporter::genDataTable() const
{
    const auto equation = std::dynamic_pointer_cast<solvane::EquationRainfall>(getRainfall());
    std::vector<std::string> lines;
    if (!equation)
        return lines;
    for (const auto& entry : equation->getParamTable()) {
        std::string line = Number(entry.first, 0);
        for (const auto& param : entry.second)
            line += "," + Number(param.second, 10);
        lines.push_back(line);
    }
    return lines;
}

} // namespace kvon
