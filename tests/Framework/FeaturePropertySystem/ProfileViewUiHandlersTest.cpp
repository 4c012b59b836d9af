// The profile view of a design geometry on the real profile-view graph: the
// finished profile, the ground, the PVI grips and the curve labels that the
// profile-view handlers draw, and a PVI dragged on the graph with the mouse
// moving the geometry's profile, or snapping back when the profile refuses.

#include "FeaturePropertyTestSupport.h"

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/FeaturePropertySystem/ProfileViewGripUiHandler.h>
#include <Framework/Graphs/GraphCanvas.h>
#include <Framework/Graphs/GraphFactory.h>
#include <Framework/Graphs/GraphPanel.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ProfileViewSession.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/ProfileViewFeaturePropertyProvider.h>
#include <Oriv_Platform/Services/FeatureToggles.h>

#include <common/TestSupport.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace dg = kvon::DesignGeometry;
using kvon::FeatureToggles;
using kvon::GraphCanvas;
using kvon::GraphFramework::GraphFactory;
using kvon::GraphFramework::GraphType;

namespace {

struct PvhToggle {
    PvhToggle() { FeatureToggles::instance().setEnabled(FeatureToggles::featureName<FeatureToggles::CDG>(), 6, true); }
    ~PvhToggle() { FeatureToggles::instance().clearOverride(FeatureToggles::featureName<FeatureToggles::CDG>(), 6); }
};

// A line of three PIs (200 m long) with a crest: PVIs at 0, 100 (a 40 m
// curve) and 200, and the ground a metre below.
struct PvhFixture {
    PvhToggle toggle;
    fpstest::PlanTool tool;
    std::shared_ptr<kvon::ConstraintManager> constraints = std::make_shared<kvon::ConstraintManager>();
    std::shared_ptr<kvon::GraphFramework::GraphPanel> panel;
    GraphCanvas* graph = nullptr;
    QWidget* widget = nullptr;

    PvhFixture()
    {
        oriv::test::app();
        constraints->horizontal() = kvon::DesignGeom::HAlignment({{0, 0}, {100, 0}, {100, 100}});
        constraints->vertical() = kvon::DesignGeom::VProfile({{0, 10, 0}, {100, 14, 40}, {200, 12, 0}});
        panel = GraphFactory::Instance().getGraph(GraphType::ProfileView);
        graph = panel ? panel->graphCanvas() : nullptr;
        widget = panel ? panel->graphCanvasWidget() : nullptr;
    }
    ~PvhFixture()
    {
        if (panel)
            panel->hide();
        GraphFactory::Instance().clearAll();
    }
    // A fixed, laid out range, so that pixels map to known graph points.
    void layOut()
    {
        panel->show();
        widget->window()->resize(900, 800);
        widget->window()->show();
        QApplication::processEvents();
        graph->zoomToBox(QRectF(-20, 0, 260, 30));
        QApplication::processEvents();
    }
    QPoint pixelOf(const QPointF& at) const
    {
        return graph->plotArea()->mapTo(widget, graph->toPixel(at).toPoint());
    }
    void mouse(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    void drag(const QPointF& from, const QPointF& to)
    {
        // The pixels as the drag starts: a pan moves the graph under them.
        const QPoint start = pixelOf(from), middle = pixelOf((from + to) / 2), end = pixelOf(to);
        mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, middle, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    }
    QPointF marker(const char* name) const
    {
        QPointF at(NAN, NAN);
        graph->markerPosition(QString::fromLatin1(name), at);
        return at;
    }
};

} // namespace

TEST(ProfileViewUiHandlers, AThreePILineWithAProfileShowsItsProfileGroundPVIsAndCurveLabel)
{
    PvhFixture f;
    ASSERT_TRUE(f.graph);
    kvon::ProfileViewSession session(&f.tool, f.constraints, {{0, 9}, {100, 13}, {200, 11}});

    // Finished profile and ground, both plain green lines.
    const QStringList curves = f.graph->curveNames();
    ASSERT_TRUE(curves.contains("ProfileView_Profile")) << curves.join(",").toStdString();
    ASSERT_TRUE(curves.contains("ProfileView_Ground"));
    EXPECT_EQ(f.graph->curveColour("ProfileView_Profile"), QColor(0x01, 0x75, 0x39));
    EXPECT_EQ(f.graph->curveColour("ProfileView_Ground"), QColor(0x01, 0x75, 0x39));
    const QVector<QPointF> profile = f.graph->curvePoints("ProfileView_Profile");
    ASSERT_GE(profile.size(), 17 + 2);
    EXPECT_EQ(profile.front(), QPointF(0, 10));
    EXPECT_EQ(profile.back(), QPointF(200, 12));
    for (const QPointF& p : profile) {
        double elevation = NAN;
        ASSERT_TRUE(f.constraints->vertical().elevationAt(p.x(), elevation));
        EXPECT_NEAR(p.y(), elevation, 1e-9) << p.x();
    }
    // The crest is rounded: under the PVI the curve lies below it.
    double crest = 0;
    f.constraints->vertical().elevationAt(100, crest);
    EXPECT_LT(crest, 14.0);
    EXPECT_EQ(f.graph->curvePoints("ProfileView_Ground").size(), 3);

    // A grip at every PVI, and the curve's length at its middle.
    EXPECT_EQ(f.marker("ProfileView_PVIGrip_0"), QPointF(0, 10));
    EXPECT_EQ(f.marker("ProfileView_PVIGrip_1"), QPointF(100, 14));
    EXPECT_EQ(f.marker("ProfileView_PVIGrip_2"), QPointF(200, 12));
    EXPECT_NEAR(f.marker("ProfileView_CurveLength_1").y(), crest, 1e-9);
    EXPECT_TRUE(f.graph->markerText("ProfileView_CurveLength_1").contains("40"))
        << f.graph->markerText("ProfileView_CurveLength_1").toStdString();
    EXPECT_EQ(f.graph->markerNames().size(), 4);
    // Only the profile-view handlers: the 3-D ones are the tool's manager's.
    EXPECT_EQ(session.manager()->handlerKinds(),
              (std::vector<int>{dg::HT_ProfileViewGrip, dg::HT_ProfileViewMarkup, dg::HT_ProfileViewAnnotation}));

    // The handlers take their items with them.
    session.manager()->clearAll({});
    EXPECT_TRUE(f.graph->curveNames().isEmpty());
    EXPECT_TRUE(f.graph->markerNames().isEmpty());
}

TEST(ProfileViewUiHandlers, APVIDraggedOnTheGraphMovesTheProfileAndARefusedMoveSnapsBack)
{
    PvhFixture f;
    ASSERT_TRUE(f.graph && f.widget);
    kvon::ProfileViewSession session(&f.tool, f.constraints);
    f.layOut();
    ASSERT_GT(f.graph->plotArea()->width(), 300);

    // Where the release lands, to the pixel.
    const QPointF target = f.graph->toGraph(f.graph->toPixel(QPointF(120, 16)).toPoint());
    f.drag(QPointF(100, 14), QPointF(120, 16));
    const kvon::DesignGeom::PVI& moved = f.constraints->vertical().pvi(1);
    EXPECT_NEAR(moved.station, target.x(), 1e-6);
    EXPECT_NEAR(moved.elevation, target.y(), 1e-6);
    EXPECT_NEAR(moved.station, 120, 0.5);
    EXPECT_EQ(moved.curveLength, 40);
    EXPECT_NEAR(f.marker("ProfileView_PVIGrip_1").x(), target.x(), 1e-9);
    EXPECT_NEAR(f.marker("ProfileView_CurveLength_1").x(), target.x(), 1e-9);
    EXPECT_TRUE(session.provider()->lastRefusal().empty());
    const QRectF after = f.graph->visibleBox();
    EXPECT_EQ(after, QRectF(-20, 0, 260, 30)) << "a grip drag does not pan";

    // Past the next PVI, before the first, or where the curve no longer
    // fits: the profile and the grip stay.
    const QPointF kept(moved.station, moved.elevation);
    for (const QPointF& to : {QPointF(230, 14), QPointF(-10, 14), QPointF(195, 14)}) {
        f.drag(kept, to);
        EXPECT_NEAR(f.constraints->vertical().pvi(1).station, kept.x(), 1e-9) << to.x();
        EXPECT_NEAR(f.marker("ProfileView_PVIGrip_1").x(), kept.x(), 1e-9) << to.x();
        EXPECT_FALSE(session.provider()->lastRefusal().empty()) << to.x();
    }
    EXPECT_FALSE(session.provider()->movePVI(1, NAN, 3));
    EXPECT_FALSE(session.provider()->movePVI(7, 50, 3));
    EXPECT_NEAR(f.constraints->vertical().pvi(1).station, kept.x(), 1e-9);

    // A press away from the grips pans as before.
    f.drag(QPointF(50, 5), QPointF(60, 5));
    EXPECT_NEAR(f.graph->visibleBox().left(), -30, 1.0);

    // Undo puts the PVI back where it was.
    ASSERT_TRUE(session.provider()->undo());
    EXPECT_EQ(f.constraints->vertical().pvi(1).station, 100);
    EXPECT_EQ(f.marker("ProfileView_PVIGrip_1"), QPointF(100, 14));
}
