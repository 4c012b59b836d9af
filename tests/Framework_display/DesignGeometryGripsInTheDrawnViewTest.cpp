// The design-geometry edit grips as the live view draws them: once a
// dragged PI is stored, nothing grip-like is left where the PI was.

#include "DrawnFrameSupport.h"
#include "Framework/Tools/DesignGeometry/DesignGeometryEditFixture.h"
#include "Framework/Tools/DesignGeometry/DesignGeometryLevelGroundFixture.h"
#include "Framework/Tools/DrawTools/DrawToolTestSupport.h"
#include "Framework/Tools/DrawTools/EditToolTestSupport.h"

#include <Framework/SelectionSet.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ConstraintGripGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometryMarkupGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryHorizontalGrips.h>
#include <Framework/Tools/DrawTools/EditTool.h>

#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace dggripsdrawn {

// Adds a really drawn view to the edit fixture, so that simulated mouse events and the pixels they
// lead to can be checked together. The tests first store a line with drawLine, then select it and
// let the tool settle before they ask for its gizmo.
class DesignGeometryGripsInTheDrawnView : public dgeditfixture::DesignGeometryEditFixture {
protected:
    void SetUp() override
    {
        LevelGroundFixture::SetUp();
        // A fatal assertion in the called SetUp only returns from that function, so the failure
        // has to be checked here before going on.
        if (HasFatalFailure())
            return;
        view->resize(dglevelground::kWidth, dglevelground::kHeight);
        view->show();
        // The wait also ends when graphics turn out to be unavailable, so the next assertion
        // reports that at once instead of after a timeout.
        ASSERT_TRUE(oriv::test::waitFor([&] { return view->renderedFrames() > 0 || !view->graphicsAvailable(); }));
        ASSERT_TRUE(view->graphicsAvailable()) << "no OpenGL: run under xvfb-run";
        // The graphics context gets the same size as the widget, so projected points, mouse
        // positions and frame pixels share one grid.
        gc->setSize(dglevelground::kWidth, dglevelground::kHeight);
        pushEditTool();
    }
    // A line (0, 0) - (40, 0) - (40, 40) round the centre without a curve
    // (the default one fills both tangents and so refuses a PI move),
    // stored as one step.
    void drawLine(kvon::ClassFeatureID& line)
    {
        namespace dg = kvon::DesignGeometry;
        dg::DrawToolController controller(std::make_unique<kvon::DesignGeometryFeaturizerBase>(model->Db()));
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // The first point is given in model coordinates; the points added after it are offsets
        // from there.
        ASSERT_TRUE(controller.initialize(dg::PointData{kvon::Vec3d(dglevelground::kX, dglevelground::kY, 0), kvon::Vec3d(nan, nan, nan)},
                                          model->Db()->GetClassID(L"Railway")));
        ASSERT_TRUE(controller.addPoint(kvon::Vec3d(40, 0, 0)));
        ASSERT_TRUE(controller.addPoint(kvon::Vec3d(40, 40, 0)));
        controller.designGeometry()->deletePICurve(kvon::CONTROL_POINT_ID(1, 3, true, 0.0));
        line = controller.commitDesignGeometry();
        ASSERT_TRUE(line.isValid());
        // The checkpoint closes the creation as a step of its own, apart from the edit that a test
        // makes later.
        doc->UndoCheckpoint(QStringLiteral("New feature"), kvon::UndoType_Default);
    }
    QImage nextFrame() { return drawnframe::nextFrame(*view); }
    // The event is handled before this returns. `button` is the one that changed, so it is
    // NoButton for a move, while `held` gives the buttons down after the event: the left one
    // during a drag, none on release.
    void send(QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(view.data(), &event);
    }
    static int marked(const QImage& frame, const QPointF& at, const QColor& ground)
    {
        return drawnframe::marked(frame, at, ground);
    }
};

} // namespace dggripsdrawn

using dggripsdrawn::DesignGeometryGripsInTheDrawnView;

TEST_F(DesignGeometryGripsInTheDrawnView, NoGripIsDrawnWhereADraggedPIAndItsMidpointsWere)
{
    kvon::ClassFeatureID line;
    ASSERT_NO_FATAL_FAILURE(drawLine(line));

    // The ground's colour is taken well away from the line, which spans 0 to 40 in both
    // directions, and before anything is selected.
    const QColor ground = nextFrame().pixelColor(int(pixel(-60, -20).x()), int(pixel(-60, -20).y()));
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {line});
    edittoolsupport::settle(doc, *tool);
    auto* gizmo = dynamic_cast<kvon::DesignGeometryEditGizmo*>(tool->FindEditGizmo());
    ASSERT_TRUE(gizmo && gizmo->horizontalGrips());

    // Where the grips are drawn now: the PI and the tangents' middles.
    std::vector<QPointF> spots;
    QPointF pi;
    // Other grip types are skipped. One bend between two tangents leaves three spots: the PI at
    // (40, 0) and the middles at (20, 0) and (40, 20).
    for (unsigned i = 0; i < gizmo->horizontalGrips()->getGripCount(); ++i) {
        const auto grip = gizmo->horizontalGrips()->getGrip(i);
        const auto type = grip->getGripType();
        if (type != kvon::DesignGeom::eGripType::PointOfIntersection && type != kvon::DesignGeom::eGripType::MidPoint)
            continue;
        kvon::Vec3d p;
        ASSERT_TRUE(grip->getControlPoint(p));
        const kvon::Vec3d s = tool->localEdit2Screen_D(kvon::Vec3d(p.x, p.y, grip->Elevation() + 0.5));
        spots.emplace_back(s.x, s.y);
        if (type == kvon::DesignGeom::eGripType::PointOfIntersection)
            pi = spots.back();
    }
    ASSERT_EQ(spots.size(), 3u);
    const QImage selected = nextFrame();
    // Each spot has to be clearly marked now, or finding it empty after the drag would prove
    // nothing.
    for (const QPointF& at : spots)
        ASSERT_GT(marked(selected, at, ground), 20) << "a grip is drawn at " << at.x() << ", " << at.y();

    // The PI goes out, down and right: both tangents grow and leave the
    // spots by more than half the railway's drawn width (its tracks').
    send(QEvent::MouseMove, pi, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, pi, Qt::LeftButton, Qt::LeftButton);
    // The six moves end at 20 * 6 = 120 pixels each way, exactly where the button is then
    // released.
    for (int step = 1; step <= 6; ++step)
        send(QEvent::MouseMove, pi + QPointF(20.0 * step, 20.0 * step), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, pi + QPointF(120, 120), Qt::LeftButton, Qt::NoButton);
    edittoolsupport::settle(doc, *tool);
    // The pointer leaves the dropped PI, so that hovering does not affect the frame examined
    // below.
    send(QEvent::MouseMove, pi + QPointF(300, 150), Qt::NoButton, Qt::NoButton);
    edittoolsupport::settle(doc, *tool);
    // The old pointer is only compared here, not followed, because the edit is expected to have
    // replaced its gizmo.
    ASSERT_NE(tool->FindEditGizmo(), gizmo) << "the stored line has a new gizmo";
    // Each matching checkpoint adds one. The whole drag has to be a single undo step, however many
    // moves it took.
    std::size_t edits = 0;
    for (const auto& checkpoint : doc->checkpoints)
        edits += checkpoint.text == QStringLiteral("Edit horizontal geometry");
    EXPECT_EQ(edits, 1u);

    const QImage stored = nextFrame();
    for (const QPointF& at : spots)
        EXPECT_LE(marked(stored, at, ground), 4) << "something is still drawn at " << at.x() << ", " << at.y();
}

namespace dggripsdrawn {

// How many pixels of the column through `at` (20 up and down) show the
// markup's colour of a plan line.
int linePixelsAcross(const QImage& frame, const QPointF& at, const kvon::Color& line)
{
    // The column crosses a line that runs across the screen at a right angle, so the count is its
    // thickness in pixels. Rows outside the frame are skipped, and a pixel counts when each
    // channel is within 24 of the colour.
    int n = 0;
    const int x = int(std::lround(at.x()));
    for (int dy = -20; dy <= 20; ++dy) {
        const QPoint p(x, int(std::lround(at.y())) + dy);
        if (!frame.rect().contains(p))
            continue;
        const QColor c = frame.pixelColor(p);
        n += std::abs(c.red() - line.r) < 24 && std::abs(c.green() - line.g) < 24 && std::abs(c.blue() - line.b) < 24;
    }
    return n;
}

} // namespace dggripsdrawn

// The alignment is drawn over the edited line, and the element a click
// selects is drawn wider on screen than before.
TEST_F(DesignGeometryGripsInTheDrawnView, AClickedElementIsDrawnWider)
{
    kvon::ClassFeatureID drawn;
    ASSERT_NO_FATAL_FAILURE(drawLine(drawn));
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {drawn});
    edittoolsupport::settle(doc, *tool);
    auto* gizmo = dynamic_cast<kvon::DesignGeometryEditGizmo*>(tool->FindEditGizmo());
    ASSERT_TRUE(gizmo);
    ASSERT_FALSE(gizmo->markups().empty());
    // The colour comes from the markup itself and is used for both counts, so a selected element
    // has to keep it to be counted as wider.
    const kvon::Color line = gizmo->markups().front()->elementColor(kvon::DesignGeometryMarkupGizmo::LineColor);

    // The point lies on the first tangent, between its start at 0 and its middle at 20, so the
    // click meets the line and not the midpoint's grip.
    const QPointF at = pixel(8, 0);
    const int plain = dggripsdrawn::linePixelsAcross(nextFrame(), at, line);
    EXPECT_GE(plain, 1) << "the alignment is drawn";
    send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    edittoolsupport::settle(doc, *tool);
    // With the pointer moved away, the extra width has to come from the selection and not from
    // hovering.
    send(QEvent::MouseMove, pixel(-60, -20), Qt::NoButton, Qt::NoButton);
    edittoolsupport::settle(doc, *tool);
    const int selected = dggripsdrawn::linePixelsAcross(nextFrame(), at, line);
    EXPECT_GE(selected, plain + 2) << "drawn " << plain << " then " << selected << " pixels across";
}
