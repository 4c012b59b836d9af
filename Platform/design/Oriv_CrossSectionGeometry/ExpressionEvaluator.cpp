#include "ExpressionEvaluator.h"

#include <muParser.h>

#include <cmath>

namespace kvon {

namespace {

// What the parser's variable factory sees of one evaluation.
struct ExpressionLookup {
    const std::map<std::string, double>* own;
    const std::map<std::string, double>* base;
    const std::string* text;
    size_t* lookups;
    // The parser binds variables by address: copies of the values used,
    // stable for the one evaluation.
    std::map<std::string, double> bound;
};

double* expressionLookupVariable(const char* name, void* data)
{
    auto* lookup = static_cast<ExpressionLookup*>(data);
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
    if (!found) {
        const size_t at = lookup->text->find(name);
        throw mu::ParserError(mu::ecUNASSIGNABLE_TOKEN, name, *lookup->text, at == std::string::npos ? -1 : int(at));
    }
    return &(lookup->bound[name] = *found);
}

} // namespace

bool ExpressionEvaluator::evaluate(const std::string& text, double& value, std::string& error) const
{
    ExpressionLookup lookup{&m_values, m_base, &text, &m_lookups, {}};
    try {
        mu::Parser parser;
        parser.SetVarFactory(expressionLookupVariable, &lookup);
        parser.DefineConst("pi", 3.14159265358979323846);
        parser.SetExpr(text);
        value = parser.Eval();
    } catch (const mu::Parser::exception_type& e) {
        error = "\"" + text + "\": " + e.GetMsg();
        return false;
    }
    if (!std::isfinite(value)) {
        error = "\"" + text + "\" gives no usable value";
        return false;
    }
    return true;
}

} // namespace kvon
