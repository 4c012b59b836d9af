// A design road selected in the live view, with the roads plug-in loaded as
// the program loads it: the road's grips are drawn where its PI is.

#include "Framework_display/DrawnFrameSupport.h"
#include "RoadsHighwaysUi/RoadEditFixture.h"

#include <QImage>

namespace {

class RoadGripsInTheDrawnView : public roadeditfixture::RoadEditFixture {
protected:
    void SetUp() override
    {
        RoadEditFixture::SetUp();
        if (HasFatalFailure())
            return;
        view->resize(dglevelground::kWidth, dglevelground::kHeight);
        view->show();
        ASSERT_TRUE(oriv::test::waitFor([&] { return view->renderedFrames() > 0 || !view->graphicsAvailable(); }));
        ASSERT_TRUE(view->graphicsAvailable()) << "no OpenGL: run under xvfb-run";
        gc->setSize(dglevelground::kWidth, dglevelground::kHeight);
        // High enough to see the whole road.
        gc->setViewPoint(kvon::ViewPoint({dglevelground::kX + 75, dglevelground::kY - 100, 350},
                                         {dglevelground::kX + 75, dglevelground::kY + 40, 0}, {0, 0, 1}));
    }
};

TEST_F(RoadGripsInTheDrawnView, ASelectedRoadShowsItsPIGrip)
{
    // The PI (150, 0) lies outside the arc that replaces the corner: the
    // selection's grip changes what is drawn there.
    const kvon::Vec3d piScreen = tool->localEdit2Screen_D(
        tool->world2LocalEditCS_D(kvon::Vec3d(dglevelground::kX + 150, dglevelground::kY, 0.5)));
    const QPointF pi(piScreen.x, piScreen.y);
    const QImage before = drawnframe::nextFrame(*view);
    ASSERT_TRUE(before.rect().contains(pi.toPoint())) << "the PI is in the view";

    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {road});
    edittoolsupport::settle(doc, *tool);
    auto* gizmo = dynamic_cast<kvon::DesignGeometryEditGizmo*>(tool->FindEditGizmo());
    ASSERT_TRUE(gizmo && gizmo->hasStatusLine()) << "the road's own gizmo";
    EXPECT_GT(drawnframe::changed(before, drawnframe::nextFrame(*view), pi), 20) << "the PI grip is drawn";
}

} // namespace
