#include "JsEquationParser.h"

#include <WaterAndUtility/WaterCore/IWaterCoreServices.h>

#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Quorv_RuleSystem/ProceduralRuleSession.h>
#include <Quorv_RuleSystem/RuleRuntime.h>

#include <cmath>

namespace kvon {

JsEquationParser::JsEquationParser()
{
    if (const auto services = DynamicServiceManager::getService<WaterCore::IWaterCoreServices>())
        m_session = services->getRuleSession();
    if (!m_session) {
        KVON_LOG(Log::Warning, "Failed to get valid Procedural Rule Session from waterCoreServices...");
        m_runtime = RuleSystem::Utils::CreateRuleRuntime();
        m_session = ProceduralSystem::Utils::CreateProceduralRuleSession(m_runtime, nullptr);
    }
}

JsEquationParser::~JsEquationParser() = default;

bool JsEquationParser::evaluate(const std::wstring& expression, double& value)
{
    RuleSystem::RuleValue result;
    if (m_session) {
        try {
            result = m_session->EvaluateScript(ToUtf8(expression));
        } catch (const std::exception& e) {
            // Not arithmetic: the rainfall falls back to its own form.
            KVON_LOG(Log::Warning, "The script form of the equation is not arithmetic: " << e.what());
        }
    }
    if (result.kind() == RuleSystem::RuleValue::Kind::Double) {
        const double number = result.asNumber();
        if (std::isfinite(number)) {
            value = number;
            return true;
        }
        KVON_LOG(Log::Error, "Infinite intensify value, please check the equation.");
        return false;
    }
    KVON_LOG(Log::Error, "Invalid expression, please check the equation.");
    return false;
}

} // namespace kvon
