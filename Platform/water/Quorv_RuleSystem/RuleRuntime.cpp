#include "RuleRuntime.h"

#include "RuleSession.h"

namespace RuleSystem {

RuleRuntime::~RuleRuntime() = default;

std::shared_ptr<RuleSession> RuleRuntime::CreateRuleSession()
{
    return std::make_shared<RuleSession>(shared_from_this());
}

std::shared_ptr<RuleRuntime> Utils::CreateRuleRuntime()
{
    return std::make_shared<RuleRuntime>();
}

} // namespace RuleSystem
