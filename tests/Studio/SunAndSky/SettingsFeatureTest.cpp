// The "settings" UI feature and its context, which makes the Sun & Sky
// panel once.

#include "SunAndSkyTestSupport.h"

#include <Framework/DynamicSky/SunAndSky.h>
#include <Studio/SettingsContext.h>
#include <Studio/SettingsFeature.h>
#include <Studio/SunAndSkyPanel.h>
#include <Studio/SunAndSkyViewModel.h>

using kvon::SunAndSky;
using kvon::uiplatform::SettingsContext;
using kvon::uiplatform::SettingsFeature;
using kvon::uiplatform::service::UIPlatform;

namespace {

// Another feature that took the name.
class SettingsFeatureTestImpostor : public kvon::uiplatform::service::UIPlatformFeature {
public:
    // Registers under the same name as the real feature but is a different class, so a lookup that
    // went by name alone would return it.
    SettingsFeatureTestImpostor() : UIPlatformFeature("settings"), m_root(std::make_shared<kvon::uiplatform::widget::UIContext>(this)) {}
    std::shared_ptr<kvon::uiplatform::widget::UIContext> getRoot() const override { return m_root; }

private:
    std::shared_ptr<kvon::uiplatform::widget::UIContext> m_root;
};

using SettingsFeatureTest = sunskytest::UiPlatformFixture;

// A plain TEST without the fixture, because the platform must not be up here. The assertion stops
// the test if something earlier left it initialised.
TEST(SettingsFeatureNoPlatformTest, GetIsEmptyBeforeTheUiPlatformIsInitialised)
{
    ASSERT_FALSE(UIPlatform::IsInitialized());
    EXPECT_FALSE(SettingsFeature::Get());
}

TEST_F(SettingsFeatureTest, GetFindsTheRegisteredFeatureOfThisClassOnly)
{
    EXPECT_FALSE(SettingsFeature::Get());
    auto feature = std::make_shared<SettingsFeature>();
    EXPECT_EQ(feature->getName(), "settings");
    EXPECT_EQ(feature->getRoot().get(), feature->getContext());
    EXPECT_EQ(feature->getRoot()->getURI(), "gui://settings/");
    ASSERT_TRUE(UIPlatform::Instance().registerFeature(feature));
    EXPECT_EQ(SettingsFeature::Get(), feature);

    // The name has to be free before the impostor can register under it. Its registration is
    // asserted, so the empty result that follows comes from the class check and not from a missing
    // feature.
    UIPlatform::Instance().unregisterFeature("settings");
    EXPECT_FALSE(SettingsFeature::Get());
    ASSERT_TRUE(UIPlatform::Instance().registerFeature(std::make_shared<SettingsFeatureTestImpostor>()));
    EXPECT_FALSE(SettingsFeature::Get());
}

TEST_F(SettingsFeatureTest, TheContextMakesThePanelOnceAndItGoesWithTheFeature)
{
    // Both settings objects are locals declared ahead of the feature, so they are still alive
    // after it is reset.
    SunAndSky first(nullptr);
    SunAndSky second(nullptr);
    auto feature = std::make_shared<SettingsFeature>();
    SettingsContext* context = feature->getContext();
    EXPECT_EQ(context->getSunAndSkyPanel(), nullptr);

    context->createSunAndSkyPanel(&first);
    kvon::SunAndSkyPanel* panel = context->getSunAndSkyPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), context);
    EXPECT_EQ(panel->getURI(), "gui://settings/sunAndSky");
    EXPECT_EQ(panel->viewModel()->sunAndSky(), &first);

    // A second call with other settings changes nothing: the panel stays the same object and its
    // view model stays on the first settings.
    context->createSunAndSkyPanel(&second);
    EXPECT_EQ(context->getSunAndSkyPanel(), panel);
    EXPECT_EQ(panel->viewModel()->sunAndSky(), &first);

    // The panel's bindings end with it: the settings outlive the feature.
    feature.reset();
    // Changing a value would call any binding still attached, and that binding would reach into
    // the destroyed panel.
    EXPECT_TRUE(first.time()->setValue(kvon::Dom(10.0)));
}

} // namespace
