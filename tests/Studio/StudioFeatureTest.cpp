#include "StudioWindowTestApp.h"

#include <Studio/StudioFeature.h>
#include <Studio/StudioMainWindow.h>
#include <UIPlatform/API/service/UIPlatform.h>

using kvon::uiplatform::service::UIPlatform;
using kvon::uiplatform::studio::StudioContext;
using kvon::uiplatform::studio::StudioFeature;

namespace {

class StudioFeatureTest : public studiotest::StudioWindowFixture {};

TEST_F(StudioFeatureTest, TheFeatureMadeByTheFactoryOwnsTheMainWindow)
{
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
    EXPECT_FALSE(StudioFeature::Get());
    app->feature.reset();
    EXPECT_FALSE(window.isNull());
}

TEST_F(StudioFeatureTest, GetIsEmptyWithoutTheUIPlatform)
{
    ASSERT_NE(makeWindow(), nullptr);
    ASSERT_TRUE(StudioFeature::Get());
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
    Q_EMIT window->HomeScreenToggledSig(false);
    EXPECT_FALSE(context->getDocumentViewActive());

    context->documentViewActive()->setValue(kvon::Dom(true));
    Q_EMIT window->HomeScreenToggledSig(true);
    EXPECT_FALSE(context->getDocumentViewActive());

    // A value that is not a bool reads as false.
    context->documentViewActive()->setValue(kvon::Dom("yes"));
    EXPECT_FALSE(context->getDocumentViewActive());
}

} // namespace
