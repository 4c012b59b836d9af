#include "RuleSession.h"

#include "ModelTemplateDataSource.h"
#include "RuleRuntime.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>

#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <stdexcept>

namespace RuleSystem {

namespace {

RuleValue rsFromDom(const kvon::Dom& dom)
{
    if (dom.isBool())
        return RuleValue(dom.asBool());
    if (dom.isInt())
        return RuleValue(static_cast<int64_t>(dom.asInt()));
    if (dom.isDouble())
        return RuleValue(dom.asDouble());
    if (dom.isString())
        return RuleValue(dom.asString());
    if (dom.isArray()) {
        RuleValueList list;
        for (const kvon::Dom& element : dom.array())
            list.push_back(rsFromDom(element));
        return RuleValue(std::move(list));
    }
    if (dom.isObject()) {
        RuleValueMap map;
        for (const auto& member : dom.objects())
            map[member.first] = rsFromDom(member.second);
        return RuleValue(std::move(map));
    }
    return RuleValue();
}

bool rsIsNumber(const RuleValue& value)
{
    return value.kind() == RuleValue::Kind::Integer || value.kind() == RuleValue::Kind::Double;
}

bool rsIsResolvedName(const std::string& name)
{
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "resolved";
}

[[noreturn]] void rsMalformed(const std::wstring& path, const std::string& reason)
{
    throw std::runtime_error("The rule template " + QString::fromStdWString(path).toStdString() + " is malformed: "
                             + reason);
}

} // namespace

RuleSession::RuleSession(std::shared_ptr<RuleRuntime> runtime) : m_runtime(std::move(runtime)) {}

RuleSession::~RuleSession() = default;

bool RuleSession::matches(const Row& row, const RuleValueMap& arguments)
{
    for (const Condition& condition : row.when) {
        const auto given = arguments.find(condition.argument);
        if (given == arguments.end())
            return false;
        const RuleValue& value = given->second;
        if (condition.isRange) {
            if (!rsIsNumber(value))
                return false;
            const double number = value.asNumber();
            if (!std::isfinite(number) || (condition.hasMin && number < condition.min)
                || (condition.hasMax && number > condition.max))
                return false;
        } else if (rsIsNumber(value) && rsIsNumber(condition.value)) {
            if (value.asNumber() != condition.value.asNumber())
                return false;
        } else if (!(value == condition.value)) {
            return false;
        }
    }
    return true;
}

RuleValueMap RuleSession::Evaluate(const std::string& templateName, const RuleValueMap& arguments,
                                   const std::vector<std::string>& outputNames, bool multiple)
{
    const auto table = m_tables.find(templateName);
    if (table == m_tables.end())
        throw std::invalid_argument("No rule table \"" + templateName + "\" is loaded.");

    std::vector<const Row*> found;
    for (const Row& row : table->second) {
        if (!matches(row, arguments))
            continue;
        found.push_back(&row);
        if (!multiple)
            break;
    }
    RuleValueMap result;
    if (found.empty())
        return result;
    for (const std::string& name : outputNames) {
        RuleValueList values;
        for (const Row* row : found) {
            const auto value = row->then.find(name);
            values.push_back(rsIsResolvedName(name) && value == row->then.end()
                                 ? RuleValue(true)
                                 : (value == row->then.end() ? RuleValue() : value->second));
        }
        result[name] = multiple ? RuleValue(std::move(values)) : values.front();
    }
    return result;
}

RuleValue RuleSession::GetGlobal(const std::string& name) const
{
    const auto global = m_globals.find(name);
    if (global == m_globals.end())
        throw std::out_of_range("No rule global \"" + name + "\" is loaded.");
    return global->second;
}

void RuleSession::Reset() {}

void RuleSession::AddDataSource(const ModelTemplateDataSource& source)
{
    if (!kvon::SideFile::IsSafeName(source.templateName()))
        throw std::runtime_error("The rule template name \"" + QString::fromStdWString(source.templateName()).toStdString()
                                 + "\" is not a plain file name.");
    const std::wstring path = kvon::File::ConcatPaths(source.folder(), source.templateName());
    std::string bytes;
    std::string error;
    // Templates are shipped data: a bad one is reported, never set aside.
    const auto status = kvon::SideFile::Read(path, kvon::SideFile::SettingsCap, bytes, &error, source.folder());
    if (status == kvon::SideFile::Status::Missing)
        throw std::runtime_error("The rule template " + QString::fromStdWString(path).toStdString() + " is missing.");
    if (status != kvon::SideFile::Status::Ok)
        throw std::runtime_error(error);
    const std::shared_ptr<const Parsed> parsed = parsedTemplate(path, bytes);
    for (const auto& table : parsed->tables)
        m_tables[table.first] = table.second;
    for (const auto& global : parsed->globals)
        m_globals[global.first] = global.second;
}

std::shared_ptr<const RuleSession::Parsed> RuleSession::parsedTemplate(const std::wstring& path,
                                                                       const std::string& bytes)
{
    struct Entry {
        std::string bytes;
        std::shared_ptr<const Parsed> parsed;
    };
    static std::mutex mutex;
    static std::map<std::wstring, Entry> cache;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = cache.find(path);
        if (found != cache.end() && found->second.bytes == bytes)
            return found->second.parsed;
    }
    // Parsed outside the lock; a malformed template throws and is not kept.
    auto parsed = std::make_shared<const Parsed>(parse(path, bytes));
    std::lock_guard<std::mutex> lock(mutex);
    cache[path] = Entry{bytes, parsed};
    return parsed;
}

RuleSession::Parsed RuleSession::parse(const std::wstring& path, const std::string& bytes)
{
    bool ok = false;
    std::string parseError;
    const kvon::Dom dom = kvon::Dom::FromJson(bytes, &ok, &parseError);
    if (!ok)
        rsMalformed(path, "it is not valid JSON (" + parseError + ")");
    if (!dom.isObject())
        rsMalformed(path, "it holds no object");

    Parsed parsed;
    std::map<std::string, std::vector<Row>>& tables = parsed.tables;
    if (dom.has("tables")) {
        if (!dom["tables"].isObject())
            rsMalformed(path, "\"tables\" is no object");
        for (const auto& table : dom["tables"].objects()) {
            if (!table.second.isArray())
                rsMalformed(path, "the table \"" + table.first + "\" is no list");
            std::vector<Row>& rows = tables[table.first];
            for (const kvon::Dom& entry : table.second.array()) {
                if (!entry.isObject() || (entry.has("when") && !entry["when"].isObject()) || !entry.has("then")
                    || !entry["then"].isObject())
                    rsMalformed(path, "a row of \"" + table.first + "\" has no \"then\" object");
                Row row;
                if (entry.has("when")) {
                    for (const auto& when : entry["when"].objects()) {
                        Condition condition;
                        condition.argument = when.first;
                        const kvon::Dom& value = when.second;
                        if (value.isObject()) {
                            condition.isRange = true;
                            condition.hasMin = value.has("min");
                            condition.hasMax = value.has("max");
                            if ((!condition.hasMin && !condition.hasMax) || value.size() != size_t(condition.hasMin) + condition.hasMax
                                || (condition.hasMin && !value["min"].isNumber())
                                || (condition.hasMax && !value["max"].isNumber()))
                                rsMalformed(path, "a range of \"" + table.first + "\" is not {\"min\", \"max\"} of numbers");
                            condition.min = condition.hasMin ? value["min"].asDouble() : 0.0;
                            condition.max = condition.hasMax ? value["max"].asDouble() : 0.0;
                        } else if (value.isArray() || value.isNull()) {
                            rsMalformed(path, "a condition of \"" + table.first + "\" is neither a value nor a range");
                        } else {
                            condition.value = rsFromDom(value);
                        }
                        row.when.push_back(std::move(condition));
                    }
                }
                for (const auto& then : entry["then"].objects())
                    row.then[then.first] = rsFromDom(then.second);
                rows.push_back(std::move(row));
            }
        }
    }
    RuleValueMap& globals = parsed.globals;
    if (dom.has("globals")) {
        if (!dom["globals"].isObject())
            rsMalformed(path, "\"globals\" is no object");
        for (const auto& global : dom["globals"].objects())
            globals[global.first] = rsFromDom(global.second);
    }
    return parsed;
}

} // namespace RuleSystem
