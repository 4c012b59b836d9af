#pragma once

#include <string>
#include <vector>

namespace kvon {
namespace uiplatform {
namespace styles {

// Splits extended style-sheet text into tokens and walks token lists.
//
// The split is lossless: joining the tokens gives the text back character
// for character, so whatever no directive touches reaches Qt as written.
// Token kinds: whitespace (a run of spaces and tabs; CR with an optional LF;
// a single LF; a single FF), punctuation ({}():;=[] and any extra
// delimiter), quoted strings, /* comments */, and words (everything else,
// "/" and "," included).
//
// A token is significant unless it is empty, starts with whitespace or
// starts with "/*". The cursor functions skip what is not significant.
class StyleSheetTokenizer {
public:
    using Tokens = std::vector<std::wstring>;
    using Cursor = Tokens::const_iterator;

    StyleSheetTokenizer() = delete;

    // `extraDelimiters` (may be null) adds single-character punctuation.
    static Tokens Tokenize(const std::wstring& text, const wchar_t* extraDelimiters = nullptr);

    // The tokens joined; with `leaveOutComments` comment and empty tokens are
    // skipped while whitespace is kept.
    static std::wstring Assemble(const Tokens& tokens, bool leaveOutComments);

    static bool IsWhitespaceComment(const std::wstring& token);
    static bool IsWhitespaceComment(Cursor cursor) { return IsWhitespaceComment(*cursor); }

    static bool Test(const std::wstring& token, const wchar_t* literal);
    static bool Test(Cursor cursor, const wchar_t* literal) { return Test(*cursor, literal); }

    // Steps once, then over tokens that are not significant. True when the
    // cursor stands on a significant token; false at the end.
    static bool Advance(Cursor& cursor, Cursor end);
    // Advance, then Test of the token reached.
    static bool AdvanceAndTest(Cursor& cursor, Cursor end, const wchar_t* literal);

    // Consume the rest of the line. Both step past the token under the
    // cursor and stop on the next significant token of the same line (true).
    // At the line's break AdvanceOverNewline steps past it and
    // AdvanceUntilNewline stops on it (both false). A line break under the
    // cursor ends the line at once.
    static bool AdvanceOverNewline(Cursor& cursor, Cursor end);
    static bool AdvanceUntilNewline(Cursor& cursor, Cursor end);

    // Drops trailing tokens that are empty or start with a space or a tab;
    // a line break or a comment stops it. True when something was removed.
    static bool RemoveTrailingTabSpace(Tokens& tokens);
};

} // namespace styles
} // namespace uiplatform
} // namespace kvon
