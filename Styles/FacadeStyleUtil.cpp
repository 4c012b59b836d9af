/*
 * Turns the stored text of a facade style into a default style and a sparse map of overrides by
 * part index, and back into text. The constructor picks the JSON or the list reader, and both fill
 * the same members that the lookups use. The combined text is a cache: an empty string marks it
 * stale, the setters clear it on a real change, and getCombinedStyle rebuilds it on demand. The
 * pattern checks map ids to indices and leave the parsing to FacadePattern.
 */
#include "FacadeStyleUtil.h"

#include <Styles/FacadePattern.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

#include <algorithm>
#include <vector>

namespace kvon {

namespace {

std::wstring facadeUtilPatternErrors(const std::map<std::wstring, int>& symbols, const std::wstring& pattern)
{
    std::wstring error;
    const FacadePattern parsed = FacadePattern::ParsePatternString(pattern, symbols, &error);
    // The parser can return an invalid pattern without an error text. Callers read an empty result
    // as valid, so that case needs a message of its own.
    if (error.empty() && !parsed.isValid())
        return L"pattern is empty";
    return error;
}

} // namespace

FacadeStyleUtil::FacadeStyleUtil(const wchar_t* definition)
    : combinedStyle(definition ? definition : L"")
    , defaultStyle(combinedStyle)
{
    const std::wstring text = combinedStyle;
    if (!text.empty() && text[0] == L'{') {
        const Dom body = Dom::FromJson(ToUtf8(text));
        // Text that starts with a brace but is no JSON object stays whole as the default style,
        // with no overrides.
        if (!body.isObject())
            return;
        defaultStyle = body["default"].isString() ? Utf8ToW(body["default"].asString()) : std::wstring();
        const Dom& list = body["overrides"];
        // The array position is the part index, so null or empty entries are gaps that fall back
        // to the default: [null, "B"] overrides part 1 only.
        for (size_t i = 0; i < list.size(); ++i) {
            const Dom& item = list[i];
            if (item.isString() && !item.asString().empty())
                overrides[uint64_t(i)] = Utf8ToW(item.asString());
        }
        return;
    }
    parseList(text);
}

FacadeStyleUtil::~FacadeStyleUtil() = default;

void FacadeStyleUtil::parseList(const std::wstring& definition)
{
    std::vector<std::wstring> pieces;
    if (!StringUtils::Split(definition, L";", pieces))
        return;
    // This has to come before the items: until now the default is the whole text, and setStyle
    // compares with the default to decide whether to store or erase.
    setDefaultStyle(pieces[0].c_str());
    // Counted and logged once: a long text of bad items must not log itself
    // once per item.
    size_t invalidItems = 0;
    size_t cutRanges = 0;
    int64_t partsLeft = MaxListParts;
    size_t skippedItems = 0;
    for (size_t p = 1; p < pieces.size(); ++p) {
        std::vector<std::wstring> assignment;
        if (!StringUtils::Split(pieces[p], L"=", assignment) || assignment.size() != 2)
            continue;
        const std::wstring& style = assignment[0];
        std::vector<std::wstring> items;
        StringUtils::Split(assignment[1], L",", items);
        for (const std::wstring& item : items) {
            std::vector<std::wstring> bounds;
            StringUtils::Split(item, L"-", bounds);
            int64_t first = 0;
            int64_t last = 0;
            if (bounds.size() == 1) {
                first = last = StringUtils::String2Int(bounds[0], -1);
            } else if (bounds.size() == 2) {
                first = StringUtils::String2Int(bounds[0], -1);
                last = StringUtils::String2Int(bounds[1], -1);
            }
            if (first < 0 || first > last) {
                ++invalidItems;
                continue;
            }
            // A stored text must not make us set billions of parts.
            if (last - first >= MaxRangeParts) {
                ++cutRanges;
                // Both ends are included: 0-10000 names 10001 parts and becomes 0-9999.
                last = first + MaxRangeParts - 1;
            }
            if (partsLeft <= 0) {
                ++skippedItems;
                continue;
            }
            // The last item to fit is shortened to what is left: with 5000 parts left, 0-9999 sets
            // parts 0 to 4999 and the budget ends at 0.
            last = std::min(last, first + partsLeft - 1);
            partsLeft -= last - first + 1;
            for (int64_t k = first; k <= last; ++k)
                setStyle(uint64_t(k), style.c_str());
        }
    }
    if (invalidItems > 0)
        KVON_LOG(Log::Warning, L"invalid facade style definition detected: " << definition);
    if (cutRanges > 0)
        KVON_LOG(Log::Warning, L"facade style range cut to " << MaxRangeParts << L" parts (" << cutRanges
                                   << L" ranges): " << definition);
    if (skippedItems > 0)
        KVON_LOG(Log::Warning, L"facade style definition cut at " << MaxListParts << L" parts (" << skippedItems
                                   << L" items left out): " << definition);
}

void FacadeStyleUtil::setDefaultStyle(const wchar_t* style)
{
    // Copied before the cache is cleared, because the argument may point into this object, for
    // example at the result of getCombinedStyle.
    const std::wstring value = style ? style : L"";
    if (value == defaultStyle)
        return;
    combinedStyle.clear();
    defaultStyle = value;
}

const wchar_t* FacadeStyleUtil::getStyle(uint64_t partIndex) const
{
    const auto found = overrides.find(partIndex);
    return found != overrides.end() ? found->second.c_str() : defaultStyle.c_str();
}

void FacadeStyleUtil::setStyle(uint64_t partIndex, const wchar_t* style)
{
    const std::wstring value = style ? style : L"";
    if (value == getStyle(partIndex))
        return;
    combinedStyle.clear();
    // An override equal to the default is dropped, so a later list item naming the default style
    // undoes an earlier one: "A;B=1;A=1" leaves no overrides.
    if (value == defaultStyle)
        overrides.erase(partIndex);
    else
        overrides[partIndex] = value;
}

const wchar_t* FacadeStyleUtil::getCombinedStyle() const
{
    // The pointer returned here is into the cache and holds only until the next change of a style.
    if (!combinedStyle.empty())
        return combinedStyle.c_str();
    if (overrides.empty()) {
        combinedStyle = defaultStyle;
        return combinedStyle.c_str();
    }
    Dom body;
    body["default"] = ToUtf8(defaultStyle);
    Dom& list = body["overrides"];
    list.toArray();
    for (const auto& entry : overrides)
        list[size_t(entry.first)] = ToUtf8(entry.second);
    combinedStyle = Utf8ToW(body.ToJson(" ", " "));
    return combinedStyle.c_str();
}

void FacadeStyleUtil::DecodeStyle(const std::wstring& text, std::wstring& first, std::wstring& second)
{
    // The arguments text and first must be different strings, as first is written before second is
    // cut from text. "a:b:c" gives "a:b" and "c".
    const size_t colon = text.rfind(L':');
    if (colon == std::wstring::npos) {
        first = text;
        second.clear();
        return;
    }
    first = text.substr(0, colon);
    second = text.substr(colon + 1);
}

std::wstring FacadeStyleUtil::EncodeStyle(const std::wstring& first, const std::wstring& second)
{
    return second.empty() ? first : first + L":" + second;
}

std::wstring FacadeStyleUtil::IsValidPattern(const FacadeStyle::FacadeArrangement& arrangement,
                                             const std::wstring& pattern)
{
    std::map<std::wstring, int> symbols;
    // With a repeated id the later index wins.
    for (size_t i = 0; i < arrangement.floorArrangements.size(); ++i)
        symbols[arrangement.floorArrangements[i].id] = int(i);
    return facadeUtilPatternErrors(symbols, pattern);
}

std::wstring FacadeStyleUtil::IsValidPattern(const FacadeTheme& theme, const std::wstring& pattern)
{
    std::map<std::wstring, int> symbols;
    for (size_t i = 0; i < theme.cells.size(); ++i)
        symbols[theme.cells[i].id] = int(i);
    return facadeUtilPatternErrors(symbols, pattern);
}

} // namespace kvon
