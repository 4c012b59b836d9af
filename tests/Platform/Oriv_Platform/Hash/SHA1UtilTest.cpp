#include <Oriv_Platform/Hash/SHA1Util.h>

#include <gtest/gtest.h>

// Ids made from these digests name files that outlive the program, so the
// byte form of a wide text and the GUID text must never change.
TEST(SHA1Util, KnownDigestsAsGuidsAndWideTextAsUtf16)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* guid;
    };
    const Case cases[] = {
        // SHA-1 of the UTF-16LE bytes, computed outside: "" and a text with a
        // character outside the basic plane (a surrogate pair).
        {L"", L"DA39A3EE-5E6B-4B0D-3255-BFEF95601890"},
        {L"a\u00e9\u20ac\U0001D11E", L"A8202966-20D5-22C8-D41B-60B92265E453"},
    };
    for (const Case& c : cases) {
        kvon::SHA1Util sha;
        sha.append(std::wstring(c.text));
        EXPECT_EQ(sha.finish().toGuid(), c.guid);
    }

    kvon::SHA1Util bytes;
    bytes.append("ab", 2);
    bytes.append("c", 1);
    EXPECT_EQ(bytes.finish().toGuid(), L"A9993E36-4706-816A-BA3E-25717850C26C"); // SHA-1 of "abc"
    EXPECT_TRUE(kvon::SHA1Digest().isNull());
}
