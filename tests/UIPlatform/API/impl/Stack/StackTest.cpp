#include <UIPlatform/API/impl/Stack/Stack.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using kvon::uiplatform::stack::Stack;

namespace {

std::string stackTestBetween(const std::string& lower, const std::string& upper)
{
    return Stack::GenerateStackSortKeyBetween(lower, upper);
}

TEST(StackTest, SortKeysBetweenNeighbours)
{
    struct Case {
        const char* lower;
        const char* upper;
        const char* expected;
    };
    const Case cases[] = {
        {"", "", "m"},      {"m", "t", "p"},      {"m", "n", "mm"}, {"b", "c", "bm"},
        {"bz", "c", "bzm"}, {"m", "mab", "maam"}, {"a", "b", "am"}, {"y", "", "z"},
        {"", "ab", "aam"},  {"", "b", "am"},
    };
    for (const Case& c : cases) {
        const std::string lower = c.lower;
        const std::string upper = c.upper;
        const std::string key = stackTestBetween(lower, upper);
        EXPECT_EQ(key, c.expected) << "between \"" << lower << "\" and \"" << upper << "\"";
        EXPECT_NE(key.back(), 'a') << key;
        EXPECT_TRUE(lower.empty() || lower < key) << key;
        EXPECT_TRUE(upper.empty() || key < upper) << key;
        EXPECT_LE(key.size(), std::max(lower.size(), upper.size()) + 1) << key;
    }
}

TEST(StackTest, SortKeySequences)
{
    struct Sequence {
        const char* name;
        std::string start;
        std::function<std::string(const std::string&)> step;
        std::vector<std::string> expected;
    };
    const Sequence sequences[] = {
        {"appended at the end", "", [](const std::string& last) { return stackTestBetween(last, ""); },
         {"m", "t", "w", "y", "z", "zm", "zt", "zw", "zy", "zz", "zzm"}},
        {"prepended before m", "m", [](const std::string& first) { return stackTestBetween("", first); },
         {"g", "d", "b", "am", "ag", "ad", "ab", "aam", "aag", "aad"}},
        {"just below t, above m", "t", [](const std::string& upper) { return stackTestBetween("m", upper); },
         {"p", "n", "mm", "mg", "md", "mb", "mam", "mag"}},
        {"just above m, below t", "m", [](const std::string& lower) { return stackTestBetween(lower, "t"); },
         {"p", "r", "s", "sm", "st", "sw", "sy", "sz"}},
    };
    for (const Sequence& s : sequences) {
        std::vector<std::string> produced;
        std::string key = s.start;
        while (produced.size() < s.expected.size()) {
            key = s.step(key);
            produced.push_back(key);
        }
        EXPECT_EQ(produced, s.expected) << s.name;
    }
}

TEST(StackTest, EqualKeysEndTheWalk)
{
    // Nothing lies between equal keys; the answer is free, but it comes back.
    EXPECT_FALSE(stackTestBetween("mm", "mm").empty());
}

} // namespace
