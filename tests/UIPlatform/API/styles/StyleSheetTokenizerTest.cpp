/*
 * Pins down how sheet text is cut into tokens and how cursors walk over them. The rule under
 * everything else is that no character is lost: joined again, the tokens give the original text,
 * so blanks, line breaks and comments are tokens too. The walking functions therefore have to step
 * over what is not significant, and they all move first and then look, so the token under the
 * cursor at the start is never reported.
 */
#include <UIPlatform/API/styles/StyleSheetTokenizer.h>

#include <gtest/gtest.h>

using kvon::uiplatform::styles::StyleSheetTokenizer;
using Tokens = StyleSheetTokenizer::Tokens;

namespace {

TEST(StyleSheetTokenizerTest, JoiningTheTokensGivesTheTextBack)
{
    // Odd input on purpose covers the ends: empty text, strings and comments that never close,
    // escaped quotes, and mixed line breaks. None of it may drop or change a character.
    const std::wstring texts[] = {
        L"",
        L"QPushButton#ok:hover { color: #ff0000; image: url(:/a/b.png); }\r\n",
        L"a { b: \"unterminated",
        L"a /* open comment",
        L"x\\\"y '\\'' \"a\\\\\" '",
        L"\t \v\f\r\r\n\n\n\r",
        L"/*/ still open */ word/*c*/word",
        L"@define accent #3366ff\n@use accent;",
    };
    for (const std::wstring& text : texts) {
        EXPECT_EQ(StyleSheetTokenizer::Assemble(StyleSheetTokenizer::Tokenize(text), false), text);
        // An extra separator changes where the text is cut but must not change what joining gives
        // back.
        EXPECT_EQ(StyleSheetTokenizer::Assemble(StyleSheetTokenizer::Tokenize(text, L","), false), text);
    }
}

TEST(StyleSheetTokenizerTest, SplitsIntoTheDocumentedKinds)
{
    struct Case {
        std::wstring text;
        // Characters that also become tokens of their own, or null for none: "1,2,3" is one token
        // without L"," and five with it.
        const wchar_t* extra;
        Tokens tokens;
    };
    const Case cases[] = {
        {L"QLabel{color:red;}", nullptr, {L"QLabel", L"{", L"color", L":", L"red", L";", L"}"}},
        {L"\r\n\n\r  \t ", nullptr, {L"\r\n", L"\n", L"\r", L"  \t "}},
        {L"a\vb\fc", nullptr, {L"a\vb", L"\f", L"c"}},
        {L"rgb(1, 2,3)", L",", {L"rgb", L"(", L"1", L",", L" ", L"2", L",", L"3", L")"}},
        {L"rgb(1,2,3)", L",", {L"rgb", L"(", L"1", L",", L"2", L",", L"3", L")"}},
        {L"rgb(1,2,3)", nullptr, {L"rgb", L"(", L"1,2,3", L")"}},
        {L"x\"a\\\"b\"y", nullptr, {L"x", L"\"a\\\"b\"", L"y"}},
        {L"a/*/b*/c", nullptr, {L"a", L"/*/b*/", L"c"}},
        {L"url(../img/a.png)", nullptr, {L"url", L"(", L"../img/a.png", L")"}},
        {L"[x=\"1\"]", nullptr, {L"[", L"x", L"=", L"\"1\"", L"]"}},
        {L"'open", nullptr, {L"'open"}},
    };
    // The narrowing copy in the message works because the texts are plain ASCII.
    for (const Case& c : cases)
        EXPECT_EQ(StyleSheetTokenizer::Tokenize(c.text, c.extra), c.tokens) << std::string(c.text.begin(), c.text.end());
}

TEST(StyleSheetTokenizerTest, AssembleCanLeaveOutComments)
{
    const Tokens tokens = StyleSheetTokenizer::Tokenize(L"a /* x */ b\n/*y*/c");
    // Only the comment goes: the blanks on both sides of it stay, which leaves two in a row.
    EXPECT_EQ(StyleSheetTokenizer::Assemble(tokens, true), L"a  b\nc");
}

TEST(StyleSheetTokenizerTest, AdvanceStepsToSignificantTokens)
{
    const Tokens tokens = StyleSheetTokenizer::Tokenize(L"a /*c*/\n b");
    auto cursor = tokens.cbegin();
    EXPECT_TRUE(StyleSheetTokenizer::Advance(cursor, tokens.cend()));
    EXPECT_EQ(*cursor, L"b");
    // Running out of tokens leaves the cursor at the end, and calling again there is allowed: it
    // returns false and does not move.
    EXPECT_FALSE(StyleSheetTokenizer::Advance(cursor, tokens.cend()));
    EXPECT_TRUE(cursor == tokens.cend());
    EXPECT_FALSE(StyleSheetTokenizer::Advance(cursor, tokens.cend()));

    cursor = tokens.cbegin();
    EXPECT_TRUE(StyleSheetTokenizer::AdvanceAndTest(cursor, tokens.cend(), L"b"));
    cursor = tokens.cbegin();
    // The cursor does reach "b"; the comparison fails because it respects case.
    EXPECT_FALSE(StyleSheetTokenizer::AdvanceAndTest(cursor, tokens.cend(), L"B"));
}

TEST(StyleSheetTokenizerTest, LineWalkersStopAtTheLineBreak)
{
    const Tokens tokens = StyleSheetTokenizer::Tokenize(L"; a /*c*/ b \r\nnext");
    const auto end = tokens.cend();

    // Over: visits nothing significant past the first, then eats the break.
    auto cursor = tokens.cbegin();
    EXPECT_TRUE(StyleSheetTokenizer::AdvanceOverNewline(cursor, end));
    EXPECT_EQ(*cursor, L"a");
    EXPECT_TRUE(StyleSheetTokenizer::AdvanceOverNewline(cursor, end));
    EXPECT_EQ(*cursor, L"b");
    EXPECT_FALSE(StyleSheetTokenizer::AdvanceOverNewline(cursor, end));
    EXPECT_EQ(*cursor, L"next");

    // Until: stops on the break itself.
    cursor = tokens.cbegin();
    std::wstring seen;
    // The ";" under the cursor at the start is missing from seen, since the walker moves before it
    // reports.
    while (StyleSheetTokenizer::AdvanceUntilNewline(cursor, end))
        seen += *cursor;
    EXPECT_EQ(seen, L"ab");
    EXPECT_EQ(*cursor, L"\r\n");
    // A break under the cursor ends the line at once.
    EXPECT_FALSE(StyleSheetTokenizer::AdvanceUntilNewline(cursor, end));
    // The same function first stopped on the break and now steps over it, so one call too many
    // carries a caller into the next line.
    EXPECT_EQ(*cursor, L"next");
    EXPECT_FALSE(StyleSheetTokenizer::AdvanceOverNewline(cursor, end));
    EXPECT_TRUE(cursor == end);
    EXPECT_FALSE(StyleSheetTokenizer::AdvanceOverNewline(cursor, end));
}

TEST(StyleSheetTokenizerTest, RemoveTrailingTabSpaceStopsAtBreaksAndComments)
{
    // An empty token counts as blank: the last three go in one call, and the line break stops the
    // removal. The second call finds nothing to remove and says so.
    Tokens tokens{L"a", L"\n", L" ", L"", L"\t "};
    EXPECT_TRUE(StyleSheetTokenizer::RemoveTrailingTabSpace(tokens));
    EXPECT_EQ(tokens, (Tokens{L"a", L"\n"}));
    EXPECT_FALSE(StyleSheetTokenizer::RemoveTrailingTabSpace(tokens));

    Tokens commented{L"a", L"/*c*/", L" "};
    EXPECT_TRUE(StyleSheetTokenizer::RemoveTrailingTabSpace(commented));
    EXPECT_EQ(commented, (Tokens{L"a", L"/*c*/"}));
}

TEST(StyleSheetTokenizerTest, SignificanceAndTest)
{
    EXPECT_TRUE(StyleSheetTokenizer::IsWhitespaceComment(L""));
    EXPECT_TRUE(StyleSheetTokenizer::IsWhitespaceComment(L"\f"));
    EXPECT_TRUE(StyleSheetTokenizer::IsWhitespaceComment(L"/* x */"));
    EXPECT_FALSE(StyleSheetTokenizer::IsWhitespaceComment(L"/x"));
    // This agrees with Tokenize, which keeps "a\vb" in one piece.
    EXPECT_FALSE(StyleSheetTokenizer::IsWhitespaceComment(L"\v"));
    EXPECT_TRUE(StyleSheetTokenizer::Test(L"url", L"url"));
    EXPECT_FALSE(StyleSheetTokenizer::Test(L"url", L"URL"));
    // A null text to compare with is allowed and matches nothing.
    EXPECT_FALSE(StyleSheetTokenizer::Test(L"url", nullptr));
}

} // namespace
