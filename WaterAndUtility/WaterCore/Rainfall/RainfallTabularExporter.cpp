#include "RainfallTabularExporter.h"

#include <iterator>

namespace kvon {

namespace {

std::string rainfallUnitWords(solvane::RainfallUnit unit)
{
    return unit == solvane::RainfallUnit_MillimeterPerHour ? "millimeters/hour" : "inches/hour";
}

} // namespace

bool RainfallTabularExporter::isTypeMatched() const
{
    return getRainfall() && getRainfall()->subTypeName() == L"Tabular";
}

std::vector<std::string> RainfallTabularExporter::genHeader() const
{
    const auto rainfall = getRainfall();
    std::string periods = "by duration for AEP:";
    for (const auto& entry : rainfall->getIntensityTable())
        periods += ",'1/" + Number(entry.first, 0);
    // The unit is the rainfall's own: a table in mm/h is not labelled in/h.
    return {"Point precipitation frequency estimates (" + rainfallUnitWords(rainfall->unit()) + ")",
            "Data type: Precipitation intensity",
            "Time series type: Annual maximum",
            "Project area: -",
            "Location name: -",
            "Station Name: -",
            " ",
            periods};
}

std::vector<std::string> RainfallTabularExporter::genDataTable() const
{
    const auto rainfall = getRainfall();
    const solvane::Rainfall::IntensityTable table = rainfall->getIntensityTable();
    std::vector<std::string> lines;
    if (table.empty() || table.begin()->second.empty())
        return lines;
    const std::vector<double> durations = rainfall->durations();
    for (size_t i = 0; i < durations.size(); ++i) {
        std::string line = Number(durations[i] / 60.0, 0) + "-min:";
        for (const auto& entry : table) {
            // A return period without an i-th value leaves its column empty.
            line += ",";
            if (i < entry.second.size())
                line += Number(std::next(entry.second.begin(), static_cast<long>(i))->second, 2);
        }
        lines.push_back(line);
    }
    return lines;
}

} // namespace kvon
