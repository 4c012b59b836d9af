/*
 * Converts style rules between UTF-8 JSON files and wide-string structs. Reading is all or
 * nothing: rules gather in a local list that replaces the caller's only after the last one passes.
 * Both directions must use the same member names, or a written file will not read back.
 */
#include "StyleRuleIO.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Files/StringUtils.h>

namespace kvon::ModelUpgrade::Version_15_0 {

bool StyleRuleIO::ReadStyleRules(const std::wstring& path, std::vector<StyleRule>& rules, std::wstring& error)
{
    kvon::Dom value;
    std::string reason;
    // A damaged rule file is reported, not set aside: it is the user's.
    if (SideFile::ReadJson(path, SideFile::RecordCap, value, &reason, std::wstring(), true) != SideFile::Status::Ok) {
        error = Utf8ToW(reason.empty() ? "The style rules could not be read." : reason);
        return false;
    }
    if (!value["rules"].isArray()) {
        error = L"The style rules file has no list of rules.";
        return false;
    }
    std::vector<StyleRule> read;
    for (const kvon::Dom& element : value["rules"].array()) {
        // One bad element rejects the whole file. Only the style member is required, and an empty
        // string passes; name, layer and expression are not checked.
        if (!element.isObject() || !element["style"].isString()) {
            error = L"A style rule names no style.";
            return false;
        }
        StyleRule rule;
        rule.name = Utf8ToW(element["name"].asString());
        rule.layer = Utf8ToW(element["layer"].asString());
        rule.expression = Utf8ToW(element["expression"].asString());
        rule.styleId = Utf8ToW(element["style"].asString());
        // A rule without this member counts as enabled, matching the default in StyleRule.
        rule.enabled = element["enabled"].asBool(true);
        read.push_back(rule);
    }
    rules = std::move(read);
    // Clears a message left from an earlier failed call.
    error.clear();
    return true;
}

bool StyleRuleIO::WriteStyleRules(const std::wstring& path, const std::vector<StyleRule>& rules)
{
    kvon::Dom value;
    kvon::Dom& list = value["rules"];
    // Set up front so that an empty rule list still writes an array, which ReadStyleRules insists
    // on.
    list = kvon::Dom::Array();
    for (const StyleRule& rule : rules) {
        kvon::Dom element;
        element["name"] = ToUtf8(rule.name);
        element["layer"] = ToUtf8(rule.layer);
        element["expression"] = ToUtf8(rule.expression);
        element["style"] = ToUtf8(rule.styleId);
        element["enabled"] = rule.enabled;
        list.append(std::move(element));
    }
    // Failure is reported by the result alone; unlike reading, no reason is passed on.
    return SideFile::WriteJson(path, value);
}

} // namespace kvon::ModelUpgrade::Version_15_0
