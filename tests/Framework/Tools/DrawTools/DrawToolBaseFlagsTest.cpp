// A draw tool on a real document view whose model has a markup class: the
// label and markup flags follow the application's navigation flags, and the
// markup layer of the view's canvas follows them and the sketch-2-D mode.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/KvonApplication.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <Oriv_Data/Layer.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <gtest/gtest.h>

#include <memory>

using kvon::KvonApplication;

namespace drawtoolflagstest {

class DrawToolFlagsTest : public viewtest::DocumentViewFixture {
protected:
    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        gc = view->GetGC();
        ASSERT_NE(gc, nullptr);
        markupLayer = kvon::Layer::GetMarkupLayerID(model->Db());
        ASSERT_NE(markupLayer, -1);
        settings = model->Db()->GetModelSettings();
        ASSERT_NE(settings, nullptr);
        tool = std::make_unique<kvon::DrawToolBase>(); // connects to this test's application
    }
    void prepareDatabase(kvon::Database& db) override
    {
        ASSERT_NE(db.AddClass(kvon::Markup::DbTableName(), 300, kvon::Markup::Columns()), -1);
    }
    // Sends the flags as a change, even when they are the current ones.
    static void sendFlags(int flags)
    {
        KvonApplication* app = KvonApplication::Instance();
        app->SetNavigationFlags(flags ^ KvonApplication::NavLockAboveGround);
        app->SetNavigationFlags(flags);
    }

    kvon::BrivoGraphicsContext* gc = nullptr;
    int64_t markupLayer = -1;
    kvon::ModelSettings* settings = nullptr;
    // Outlives the view's teardown, which takes it off the tool stack.
    std::unique_ptr<kvon::DrawToolBase> tool;
};

} // namespace drawtoolflagstest

using drawtoolflagstest::DrawToolFlagsTest;

TEST_F(DrawToolFlagsTest, FlagBitsChooseLabelsAndMarkupsAndTheMarkupLayerFollows)
{
    EXPECT_FALSE(tool->ShowLabels());
    EXPECT_FALSE(tool->ShowMarkups());
    view->GetToolManager()->PushTool(tool.get(), false);
    ASSERT_TRUE(settings->setSketch2DMode(false));

    const struct {
        int flags;
        bool labels;
        bool markups;
    } cases[] = {{0, false, false}, {4, true, false}, {8, false, true}, {12, true, true},
                 // Bits of the navigation tool base change neither.
                 {0x1 | 0x2 | 0x10, false, false}};
    for (const auto& c : cases) {
        KvonApplication::Instance()->SetNavigationFlags(c.flags ^ KvonApplication::NavLockAboveGround);
        gc->setLayerVisible(markupLayer, !c.markups);
        KvonApplication::Instance()->SetNavigationFlags(c.flags);
        EXPECT_EQ(tool->ShowLabels(), c.labels) << c.flags;
        EXPECT_EQ(tool->ShowMarkups(), c.markups) << c.flags;
        EXPECT_EQ(gc->isLayerVisible(markupLayer), c.markups) << c.flags;
    }
    EXPECT_EQ(view->GetToolManager()->PopTool(), tool.get());
}

TEST_F(DrawToolFlagsTest, SketchModeKeepsTheMarkupLayerShownWithMarkupsOff)
{
    view->GetToolManager()->PushTool(tool.get(), false);
    ASSERT_TRUE(settings->setSketch2DMode(true));
    gc->setLayerVisible(markupLayer, false);
    sendFlags(KvonApplication::NavShowStatisticsInEditMode);
    EXPECT_FALSE(tool->ShowMarkups());
    EXPECT_TRUE(gc->isLayerVisible(markupLayer));

    ASSERT_TRUE(settings->setSketch2DMode(false));
    sendFlags(KvonApplication::NavShowStatisticsInEditMode);
    EXPECT_FALSE(gc->isLayerVisible(markupLayer));
    EXPECT_EQ(view->GetToolManager()->PopTool(), tool.get());
}

TEST_F(DrawToolFlagsTest, AttachingAppliesTheCurrentFlags)
{
    ASSERT_TRUE(settings->setSketch2DMode(false));
    sendFlags(KvonApplication::NavHighlightSketchedFeatures | KvonApplication::NavShowStatisticsInEditMode);
    // Detached, the tool keeps the flags and has no canvas to touch.
    EXPECT_TRUE(tool->ShowMarkups());
    gc->setLayerVisible(markupLayer, false);

    kvon::DrawToolBase attached;
    view->GetToolManager()->PushTool(&attached, false);
    EXPECT_TRUE(attached.ShowLabels());
    EXPECT_TRUE(attached.ShowMarkups());
    EXPECT_TRUE(gc->isLayerVisible(markupLayer));
    EXPECT_EQ(view->GetToolManager()->PopTool(), &attached);
}
