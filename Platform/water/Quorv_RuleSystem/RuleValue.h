#pragma once

// The value the rule system passes in and out: arguments, outputs and
// globals. Arguments stay typed values: a rule compares them, it never
// builds rule text out of them.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace RuleSystem {

class RuleValue;
using RuleValueList = std::vector<RuleValue>;
using RuleValueMap = std::map<std::string, RuleValue>;
using RuleValueUnorderedMap = std::unordered_map<std::string, RuleValue>;

class RuleValue {
public:
    enum class Kind { Null, Integer, Double, Boolean, Text, UnorderedMap, OrderedMap, List };

    RuleValue() = default;
    RuleValue(std::nullptr_t) {}
    RuleValue(int value) : m_value(static_cast<int64_t>(value)) {}
    RuleValue(int64_t value) : m_value(value) {}
    RuleValue(double value) : m_value(value) {}
    RuleValue(bool value) : m_value(value) {}
    RuleValue(const char* utf8) : m_value(std::string(utf8)) {}
    RuleValue(std::string utf8) : m_value(std::move(utf8)) {}
    RuleValue(RuleValueUnorderedMap map);
    RuleValue(RuleValueMap map);
    RuleValue(RuleValueList list);

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    // Null 0, integers and booleans converted, text parsed whole as a
    // decimal number (else std::invalid_argument), maps and lists 0.
    double asNumber() const;
    // Integer != 0, finite double != 0, the boolean, text exactly "true",
    // "TRUE" or "True"; anything else false.
    bool asTruth() const;
    // Null "null", integers in decimal, doubles with 17 significant digits,
    // "true"/"false", text as is; maps and lists throw std::invalid_argument.
    std::string asText() const;

    // Empty for a value of another kind.
    const RuleValueList& list() const;
    const RuleValueMap& orderedMap() const;
    const RuleValueUnorderedMap& unorderedMap() const;

    bool operator==(const RuleValue& other) const;
    bool operator!=(const RuleValue& other) const { return !(*this == other); }

private:
    // The containers sit behind pointers so that the value can hold its own
    // kind; they are never changed after construction, so sharing is safe.
    std::variant<std::monostate, int64_t, double, bool, std::string, std::shared_ptr<const RuleValueUnorderedMap>,
                 std::shared_ptr<const RuleValueMap>, std::shared_ptr<const RuleValueList>>
        m_value;
};

} // namespace RuleSystem
