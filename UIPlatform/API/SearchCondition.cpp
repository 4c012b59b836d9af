/*
 * Turns search text into a small tree of predicates and evaluates it over the texts of a record.
 * The tokeniser splits the text into words and quoted phrases, each becomes a leaf, and And joins
 * them into one flat node. Leaves remember a hit until reset, so different words may be found in
 * different texts of the same record. Copying clones the tree, including that progress, so each
 * condition can be used independently.
 */
#include <UIPlatform/API/SearchCondition.h>

#include <Oriv_Platform/Files/StringUtils.h>

#include <vector>

namespace kvon::uiplatform::controls {

namespace {

// One text of the current record; the wide copy is made once, on demand,
// and shared by all the words of a condition.
struct SearchConditionRecord {
    // Key and value are references to the caller's strings, so a record must not outlive the
    // update call that made it.
    const std::string& key;
    const std::string& value;
    std::wstring wideValue;
};

// Malformed arises only under strict quoting; lenient parsing finds a reading for every text.
enum class SearchConditionToken { Space, Word, Quoted, Malformed };

// A byte range of the source text. For a quoted piece it includes the quotes, which
// searchConditionPhrase strips.
struct SearchConditionPiece {
    SearchConditionToken kind;
    size_t start;
    size_t length;
};

} // namespace

// The node interface. The number from kind() stands in for a type test: it is checked before each
// static_cast to a concrete node, so every class needs its own value.
class SearchCondition::Impl {
public:
    virtual ~Impl() = default;
    virtual void reset() = 0;
    virtual void update(SearchConditionRecord& record) = 0;
    virtual bool isMatch() const = 0;
    virtual int kind() const = 0;
    virtual std::unique_ptr<Impl> clone() const = 0;
    virtual bool equals(const Impl& other) const = 0;
};

namespace {

// Matches when one whole text equals the phrase byte for byte, so case and surrounding spaces
// count.
class ValueEqualsImpl : public SearchCondition::Impl {
public:
    explicit ValueEqualsImpl(std::string phrase) : m_phrase(std::move(phrase)) {}
    void reset() override { m_matched = false; }
    // A hit is kept: later texts that differ do not clear it, only reset does.
    void update(SearchConditionRecord& record) override
    {
        if (!m_matched && record.value == m_phrase)
            m_matched = true;
    }
    bool isMatch() const override { return m_matched; }
    int kind() const override { return 0; }
    std::unique_ptr<Impl> clone() const override { return std::make_unique<ValueEqualsImpl>(*this); }
    bool equals(const Impl& other) const override
    {
        if (other.kind() != 0)
            return false;
        const auto& that = static_cast<const ValueEqualsImpl&>(other);
        // Progress takes part in equality, so two conditions with the same phrase differ while
        // only one of them has matched.
        return that.m_phrase == m_phrase && that.m_matched == m_matched;
    }

private:
    std::string m_phrase;
    bool m_matched = false;
};

// Matches when the word occurs anywhere inside a text. Both sides are lowered one wide character
// at a time, so case mappings that change the length are not covered.
class ValueContainsIgnoreCaseImpl : public SearchCondition::Impl {
public:
    ValueContainsIgnoreCaseImpl(const std::string& word, std::locale locale) : m_locale(std::move(locale))
    {
        // The word is lowered once here, which leaves only the record's text to be lowered during
        // the search.
        m_word = kvon::Utf8ToW(word);
        const auto& ctype = std::use_facet<std::ctype<wchar_t>>(m_locale);
        for (wchar_t& c : m_word)
            c = ctype.tolower(c);
    }
    void reset() override { m_matched = false; }
    void update(SearchConditionRecord& record) override
    {
        if (m_matched)
            return;
        // An empty wide copy next to a non-empty value means that no word has converted this text
        // yet.
        if (record.wideValue.empty() && !record.value.empty())
            record.wideValue = kvon::Utf8ToW(record.value);
        const std::wstring& text = record.wideValue;
        if (m_word.size() > text.size())
            return;
        const auto& ctype = std::use_facet<std::ctype<wchar_t>>(m_locale);
        // Tries every start at which the word still fits. For "car" in "My Cart" these are 0 to 4,
        // and the hit is at 3. An empty word matches at once, even in an empty text.
        for (size_t start = 0; start + m_word.size() <= text.size(); ++start) {
            size_t i = 0;
            while (i < m_word.size() && ctype.tolower(text[start + i]) == m_word[i])
                ++i;
            if (i == m_word.size()) {
                m_matched = true;
                return;
            }
        }
    }
    bool isMatch() const override { return m_matched; }
    int kind() const override { return 1; }
    std::unique_ptr<Impl> clone() const override { return std::make_unique<ValueContainsIgnoreCaseImpl>(*this); }
    bool equals(const Impl& other) const override
    {
        if (other.kind() != 1)
            return false;
        const auto& that = static_cast<const ValueContainsIgnoreCaseImpl&>(other);
        return that.m_word == m_word && that.m_locale == m_locale && that.m_matched == m_matched;
    }

private:
    std::wstring m_word;
    std::locale m_locale;
    bool m_matched = false;
};

// Holds two or more children when built by And, and none of them is itself an And node.
class AndImpl : public SearchCondition::Impl {
public:
    AndImpl() = default;
    // Needed by clone(): a vector of unique_ptr cannot be copied, so each child is cloned.
    AndImpl(const AndImpl& other)
    {
        for (const auto& child : other.m_children)
            m_children.push_back(child->clone());
    }
    void reset() override
    {
        for (auto& child : m_children)
            child->reset();
    }
    // Every child gets the same record, which is how the wide copy made by the first word serves
    // the others.
    void update(SearchConditionRecord& record) override
    {
        for (auto& child : m_children)
            child->update(record);
    }
    // Meaningful once all texts of the record have been passed to update, as each child may have
    // matched a different one.
    bool isMatch() const override
    {
        for (const auto& child : m_children) {
            if (!child->isMatch())
                return false;
        }
        return true;
    }
    int kind() const override { return 2; }
    std::unique_ptr<Impl> clone() const override { return std::make_unique<AndImpl>(*this); }
    bool equals(const Impl& other) const override
    {
        if (other.kind() != 2)
            return false;
        const auto& that = static_cast<const AndImpl&>(other);
        if (that.m_children.size() != m_children.size())
            return false;
        // Children are compared pairwise in order, so the same words in another order make an
        // unequal condition.
        for (size_t i = 0; i < m_children.size(); ++i) {
            if (!m_children[i]->equals(*that.m_children[i]))
                return false;
        }
        return true;
    }

    std::vector<std::unique_ptr<Impl>> m_children;
};

// Splits the text into adjacent pieces that cover it completely. For example, red "big car" gives
// a word at 0 of length 3, a space at 3 of length 1 and a quoted piece at 4 of length 9. The
// locale decides what counts as white space, tested char by char.
std::vector<SearchConditionPiece> searchConditionTokenise(const std::string& text, const std::locale& locale,
                                                          bool lenient)
{
    const auto& ctype = std::use_facet<std::ctype<char>>(locale);
    auto isSpace = [&ctype](char c) { return ctype.is(std::ctype_base::space, c); };
    const size_t n = text.size();
    std::vector<SearchConditionPiece> tokens;
    size_t pos = 0;
    // From `from`, a malformed token runs to the next white space.
    auto malformedTail = [&](size_t start, size_t from) {
        // The character at from already belongs to the bad token, so the scan starts one further.
        size_t end = from + 1;
        while (end < n && !isSpace(text[end]))
            ++end;
        tokens.push_back({SearchConditionToken::Malformed, start, end - start});
        return end;
    };
    while (pos < n) {
        const size_t start = pos;
        if (isSpace(text[pos])) {
            while (pos < n && isSpace(text[pos]))
                ++pos;
            tokens.push_back({SearchConditionToken::Space, start, pos - start});
        } else if (text[pos] == '"') {
            const size_t close = text.find('"', pos + 1);
            if (close == std::string::npos) {
                // A quote that is never closed takes the rest of the text, white space included:
                // as a phrase when lenient, as an error when strict.
                tokens.push_back(
                    {lenient ? SearchConditionToken::Quoted : SearchConditionToken::Malformed, start, n - start});
                pos = n;
            } else if (close + 1 == n || lenient || isSpace(text[close + 1])) {
                // A closing quote ends the piece even if more text follows directly, which only
                // lenient mode lets through. There "ab"cd gives a quoted piece of length 4 and a
                // word of length 2, while strict mode yields a single malformed piece of length 6.
                pos = close + 1;
                tokens.push_back({SearchConditionToken::Quoted, start, pos - start});
            } else {
                pos = malformedTail(start, close + 1);
            }
        } else {
            bool malformed = false;
            while (pos < n && !isSpace(text[pos])) {
                // Lenient mode treats a quote inside a word as an ordinary character, so ab"cd
                // stays one word.
                if (!lenient && text[pos] == '"') {
                    pos = malformedTail(start, pos);
                    malformed = true;
                    break;
                }
                ++pos;
            }
            // The malformed branch has already pushed its piece and moved pos, so pushing a word
            // too would cover the same text twice.
            if (!malformed)
                tokens.push_back({SearchConditionToken::Word, start, pos - start});
        }
    }
    return tokens;
}

// Strips the quotes from a quoted piece. A closed one of length 5, such as "a b", loses both and
// yields 3 characters; an unclosed lenient one of length 4 loses only the opening quote and yields
// the same 3.
std::string searchConditionPhrase(const std::string& text, const SearchConditionPiece& token, bool lenient)
{
    const size_t n = token.length;
    if (!lenient || (n >= 2 && text[token.start + n - 1] == '"'))
        return text.substr(token.start + 1, n >= 2 ? n - 2 : 0);
    // Reached for an unclosed piece. A lone quote has length 1 and gives an empty phrase.
    return text.substr(token.start + 1, n - 1);
}

} // namespace

SearchCondition::SearchCondition() = default;

SearchCondition::SearchCondition(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

SearchCondition::SearchCondition(const SearchCondition& other)
    : m_impl(other.m_impl ? other.m_impl->clone() : nullptr)
{
}

SearchCondition& SearchCondition::operator=(const SearchCondition& other)
{
    if (this != &other)
        m_impl = other.m_impl ? other.m_impl->clone() : nullptr;
    return *this;
}

SearchCondition::SearchCondition(SearchCondition&& other) noexcept = default;
SearchCondition& SearchCondition::operator=(SearchCondition&& other) noexcept = default;
SearchCondition::~SearchCondition() = default;

// The result flag can be ignored, because on failure the condition simply stays null.
SearchCondition SearchCondition::ParseSearchString(const std::string& text, const std::locale& locale)
{
    SearchCondition condition;
    ParseSearchString(condition, text, locale, true);
    return condition;
}

bool SearchCondition::ParseSearchString(SearchCondition& condition, const std::string& text,
                                        const std::locale& locale, bool lenient)
{
    // Built aside, so that a malformed piece found late cannot leave the caller with half a
    // condition.
    SearchCondition result;
    for (const SearchConditionPiece& token : searchConditionTokenise(text, locale, lenient)) {
        switch (token.kind) {
        case SearchConditionToken::Space:
            break;
        case SearchConditionToken::Word:
            // The first piece meets a null result and And returns it unchanged, so a single word
            // gives a plain contains condition without an And node around it.
            result = And(std::move(result), ValueContainsIgnoreCase(text.substr(token.start, token.length), locale));
            break;
        case SearchConditionToken::Quoted:
            result = And(std::move(result), ValueEquals(searchConditionPhrase(text, token, lenient)));
            break;
        case SearchConditionToken::Malformed:
            return false;
        }
    }
    // An empty or blank text ends up here. An empty quoted phrase does not: it is a real condition
    // that matches an empty text.
    if (result.isNull())
        return false;
    condition = std::move(result);
    return true;
}

SearchCondition SearchCondition::ValueEquals(std::string phrase)
{
    return SearchCondition(std::make_unique<ValueEqualsImpl>(std::move(phrase)));
}

SearchCondition SearchCondition::ValueContainsIgnoreCase(std::string word, std::locale locale)
{
    return SearchCondition(std::make_unique<ValueContainsIgnoreCaseImpl>(word, std::move(locale)));
}

// Consumes both operands. Null is the neutral element, so joining with it returns the other
// operand, and two nulls give null.
SearchCondition SearchCondition::And(SearchCondition&& first, SearchCondition&& second)
{
    if (first.isNull())
        return std::move(second);
    if (second.isNull())
        return std::move(first);
    // Extends the existing node in place: (a and b) with (c and d) becomes one node with a, b, c,
    // d.
    if (first.m_impl->kind() == 2) {
        auto* target = static_cast<AndImpl*>(first.m_impl.get());
        if (second.m_impl->kind() == 2) {
            auto* source = static_cast<AndImpl*>(second.m_impl.get());
            for (auto& child : source->m_children)
                target->m_children.push_back(std::move(child));
            second.m_impl.reset();
        } else {
            target->m_children.push_back(std::move(second.m_impl));
        }
        return std::move(first);
    }
    if (second.m_impl->kind() == 2) {
        auto* target = static_cast<AndImpl*>(second.m_impl.get());
        // Inserted at the front to keep the operands' order: a with (b and c) becomes a, b, c.
        target->m_children.insert(target->m_children.begin(), std::move(first.m_impl));
        return std::move(second);
    }
    auto both = std::make_unique<AndImpl>();
    both->m_children.push_back(std::move(first.m_impl));
    both->m_children.push_back(std::move(second.m_impl));
    return SearchCondition(std::move(both));
}

// The record lives for this one call, so the wide copy is shared by the words of this condition
// but not between calls.
void SearchCondition::update(const std::string& key, const std::string& value)
{
    if (!m_impl)
        return;
    SearchConditionRecord record{key, value, std::wstring()};
    m_impl->update(record);
}

// False for the null condition, and also before any text has been passed to update.
bool SearchCondition::isMatch() const
{
    return m_impl && m_impl->isMatch();
}

// Must run between records, since hits are kept and would otherwise count for the next one.
void SearchCondition::reset()
{
    if (m_impl)
        m_impl->reset();
}

bool SearchCondition::isNull() const
{
    return !m_impl;
}

int SearchCondition::kind() const
{
    return m_impl ? m_impl->kind() : -1;
}

// The kind test also covers null, which reports -1, so m_impl is only dereferenced for an And
// node.
size_t SearchCondition::childCount() const
{
    return kind() == 2 ? static_cast<const AndImpl*>(m_impl.get())->m_children.size() : 0;
}

// Two null conditions are equal, and a null one never equals a non-null one; testing this first
// keeps the dereference below valid.
bool operator==(const SearchCondition& left, const SearchCondition& right)
{
    if (!left.m_impl || !right.m_impl)
        return !left.m_impl && !right.m_impl;
    return left.m_impl->equals(*right.m_impl);
}

} // namespace kvon::uiplatform::controls
