#include "StyleRuleIO.h"

namespace kvon {

bool StyleRuleIO::ReadStyleRules(const std::wstring& path, std::vector<ModelUpgrade::Version_15_0::StyleRule>& rules,
                                 std::wstring& error)
{
    return ModelUpgrade::Version_15_0::StyleRuleIO::ReadStyleRules(path, rules, error);
}

bool StyleRuleIO::WriteStyleRules(const std::wstring& path,
                                  const std::vector<ModelUpgrade::Version_15_0::StyleRule>& rules)
{
    return ModelUpgrade::Version_15_0::StyleRuleIO::WriteStyleRules(path, rules);
}

} // namespace kvon
