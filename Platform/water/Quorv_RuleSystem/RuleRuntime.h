#pragma once

#include <memory>

namespace RuleSystem {

class RuleSession;

// Owner of the sessions' shared state; a session keeps its runtime alive.
class RuleRuntime : public std::enable_shared_from_this<RuleRuntime> {
public:
    virtual ~RuleRuntime();
    std::shared_ptr<RuleSession> CreateRuleSession();
};

namespace Utils {
std::shared_ptr<RuleRuntime> CreateRuleRuntime();
} // namespace Utils

} // namespace RuleSystem
