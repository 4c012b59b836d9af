#include "RuleValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace RuleSystem {

RuleValue::RuleValue(RuleValueUnorderedMap map)
    : m_value(std::make_shared<const RuleValueUnorderedMap>(std::move(map)))
{
}

RuleValue::RuleValue(RuleValueMap map) : m_value(std::make_shared<const RuleValueMap>(std::move(map))) {}

RuleValue::RuleValue(RuleValueList list) : m_value(std::make_shared<const RuleValueList>(std::move(list))) {}

double RuleValue::asNumber() const
{
    switch (kind()) {
    case Kind::Integer:
        return static_cast<double>(std::get<int64_t>(m_value));
    case Kind::Double:
        return std::get<double>(m_value);
    case Kind::Boolean:
        return std::get<bool>(m_value) ? 1.0 : 0.0;
    case Kind::Text: {
        const std::string& text = std::get<std::string>(m_value);
        // Whole text only, locale-free: "12abc", "" and " 1" are not numbers.
        double value = 0.0;
        const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size() || !std::isfinite(value))
            throw std::invalid_argument("The rule value \"" + text + "\" is not a number.");
        return value;
    }
    default:
        return 0.0;
    }
}

bool RuleValue::asTruth() const
{
    switch (kind()) {
    case Kind::Integer:
        return std::get<int64_t>(m_value) != 0;
    case Kind::Double: {
        const double value = std::get<double>(m_value);
        return std::isfinite(value) && value != 0.0;
    }
    case Kind::Boolean:
        return std::get<bool>(m_value);
    case Kind::Text: {
        const std::string& text = std::get<std::string>(m_value);
        return text == "true" || text == "TRUE" || text == "True";
    }
    default:
        return false;
    }
}

std::string RuleValue::asText() const
{
    switch (kind()) {
    case Kind::Null:
        return "null";
    case Kind::Integer:
        return std::to_string(std::get<int64_t>(m_value));
    case Kind::Double: {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.17g", std::get<double>(m_value));
        return buffer;
    }
    case Kind::Boolean:
        return std::get<bool>(m_value) ? "true" : "false";
    case Kind::Text:
        return std::get<std::string>(m_value);
    default:
        throw std::invalid_argument("A rule map or list has no text.");
    }
}

const RuleValueList& RuleValue::list() const
{
    static const RuleValueList empty;
    return kind() == Kind::List ? *std::get<std::shared_ptr<const RuleValueList>>(m_value) : empty;
}

const RuleValueMap& RuleValue::orderedMap() const
{
    static const RuleValueMap empty;
    return kind() == Kind::OrderedMap ? *std::get<std::shared_ptr<const RuleValueMap>>(m_value) : empty;
}

const RuleValueUnorderedMap& RuleValue::unorderedMap() const
{
    static const RuleValueUnorderedMap empty;
    return kind() == Kind::UnorderedMap ? *std::get<std::shared_ptr<const RuleValueUnorderedMap>>(m_value) : empty;
}

bool RuleValue::operator==(const RuleValue& other) const
{
    if (kind() != other.kind())
        return false;
    switch (kind()) {
    case Kind::UnorderedMap:
        return unorderedMap() == other.unorderedMap();
    case Kind::OrderedMap:
        return orderedMap() == other.orderedMap();
    case Kind::List:
        return list() == other.list();
    default:
        return m_value == other.m_value;
    }
}

} // namespace RuleSystem
