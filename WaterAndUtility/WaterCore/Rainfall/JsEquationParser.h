#pragma once

// Evaluates the script form of a rainfall equation ("EquationJSForm") with
// the rule system's procedural session: arithmetic only. Any other script
// gives no value, logged, and the rainfall uses its own form.

#include <Oriv_StormSeries/EquationParser.h>

#include <memory>

namespace RuleSystem {
class ProceduralRuleSession;
class RuleRuntime;
} // namespace RuleSystem

namespace kvon {

class JsEquationParser : public solvane::EquationParser {
public:
    // Takes the water services' session; without them makes its own.
    JsEquationParser();
    ~JsEquationParser() override;

    // True and the value when the session yields a finite real number.
    bool evaluate(const std::wstring& expression, double& value) override;

private:
    std::shared_ptr<RuleSystem::RuleRuntime> m_runtime;
    std::shared_ptr<RuleSystem::ProceduralRuleSession> m_session;
};

} // namespace kvon
