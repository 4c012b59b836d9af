/*
 * Makes the main window through the test application and checks the studio feature that comes with
 * it: how it is found, what it gives access to and what outlives it. StudioFeature::Get() finds
 * the feature while it is registered with the UI platform, and its context carries the main window
 * and the documentViewActive value. Tests that take things down unregister the feature or shut the
 * platform down, then look at what remains. The last test drives the context with the window's
 * home screen signal.
 */
#include "StudioWindowTestApp.h"

#include <Studio/StudioFeature.h>
#include <Framework/Tools/DrawTools/GizmoDriver.h>
#include <Studio/StudioMainWindow.h>
#include <UIPlatform/API/service/UIPlatform.h>
#include <UIPlatform/Automation/UIManager.h>

using kvon::uiplatform::service::UIPlatform;
using kvon::uiplatform::studio::StudioContext;
using kvon::uiplatform::studio::StudioFeature;

namespace {

// Adds nothing to the fixture; it gives these tests their own suite name.
class StudioFeatureTest : public studiotest::StudioWindowFixture {};

TEST_F(StudioFeatureTest, TheFeatureMadeByTheFactoryOwnsTheMainWindow)
{
    // The feature does not exist until makeWindow() has run.
    EXPECT_FALSE(StudioFeature::Get());
    ASSERT_NE(makeWindow(), nullptr);

    std::shared_ptr<StudioFeature> feature = StudioFeature::Get();
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature, app->feature);
    EXPECT_EQ(feature->getName(), "studio");
    EXPECT_EQ(feature->mainWindow(), window.data());
    EXPECT_EQ(StudioMainWindow::Instance(), window.data());

    std::shared_ptr<StudioContext> context = feature->getStudioContext();
    ASSERT_TRUE(context);
    EXPECT_EQ(feature->getRoot(), context);
    EXPECT_EQ(context->getURI(), "gui://studio/");
    EXPECT_EQ(context->mainWindow(), window.data());

    // Unregistering the feature leaves the window to the application.
    UIPlatform::Instance().unregisterFeature("studio");
    // Empty although the application and this test still hold the object, so Get() goes by
    // registration, not by lifetime.
    EXPECT_FALSE(StudioFeature::Get());
    app->feature.reset();
    EXPECT_FALSE(window.isNull());
}

TEST_F(StudioFeatureTest, LoadingRegistersOneGizmoDriver)
{
    ASSERT_NE(makeWindow(), nullptr);
    auto& automation = kvon::ui::UIManager::Instance();
    const std::shared_ptr<kvon::ui::GizmoDriver> driver = automation.findDriver<kvon::ui::GizmoDriver>();
    ASSERT_TRUE(driver);
    // A second studio feature, loaded when the first has gone, keeps the driver.
    UIPlatform::Instance().unregisterFeature("studio");
    app->feature.reset();
    // The first window goes before makeWindow() is called again, so the second call has to build a
    // new window and feature.
    delete window.data();
    ASSERT_NE(makeWindow(), nullptr);
    EXPECT_EQ(automation.findDriver<kvon::ui::GizmoDriver>(), driver);
    // Finding the same driver would not reveal a second one beside it, so the instances are
    // counted as well.
    int gizmoDrivers = 0;
    for (kvon::ui::Driver* any : kvon::ui::Driver::getInstantiatedDrivers())
        gizmoDrivers += dynamic_cast<kvon::ui::GizmoDriver*>(any) ? 1 : 0;
    EXPECT_EQ(gizmoDrivers, 1);
}

TEST_F(StudioFeatureTest, GetIsEmptyWithoutTheUIPlatform)
{
    ASSERT_NE(makeWindow(), nullptr);
    ASSERT_TRUE(StudioFeature::Get());
    // The window is deleted while the platform it was made under is still up; the shutdown
    // follows.
    delete window.data();
    UIPlatform::Shutdown();
    EXPECT_FALSE(StudioFeature::Get());
}

TEST_F(StudioFeatureTest, DocumentViewActiveFollowsTheHomeScreenAndTheActiveView)
{
    ASSERT_NE(makeWindow(), nullptr);
    std::shared_ptr<StudioContext> context = app->feature->getStudioContext();
    ASSERT_TRUE(context->documentViewActive());
    // No document view exists: not active, whatever the home screen does.
    EXPECT_FALSE(context->getDocumentViewActive());
    // Leaving the home screen is not enough: without a document view the value stays false.
    Q_EMIT window->HomeScreenToggledSig(false);
    EXPECT_FALSE(context->getDocumentViewActive());

    // Set to true by hand first, so the false read after the signal must come from the signal's
    // handling and not from the earlier state.
    context->documentViewActive()->setValue(kvon::Dom(true));
    Q_EMIT window->HomeScreenToggledSig(true);
    EXPECT_FALSE(context->getDocumentViewActive());

    // A value that is not a bool reads as false.
    context->documentViewActive()->setValue(kvon::Dom("yes"));
    EXPECT_FALSE(context->getDocumentViewActive());
}

} // namespace
