// The road profile's plot items on a real plot drawn offscreen: element
// colours along the finished ground, grade labels, PVI tangents and end
// markers, the PVI drag rule, and crossing markers.

#include <Studio/RoadProfile/RoadProfileCrossingSymbols.h>
#include <Studio/RoadProfile/RoadProfileFGCurve.h>
#include <Studio/RoadProfile/RoadProfilePviSymbols.h>

#include <Oriv_GraphPlot/GraphPlot.h>
#include <Oriv_GraphPlot/PlotAxes.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <array>
#include <cstdlib>
#include <memory>

namespace kvon {
namespace {

using uiplatform::service::UIPlatform;
using Curve = ModelCore::VerticalCurveProperties;

ConstraintManager::ProfileElem rppElem(int kind, std::vector<Vec2d> points, bool flag)
{
    ConstraintManager::ProfileElem e;
    e.kind = kind;
    e.points = std::move(points);
    e.flag = flag;
    return e;
}

// Lines are drawn antialiased: a pixel on one is near its colour.
bool rppNear(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 48 && std::abs(a.green() - b.green()) <= 48
           && std::abs(a.blue() - b.blue()) <= 48;
}

Curve rppPvi(double station, double elevation, double length = 0, double half = 0, double gradeIn = 0,
             double gradeOut = 0)
{
    Curve c;
    c.pviStation = station;
    c.pviElevation = elevation;
    c.length = length;
    c.pvcStation = station - half;
    c.pvcElevation = elevation - half * gradeIn;
    c.pvtStation = station + half;
    c.pvtElevation = elevation + half * gradeOut;
    return c;
}

class RoadProfileItemsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        for (int t = UT_Length; t < UT_Count; ++t)
            saved[t] = UIPlatform::GetUnit(static_cast<UnitType>(t));
        UIPlatform::SetUnit(UT_Length, UOM_Meter);
        plot = std::make_unique<GraphPlot>();
        plot->resize(800, 400);
        plot->showGridLines(false);
        plot->setCanvasBackground(QColor(128, 128, 128));
        plot->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(plot.get()));
        ASSERT_TRUE(plot->setAspectRatio(1.0));
    }

    void TearDown() override
    {
        plot.reset();
        for (int t = UT_Length; t < UT_Count; ++t)
            UIPlatform::SetUnit(static_cast<UnitType>(t), saved[t]);
    }

    QImage render()
    {
        plot->replot();
        return plot->canvas()->grab().toImage();
    }
    QPoint pixelOf(const QPointF& point) const { return PlotAxes::ToPixel(plot.get(), point).toPoint(); }

    // Pixels near that colour in a box around a plot point (offsets in pixels).
    int countColour(const QImage& image, const QPointF& at, const QRect& box, const QColor& colour) const
    {
        const QPoint centre = pixelOf(at);
        int count = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QPoint p = centre + QPoint(x, y);
                if (image.rect().contains(p) && rppNear(image.pixelColor(p), colour))
                    ++count;
            }
        return count;
    }

    std::unique_ptr<GraphPlot> plot;
    std::array<Unit, UT_Count> saved{};
};

TEST(RoadProfileFGCurveStyle, TheFirstElementCoveringAStationDecidesItsColour)
{
    RoadProfileFGCurve curve;
    curve.setProfileData({rppElem(1, {{0, 0}, {50, 1}}, false), rppElem(2, {{50, 1}, {100, 2}}, true),
                          rppElem(1, {{100, 2}, {150, 3}}, true), rppElem(2, {{120, 0}}, false),
                          rppElem(2, {{140, 0}, {160, 0}}, true)},
                         {});
    const struct {
        double station;
        int style;
    } cases[] = {
        {-0.0005, 2}, {-0.002, 0}, {25, 2},  {49.9995, 2}, {50, 1},  // an element's end belongs to the next
        {50.0005, 1}, {100, 0},    {130, 0}, {145, 0},     {155, 1}, // the earlier of two overlapping wins
        {160, 0},     {200, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(curve.elementStyleAt(c.station), c.style) << c.station;
}

TEST_F(RoadProfileItemsFixture, GradeLabelsSpanTheTangentsBetweenVerticalCurves)
{
    RoadProfileFGCurve curve;
    curve.setProfileData({}, {rppPvi(0, 10)});
    EXPECT_TRUE(curve.gradeLabels().empty());

    // A curve at 100, none at 200, one at 250 reaching back before 200, none at
    // 400.
    curve.setProfileData({}, {rppPvi(0, 10), rppPvi(100, 12, 20, 10, 0.02, -0.02), rppPvi(200, 10),
                              rppPvi(250, 12, 120, 60, 0.04, 0.0), rppPvi(400, 12)});
    const auto& labels = curve.gradeLabels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].start, QPointF(0, 10));
    EXPECT_EQ(labels[0].end, QPointF(90, 11.8));
    EXPECT_DOUBLE_EQ(labels[0].length, 90);
    EXPECT_NEAR(labels[0].grade, 0.02, 1e-12);
    EXPECT_EQ(labels[1].start, QPointF(110, 11.8));
    EXPECT_EQ(labels[1].end, QPointF(200, 10));
    EXPECT_NEAR(labels[1].grade, -0.02, 1e-12);
    EXPECT_EQ(labels[2].start, QPointF(310, 12));
    EXPECT_EQ(labels[2].end, QPointF(400, 12));
    EXPECT_EQ(labels[0].longText.text(), "90m @ 2.00 %");
    EXPECT_EQ(labels[0].shortText.text(), "2.00 %");
    EXPECT_EQ(labels[1].shortText.text(), "-2.00 %");

    UIPlatform::SetUnit(UT_Length, UOM_Foot);
    EXPECT_EQ(labels[0].longText.text(), "90m @ 2.00 %") << "re-worded only when asked";
    curve.updateGradeLabelTexts();
    EXPECT_EQ(labels[0].longText.text(), "295.28' @ 2.00 %");
}

TEST_F(RoadProfileItemsFixture, FinishedGroundIsColouredByElementInRunsSharingTheirEnds)
{
    RoadProfileFGCurve curve;
    // Black designed tangent, blue vertical curve, white undesigned piece;
    // the last sample (150) lies in no element yet closes the white run.
    curve.setProfileData({rppElem(1, {{0, 10}, {50, 10}}, true), rppElem(2, {{50, 10}, {100, 10}}, true),
                          rppElem(1, {{100, 10}, {150, 10}}, false)},
                         {});
    curve.setSamples(QVector<QPointF>{{0, 10}, {25, 10}, {50, 10}, {75, 10}, {100, 10}, {150, 10}});
    curve.setRenderHint(QwtPlotItem::RenderAntialiased, false); // a level line blurs over two rows
    ASSERT_TRUE(plot->addCurve(&curve));
    plot->zoomWindow(-10, 0, 160, 20, false);
    const QImage image = render();
    const QRect column(0, -2, 1, 5);
    EXPECT_GT(countColour(image, {25, 10}, column, Qt::black), 0);
    EXPECT_GT(countColour(image, {75, 10}, column, QColor(2, 129, 255)), 0);
    EXPECT_GT(countColour(image, {125, 10}, column, Qt::white), 0);
    EXPECT_GT(countColour(image, {145, 10}, column, Qt::white), 0);
    EXPECT_EQ(countColour(image, {125, 10}, column, Qt::black), 0);
}

TEST_F(RoadProfileItemsFixture, GradeLabelsSitAboveRisingAndBelowFallingTangentsWhenTheyFit)
{
    RoadProfileFGCurve curve;
    const std::vector<Curve> curves{rppPvi(0, 10), rppPvi(100, 12), rppPvi(200, 10), rppPvi(201, 10)};
    curve.setProfileData({rppElem(1, {{0, 10}, {201, 10}}, true)}, curves);
    curve.setSamples(QVector<QPointF>{{0, 10}, {100, 12}, {200, 10}, {201, 10}});
    ASSERT_TRUE(plot->addCurve(&curve));
    plot->zoomWindow(-10, -60, 210, 80, false);
    const QImage image = render();
    const QRect above(-20, -25, 40, 22), below(-20, 3, 40, 22);
    EXPECT_GT(countColour(image, {50, 11}, above, Qt::white), 0);
    EXPECT_EQ(countColour(image, {50, 11}, below, Qt::white), 0);
    EXPECT_GT(countColour(image, {150, 11}, below, Qt::white), 0);
    EXPECT_EQ(countColour(image, {150, 11}, above, Qt::white), 0);
    // A tangent of a few pixels has room for neither text.
    EXPECT_EQ(countColour(image, {200.5, 10}, QRect(-6, -25, 12, 50), Qt::white), 0);
}

TEST_F(RoadProfileItemsFixture, PviTangentsAndTheEndMarkerOfASelectedEndPvi)
{
    RoadProfilePviSymbols pvis;
    pvis.setPvis({rppPvi(0, 10), rppPvi(100, 10, 60, 30, 0.1, -0.1), rppPvi(200, 10)}, 0, 200);
    EXPECT_EQ(pvis.dataSize(), 3u);
    ASSERT_TRUE(plot->addSymbols(&pvis));
    plot->zoomWindow(-20, -50, 220, 50, false);
    QImage image = render();
    // The tangents reach two thirds of the way from the PVI to the curve's ends.
    EXPECT_GT(countColour(image, {85, 8.5}, QRect(-1, -2, 2, 4), Qt::yellow), 0);
    EXPECT_EQ(countColour(image, {75, 7.5}, QRect(-1, -2, 2, 4), Qt::yellow), 0);
    const QRect overFirst(-1, -28, 2, 12);
    EXPECT_EQ(countColour(image, {0, 10}, overFirst, Qt::white), 0);

    pvis.selectSymbol(0);
    image = render();
    EXPECT_GT(countColour(image, {0, 10}, overFirst, Qt::white), 0);
    pvis.setPvis(pvis.curves(), -5, 200);
    image = render();
    EXPECT_EQ(countColour(image, {0, 10}, overFirst, Qt::white), 0) << "the first PVI is off the start";
}

TEST_F(RoadProfileItemsFixture, DraggedPvisKeepEndsOnTheAlignmentAndSnapToThem)
{
    RoadProfilePviSymbols pvis;
    ASSERT_TRUE(plot->addSymbols(&pvis));
    plot->zoomWindow(0, -500, 1000, 500, false); // snaps within 9 m of an end
    plot->replot();
    const struct {
        const char* what;
        std::vector<double> stations;
        std::vector<int> selected;
        int dragged;
        QPointF pointer;
        std::vector<std::pair<int, QPointF>> moved;
    } cases[] = {
        {"first on the start moves only up", {0, 300, 600, 1000}, {0, 1}, 1, {350, 15}, {{0, {0, 15}}, {1, {300, 15}}}},
        {"last on the end moves only up", {0, 300, 600, 1000}, {2, 3}, 2, {650, 8}, {{2, {600, 8}}, {3, {1000, 8}}}},
        {"near the start snaps to it", {0, 300, 600, 1000}, {1, 2}, 1, {5, 10}, {{1, {0, 10}}, {2, {300, 10}}}},
        {"near the end snaps to it", {0, 300, 600, 1000}, {1}, 1, {995, 10}, {{1, {1000, 10}}}},
        {"a first PVI within 0.1 m lands on the start",
         {0.05, 300, 600, 1000},
         {0, 1},
         1,
         {299.98, 10},
         {{0, {0, 10}}, {1, {299.98, 10}}}},
        {"a last PVI within 0.1 m lands on the end",
         {0, 300, 600, 999.93},
         {2, 3},
         2,
         {600.02, 10},
         {{2, {600.02, 10}}, {3, {1000, 10}}}},
        {"an unselected dragged PVI moves nothing", {0, 300, 600, 1000}, {}, 1, {350, 20}, {}},
    };
    for (const auto& c : cases) {
        std::vector<Curve> curves;
        for (double s : c.stations)
            curves.push_back(rppPvi(s, 10));
        pvis.setPvis(curves, 0, 1000);
        pvis.clearSelectedSymbols();
        for (int i : c.selected)
            pvis.selectSymbol(i);
        QVector<std::pair<int, QPointF>> moved;
        EXPECT_EQ(pvis.moveSymbols(c.dragged, c.pointer, moved), !c.moved.empty()) << c.what;
        ASSERT_EQ(size_t(moved.size()), c.moved.size()) << c.what;
        for (size_t i = 0; i < c.moved.size(); ++i) {
            EXPECT_EQ(moved[int(i)].first, c.moved[i].first) << c.what;
            EXPECT_NEAR(moved[int(i)].second.x(), c.moved[i].second.x(), 1e-9) << c.what;
            EXPECT_NEAR(moved[int(i)].second.y(), c.moved[i].second.y(), 1e-9) << c.what;
            EXPECT_EQ(pvis.sample(size_t(c.moved[i].first)), moved[int(i)].second) << c.what;
        }
        if (c.moved.empty()) {
            EXPECT_EQ(pvis.sample(1), QPointF(300, 10)) << c.what;
        }
        EXPECT_DOUBLE_EQ(pvis.curves()[1].pviStation, 300) << "the curves wait for the model";
    }
}

TEST_F(RoadProfileItemsFixture, CrossingsOfRoadsAreMagentaAndEveryCrossingHasAMagentaLine)
{
    RoadProfileCrossingSymbols roads(205), others(17);
    EXPECT_EQ(roads.symbol()->brush().color(), QColor(Qt::magenta));
    EXPECT_EQ(roads.symbol()->size(), QSize(1, 1));
    EXPECT_EQ(others.symbol()->brush().color(), QColor(Qt::cyan));

    others.setCrossings({{ClassFeatureID(205, 7), {50, 0}}, {ClassFeatureID(205, 9), {150, 0}}});
    ASSERT_EQ(others.dataSize(), 2u);
    EXPECT_EQ(others.sample(1), QPointF(150, 0));
    ASSERT_TRUE(plot->addSymbols(&others));
    plot->zoomWindow(0, -100, 200, 100, false);
    const QImage image = render();
    for (double station : {50.0, 150.0}) {
        EXPECT_GT(countColour(image, {station, 0}, QRect(-1, -85, 2, 70), Qt::magenta), 0) << station;
        EXPECT_EQ(countColour(image, {station, 0}, QRect(-1, -120, 2, 25), Qt::magenta), 0) << station;
    }
}

} // namespace
} // namespace kvon
