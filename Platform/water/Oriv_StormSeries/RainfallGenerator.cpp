#include <Oriv_StormSeries/RainfallGenerator.h>

#include <Oriv_Platform/Log.h>

#include <QString>

#include <cmath>

namespace solvane {

namespace {

// An equation is checked at every return period and duration it is
// tabulated at: far above any real curve set, these bound that work.
constexpr size_t kMaxEquationReturnPeriods = 100;
constexpr size_t kMaxEquationDurations = 100;

bool stormNumber(const kvon::Dom& value, double& out)
{
    if (!value.isNumber())
        return false;
    out = value.asDouble();
    return std::isfinite(out);
}

std::shared_ptr<Rainfall> stormEquationFrom(const kvon::Dom& data)
{
    auto rainfall = std::make_shared<EquationRainfall>();
    if (!data["EquationForm"].isString() || !rainfall->setExpression(data["EquationForm"].asString(), false))
        return nullptr;
    EquationRainfall::ParamTable table;
    for (const kvon::Dom& row : data["ParamTable"].array()) {
        double period = 0.0;
        if (!stormNumber(row["ReturnPeriod"], period) || !row["Params"].isObject())
            return nullptr;
        std::map<std::string, double>& values = table[period];
        for (const auto& member : row["Params"].objects()) {
            double value = 0.0;
            if (!stormNumber(member.second, value))
                return nullptr;
            values[member.first] = value;
        }
    }
    if (!rainfall->setParamTable(table, true))
        return nullptr;
    if (data.has("DurationsSec")) {
        std::vector<double> durations;
        for (const kvon::Dom& d : data["DurationsSec"].array()) {
            double seconds = 0.0;
            if (!stormNumber(d, seconds) || seconds <= 0)
                return nullptr;
            durations.push_back(seconds);
        }
        rainfall->setDurations(durations);
    }
    const std::string equation = equationExcerpt(rainfall->getExpression());
    if (table.size() > kMaxEquationReturnPeriods || rainfall->durations().size() > kMaxEquationDurations) {
        KVON_LOG(kvon::Log::Warning, "Rainfall equation " << equation << " has " << table.size()
                                      << " return periods and " << rainfall->durations().size()
                                      << " durations: at most " << kMaxEquationReturnPeriods << " and "
                                      << kMaxEquationDurations << " are read");
        return nullptr;
    }
    double period = 0.0, seconds = 0.0, intensity = 0.0;
    if (rainfall->findNegativeIntensity(period, seconds, intensity)) {
        KVON_LOG(kvon::Log::Warning, "Rainfall equation " << equation << " gives a negative intensity, "
                                      << intensity << ", for " << period << " years at " << seconds / 60.0
                                      << " min: intensities must not be below 0");
        return nullptr;
    }
    return rainfall;
}

std::shared_ptr<Rainfall> stormTabularFrom(const kvon::Dom& data)
{
    auto rainfall = std::make_shared<TabularRainfall>();
    Rainfall::IntensityTable table;
    for (const kvon::Dom& row : data["IntensityTable"].array()) {
        double period = 0.0;
        if (!stormNumber(row["ReturnPeriod"], period) || period <= 0)
            return nullptr;
        std::map<double, double>& curve = table[period];
        for (const kvon::Dom& point : row["Intensities"].array()) {
            double seconds = 0.0;
            double intensity = 0.0;
            if (!stormNumber(point["DurationSec"], seconds) || seconds <= 0 ||
                !stormNumber(point["Intensity"], intensity))
                return nullptr;
            if (intensity < 0) {
                KVON_LOG(kvon::Log::Warning, "Rainfall table gives a negative intensity, "
                                              << intensity << ", for " << period << " years at " << seconds / 60.0
                                              << " min: intensities must not be below 0");
                return nullptr;
            }
            curve[seconds] = intensity;
        }
    }
    rainfall->setIntensityTable(table);
    return rainfall;
}

} // namespace

std::shared_ptr<Rainfall> RainfallGenerator::fromItem(const kvon::Dom& item)
{
    const kvon::Dom& embedded = item["EmbeddedData"];
    if (!embedded.isObject() || embedded["RainfallType"].asString() != "IDF")
        return nullptr;
    const std::string subType = embedded["SubType"].asString();
    std::shared_ptr<Rainfall> rainfall;
    if (subType == "Equation")
        rainfall = stormEquationFrom(embedded["Data"]);
    else if (subType == "Tabular")
        rainfall = stormTabularFrom(embedded["Data"]);
    if (!rainfall)
        return nullptr;
    const std::string unit = embedded["Unit"].asString("in/h");
    if (unit == Rainfall::GetUnitString(RainfallUnit_MillimeterPerHour))
        rainfall->setUnit(RainfallUnit_MillimeterPerHour);
    else if (unit != Rainfall::GetUnitString(RainfallUnit_InchPerHour))
        return nullptr;
    rainfall->setDescription(QString::fromStdString(embedded["Description"].asString()).toStdWString());
    rainfall->setSourceItem(item);
    return rainfall;
}

std::shared_ptr<Rainfall> RainfallGenerator::buildRainfall(const std::wstring& filePath, int sourceType)
{
    return buildCustomRainfall(filePath, sourceType, nullptr);
}

std::shared_ptr<Rainfall> RainfallGenerator::buildCustomRainfall(const std::wstring& filePath, int sourceType,
                                                                 std::shared_ptr<EquationParser> parser)
{
    if (sourceType != SourceType_PraxItem) {
        KVON_LOG(kvon::Log::Warning, "Rainfall source type " << sourceType << " is not read: " << filePath);
        return nullptr;
    }
    kvon::Dom item;
    std::string error;
    if (filePath.empty() || !kvon::DomReaderJson::FromFilename(filePath, item, &error) || !item.isObject()) {
        KVON_LOG(kvon::Log::Warning, "Rainfall file could not be read: " << filePath << " " << error);
        return nullptr;
    }
    std::shared_ptr<Rainfall> rainfall = fromItem(item);
    if (!rainfall) {
        KVON_LOG(kvon::Log::Warning, "Rainfall file holds no rainfall: " << filePath);
        return nullptr;
    }
    if (parser)
        if (auto equation = std::dynamic_pointer_cast<EquationRainfall>(rainfall))
            equation->setEquationParser(std::move(parser), false);
    return rainfall;
}

} // namespace solvane
