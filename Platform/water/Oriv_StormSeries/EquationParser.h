#pragma once

// Evaluates a closed arithmetic expression (no free names) to a number.

#include <string>

namespace solvane {

class EquationParser {
public:
    virtual ~EquationParser();
    // True and the value when the expression gives a finite number; the
    // value is untouched otherwise.
    virtual bool evaluate(const std::wstring& expression, double& value) = 0;
};

// The engine's own evaluator: arithmetic, powers and the usual functions
// (muparser's built-in set: sqrt, exp, ln, log, sin, ...).
class ExprTkEquationParser : public EquationParser {
public:
    bool evaluate(const std::wstring& expression, double& value) override;
};

} // namespace solvane
