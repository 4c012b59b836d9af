#pragma once

// Evaluates the script form of a rainfall equation ("EquationJSForm") with
// the rule system's procedural session, arithmetic only.

#include <Oriv_StormSeries/EquationParser.h>

namespace kvon {

class JsEquationParser : public solvane::EquationParser {
public:
    JsEquationParser();
    ~JsEquationParser() override;

    // True and the value when the session yields a finite real number. Until
    // the water services hand out the rule system's session there is none:
    // every evaluation fails, logged, and the rainfall uses its own form.
    bool evaluate(const std::wstring& expression, double& value) override;
};

} // namespace kvon
