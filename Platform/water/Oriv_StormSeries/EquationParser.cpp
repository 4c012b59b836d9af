#include <Oriv_StormSeries/EquationParser.h>

#include <muParser.h>

#include <QString>

#include <cmath>

namespace solvane {

EquationParser::~EquationParser() = default;

bool ExprTkEquationParser::evaluate(const std::wstring& expression, double& value)
{
    try {
        mu::Parser parser;
        parser.SetExpr(QString::fromStdWString(expression).toStdString());
        const double result = parser.Eval();
        if (!std::isfinite(result))
            return false;
        value = result;
        return true;
    } catch (const mu::Parser::exception_type&) {
        return false;
    }
}

} // namespace solvane
