#pragma once

// What a user typed into a search field, as a predicate over the texts of a
// record: every word must occur somewhere (ignoring case under a locale) and
// every quoted phrase must equal one text exactly. Test a record with reset,
// then update once per text, then isMatch. The null condition never matches;
// callers that show everything for an empty search test isNull first.

#include <locale>
#include <memory>
#include <string>

namespace kvon::uiplatform::controls {

class SearchCondition {
public:
    class Impl;

    SearchCondition();
    SearchCondition(const SearchCondition& other);
    SearchCondition& operator=(const SearchCondition& other);
    SearchCondition(SearchCondition&& other) noexcept;
    SearchCondition& operator=(SearchCondition&& other) noexcept;
    ~SearchCondition();

    // Lenient quoting; the null condition for a text without word or phrase.
    static SearchCondition ParseSearchString(const std::string& text, const std::locale& locale);
    // On success stores the condition and returns true; on a malformed text
    // (strict quoting only) or one without word or phrase returns false and
    // leaves `condition` as it was.
    static bool ParseSearchString(SearchCondition& condition, const std::string& text, const std::locale& locale,
                                  bool lenient);
    static SearchCondition ValueEquals(std::string phrase);
    static SearchCondition ValueContainsIgnoreCase(std::string word, std::locale locale);
    // Flat: the children of an And operand join the result's list in order.
    static SearchCondition And(SearchCondition&& first, SearchCondition&& second);

    // `key` names the text for the caller; no condition reads it.
    void update(const std::string& key, const std::string& value);
    bool isMatch() const;
    void reset();
    bool isNull() const;

    // 0 value equals, 1 contains ignoring case, 2 and; -1 for null.
    int kind() const;
    // The children of an And condition (0 for any other).
    size_t childCount() const;

    friend bool operator==(const SearchCondition& left, const SearchCondition& right);

private:
    explicit SearchCondition(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
};

bool operator==(const SearchCondition& left, const SearchCondition& right);
inline bool operator!=(const SearchCondition& left, const SearchCondition& right)
{
    return !(left == right);
}

} // namespace kvon::uiplatform::controls
