/*
 * Checks a preview feature by itself, without a manager, and then the check object that follows
 * one. The feature's state lives in properties holding Dom values, so the tests change it both
 * through the setters and through the properties. The rule they pin down is that a feature can be
 * enabled only while available, and that losing availability switches it off for good until
 * someone enables it again.
 */
#include <Framework/PreviewFeatures/PreviewFeature.h>
#include <Framework/PreviewFeatures/PreviewFeatureCheck.h>

#include <memory>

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
    // The refusal is reported through the return value, and the state stays as it was.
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
    // Counting the signals shows that the forced switch-off is announced to listeners, and exactly
    // once.
    int enabledChanges = 0;
    auto connection = feature.enabled().valueChanged.connect(
        [&](const PreviewFeature::Property*, const Dom&) { ++enabledChanges; });
    feature.setAvailable(false);
    EXPECT_FALSE(feature.isEnabled());
    EXPECT_EQ(enabledChanges, 1);
    // Coming back does not switch it on by itself.
    feature.setAvailable(true);
    EXPECT_FALSE(feature.isEnabled());
    // The handler refers to enabledChanges, which was declared after the feature and so is
    // destroyed before it; the connection is cut first.
    connection.disconnect();
}

TEST(PreviewFeature, PropertiesOfAnotherKindReadAsEmptyOrFalse)
{
    PreviewFeature feature("Id", "Name", "", "");
    // The getters do not convert: the number 3 reads as an empty name, and the text "yes" reads as
    // not available.
    feature.name().setValue(Dom(3));
    feature.available().setValue(Dom("yes"));
    EXPECT_EQ(feature.getName(), "");
    EXPECT_FALSE(feature.isAvailable());
}

TEST(PreviewFeatureCheck, PassesWhileItsFeatureIsAvailableAndEnabled)
{
    kvon::PreviewFeatureCheck check;
    EXPECT_EQ(check.state(), kvon::CheckState::Failing) << "no feature yet";

    auto feature = std::make_shared<PreviewFeature>("Id", "Name", "", "");
    // The weak pointer watches the feature's lifetime without prolonging it.
    std::weak_ptr<PreviewFeature> weak = feature;
    {
        kvon::PreviewFeatureCheck followed;
        followed.initialize(feature);
        EXPECT_TRUE(followed.isFalse());
        feature->setEnabled(true);
        EXPECT_TRUE(followed.isTrue());
        EXPECT_TRUE(followed.passed()->getValue().asBool());
        feature->setAvailable(false);
        EXPECT_TRUE(followed.isFalse());
        feature->setAvailable(true);
        // Availability alone is not enough for the check to pass again, since the feature came
        // back disabled.
        feature->setEnabled(true);
        EXPECT_TRUE(followed.isTrue());

        // Only the first feature counts.
        auto other = std::make_shared<PreviewFeature>("Other", "Other", "", "");
        // The other feature is disabled, so a check that switched over to it would turn false
        // here.
        followed.initialize(other);
        EXPECT_TRUE(followed.isTrue());
        // With the test's own pointer gone, the check is the only owner left.
        feature.reset();
        EXPECT_FALSE(weak.expired()) << "the check holds its feature";
    }
    // The check let go of its feature and left no handler behind.
    EXPECT_TRUE(weak.expired());
}
