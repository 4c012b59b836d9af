/*
 * Cuts style-sheet text into tokens in one pass from left to right and steps cursors over the
 * resulting list. Tokenize gathers ordinary characters into a word and flushes it before it stores
 * any other token, so the order is kept and each character lands in exactly one token. The cursor
 * functions tell whitespace by a token's first character and a comment by its first two. No state
 * is kept between calls, and a cursor is good only while its token list stays unchanged.
 */
#include "StyleSheetTokenizer.h"

#include <cwchar>

namespace kvon {
namespace uiplatform {
namespace styles {
namespace {

// Vertical tab (11) is deliberately not whitespace.
bool qssIsWhitespaceChar(wchar_t c)
{
    return c == L'\t' || c == L'\n' || c == L'\f' || c == L'\r' || c == L' ';
}

bool qssIsLineBreakChar(wchar_t c)
{
    return c == L'\n' || c == L'\f' || c == L'\r';
}

bool qssIsPunctuation(wchar_t c, const wchar_t* extra)
{
    switch (c) {
    case L'{': case L'}': case L'(': case L')': case L':': case L';': case L'=': case L'[': case L']':
        return true;
    default:
        break;
    }
    // wcschr also finds the terminating NUL, so without the test for it a NUL in the text would
    // count as a delimiter.
    return extra && c != L'\0' && std::wcschr(extra, c) != nullptr;
}

bool qssIsLineBreakToken(const std::wstring& token)
{
    // Looks at the first character alone, so a comment that spans several lines does not end the
    // line for the newline functions.
    return !token.empty() && qssIsLineBreakChar(token.front());
}

} // namespace

StyleSheetTokenizer::Tokens StyleSheetTokenizer::Tokenize(const std::wstring& text,
                                                          const wchar_t* extraDelimiters)
{
    Tokens tokens;
    std::wstring word;
    const auto flushWord = [&] {
        if (!word.empty()) {
            tokens.push_back(std::move(word));
            // A moved-from string has no specified value; the next word must start empty.
            word.clear();
        }
    };

    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const wchar_t c = text[i];
        if (qssIsWhitespaceChar(c)) {
            flushWord();
            size_t j = i + 1;
            if (c == L' ' || c == L'\t') {
                while (j < n && (text[j] == L' ' || text[j] == L'\t'))
                    ++j;
            } else if (c == L'\r' && j < n && text[j] == L'\n') {
                ++j;
            }
            // Line breaks are not merged: two LFs give two tokens, while CR LF gives one, so each
            // break token stands for one line end.
            tokens.push_back(text.substr(i, j - i));
            i = j;
        } else if (qssIsPunctuation(c, extraDelimiters)) {
            flushWord();
            tokens.emplace_back(1, c);
            ++i;
        } else if (c == L'"' || c == L'\'') {
            flushWord();
            size_t j = i + 1;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string.
            while (j < n && text[j] != c)
                j += text[j] == L'\\' ? 2 : 1;
            // The step of two can pass the end: for a quote, an "a" and a final backslash, n is 3
            // and j goes 1, 2, 4. An unclosed string takes the rest of the text.
            j = j < n ? j + 1 : n;
            tokens.push_back(text.substr(i, j - i));
            i = j;
        } else if (c == L'/' && i + 1 < n && text[i + 1] == L'*') {
            flushWord();
            // The closing "*/" is searched after the opening "/*", so "/*/"
            // does not close itself.
            const size_t close = text.find(L"*/", i + 2);
            // An unclosed comment also runs to the end of the text.
            const size_t j = close == std::wstring::npos ? n : close + 2;
            tokens.push_back(text.substr(i, j - i));
            i = j;
        } else {
            // A "/" that opens no comment ends up here and stays inside its word, as in "a/b".
            word.push_back(c);
            ++i;
        }
    }
    flushWord();
    return tokens;
}

std::wstring StyleSheetTokenizer::Assemble(const Tokens& tokens, bool leaveOutComments)
{
    std::wstring text;
    for (const std::wstring& token : tokens) {
        if (leaveOutComments && (token.empty() || token.compare(0, 2, L"/*") == 0))
            continue;
        text += token;
    }
    return text;
}

bool StyleSheetTokenizer::IsWhitespaceComment(const std::wstring& token)
{
    // The test for empty comes first, as front() of an empty string is undefined.
    return token.empty() || qssIsWhitespaceChar(token.front()) || token.compare(0, 2, L"/*") == 0;
}

bool StyleSheetTokenizer::Test(const std::wstring& token, const wchar_t* literal)
{
    return literal && token == literal;
}

bool StyleSheetTokenizer::Advance(Cursor& cursor, Cursor end)
{
    if (cursor == end)
        return false;
    ++cursor;
    while (cursor != end && IsWhitespaceComment(*cursor))
        ++cursor;
    return cursor != end;
}

bool StyleSheetTokenizer::AdvanceAndTest(Cursor& cursor, Cursor end, const wchar_t* literal)
{
    return Advance(cursor, end) && Test(*cursor, literal);
}

bool StyleSheetTokenizer::AdvanceOverNewline(Cursor& cursor, Cursor end)
{
    if (cursor == end)
        return false;
    // For the tokens "a", " ", LF, "b" with the cursor on "a", this function ends on "b" and
    // AdvanceUntilNewline on the LF; both answer false.
    if (qssIsLineBreakToken(*cursor++))
        return false;
    while (cursor != end) {
        if (!IsWhitespaceComment(*cursor))
            return true;
        if (qssIsLineBreakToken(*cursor++))
            return false;
    }
    return false;
}

bool StyleSheetTokenizer::AdvanceUntilNewline(Cursor& cursor, Cursor end)
{
    if (cursor == end)
        return false;
    if (qssIsLineBreakToken(*cursor++))
        return false;
    while (cursor != end) {
        if (!IsWhitespaceComment(*cursor))
            return true;
        // Tested before the step, so that the break is left for the caller.
        if (qssIsLineBreakToken(*cursor))
            return false;
        ++cursor;
    }
    return false;
}

bool StyleSheetTokenizer::RemoveTrailingTabSpace(Tokens& tokens)
{
    bool removed = false;
    while (!tokens.empty()) {
        const std::wstring& last = tokens.back();
        if (!last.empty() && last.front() != L' ' && last.front() != L'\t')
            break;
        tokens.pop_back();
        removed = true;
    }
    return removed;
}

} // namespace styles
} // namespace uiplatform
} // namespace kvon
