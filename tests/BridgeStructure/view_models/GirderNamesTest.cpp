/*
 * Checks positionalGirderName against exact names, first with the default texts over a table of
 * places and counts, then with no texts.
 */
#include <BridgeStructure/view_models/GirderNames.h>

#include <gtest/gtest.h>

namespace girdernamestest {

using namespace kvon::BridgeViewModels;

TEST(GirderNames, UnnamedGirdersAreNamedByTheirPlace)
{
    const auto texts = defaultGirderNameTexts();
    struct Case {
        int index, count;
        const char* name;
    };
    // Index 4 is the right exterior of 5 girders but the 4th interior of 30; a lone girder counts
    // as left. 11 to 13 and 111 take "th", though 21 and 101 take "st".
    const Case cases[] = {
        {0, 5, "Left Exterior"}, {1, 5, "1st Interior"},   {2, 5, "2nd Interior"},   {3, 5, "3rd Interior"},
        {4, 5, "Right Exterior"}, {0, 1, "Left Exterior"}, {11, 30, "11th Interior"}, {12, 30, "12th Interior"},
        {13, 30, "13th Interior"}, {21, 30, "21st Interior"}, {22, 30, "22nd Interior"}, {23, 30, "23rd Interior"},
        {24, 30, "24th Interior"}, {4, 30, "4th Interior"}, {20, 30, "20th Interior"}, {29, 30, "Right Exterior"},
        {111, 200, "111th Interior"}, {101, 200, "101st Interior"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(positionalGirderName(c.index, c.count, texts, "Girder"), c.name) << c.index << " of " << c.count;

    // Without the text it needs, the prefix and the number (none for an exterior girder).
    EXPECT_EQ(positionalGirderName(2, 5, {}, "Girder"), "Girder 2");
    // The comparison is exact, so the space after the prefix must stay.
    EXPECT_EQ(positionalGirderName(0, 5, {}, "Girder"), "Girder ");
}

} // namespace girdernamestest
