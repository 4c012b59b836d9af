#include <Framework/PreviewFeatures/PreviewFeature.h>

#include <gtest/gtest.h>

using kvon::Dom;
using kvon::PreviewFeature;

TEST(PreviewFeature, StartsAvailableAndDisabledWithItsTexts)
{
    PreviewFeature feature("Id", "Name", ":/Pictures/x.png", "<p>Text</p>");
    EXPECT_EQ(feature.getID(), "Id");
    EXPECT_EQ(feature.getName(), "Name");
    EXPECT_EQ(feature.getThumbnailPath(), ":/Pictures/x.png");
    EXPECT_EQ(feature.getDescription(), "<p>Text</p>");
    EXPECT_TRUE(feature.isAvailable());
    EXPECT_FALSE(feature.isEnabled());
    EXPECT_EQ(feature.enabled().getName(), "PreviewFeature.enabled");
    EXPECT_EQ(feature.available().getName(), "PreviewFeature.available");
    EXPECT_EQ(feature.name().getName(), "PreviewFeature.name");
    EXPECT_EQ(feature.description().getName(), "PreviewFeature.description");
}

TEST(PreviewFeature, CannotBeEnabledWhileUnavailable)
{
    PreviewFeature feature("Id", "Name", "", "");
    feature.setAvailable(false);
    EXPECT_FALSE(feature.setEnabled(true));
    EXPECT_FALSE(feature.isEnabled());
    // The same refusal for a binding that writes the property directly.
    EXPECT_FALSE(feature.enabled().setValue(Dom(true)));
    EXPECT_FALSE(feature.isEnabled());

    feature.setAvailable(true);
    EXPECT_TRUE(feature.setEnabled(true));
    EXPECT_TRUE(feature.isEnabled());
}

TEST(PreviewFeature, LosingAvailabilitySwitchesItOff)
{
    PreviewFeature feature("Id", "Name", "", "");
    ASSERT_TRUE(feature.setEnabled(true));
    int enabledChanges = 0;
    auto connection = feature.enabled().valueChanged.connect(
        [&](const PreviewFeature::Property*, const Dom&) { ++enabledChanges; });
    feature.setAvailable(false);
    EXPECT_FALSE(feature.isEnabled());
    EXPECT_EQ(enabledChanges, 1);
    // Coming back does not switch it on by itself.
    feature.setAvailable(true);
    EXPECT_FALSE(feature.isEnabled());
    connection.disconnect();
}

TEST(PreviewFeature, PropertiesOfAnotherKindReadAsEmptyOrFalse)
{
    PreviewFeature feature("Id", "Name", "", "");
    feature.name().setValue(Dom(3));
    feature.available().setValue(Dom("yes"));
    EXPECT_EQ(feature.getName(), "");
    EXPECT_FALSE(feature.isAvailable());
}
