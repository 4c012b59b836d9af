// The density slider on the heads-up display: value and spacing tied by
// spacing = 51 - value / 2, slider moves handed on as spacings, and the
// widget placed only once the display has loaded it.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/KvonApplication.h>
#include <Framework/Tools/DrawTools/DensityGizmo.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/HUDBaseGizmo.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Services/CmdDispatch.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace densitytest {

// Records the movie calls; answers `loaded` to the widget question.
class RecordingHud : public kvon::HUDBaseGizmo {
public:
    RecordingHud() : HUDBaseGizmo(nullptr, nullptr, L"HUD.swf") {}
    bool CallActionScript(const char* function, const kvon::Dom&, kvon::Dom* result) override
    {
        calls.push_back(function);
        if (result && std::string(function) == "IsWidget")
            *result = kvon::Dom(loaded);
        return true;
    }
    int count(const std::string& function) const { return int(std::count(calls.begin(), calls.end(), function)); }
    std::vector<std::string> calls;
    bool loaded = false;
};

class HudView : public viewtest::TestView {
public:
    kvon::HUDBaseGizmo* HUD() override { return &hud; }
    RecordingHud hud;
};

class DensitySlider : public viewtest::DocumentViewBase {
protected:
    void SetUp() override
    {
        openView([this] { return view = new HudView; });
        ASSERT_TRUE(view);
        tool.attachView(view);
    }
    void TearDown() override
    {
        tool.detachView();
        DocumentViewBase::TearDown();
    }
    QPointer<HudView> view;
    kvon::EditTool tool;
};

} // namespace densitytest

using densitytest::DensitySlider;

TEST_F(DensitySlider, SliderValuesAndSpacingsFollowOneAnother)
{
    std::vector<double> asked;
    const kvon::BBox<3, float> box(kvon::Vec3f(0, 0, 0), kvon::Vec3f(10, 10, 4));
    auto gizmo = std::make_unique<kvon::DensityGizmo>([&](double s) { asked.push_back(s); }, &tool, nullptr, 26.0,
                                                      box, 0.0f, 50.0f);
    EXPECT_DOUBLE_EQ(gizmo->sliderValue(), 50.0) << "spacing 26";
    struct Case {
        double value, spacing;
    };
    for (const Case& c : {Case{100, 1}, Case{0, 51}, Case{20, 41}}) {
        gizmo->setSliderValue(c.value);
        EXPECT_DOUBLE_EQ(gizmo->spacing(), c.spacing);
    }
    kvon::Dom moved = kvon::Dom::Array();
    moved.append(kvon::Dom(20.0));
    ASSERT_TRUE(kvon::KvonApplication::Instance()->CmdHandler().Exec("ID_Density_Slider", moved));
    EXPECT_EQ(asked, std::vector<double>{41.0}) << "slider at 20: spacing 41";

    EXPECT_EQ(view->hud.count("CallWidgetFunction"), 0) << "not loaded yet";
    gizmo->updatePosition();
    EXPECT_EQ(view->hud.count("CallWidgetFunction"), 0);
    view->hud.loaded = true;
    gizmo->updatePosition();
    EXPECT_EQ(view->hud.count("CallWidgetFunction"), 1) << "the first update after loading";

    gizmo.reset();
    EXPECT_FALSE(kvon::KvonApplication::Instance()->CmdHandler().RemoveHandler("ID_Density_Slider"))
        << "the handler leaves with the slider";
}
