// One mapper per model for the process: what one adapter adds another
// still reads, a feature added again replaces its entry, and an unknown
// GUID is not found.

#include <Oriv_ModelCore/GuidToClassFeatureIdMapper.h>

#include <gtest/gtest.h>

using kvon::ClassFeatureID;
using kvon::GuidToClassFeatureIdMapper;

TEST(GuidToClassFeatureIdMapper, OneMapperPerModelThatOnlyGrows)
{
    // A model without a path has no mapper, so callers have to expect null.
    EXPECT_FALSE(GuidToClassFeatureIdMapper::GetMapperForModel(L""));
    const auto first = GuidToClassFeatureIdMapper::GetMapperForModel(L"/models/a/Data/");
    const auto again = GuidToClassFeatureIdMapper::GetMapperForModel(L"/models/a/Data/");
    const auto other = GuidToClassFeatureIdMapper::GetMapperForModel(L"/models/b/Data/");
    ASSERT_TRUE(first && other);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);

    const std::wstring pipe = L"{2f0c7a10-0000-4000-8000-000000000001}";
    EXPECT_TRUE(first->add(pipe, ClassFeatureID(12, 3)));
    // Added through the second handle, which is the same object, so the entry made through the
    // first must still be there.
    EXPECT_TRUE(again->add(L"{2f0c7a10-0000-4000-8000-000000000002}", ClassFeatureID(12, 4)));
    EXPECT_EQ(first->get(pipe), ClassFeatureID(12, 3)) << "a later adapter's entries leave it";
    EXPECT_TRUE(first->add(pipe, ClassFeatureID(12, 9)));
    EXPECT_EQ(again->get(pipe), ClassFeatureID(12, 9)) << "added again: replaced";
    // Three adds succeeded but the GUIDs are two: the repeated one took the place of its entry.
    EXPECT_EQ(first->size(), 2u);

    EXPECT_FALSE(other->get(pipe).isValid()) << "another model's mapper";
    // An empty GUID or a negative class id is refused, and the refused add leaves nothing behind:
    // looking up {x} gives -1 for both ids.
    EXPECT_FALSE(first->add(L"", ClassFeatureID(12, 5)));
    EXPECT_FALSE(first->add(L"{x}", ClassFeatureID(-1, 5)));
    EXPECT_EQ(first->get(L"{x}").classID, -1);
    EXPECT_EQ(first->get(L"{x}").featureID, -1);
}
