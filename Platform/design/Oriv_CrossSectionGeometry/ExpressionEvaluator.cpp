#include "ExpressionEvaluator.h"

#include <Oriv_Platform/Math/Formula.h>

#include <cmath>

namespace kvon {

namespace {

// What the parser's variable factory sees of one evaluation.
struct ExpressionLookup {
    const std::map<std::string, double>* own;
    const std::map<std::string, double>* base;
    size_t* lookups;
    // The parser binds variables by address: copies of the values used,
    // stable for the one evaluation.
    std::map<std::string, double> bound;
};

// Null for a name with no value, which the parse refuses.
double* expressionLookupVariable(const char* name, ExpressionLookup* lookup)
{
    ++*lookup->lookups;
    const double* found = nullptr;
    const auto own = lookup->own->find(name);
    if (own != lookup->own->end()) {
        found = &own->second;
    } else if (lookup->base) {
        const auto base = lookup->base->find(name);
        if (base != lookup->base->end())
            found = &base->second;
    }
    if (!found)
        return nullptr;
    return &(lookup->bound[name] = *found);
}

} // namespace

bool ExpressionEvaluator::evaluate(const std::string& text, double& value, std::string& error) const
{
    ExpressionLookup lookup{&m_values, m_base, &m_lookups, {}};
    Formula formula;
    formula.setLookup([&lookup](const char* name) { return expressionLookupVariable(name, &lookup); });
    std::string message;
    if (!formula.defineConstant("pi", 3.14159265358979323846, message) || !formula.setExpression(text, message)
        || !formula.evaluate(value, message)) {
        error = "\"" + text + "\": " + message;
        return false;
    }
    if (!std::isfinite(value)) {
        error = "\"" + text + "\" gives no usable value";
        return false;
    }
    return true;
}

} // namespace kvon
