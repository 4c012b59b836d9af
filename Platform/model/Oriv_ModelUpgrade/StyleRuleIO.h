#pragma once

// Files of style rules (which style a feature of a layer takes when its
// attributes match an expression): our own JSON, {"rules": [{"name",
// "layer", "expression", "style", "enabled"}]}, written whole.

#include <string>
#include <vector>

namespace kvon::ModelUpgrade::Version_15_0 {

struct StyleRule {
    std::wstring name;
    std::wstring layer;
    std::wstring expression;
    std::wstring styleId;
    bool enabled = true;

    bool operator==(const StyleRule& other) const
    {
        return name == other.name && layer == other.layer && expression == other.expression
               && styleId == other.styleId && enabled == other.enabled;
    }
};

class StyleRuleIO {
public:
    // Replaces `rules` with the file's; false, with the reason in `error`
    // and `rules` untouched, for a missing, unreadable or malformed file.
    static bool ReadStyleRules(const std::wstring& path, std::vector<StyleRule>& rules, std::wstring& error);
    static bool WriteStyleRules(const std::wstring& path, const std::vector<StyleRule>& rules);
};

} // namespace kvon::ModelUpgrade::Version_15_0
