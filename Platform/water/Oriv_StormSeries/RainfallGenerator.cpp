#include <Oriv_StormSeries/RainfallGenerator.h>

#include <Oriv_Platform/Log.h>

#include <QString>

#include <cmath>
#include <sstream>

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
    if (!data["EquationForm"].isString())
        return nullptr;
    rainfall->setExpression(data["EquationForm"].asString(), false); // an empty one is refused with the values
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
            curve[seconds] = intensity;
        }
    }
    rainfall->setIntensityTable(table);
    return rainfall;
}

// "... a negative intensity, -2, for 10 years at 5 min: ..."
std::string stormNegativeRefusal(const std::string& what, double intensity, double returnPeriodYears,
                                 double durationSec)
{
    std::ostringstream text;
    text << what << " gives a negative intensity, " << intensity << ", for " << returnPeriodYears << " years at "
         << durationSec / 60.0 << " min: intensities must not be below 0";
    return text.str();
}

} // namespace

std::string RainfallGenerator::refusalOf(const Rainfall& rainfall)
{
    if (const auto* table = dynamic_cast<const TabularRainfall*>(&rainfall)) {
        for (const auto& curve : table->getIntensityTable())
            for (const auto& point : curve.second)
                if (point.second < 0)
                    return stormNegativeRefusal("Rainfall table", point.second, curve.first, point.first);
        return std::string();
    }
    const auto* equation = dynamic_cast<const EquationRainfall*>(&rainfall);
    if (!equation)
        return std::string();
    if (equation->getExpression().empty())
        return "Rainfall equation is empty";
    const std::string what = "Rainfall equation " + equationExcerpt(equation->getExpression());
    const size_t periods = equation->getParamTable().size();
    const size_t durations = equation->durations().size();
    if (periods > kMaxEquationReturnPeriods || durations > kMaxEquationDurations) {
        std::ostringstream text;
        text << what << " has " << periods << " return periods and " << durations << " durations: at most "
             << kMaxEquationReturnPeriods << " and " << kMaxEquationDurations << " are read";
        return text.str();
    }
    double period = 0.0, seconds = 0.0, intensity = 0.0;
    if (equation->findNegativeIntensity(period, seconds, intensity))
        return stormNegativeRefusal(what, intensity, period, seconds);
    return std::string();
}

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
    const std::string refusal = refusalOf(*rainfall);
    if (!refusal.empty()) {
        KVON_LOG(kvon::Log::Warning, refusal);
        return nullptr;
    }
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
