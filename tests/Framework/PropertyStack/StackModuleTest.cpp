// The stack session modules over a real model and view: switched off they
// do nothing; switched on the stack feature joins the UI platform with the
// model's own configuration folder, a change of that configuration is one
// undo step, and the reload after an undo is none.

#include "Framework/Views/ViewTestSupport.h"
#include "UIPlatform/API/PanelTestSupport.h"

#include <Framework/PropertyStack/StackModule.h>
#include <Framework/PropertyStack/StackUserSessionModule.h>

#include <UIPlatform/API/impl/Stack/Stack.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <gtest/gtest.h>

namespace {

using kvon::StackFeature;
using kvon::uiplatform::service::UIPlatform;

class StackModuleTest : public viewtest::DocumentViewFixture {
protected:
    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        if (!UIPlatform::IsInitialized())
            UIPlatform::Initialize(oriv::test::panels::shippedResources(), nullptr, true, false);
    }
    void TearDown() override
    {
        StackFeature::SetFeatureEnabled(false);
        if (UIPlatform::IsInitialized())
            UIPlatform::Instance().unregisterFeature(StackFeature::FEATURE_NAME);
        DocumentViewFixture::TearDown();
    }
};

TEST_F(StackModuleTest, SwitchedOffALoadRegistersNothing)
{
    ASSERT_FALSE(StackFeature::IsFeatureEnabled());
    kvon::StackModule module;
    module.onLoad();
    EXPECT_EQ(StackFeature::Get(), nullptr);
    EXPECT_FALSE(module.hasLogger());
    module.onUnload();
}

TEST_F(StackModuleTest, SwitchedOnTheStackJoinsWithTheModelsFolderAndItsChangesAreUndoSteps)
{
    kvon::StackUserSessionModule user;
    user.onLoad();
    ASSERT_TRUE(StackFeature::IsFeatureEnabled());

    kvon::StackModule module;
    module.onLoad();
    const std::shared_ptr<StackFeature> feature = StackFeature::Get();
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->rootPath(), doc->GetUnverPath() + L"Stack/");
    EXPECT_NE(kvon::uiplatform::stack::Stack::Instance(), nullptr);
    EXPECT_TRUE(module.hasLogger());

    // A user's change: one step of its own.
    doc->checkpoints.clear();
    feature->onRootPathContentChanged();
    ASSERT_EQ(doc->checkpoints.size(), 1u);
    EXPECT_EQ(doc->checkpoints[0].text, QStringLiteral("Stack configuration changed"));
    EXPECT_EQ(doc->checkpoints[0].type, kvon::UndoType_NoTileCache);

    // Undo and redo re-read the folder without a step.
    const int hash = feature->rootPathHash();
    Q_EMIT doc->UndoCompleted();
    Q_EMIT doc->RedoCompleted();
    EXPECT_EQ(feature->rootPathHash(), hash + 2);
    EXPECT_EQ(doc->checkpoints.size(), 1u);

    // A second load replaces, rather than doubles, what the first made.
    module.onLoad();
    doc->checkpoints.clear();
    StackFeature::Get()->onRootPathContentChanged();
    EXPECT_EQ(doc->checkpoints.size(), 1u);

    module.onUnload();
    EXPECT_EQ(StackFeature::Get(), nullptr);
    doc->checkpoints.clear();
    Q_EMIT doc->UndoCompleted();
    EXPECT_TRUE(doc->checkpoints.empty());
}

} // namespace
