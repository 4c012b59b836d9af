#include <Oriv_StormSeries/EquationParser.h>

#include <Oriv_Platform/Math/Formula.h>

#include <QString>

#include <cmath>

namespace solvane {

EquationParser::~EquationParser() = default;

bool ExprTkEquationParser::evaluate(const std::wstring& expression, double& value)
{
    kvon::Formula parser;
    std::string error;
    double result = 0.0;
    if (!parser.setExpression(QString::fromStdWString(expression).toStdString(), error) || !parser.evaluate(result, error)
        || !std::isfinite(result))
        return false;
    value = result;
    return true;
}

} // namespace solvane
