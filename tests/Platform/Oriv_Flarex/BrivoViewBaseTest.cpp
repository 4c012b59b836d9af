#include <Oriv_Flarex/BrivoViewBase.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

namespace {

class CountingViewBase : public kvon::BrivoViewBase {
public:
    kvon::ToolManager* GetToolManager() override { return nullptr; }
    int postInitializeCalls = 0;
    bool hadCanvasInPostInitialize = false;

protected:
    void PostInitialize() override
    {
        ++postInitializeCalls;
        hadCanvasInPostInitialize = canvas() != nullptr;
    }
};

} // namespace

TEST(BrivoViewBase, InitializeMakesTheCanvasOnceAndCallsPostInitialize)
{
    oriv::test::app();
    CountingViewBase view;
    EXPECT_EQ(view.canvas(), nullptr);
    EXPECT_FALSE(view.Initialize(L"", false)) << "a resource folder is needed";
    ASSERT_TRUE(view.Initialize(L"/res/", false));
    EXPECT_TRUE(view.hadCanvasInPostInitialize);
    EXPECT_FALSE(view.Initialize(L"/res/", false));
    EXPECT_EQ(view.postInitializeCalls, 1);

    view.resize(320, 200);
    auto* gc = dynamic_cast<kvon::BrivoGraphicsContext*>(view.canvas());
    ASSERT_NE(gc, nullptr);
    view.show();
    EXPECT_TRUE(oriv::test::waitFor([&] { return gc->width() == 320 && gc->height() == 200; }));

    view.UnInitialize();
    EXPECT_EQ(view.canvas(), nullptr);
    EXPECT_TRUE(view.Initialize(L"/res/", false)) << "a view may be initialised again after UnInitialize";
}
