#pragma once

// Arithmetic over named values (muparser syntax: + - * / ^, min, max, sqrt,
// sin, ..., the constant pi), for the shapes of cross-section definitions
// and parametric part recipes alike.
//
// An evaluation costs what its text names, not how many values are known:
// only the names the text uses are looked up.

#include <cstddef>
#include <map>
#include <string>

namespace kvon {

class ExpressionEvaluator {
public:
    ExpressionEvaluator() = default;
    explicit ExpressionEvaluator(std::map<std::string, double> values) : m_values(std::move(values)) {}

    void define(const std::string& name, double value) { m_values[name] = value; }
    bool has(const std::string& name) const { return m_values.count(name) != 0 || (m_base && m_base->count(name) != 0); }
    // The values defined here, without the base's.
    const std::map<std::string, double>& values() const { return m_values; }
    // Values looked up after this evaluator's own, without being copied; the
    // map must outlive every evaluation.
    void setBase(const std::map<std::string, double>* base) { m_base = base; }

    // False, with the reason in `error`, for a text that does not parse,
    // names an undefined value, or gives no finite number.
    bool evaluate(const std::string& text, double& value, std::string& error) const;
    // How many values the evaluations so far looked up: the work they took.
    size_t lookups() const { return m_lookups; }

private:
    std::map<std::string, double> m_values;
    const std::map<std::string, double>* m_base = nullptr;
    mutable size_t m_lookups = 0;
};

} // namespace kvon
