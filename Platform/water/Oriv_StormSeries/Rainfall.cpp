#include <Oriv_StormSeries/Rainfall.h>

#include <Oriv_Platform/Log.h>

#include <Oriv_Platform/Math/Formula.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <set>

namespace solvane {

namespace {

constexpr double kMmPerInch = 25.4;
// Return periods and durations closer than this are the same.
constexpr double kReturnPeriodTolerance = 1e-5;
constexpr double kDurationToleranceSec = 1e-6;

std::string stormText(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

std::wstring stormWide(const std::string& text)
{
    return QString::fromStdString(text).toStdWString();
}

const char* stormSubTypeKey(RainfallSubType subType)
{
    return subType == RainfallSubType_Equation ? "Equation" : "Tabular";
}

// The usual storm durations of an IDF table, in minutes.
const double kDefaultDurationsMin[] = {5, 10, 15, 30, 60, 120, 180, 360, 720, 1440};

std::string stormNumberLiteral(double value)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "(%.17g)", value);
    return buffer;
}

bool stormIsNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool stormIsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Puts the values of "TOC" (left a name without a duration) and the
// parameters in place of their names; the other text is left as it is.
// Numbers are skipped whole so that the exponent of "1e5" is not read as a name.
std::string stormSubstitute(const std::string& expression, const std::map<std::string, double>& params,
                            std::optional<double> durationMin)
{
    std::string out;
    size_t i = 0;
    while (i < expression.size()) {
        const char c = expression[i];
        if (stormIsDigit(c) || (c == '.' && i + 1 < expression.size() && stormIsDigit(expression[i + 1]))) {
            size_t j = i;
            while (j < expression.size() && (stormIsDigit(expression[j]) || expression[j] == '.'))
                ++j;
            if (j < expression.size() && (expression[j] == 'e' || expression[j] == 'E')) {
                size_t k = j + 1;
                if (k < expression.size() && (expression[k] == '+' || expression[k] == '-'))
                    ++k;
                if (k < expression.size() && stormIsDigit(expression[k])) {
                    j = k;
                    while (j < expression.size() && stormIsDigit(expression[j]))
                        ++j;
                }
            }
            out.append(expression, i, j - i);
            i = j;
        } else if (stormIsNameStart(c)) {
            size_t j = i;
            while (j < expression.size() && (stormIsNameStart(expression[j]) || stormIsDigit(expression[j])))
                ++j;
            const std::string name = expression.substr(i, j - i);
            const auto found = params.find(name);
            if (name == "TOC")
                out += durationMin ? stormNumberLiteral(*durationMin) : name;
            else if (found != params.end())
                out += stormNumberLiteral(found->second);
            else
                out += name;
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

template <typename Map>
typename Map::const_iterator stormFindPeriod(const Map& map, double returnPeriodYears)
{
    for (auto it = map.begin(); it != map.end(); ++it)
        if (std::fabs(it->first - returnPeriodYears) <= kReturnPeriodTolerance)
            return it;
    return map.end();
}

} // namespace

double convertIntensity(double value, RainfallUnit from, RainfallUnit to)
{
    if (from == RainfallUnit_InchPerHour && to == RainfallUnit_MillimeterPerHour)
        return value * kMmPerInch;
    if (from == RainfallUnit_MillimeterPerHour && to == RainfallUnit_InchPerHour)
        return value / kMmPerInch;
    return value;
}

std::string equationExcerpt(const std::string& expression)
{
    constexpr size_t kShownCharacters = 200;
    size_t characters = 0;
    size_t cut = expression.size();
    for (size_t i = 0; i < expression.size(); ++i) {
        if ((static_cast<unsigned char>(expression[i]) & 0xC0) == 0x80)
            continue; // inside a UTF-8 character
        if (characters++ == kShownCharacters)
            cut = i;
    }
    if (cut == expression.size())
        return '"' + expression + '"';
    return '"' + expression.substr(0, cut) + "...\" (" + std::to_string(characters) + " characters)";
}

double interpolateLogLog(double x, double x0, double y0, double x1, double y1)
{
    if (std::fabs(x1 - x0) <= 0.0)
        return y0;
    if (x <= 0 || x0 <= 0 || x1 <= 0 || y0 <= 0 || y1 <= 0) // no logarithm: straight line
        return y0 + (x - x0) / (x1 - x0) * (y1 - y0);
    const double t = (std::log(x) - std::log(x0)) / (std::log(x1) - std::log(x0));
    return std::exp(std::log(y0) + t * (std::log(y1) - std::log(y0)));
}

// ---------------------------------------------------------------------------

Rainfall::Rainfall(RainfallType type, RainfallUnit unit) : m_type(type), m_unit(unit) {}

Rainfall::~Rainfall() = default;

std::string Rainfall::GetUnitString(RainfallUnit unit)
{
    switch (unit) {
    case RainfallUnit_InchPerHour:
        return "in/h";
    case RainfallUnit_MillimeterPerHour:
        return "mm/h";
    }
    return std::string();
}

Rainfall::IntensityTable Rainfall::getIntensityTable() const
{
    IntensityTable table;
    const std::vector<double> durationList = durations();
    for (double period : returnPeriods()) {
        std::map<double, double>& row = table[period];
        for (double durationSec : durationList)
            row[durationSec] = intensityAt(period, durationSec);
    }
    return table;
}

double Rainfall::calculate(double returnPeriodYears, double durationSec, RainfallUnit unit) const
{
    return convertIntensity(intensityAt(returnPeriodYears, durationSec), m_unit, unit);
}

kvon::Dom Rainfall::embeddedData() const
{
    kvon::Dom data = m_sourceItem["EmbeddedData"];
    if (!data.isObject())
        data = kvon::Dom::Object();
    data["RainfallType"] = m_type == RainfallType_IDF ? "IDF" : "";
    data["SubType"] = stormSubTypeKey(subType());
    data["Unit"] = GetUnitString(m_unit);
    data["Description"] = stormText(m_description);
    kvon::Dom& inner = data["Data"];
    if (!inner.isObject())
        inner = kvon::Dom::Object();
    writeData(inner);
    return data;
}

std::string Rainfall::toJson() const
{
    return embeddedData().ToJson("\t", "\r\n");
}

std::string Rainfall::toPraxItem() const
{
    kvon::Dom item = m_sourceItem.isObject() ? m_sourceItem : kvon::Dom::Object();
    const size_t slash = m_id.find_last_of(L'/');
    const std::string name = stormText(slash == std::wstring::npos ? m_id : m_id.substr(slash + 1));
    item["GlobalName"] = name;
    item["LocalName"] = name;
    item["LocalDescription"] = stormText(m_description);
    item["RainfallID"] = stormText(m_id);
    item["ContentType"] = "Rainfall";
    item["ContentDomain"] = "Rainfall";
    item["EmbeddedData"] = embeddedData();
    return item.ToJson("\t", "\r\n");
}

// ---------------------------------------------------------------------------

EquationRainfall::EquationRainfall() : Rainfall(RainfallType_IDF, RainfallUnit_InchPerHour)
{
    for (double minutes : kDefaultDurationsMin)
        m_durationsSec.push_back(minutes * 60.0);
}

std::wstring EquationRainfall::subTypeName() const
{
    return L"Equation";
}

std::vector<double> EquationRainfall::durations() const
{
    return m_durationsSec;
}

std::vector<double> EquationRainfall::returnPeriods() const
{
    std::vector<double> periods;
    for (const auto& entry : m_params)
        periods.push_back(entry.first);
    return periods;
}

void EquationRainfall::writeData(kvon::Dom& data) const
{
    data["EquationForm"] = m_expression;
    if (!m_parserExpression.empty())
        data["EquationJSForm"] = m_parserExpression;
    else if (data.has("EquationJSForm"))
        data.remove("EquationJSForm"); // the item's own, now dropped
    kvon::Dom durationList = kvon::Dom::Array();
    for (double durationSec : m_durationsSec)
        durationList.append(durationSec);
    data["DurationsSec"] = durationList;
    kvon::Dom table = kvon::Dom::Array();
    for (const auto& entry : m_params) {
        kvon::Dom row = kvon::Dom::Object();
        row["ReturnPeriod"] = entry.first;
        kvon::Dom values = kvon::Dom::Object();
        for (const auto& param : entry.second)
            values[param.first] = param.second;
        row["Params"] = values;
        table.append(row);
    }
    data["ParamTable"] = table;
}

bool EquationRainfall::setExpression(const std::string& expression, bool forParser)
{
    if (expression.empty())
        return false;
    if (forParser) {
        m_parserExpression = expression;
        m_useParser = m_parser != nullptr;
    } else {
        m_expression = expression;
    }
    return true;
}

void EquationRainfall::clearParserExpression()
{
    m_parserExpression.clear();
    m_useParser = false;
}

std::vector<std::string> EquationRainfall::getParams() const
{
    std::set<std::string> names;
    for (const auto& entry : m_params)
        for (const auto& param : entry.second)
            names.insert(param.first);
    return std::vector<std::string>(names.begin(), names.end());
}

bool EquationRainfall::setParamTable(const ParamTable& table, bool checked)
{
    if (checked && !table.empty()) {
        std::set<std::string> first;
        for (const auto& param : table.begin()->second)
            first.insert(param.first);
        for (const auto& entry : table) {
            if (!std::isfinite(entry.first) || entry.first <= 0 || entry.second.size() != first.size())
                return false;
            for (const auto& param : entry.second)
                if (!first.count(param.first) || !std::isfinite(param.second))
                    return false;
        }
    }
    m_params = table;
    return true;
}

void EquationRainfall::setDurations(const std::vector<double>& durationsSec)
{
    std::set<double> sorted;
    for (double durationSec : durationsSec)
        if (std::isfinite(durationSec) && durationSec > 0)
            sorted.insert(durationSec);
    m_durationsSec.assign(sorted.begin(), sorted.end());
}

namespace {

// The engine's own evaluation, whatever parser is installed.
bool stormEvaluateOwn(const std::string& expression, const std::map<std::string, double>& params,
                      double durationMin, double& value)
{
    if (expression.empty())
        return false;
    ExprTkEquationParser own;
    return own.evaluate(stormWide(stormSubstitute(expression, params, durationMin)), value);
}

} // namespace

bool EquationRainfall::evaluateExpression(const std::string& expression, const std::map<std::string, double>& params,
                                          double durationMin, double& value) const
{
    if (expression.empty())
        return false;
    if (m_useParser && m_parser && expression == m_parserExpression)
        return m_parser->evaluate(stormWide(stormSubstitute(expression, params, durationMin)), value);
    return stormEvaluateOwn(expression, params, durationMin, value);
}

bool EquationRainfall::findNegativeIntensity(double& returnPeriodYears, double& durationSec, double& intensity) const
{
    // Compiled once per return period with TOC a variable: evaluating the
    // text afresh at every duration cost a parse each (up to milliseconds
    // for a long equation). A negative found is confirmed by the own
    // evaluation, so the answer is what the rainfall itself would give.
    for (const auto& entry : m_params) {
        double toc = 0.0;
        kvon::Formula parser;
        std::string error;
        // Not arithmetic: it gives no value at any duration.
        if (!parser.defineVariable("TOC", &toc, error)
            || !parser.setExpression(stormSubstitute(m_expression, entry.second, std::nullopt), error))
            continue;
        for (double seconds : m_durationsSec) {
            toc = seconds / 60.0;
            double value = 0.0;
            if (!parser.evaluate(value, error))
                break;
            double own = 0.0;
            if (!std::isfinite(value) || value >= 0)
                continue;
            if (!stormEvaluateOwn(m_expression, entry.second, toc, own))
                break; // the text is too long with the durations in it: no value at all
            if (own < 0) {
                returnPeriodYears = entry.first;
                durationSec = seconds;
                intensity = own;
                return true;
            }
        }
    }
    return false;
}

void EquationRainfall::setEquationParser(std::shared_ptr<EquationParser> parser, bool useNow)
{
    m_parser = std::move(parser);
    m_useParser = useNow && m_parser;
}

double EquationRainfall::intensityAt(double returnPeriodYears, double durationSec) const
{
    const auto entry = stormFindPeriod(m_params, returnPeriodYears);
    if (entry == m_params.end()) {
        KVON_LOG(kvon::Log::Warning, "Rainfall " << id() << " has no return period of " << returnPeriodYears
                                                  << " years");
        return 0.0;
    }
    const double durationMin = durationSec / 60.0;
    double value = 0.0;
    if (m_useParser && m_parser && !m_parserExpression.empty()) {
        if (evaluateExpression(m_parserExpression, entry->second, durationMin, value))
            return value;
        if (m_expression.empty())
            return 0.0;
        KVON_LOG(kvon::Log::Warning, "Rainfall " << id() << ": the script form " << equationExcerpt(m_parserExpression)
                                                  << " gives no value; its own form is used");
    }
    // The own form by the own evaluator, also when both forms read the same.
    if (stormEvaluateOwn(m_expression, entry->second, durationMin, value))
        return value;
    KVON_LOG(kvon::Log::Error, "Rainfall " << id() << ": the equation " << equationExcerpt(m_expression)
                                            << " gives no value");
    return 0.0;
}

// ---------------------------------------------------------------------------

TabularRainfall::TabularRainfall() : Rainfall(RainfallType_IDF, RainfallUnit_InchPerHour) {}

std::wstring TabularRainfall::subTypeName() const
{
    return L"Tabular";
}

std::vector<double> TabularRainfall::durations() const
{
    std::set<double> all;
    for (const auto& entry : m_table)
        for (const auto& point : entry.second)
            all.insert(point.first);
    return std::vector<double>(all.begin(), all.end());
}

std::vector<double> TabularRainfall::returnPeriods() const
{
    std::vector<double> periods;
    for (const auto& entry : m_table)
        periods.push_back(entry.first);
    return periods;
}

void TabularRainfall::writeData(kvon::Dom& data) const
{
    kvon::Dom table = kvon::Dom::Array();
    for (const auto& entry : m_table) {
        kvon::Dom row = kvon::Dom::Object();
        row["ReturnPeriod"] = entry.first;
        kvon::Dom points = kvon::Dom::Array();
        for (const auto& point : entry.second) {
            kvon::Dom p = kvon::Dom::Object();
            p["DurationSec"] = point.first;
            p["Intensity"] = point.second;
            points.append(p);
        }
        row["Intensities"] = points;
        table.append(row);
    }
    data["IntensityTable"] = table;
}

namespace {

// One return period's curve at a duration; false outside it.
bool stormCurveAt(const std::map<double, double>& curve, double durationSec, double& value)
{
    if (curve.empty())
        return false;
    const auto upper = curve.lower_bound(durationSec - kDurationToleranceSec);
    if (upper == curve.end())
        return false;
    if (std::fabs(upper->first - durationSec) <= kDurationToleranceSec) {
        value = upper->second;
        return true;
    }
    if (upper == curve.begin())
        return false;
    const auto lower = std::prev(upper);
    value = interpolateLogLog(durationSec, lower->first, lower->second, upper->first, upper->second);
    return true;
}

} // namespace

double TabularRainfall::intensityAt(double returnPeriodYears, double durationSec) const
{
    double value = 0.0;
    const auto exact = stormFindPeriod(m_table, returnPeriodYears);
    bool found = false;
    if (exact != m_table.end()) {
        found = stormCurveAt(exact->second, durationSec, value);
    } else if (!m_table.empty()) {
        const auto upper = m_table.lower_bound(returnPeriodYears);
        if (upper != m_table.end() && upper != m_table.begin()) {
            const auto lower = std::prev(upper);
            double low = 0.0;
            double high = 0.0;
            if (stormCurveAt(lower->second, durationSec, low) && stormCurveAt(upper->second, durationSec, high)) {
                value = interpolateLogLog(returnPeriodYears, lower->first, low, upper->first, high);
                found = true;
            }
        }
    }
    if (!found) {
        KVON_LOG(kvon::Log::Warning, "Rainfall " << id() << " has no intensity for " << returnPeriodYears
                                                  << " years at " << durationSec / 60.0
                                                  << " min: outside its table");
        return 0.0;
    }
    return value;
}

} // namespace solvane
