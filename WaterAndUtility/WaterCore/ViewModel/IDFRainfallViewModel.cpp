#include "IDFRainfallViewModel.h"

#include <WaterAndUtility/WaterCore/Rainfall/RainfallManager.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

#include <cmath>
#include <iterator>
#include <map>
#include <set>

namespace kvon {

namespace {

const size_t kIdfNameMaxBytes = 253;

RainfallManager& idfManager()
{
    return RainfallManager::Instance();
}

} // namespace

IDFRainfallViewModel::IDFRainfallViewModel(api::CoreModel* model, std::shared_ptr<solvane::Rainfall> rainfall)
    : m_model(model), m_rainfall(std::move(rainfall))
{
    fixupParamValueTable();
    m_setAsDefault = m_rainfall && !m_rainfall->id().empty() && idfManager().isModelDefaultRainfall(m_rainfall->id());
}

IDFRainfallViewModel::~IDFRainfallViewModel() = default;

std::string IDFRainfallViewModel::id() const
{
    return m_rainfall ? ToUtf8(m_rainfall->id()) : std::string();
}

std::string IDFRainfallViewModel::name() const
{
    if (!m_newName.empty())
        return m_newName;
    return m_rainfall ? ToUtf8(RainfallManager::RainfallName(m_rainfall->id())) : std::string();
}

std::string IDFRainfallViewModel::description() const
{
    return m_rainfall ? ToUtf8(m_rainfall->description()) : std::string();
}

void IDFRainfallViewModel::setDescription(const std::string& text)
{
    if (m_rainfall)
        m_rainfall->setDescription(Utf8ToW(text));
}

std::string IDFRainfallViewModel::intensityUnit() const
{
    return m_rainfall ? solvane::Rainfall::GetUnitString(m_rainfall->unit()) : std::string();
}

bool IDFRainfallViewModel::hasEquation() const
{
    return m_rainfall && m_rainfall->subTypeName() == L"Equation";
}

std::string IDFRainfallViewModel::equation() const
{
    const auto rainfall = std::dynamic_pointer_cast<solvane::EquationRainfall>(m_rainfall);
    return hasEquation() && rainfall ? rainfall->getExpression() : std::string();
}

std::string IDFRainfallViewModel::nameValidator()
{
    return "^[^\\\\/:*?\"<>|~]*$";
}

std::string IDFRainfallViewModel::equationValidator()
{
    return "^[a-zA-Z0-9()\\s_.+\\-*/,%\\^]*$";
}

std::wstring IDFRainfallViewModel::catalog() const
{
    // A new rainfall is checked in the catalogue it will be saved in, so
    // that saving it cannot overwrite another of the same name.
    if (m_rainfall && !m_rainfall->id().empty())
        return RainfallManager::ParentCatalog(m_rainfall->id());
    return Utf8ToW(m_parentCatalog);
}

IDFRainfallViewModel::ErrorCode IDFRainfallViewModel::validateName(const std::string& name) const
{
    if (name.empty())
        return Empty;
    if (name.size() > kIdfNameMaxBytes)
        return TooLong;
    const std::wstring wide = Utf8ToW(name);
    if (File::HasInvalidPathChars(wide, true))
        return InvalidChars;
    const std::wstring parent = catalog();
    std::set<std::wstring> listed;
    if (idfManager().getRainfalls(listed, parent, false) && !listed.empty()) {
        const std::wstring candidate = RainfallManager::RainfallID(parent, wide);
        const std::wstring current = m_rainfall ? m_rainfall->id() : std::wstring();
        std::vector<std::wstring> upper;
        for (const std::wstring& id : listed)
            upper.push_back(StringUtils::ToUpperCase(id));
        std::wstring wanted = StringUtils::ToUpperCase(candidate);
        if (candidate != current && !StringUtils::IsNameUnique(upper, wanted, false))
            return Exists;
    }
    return Valid;
}

IDFRainfallViewModel::ErrorCode IDFRainfallViewModel::setName(const std::string& name)
{
    const std::string trimmed = StringUtils::Trim(name);
    const ErrorCode result = validateName(trimmed);
    if (result != Valid)
        return result;
    // Back to the stored name: nothing to rename.
    if (m_rainfall && trimmed == ToUtf8(RainfallManager::RainfallName(m_rainfall->id())))
        m_newName.clear();
    else
        m_newName = trimmed;
    return Valid;
}

std::vector<std::string> IDFRainfallViewModel::EquationParameters(const std::string& text)
{
    std::string separated = text;
    for (char& c : separated)
        if (std::string("+-*/^%=:").find(c) != std::string::npos)
            c = ',';
    std::vector<std::string> names;
    std::set<std::string> seen;
    size_t start = 0;
    while (start <= separated.size()) {
        size_t end = separated.find(',', start);
        if (end == std::string::npos)
            end = separated.size();
        std::string piece = separated.substr(start, end - start);
        start = end + 1;
        const size_t open = piece.rfind('(');
        if (open != std::string::npos)
            piece.erase(0, open + 1);
        const size_t close = piece.find(')');
        if (close != std::string::npos)
            piece.erase(close);
        piece = StringUtils::Trim(piece);
        if (piece.empty() || StringUtils::ToUpperCase(piece) == "TOC")
            continue;
        const char first = piece.front();
        if (!(std::isalpha(static_cast<unsigned char>(first)) || first == '_'))
            continue;
        if (seen.insert(piece).second)
            names.push_back(piece);
    }
    return names;
}

bool IDFRainfallViewModel::validateEquation(const std::string& text) const
{
    std::map<std::string, double> values;
    for (const std::string& name : EquationParameters(text))
        values[name] = 1.0;
    solvane::EquationRainfall fresh;
    double value = 0.0;
    return fresh.evaluateExpression(text, values, 1.0, value);
}

bool IDFRainfallViewModel::setEquation(const std::string& text)
{
    if (!hasEquation())
        return false;
    const auto rainfall = std::dynamic_pointer_cast<solvane::EquationRainfall>(m_rainfall);
    if (rainfall && text == rainfall->getExpression())
        return true;
    if (!rainfall || !validateEquation(text))
        return false;
    rainfall->setEquationParser(std::make_shared<solvane::ExprTkEquationParser>(), false);

    const std::vector<std::string> old = rainfall->getParams();
    const std::vector<std::string> used = EquationParameters(text);
    const std::set<std::string> oldSet(old.begin(), old.end());
    const std::set<std::string> usedSet(used.begin(), used.end());
    bool changed = oldSet != usedSet;
    if (changed) {
        solvane::EquationRainfall::ParamTable table = rainfall->getParamTable();
        for (auto& row : table) {
            std::map<std::string, double> kept;
            for (const std::string& name : used) {
                const auto found = row.second.find(name);
                kept[name] = found != row.second.end() && oldSet.count(name) ? found->second : 1.0;
            }
            row.second = std::move(kept);
        }
        rainfall->setParamTable(table, false);
    }
    // The text is the engine's own form; a script form read with the item
    // must not outlive the equation it was written for.
    rainfall->clearParserExpression();
    rainfall->setExpression(text, false);
    if (changed)
        parametersChanged.emit(true);
    valuesChanged.emit(true, std::vector<std::string>());
    return true;
}

std::vector<std::string> IDFRainfallViewModel::parameterList() const
{
    std::vector<std::string> labels;
    if (!m_rainfall)
        return labels;
    const auto rainfall = std::dynamic_pointer_cast<solvane::EquationRainfall>(m_rainfall);
    if (hasEquation() && rainfall)
        return rainfall->getParams();
    for (double durationSec : m_rainfall->durations())
        labels.push_back(ToUtf8(StringUtils::Double2String(durationSec / 60.0, 0)) + "minutes");
    return labels;
}

std::vector<IDFRainfallViewModel::Row> IDFRainfallViewModel::parameterTable() const
{
    std::vector<Row> rows;
    if (!m_rainfall)
        return rows;
    const std::wstring subType = m_rainfall->subTypeName();
    if (subType == L"Equation") {
        const auto rainfall = std::dynamic_pointer_cast<solvane::EquationRainfall>(m_rainfall);
        if (!rainfall)
            return rows;
        for (const auto& entry : rainfall->getParamTable()) {
            Row row{GetFormattedAEP(entry.first), {}};
            for (const auto& param : entry.second)
                row.second.emplace_back(param.first, param.second);
            rows.push_back(std::move(row));
        }
    } else if (subType == L"Tabular") {
        for (const auto& entry : m_rainfall->getIntensityTable()) {
            Row row{GetFormattedAEP(entry.first), {}};
            for (const auto& point : entry.second)
                row.second.emplace_back(ToUtf8(StringUtils::Double2String(point.first, 0)), point.second);
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

namespace {

// The cell (row, column) of a table ordered by return period and column
// key; false outside it.
template <typename Table, typename Value>
bool idfSetCell(Table& table, int row, int column, Value value, double& period)
{
    if (row < 0 || column < 0 || static_cast<size_t>(row) >= table.size())
        return false;
    auto entry = std::next(table.begin(), row);
    if (static_cast<size_t>(column) >= entry->second.size())
        return false;
    std::next(entry->second.begin(), column)->second = value;
    period = entry->first;
    return true;
}

} // namespace

bool IDFRainfallViewModel::setParameterValue(int row, int column, double value)
{
    m_lastRefusal.clear();
    // A value that is no number would be stored as one.
    if (!m_rainfall || !std::isfinite(value))
        return false;
    const std::wstring subType = m_rainfall->subTypeName();
    double period = 0.0;
    if (subType == L"Equation") {
        const auto rainfall = std::dynamic_pointer_cast<solvane::EquationRainfall>(m_rainfall);
        if (!rainfall)
            return false;
        solvane::EquationRainfall::ParamTable table = rainfall->getParamTable();
        if (!idfSetCell(table, row, column, value, period) || !rainfall->setParamTable(table, true))
            return false;
    } else if (subType == L"Tabular") {
        const auto rainfall = std::dynamic_pointer_cast<solvane::TabularRainfall>(m_rainfall);
        if (!rainfall)
            return false;
        solvane::Rainfall::IntensityTable table = rainfall->getIntensityTable();
        if (!idfSetCell(table, row, column, value, period))
            return false;
        // A negative entry is refused as it is typed: the rainfall stays as it was.
        solvane::TabularRainfall edited;
        edited.setIntensityTable(table);
        m_lastRefusal = solvane::RainfallGenerator::refusalOf(edited);
        if (!m_lastRefusal.empty())
            return false;
        rainfall->setIntensityTable(table);
    } else {
        return false;
    }
    valuesChanged.emit(true, std::vector<std::string>{GetFormattedAEP(period)});
    return true;
}

std::string IDFRainfallViewModel::refusal() const
{
    return m_rainfall ? solvane::RainfallGenerator::refusalOf(*m_rainfall) : std::string();
}

bool IDFRainfallViewModel::readsBack() const
{
    bool parsed = false;
    const Dom item = Dom::FromJson(m_rainfall->toPraxItem(), &parsed);
    return parsed && solvane::RainfallGenerator::fromItem(item);
}

bool IDFRainfallViewModel::save()
{
    m_lastRefusal.clear();
    if (!m_rainfall)
        return false;
    // An item the reader refuses would drop out of the list on the next
    // read, and the user's work with it.
    m_lastRefusal = refusal();
    if (m_lastRefusal.empty() && !readsBack())
        m_lastRefusal = "The rainfall would not read back as saved";
    if (!m_lastRefusal.empty()) {
        KVON_LOG(Log::Warning, "Rainfall not saved: " << m_lastRefusal);
        return false;
    }
    RainfallManager& manager = idfManager();
    const std::wstring before = m_rainfall->id();
    const bool wasDefault = !before.empty() && manager.isModelDefaultRainfall(before);
    if (!before.empty()) {
        if (!manager.updateRainfall(before, m_rainfall)) {
            KVON_LOG(Log::Error, "Failed to update rainfall data.");
            return false;
        }
        if (!m_newName.empty()) {
            const std::wstring target = RainfallManager::RainfallID(RainfallManager::ParentCatalog(before),
                                                                    Utf8ToW(m_newName));
            if (target != before) {
                // Renaming onto another rainfall would overwrite it.
                if (manager.getRainfall(target) || !manager.renameRainfall(before, target)) {
                    KVON_LOG(Log::Error, "Failed to rename rainfall data.");
                    return false;
                }
                m_rainfall->setId(target);
            }
            m_newName.clear();
        }
    } else {
        if (m_newName.empty())
            return false;
        const std::wstring target = RainfallManager::RainfallID(Utf8ToW(m_parentCatalog), Utf8ToW(m_newName));
        // The item is written with its identifier.
        m_rainfall->setId(target);
        if (manager.getRainfall(target) || !manager.addRainfall(target, m_rainfall)) {
            m_rainfall->setId(before);
            KVON_LOG(Log::Error, "Failed to add rainfall data.");
            return false;
        }
        m_newName.clear();
    }

    const std::wstring id = m_rainfall->id();
    if (m_setAsDefault) {
        manager.setModelDefaultRainfall(id);
        if (!wasDefault) {
            Analytics::Waypoint waypoint(L"Pravo.Rainfall", L"Pravo.Rainfall.SetDefault");
            waypoint.addAttribute(L"Pravo.Rainfall_Name", id);
            if (m_rainfall->type() == solvane::RainfallType_IDF) {
                waypoint.addAttribute(L"Pravo.Rainfall_Type", L"IDF");
                waypoint.addAttribute(L"Pravo.Rainfall_SubType",
                                      m_rainfall->subTypeName() == L"Equation" ? L"Equation" : L"Tabular");
            }
            Analytics::WaypointReached(waypoint);
        }
    } else if (wasDefault) {
        manager.resetModelDefaultRainfall();
    }
    return true;
}

std::string IDFRainfallViewModel::GetFormattedAEP(double returnPeriodYears)
{
    int digits = 0;
    while (digits < 2) {
        const double scaled = returnPeriodYears * std::pow(10.0, digits);
        const double off = scaled - std::floor(scaled + 0.5);
        if (off * off <= 1e-8)
            break;
        ++digits;
    }
    return "1/" + ToUtf8(StringUtils::Double2String(returnPeriodYears, digits));
}

void IDFRainfallViewModel::fixupParamValueTable()
{
    const auto rainfall = std::dynamic_pointer_cast<solvane::EquationRainfall>(m_rainfall);
    if (!rainfall)
        return;
    solvane::EquationRainfall::ParamTable table = rainfall->getParamTable();
    if (table.empty())
        table[10.0];
    rainfall->setParamTable(table, true);
}

} // namespace kvon
