#pragma once

// Arithmetic over named values (muparser syntax: + - * / ^, min, max, sqrt,
// sin, ..., the constant pi), for the shapes of cross-section definitions
// and parametric part recipes alike.

#include <map>
#include <string>

namespace kvon {

class ExpressionEvaluator {
public:
    ExpressionEvaluator() = default;
    explicit ExpressionEvaluator(std::map<std::string, double> values) : m_values(std::move(values)) {}

    void define(const std::string& name, double value) { m_values[name] = value; }
    bool has(const std::string& name) const { return m_values.count(name) != 0; }
    const std::map<std::string, double>& values() const { return m_values; }

    // False, with the reason in `error`, for a text that does not parse,
    // names an undefined value, or gives no finite number.
    bool evaluate(const std::string& text, double& value, std::string& error) const;

private:
    std::map<std::string, double> m_values;
};

} // namespace kvon
