#pragma once

// Turns selector text into a condition tree. Selector texts come from
// automation clients and are treated as data: anything malformed yields null
// (with a warning in the log), never a crash.

#include <UIPlatform/Automation/Condition.h>

#include <memory>
#include <string>

namespace kvon::ui::selector {

class ConditionParser {
public:
    static std::unique_ptr<Condition> parse(const char* text);
    // Up to the first NUL of the string.
    static std::unique_ptr<Condition> parse(const std::string& text);
};

} // namespace kvon::ui::selector
