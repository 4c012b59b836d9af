#include "ExpressionEvaluator.h"

#include <muParser.h>

#include <cmath>

namespace kvon {

bool ExpressionEvaluator::evaluate(const std::string& text, double& value, std::string& error) const
{
    // The parser binds variables by address; a copy keeps this object const
    // and the addresses stable for the one evaluation.
    std::map<std::string, double> bound = m_values;
    try {
        mu::Parser parser;
        for (auto& entry : bound)
            parser.DefineVar(entry.first, &entry.second);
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
