/*
 * Supplies two fixed names as function-local statics, each built on first use and then shared by
 * reference.
 */
#include "LandArea.h"

namespace kvon {

const std::wstring& LandArea::_ManualGradingBehavior()
{
    static const std::wstring name = L"ManualGradingBehavior";
    return name;
}

const std::wstring& LandArea::_RuleGradingBehavior()
{
    static const std::wstring name = L"RuleGradingBehavior";
    return name;
}

} // namespace kvon
