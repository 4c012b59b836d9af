// A design road selected in the live view, with the roads plug-in loaded as
// the program loads it: the road's grips are drawn where its PI is, and the
// road's own edit gizmo shows the shipped start and end icons above its ends.

#include "Framework_display/DrawnFrameSupport.h"
#include "RoadsHighwaysUi/RoadEditFixture.h"

#include <Framework/KvonApplication.h>

#include <QColor>
#include <QImage>
#include <QString>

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

TEST_F(RoadGripsInTheDrawnView, TheRoadEditGizmoShowsTheStartAndEndCluesAtTheRoadsEnds)
{
    // The icons and their style as the program ships them.
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    const QString resources = app->GetResourceDataPath();
    ASSERT_TRUE(app->SetResourceDataPath(QStringLiteral(ORIV_SHIPPED_RESOURCES)));
    struct Restore {
        kvon::KvonApplication* app;
        QString path;
        ~Restore() { app->SetResourceDataPath(path); }
    } restore{app, resources};
    setCdg(true);
    const auto pixelOf = [&](double x, double y) {
        const kvon::Vec3d screen = tool->localEdit2Screen_D(
            tool->world2LocalEditCS_D(kvon::Vec3d(dglevelground::kX + x, dglevelground::kY + y, 0)));
        return QPointF(screen.x, screen.y);
    };
    // The icons stand above the ends (UiStyle.config), clear of the end grips.
    const QPointF start = pixelOf(0, 0) - QPointF(0, 16), end = pixelOf(150, 150) - QPointF(0, 16);
    // The icons' fills (Visual_Assets/Icons/RoadStart.png, RoadEnd.png).
    const QColor green(0x1e, 0x9e, 0x3a), red(0xc8, 0x28, 0x1e);
    const QImage before = drawnframe::nextFrame(*view);
    ASSERT_TRUE(before.rect().contains(start.toPoint()) && before.rect().contains(end.toPoint()));
    EXPECT_LT(drawnframe::coloured(before, start, green, 12), 5);
    EXPECT_LT(drawnframe::coloured(before, end, red, 12), 5);

    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {road});
    edittoolsupport::settle(doc, *tool);
    ASSERT_NE(dynamic_cast<kvon::DesignGeometryEditGizmoBase*>(tool->FindEditGizmo()), nullptr)
        << "the road's edit gizmo of the core's properties";
    const QImage editing = drawnframe::nextFrame(*view);
    EXPECT_GT(drawnframe::coloured(editing, start, green, 12), 60) << "the start icon above the road's start";
    EXPECT_GT(drawnframe::coloured(editing, end, red, 12), 60) << "the end icon above the road's end";
    EXPECT_LT(drawnframe::coloured(editing, start, red, 12), 5) << "each icon at its own end";
}

} // namespace
