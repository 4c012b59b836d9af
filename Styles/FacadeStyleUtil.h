#pragma once

// The facade style definition of one building: a default style id and style
// ids that override it for single parts (by part index). Stored as text,
// either "Default;Style=1-3,5;Other=0" or a JSON object {"default",
// "overrides": [per part index]}; only the JSON form (or the bare default)
// is produced.

#include <Styles/FacadeStyle.h>

#include <cstdint>
#include <map>
#include <string>

namespace kvon {

class FacadeStyleUtil {
public:
    // Parts of one list item at most; a longer range is cut there (and logged).
    static constexpr int64_t MaxRangeParts = 10000;
    // Parts set by one list form at most, its items together (the same part
    // named twice counts twice); the items beyond are skipped (and logged).
    static constexpr int64_t MaxListParts = 100000;

    explicit FacadeStyleUtil(const wchar_t* definition);
    FacadeStyleUtil(const FacadeStyleUtil&) = default;
    FacadeStyleUtil(FacadeStyleUtil&&) = default;
    FacadeStyleUtil& operator=(const FacadeStyleUtil&) = default;
    FacadeStyleUtil& operator=(FacadeStyleUtil&&) = default;
    ~FacadeStyleUtil();

    const wchar_t* getDefaultStyle() const { return defaultStyle.c_str(); }
    void setDefaultStyle(const wchar_t* style);
    const wchar_t* getStyle(uint64_t partIndex) const;
    void setStyle(uint64_t partIndex, const wchar_t* style);
    const std::map<uint64_t, std::wstring>& overrideStyles() const { return overrides; }
    // Rebuilt after a change; the text is kept in the object.
    const wchar_t* getCombinedStyle() const;

    // Splits at the last ":"; without one, `first` is the text and `second` empty.
    static void DecodeStyle(const std::wstring& text, std::wstring& first, std::wstring& second);
    static std::wstring EncodeStyle(const std::wstring& first, const std::wstring& second);

    // The errors of the pattern over the arrangement's floor arrangements or
    // the theme's cells; empty when it is valid.
    static std::wstring IsValidPattern(const FacadeStyle::FacadeArrangement& arrangement, const std::wstring& pattern);
    static std::wstring IsValidPattern(const FacadeTheme& theme, const std::wstring& pattern);

private:
    void parseList(const std::wstring& definition);

    mutable std::wstring combinedStyle;
    std::wstring defaultStyle;
    std::map<uint64_t, std::wstring> overrides;
};

} // namespace kvon
