// The density slider over a real studio view: the box's density gizmo loads
// the HUD's slider panel, which shows the spacing's value once placed and
// turns letting go of the slider into a spacing; the panel goes with the
// gizmo.

#include "HUDTestSupport.h"

#include <Framework/Tools/DrawTools/DensityGizmo.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Studio/CanvasUI/HUDDensitySliderPanel.h>

#include <QSlider>

#include <memory>
#include <vector>

class DensitySliderPanelTest : public hudtest::HUDFixture {};

TEST_F(DensitySliderPanelTest, TheSliderShowsTheSpacingAndHandsOnAMoveAsASpacing)
{
    StudioView* view = showModel();
    ASSERT_TRUE(movie(view));
    kvon::EditTool tool;
    tool.attachView(view);
    std::vector<double> asked;
    kvon::BBox<3, float> box;
    box.extend(kvon::Vec3f(-10, -10, 0));
    box.extend(kvon::Vec3f(10, 10, 5));
    auto gizmo = std::make_unique<kvon::DensityGizmo>([&asked](double spacing) { asked.push_back(spacing); }, &tool,
                                                      nullptr, 26.0, box, 0.0f, 50.0f);
    settle();
    auto* panel = view->findChild<kvon::HUDDensitySliderPanel*>(QString(), Qt::FindChildrenRecursively);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->slider()->value(), 50) << "spacing 26";
    gizmo->updatePosition();
    settle();
    EXPECT_TRUE(panel->isVisibleTo(movie(view))) << "shown once placed";

    panel->slider()->setValue(20);
    EXPECT_TRUE(asked.empty()) << "only letting go changes the spacing";
    Q_EMIT panel->slider()->sliderReleased();
    settle();
    EXPECT_EQ(asked, std::vector<double>{41.0}) << "slider at 20: spacing 41";

    gizmo->setSpacing(1.0);
    settle();
    EXPECT_EQ(panel->slider()->value(), 100);

    gizmo.reset();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->findChild<kvon::HUDDensitySliderPanel*>(QString(), Qt::FindChildrenRecursively), nullptr);
    tool.detachView();
}
