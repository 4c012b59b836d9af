// The model-extent group box: typed boxes become the region only when they
// are boxes, "Use Entire Model" sets the region aside and brings it back,
// rectangles are told from polygons, and on a real document view the edit
// button runs the geometry editor over the region: Return takes the edited
// polygon, Escape keeps the region.

#include "Framework/Tools/GroundViewTestSupport.h"

#include <Framework/KvonApplication.h>
#include <Framework/Tools/DrawTools/GeometryEditGizmo.h>
#include <Framework/Tools/DrawTools/GeometryEditingManipulator.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Widgets/CityExtentWidget.h>

#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

namespace cityextenttest {

// Drives the model-extent widget without a user: type() stands in for keystrokes in a named line
// edit, ring() builds the closed polygons handed to setRegion() and isExtent(), and signal spies
// count what the widget reports. The first two tests need just the widget and a coordinate system,
// and initialize() has to come before a typed box can become a region. The last one shares the
// fixture's view between its cases, so each edit must hand the view back to its navigation tool.
// Close() adds the closing point, so five corners give six points.
std::shared_ptr<kvon::GeometryBuffer> ring(std::initializer_list<std::pair<double, double>> corners)
{
    auto g = std::make_shared<kvon::GeometryBuffer>();
    g->SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
    bool first = true;
    for (const auto& c : corners) {
        if (first)
            g->MoveTo(c.first, c.second);
        else
            g->LineTo(c.first, c.second);
        first = false;
    }
    g->Close();
    return g;
}

// setText() alone emits textChanged but not textEdited, which Qt keeps for a user's typing, so
// that signal is emitted by hand. The edit is found by its object name; a failed ASSERT leaves
// just this helper, and the calling test goes on.
void type(kvon::CityExtentWidget& widget, const char* field, const QString& text)
{
    auto* edit = widget.findChild<QLineEdit*>(QString::fromLatin1(field));
    ASSERT_NE(edit, nullptr) << field;
    edit->setText(text);
    Q_EMIT edit->textEdited(text);
}

} // namespace cityextenttest

TEST(CityExtentWidget, TypedBoxesAndTheEntireModelChoiceSetTheRegion)
{
    oriv::test::app();
    kvon::CityExtentWidget widget;
    QSignalSpy changed(&widget, &kvon::CityExtentWidget::regionChanged);
    cityextenttest::type(widget, "m_leMinX", "10");
    EXPECT_EQ(widget.region(), nullptr) << "without a database system no region is set";

    widget.initialize(kvon::SRSCoordSys::Create(L"EPSG:32633"), nullptr);
    // 10 to 30 makes a box; 30 to 10 has its minimum above its maximum and leaves no region; x
    // reads as 0, so 0 to 30 is a box again.
    const struct {
        const char* minX;
        const char* maxX;
        bool taken;
    } cases[] = {{"10", "30", true}, {"30", "10", false}, {"x", "30", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.minX) + " .. " + c.maxX);
        // Clears the region of the case before, or the reversed box would be judged on a leftover.
        widget.setRegion(nullptr);
        cityextenttest::type(widget, "m_leMinY", "5");
        cityextenttest::type(widget, "m_leMaxY", "8");
        cityextenttest::type(widget, "m_leMinX", c.minX);
        cityextenttest::type(widget, "m_leMaxX", c.maxX);
        ASSERT_EQ(widget.region() != nullptr, c.taken);
        if (c.taken) {
            const kvon::BBox2d box = widget.extent();
            EXPECT_DOUBLE_EQ(box.min.x, std::string(c.minX) == "x" ? 0.0 : 10.0) << "text not a number reads 0";
            EXPECT_DOUBLE_EQ(box.max.y, 8.0);
            EXPECT_TRUE(kvon::CityExtentWidget::isExtent(widget.region()));
        }
    }
    EXPECT_GE(changed.count(), 4);

    // Ticked: no extent, the region set aside; unticked: the region is back.
    const std::shared_ptr<kvon::GeometryBuffer> kept = widget.region();
    widget.setUseEntireModel(true);
    EXPECT_TRUE(widget.useEntireModel());
    EXPECT_EQ(widget.region(), nullptr);
    EXPECT_TRUE(widget.extent().isEmpty());
    QString message;
    EXPECT_FALSE(widget.extentValidInDbCS(message));
    EXPECT_FALSE(message.isEmpty());
    widget.setUseEntireModel(false);
    ASSERT_NE(widget.region(), nullptr);
    // Compared by value, so the widget may bring back the same geometry or an equal copy.
    EXPECT_EQ(*widget.region(), *kept);
    EXPECT_EQ(widget.findChild<QLineEdit*>("m_leMaxY")->text().toDouble(), 8.0);
}

TEST(CityExtentWidget, OnlyAClosedAxisAlignedRectangleIsAnExtentAndOnlyPolygonsCanBeEdited)
{
    oriv::test::app();
    using cityextenttest::ring;
    EXPECT_TRUE(kvon::CityExtentWidget::isExtent(ring({{0, 0}, {4, 0}, {4, 3}, {0, 3}})));
    // Four corners and a closing point, but the sides are slanted, so counting points is not
    // enough.
    EXPECT_FALSE(kvon::CityExtentWidget::isExtent(ring({{0, 0}, {4, 1}, {5, 3}, {1, 2}})));
    // Has the four corners of a rectangle plus a peak at (2, 4), which breaks the top side.
    EXPECT_FALSE(kvon::CityExtentWidget::isExtent(ring({{0, 0}, {4, 0}, {4, 3}, {2, 4}, {0, 3}})));
    EXPECT_FALSE(kvon::CityExtentWidget::isExtent(nullptr));

    kvon::CityExtentWidget widget;
    widget.initialize(kvon::SRSCoordSys::Create(L"EPSG:32633"), nullptr);
    auto* edit = widget.findChild<QPushButton*>("btnEditExtent");
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->isEnabled());
    const auto triangle = ring({{0, 0}, {4, 0}, {2, 3}});
    widget.setRegion(triangle.get());
    EXPECT_TRUE(edit->isEnabled()) << "a closed triangle has four points";
    const auto pentagon = ring({{0, 0}, {4, 0}, {5, 3}, {2, 5}, {-1, 3}});
    widget.setRegion(pentagon.get());
    EXPECT_FALSE(widget.findChild<QFrame*>("m_frameExtent")->isEnabled()) << "a polygon cannot be typed";
}

using CityExtentEditTest = groundview::GroundViewFixture;


TEST_F(CityExtentEditTest, TheEditButtonEditsTheRegionInTheViewAndReturnTakesIt)
{
    // The pentagon has six points with its closing one. Return keeps the vertex added on the way,
    // giving seven points and one change; Escape drops it, giving six and none.
    const struct {
        int key;
        size_t points;
        int changes;
    } cases[] = {{Qt::Key_Return, 7, 1}, {Qt::Key_Escape, 6, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key == Qt::Key_Return ? "Return" : "Escape");
        kvon::CityExtentWidget widget;
        widget.initialize(kvon::SRSCoordSys::Create(L"EPSG:32633"), nullptr);
        widget.setAllowSelectInScene(true, 9);
        const auto pentagon = cityextenttest::ring({{-20, -20}, {20, -20}, {25, 10}, {0, 25}, {-25, 10}});
        widget.setRegion(pentagon.get());
        // Attached after setRegion(), so that whatever the setup emits is not counted.
        QSignalSpy changed(&widget, &kvon::CityExtentWidget::regionChanged);
        QSignalSpy starting(&widget, &kvon::CityExtentWidget::startingInteractiveSelection);
        QSignalSpy finished(&widget, &kvon::CityExtentWidget::finishedInteractiveSelection);

        bool edited = false;
        // Queued before the click because click() comes back after the edit has ended: events are
        // still handled during the edit, and this lambda runs then. The locals it captures by
        // reference are alive throughout.
        QTimer::singleShot(0, [&] {
            auto* tool = dynamic_cast<kvon::GeometryEditingManipulator*>(view->GetToolManager()->CurrentTool());
            ASSERT_NE(tool, nullptr) << "the edit button puts the editing tool on the view";
            ASSERT_NE(tool->editGizmo(), nullptr);
            EXPECT_EQ(tool->Shape(), 1) << "a polygon region is edited as a polygon";
            // (0, -20) is the middle of the bottom side from (-20, -20) to (20, -20), so the new
            // vertex falls on an edge; the gizmo is given view pixels, not model coordinates.
            const QPointF at = pixel(0, -20);
            edited = tool->editGizmo()->AddVertex(float(at.x()), float(at.y()), false);
            QKeyEvent key(QEvent::KeyPress, c.key, Qt::NoModifier);
            tool->OnKeyDown(&key);
        });
        // A watchdog against a hung edit.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            // Ends the edit through the tool's own cancel signal, so that click() can return
            // instead of hanging the run.
            if (auto* tool = dynamic_cast<kvon::GeometryEditingManipulator*>(view->GetToolManager()->CurrentTool()))
                Q_EMIT tool->actionCanceled(tool);
        });
        watchdog.start(60000);
        widget.findChild<QPushButton*>("btnEditExtent")->click();

        EXPECT_TRUE(edited);
        ASSERT_NE(widget.region(), nullptr);
        EXPECT_EQ(widget.region()->point_count(), c.points);
        EXPECT_EQ(changed.count(), c.changes);
        EXPECT_EQ(starting.count(), 1);
        ASSERT_EQ(finished.count(), 1);
        EXPECT_FALSE(finished.front().front().toBool());
        EXPECT_EQ(view->GetToolManager()->CurrentTool(), &view->navigation);
    }
}
