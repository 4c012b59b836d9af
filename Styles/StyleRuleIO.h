#pragma once

// Style-rule files, read and written by the model-upgrade library.

#include <Oriv_ModelUpgrade/StyleRuleIO.h>

#include <string>
#include <vector>

namespace kvon {

class StyleRuleIO {
public:
    static bool ReadStyleRules(const std::wstring& path, std::vector<ModelUpgrade::Version_15_0::StyleRule>& rules,
                               std::wstring& error);
    static bool WriteStyleRules(const std::wstring& path,
                                const std::vector<ModelUpgrade::Version_15_0::StyleRule>& rules);
};

} // namespace kvon
