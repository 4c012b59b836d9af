#include <Oriv_GraphPlot/GraphPlot.h>
#include <Oriv_GraphPlot/GraphPlotCurve.h>
#include <Oriv_GraphPlot/GraphPlotNavigator.h>
#include <Oriv_GraphPlot/GraphPlotScaleDraw.h>
#include <Oriv_GraphPlot/GraphPlotSymbols.h>
#include <Oriv_GraphPlot/PlotAxes.h>

#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_Platform/Units/UnitsManager.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <qwt_plot_canvas.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_div.h>

#include <cmath>
#include <map>

using namespace kvon;

namespace {

// QTest's mouseMove sends no buttons and may not reach an offscreen widget.
void graphPlotDragTo(QWidget* widget, const QPoint& at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

class GraphPlotFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        plot = std::make_unique<GraphPlot>();
        plot->resize(600, 400);
        plot->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(plot.get()));
        symbols = std::make_unique<GraphPlotSymbols>(QwtSymbol::Rect, Qt::blue);
        symbols->setSamples(QVector<QPointF>{{10, 5}, {50, 8}, {90, 6}});
        ASSERT_TRUE(plot->addSymbols(symbols.get()));
        ASSERT_TRUE(plot->setAspectRatio(1.0));
        plot->zoomWindow(0, 0, 100, 20, false);
        plot->replot();
    }

    QPoint pixelOf(const QPointF& point) const { return PlotAxes::ToPixel(plot.get(), point).toPoint(); }
    QWidget* canvas() const { return plot->canvas(); }

    std::unique_ptr<GraphPlot> plot;
    std::unique_ptr<GraphPlotSymbols> symbols;
};

TEST_F(GraphPlotFixture, ItemsAreAttachedAndDetachedOnceAndNeverDeleted)
{
    GraphPlotCurve curve;
    QwtPlotMarker marker;
    EXPECT_TRUE(plot->addCurve(&curve));
    EXPECT_FALSE(plot->addCurve(&curve)) << "a repeat is harmless";
    EXPECT_TRUE(plot->addQwtPlotItem(&marker));
    EXPECT_FALSE(plot->addSymbols(symbols.get()));
    EXPECT_EQ(plot->getCurves(), QList<GraphPlotCurve*>{&curve});
    EXPECT_EQ(plot->getQwtPlotItems(), QList<QwtPlotItem*>{&marker});
    EXPECT_TRUE(plot->removeCurve(&curve));
    EXPECT_FALSE(plot->removeCurve(&curve));
    EXPECT_TRUE(plot->removeQwtPlotItem(&marker));
    EXPECT_EQ(curve.plot(), nullptr);
    EXPECT_TRUE(plot->getCurves().isEmpty());
    // The curve and marker are still ours to use (and to delete).
    curve.setSamples(QVector<QPointF>{{0, 0}, {1, 1}});
    EXPECT_EQ(curve.dataSize(), 2u);
}

// Zoom to extents shows the stations drawn, whatever the exaggeration, and
// a new exaggeration applies at once to the stations in view.
TEST_F(GraphPlotFixture, ExtentsKeepTheirStationsAndANewExaggerationAppliesAtOnce)
{
    ASSERT_TRUE(plot->removeSymbols(symbols.get()));
    GraphPlotCurve line;
    line.setSamples(QVector<QPointF>{{0, 290}, {400, 330}, {811, 300}});
    ASSERT_TRUE(plot->addCurve(&line));
    for (const double ratio : {1.0, 10.0, 25.0}) {
        SCOPED_TRACE(ratio);
        ASSERT_TRUE(plot->setAspectRatio(ratio, false));
        plot->zoomExtents();
        QPointF low, high;
        ASSERT_TRUE(plot->getZoomWindow(low, high));
        // The line's stations with a small margin, never far beyond its ends.
        EXPECT_LE(low.x(), 0.0);
        EXPECT_GE(low.x(), -0.06 * 811);
        EXPECT_GE(high.x(), 811.0);
        EXPECT_LE(high.x(), 1.06 * 811);
        const QPointF perUnit = PlotAxes::PixelsPerUnit(plot.get());
        EXPECT_NEAR(std::abs(perUnit.y()) / perUnit.x(), ratio, 0.05 * ratio);
        EXPECT_NEAR((low.y() + high.y()) / 2, 310.0, 1.0) << "the elevations about their middle";
    }
    // Whole: a tall picture widens its stations instead of losing its top.
    ASSERT_TRUE(plot->setAspectRatio(25.0, false));
    plot->zoomExtents(true);
    {
        QPointF low, high;
        ASSERT_TRUE(plot->getZoomWindow(low, high));
        EXPECT_LE(low.y(), 290.0);
        EXPECT_GE(high.y(), 330.0);
        EXPECT_LE(low.x(), 0.0);
        EXPECT_GE(high.x(), 811.0);
        const QPointF perUnit = PlotAxes::PixelsPerUnit(plot.get());
        EXPECT_NEAR(std::abs(perUnit.y()) / perUnit.x(), 25.0, 0.05 * 25.0);
    }
    // Chosen while a window is in view: applied without a new zoom, the
    // stations kept.
    plot->zoomWindow(100, 300, 300, 320, false);
    QPointF before, beforeHigh;
    ASSERT_TRUE(plot->getZoomWindow(before, beforeHigh));
    ASSERT_TRUE(plot->setAspectRatio(4.0, false));
    QPointF low, high;
    ASSERT_TRUE(plot->getZoomWindow(low, high));
    EXPECT_NEAR(low.x(), before.x(), 1e-6);
    EXPECT_NEAR(high.x(), beforeHigh.x(), 1e-6);
    const QPointF perUnit = PlotAxes::PixelsPerUnit(plot.get());
    EXPECT_NEAR(std::abs(perUnit.y()) / perUnit.x(), 4.0, 0.2);
    plot->removeCurve(&line);
}

TEST_F(GraphPlotFixture, TheWindowKeepsTheVerticalExaggeration)
{
    EXPECT_FALSE(plot->setAspectRatio(0.0));
    EXPECT_FALSE(plot->setAspectRatio(101.0));
    EXPECT_DOUBLE_EQ(plot->getAspectRatio(), 1.0);
    ASSERT_TRUE(plot->setAspectRatio(5.0));
    plot->zoomWindow(0, 0, 200, 5);
    const QPointF perUnit = PlotAxes::PixelsPerUnit(plot.get());
    EXPECT_NEAR(std::abs(perUnit.y()) / perUnit.x(), 5.0, 0.05);
    QPointF low, high;
    ASSERT_TRUE(plot->getZoomWindow(low, high));
    EXPECT_NEAR(low.x(), 0.0, 1e-6);
    EXPECT_NEAR(high.x(), 200.0, 1e-6);
    EXPECT_LE(low.y(), 0.0);
    EXPECT_GE(high.y(), 5.0);

    // A window taller than the exaggeration allows widens its stations.
    plot->zoomWindow(0, 0, 10, 100);
    ASSERT_TRUE(plot->getZoomWindow(low, high));
    EXPECT_NEAR(low.y(), 0.0, 1e-6);
    EXPECT_NEAR(high.y(), 100.0, 1e-6);
    EXPECT_GT(high.x() - low.x(), 10.0);

    QSignalSpy changed(plot.get(), &GraphPlot::viewChanged);
    plot->panToPoint(QPointF(500, 50));
    ASSERT_TRUE(plot->getZoomWindow(low, high));
    EXPECT_NEAR((low.x() + high.x()) / 2, 500.0, 1e-6);
    EXPECT_EQ(changed.count(), 1);

    ASSERT_TRUE(plot->getExtents(low, high));
    EXPECT_EQ(low, QPointF(10, 5));
    EXPECT_EQ(high, QPointF(90, 8));

    // A station line (y 0) widens the stations only; a level line the
    // elevations only.
    QwtPlotMarker station, level;
    station.setLineStyle(QwtPlotMarker::VLine);
    station.setValue(120, 0);
    level.setLineStyle(QwtPlotMarker::HLine);
    level.setValue(-40, 12);
    station.attach(plot.get());
    level.attach(plot.get());
    ASSERT_TRUE(plot->getExtents(low, high));
    EXPECT_EQ(low, QPointF(10, 5));
    EXPECT_EQ(high, QPointF(120, 12));
    station.detach();
    level.detach();
}

// A dock zooms its plot to the extents before the dock has its size: once
// the plot grows, the extents fill it, not the box fitted to the sliver.
TEST_F(GraphPlotFixture, ExtentsAskedForBeforeTheFinalSizeFillThePlotOnceItIsSized)
{
    plot->resize(600, 45);
    QCoreApplication::processEvents();
    plot->zoomExtents();
    plot->resize(1200, 300);
    QCoreApplication::processEvents();
    QPointF low, high;
    ASSERT_TRUE(plot->getZoomWindow(low, high));
    // The symbols span 10..90 along, 5..8 up; 5 % margins at least 1.
    EXPECT_NEAR(low.x(), 6.0, 1e-6);
    EXPECT_NEAR(high.x(), 94.0, 1e-6);
    EXPECT_LE(low.y(), 4.0);
    EXPECT_GE(high.y(), 9.0);
    const QPointF perUnit = PlotAxes::PixelsPerUnit(plot.get());
    EXPECT_NEAR(std::abs(perUnit.y()) / perUnit.x(), 1.0, 0.05) << "the exaggeration still holds";
}

TEST_F(GraphPlotFixture, ASymbolIsSelectedDraggedAndCommittedOrAbortedWithEscape)
{
    QSignalSpy selection(plot.get(), &GraphPlot::symbolSelectionChanged);
    QSignalSpy start(plot.get(), &GraphPlot::symbolMoveStart);
    QSignalSpy moved(plot.get(), &GraphPlot::symbolsMoved);
    QSignalSpy commit(plot.get(), &GraphPlot::symbolMoveCommit);
    QSignalSpy abort(plot.get(), &GraphPlot::symbolMoveAbort);

    const QPoint at = pixelOf({50, 8});
    QPointF point;
    int index = -1;
    GraphPlotSymbols* item = nullptr;
    ASSERT_TRUE(plot->getSymbolAtScreenPoint(at + QPoint(2, 1), point, index, item));
    EXPECT_EQ(item, symbols.get());
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(plot->getSymbolAtScreenPoint(pixelOf({30, 15}), point, index, item));

    QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(symbols->getSelectedSymbols(), QList<int>{1});
    EXPECT_EQ(selection.count(), 1);
    graphPlotDragTo(canvas(), at + QPoint(1, 0));
    EXPECT_EQ(start.count(), 0) << "a pixel is not a drag";
    graphPlotDragTo(canvas(), at + QPoint(0, -40));
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, at + QPoint(0, -40));
    EXPECT_EQ(start.count(), 1);
    ASSERT_GE(moved.count(), 1);
    const auto last = moved.last().at(1).value<GraphPlotMoves>();
    ASSERT_EQ(last.size(), 1);
    EXPECT_EQ(last[0].first, 1);
    EXPECT_GT(last[0].second.y(), 8.0);
    EXPECT_EQ(commit.count(), 1);
    EXPECT_GT(symbols->sample(1).y(), 8.0);
    EXPECT_EQ(symbols->sample(0), QPointF(10, 5)) << "only the selection moves";

    // Escape puts it back.
    const QPointF before = symbols->sample(1);
    const QPoint now = pixelOf(before);
    QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, now);
    graphPlotDragTo(canvas(), now + QPoint(30, 20));
    QTest::keyClick(canvas(), Qt::Key_Escape);
    EXPECT_EQ(abort.count(), 1);
    EXPECT_EQ(symbols->sample(1), before);
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, now + QPoint(30, 20));
    EXPECT_EQ(commit.count(), 1);

    // Read-only: selected, never moved.
    plot->setReadOnly(true);
    EXPECT_TRUE(plot->isReadOnly());
    const QPoint first = pixelOf({10, 5});
    QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, first);
    graphPlotDragTo(canvas(), first + QPoint(0, -30));
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, first + QPoint(0, -30));
    EXPECT_EQ(symbols->getSelectedSymbols(), QList<int>{0});
    EXPECT_EQ(symbols->sample(0), QPointF(10, 5));
    EXPECT_EQ(start.count(), 2);
}

namespace {

// The major ticks of an axis, in the unit given.
QList<double> graphPlotTicksIn(const GraphPlot& plot, int axis, Unit unit)
{
    QList<double> ticks;
    for (double metres : plot.axisScaleDiv(axis).ticks(QwtScaleDiv::MajorTick))
        ticks.append(UnitConverter::MetersToUnit(unit, metres));
    return ticks;
}

// The user's units as they were, put back at the end of a test.
struct GraphPlotUnitsKept {
    GraphPlotUnitsKept() { UnitsManager::getActiveUnits(units); }
    ~GraphPlotUnitsKept() { UnitsManager::updateDomWithSettings(units, culture); }
    std::map<UnitType, Unit> units;
    UnitCulture culture = UnitsManager::getUnitCulture();
};

bool graphPlotAllWhole(const QList<double>& values)
{
    for (double v : values)
        if (std::abs(v - std::round(v)) > 1e-6)
            return false;
    return !values.isEmpty();
}

} // namespace

TEST_F(GraphPlotFixture, TicksFallOnWholeValuesOfTheDisplayUnit)
{
    const GraphPlotUnitsKept kept;

    ASSERT_TRUE(
        UnitsManager::updateDomWithSettings({{UT_Length, UOM_Foot}, {UT_Stationing, UOM_Foot}}, UC_Imperial));
    plot->onUserUnitChanged(UT_Length);
    for (const QRectF& box : {QRectF(1234.5, 101.3, 37.7, 3.1), QRectF(0, 0, 100, 20)}) {
        plot->zoomWindow(box.topLeft(), box.bottomRight(), false);
        for (int axis : {QwtPlot::xBottom, QwtPlot::yLeft}) {
            const QList<double> feet = graphPlotTicksIn(*plot, axis, UOM_Foot);
            EXPECT_TRUE(graphPlotAllWhole(feet)) << "axis " << axis << " box " << box.width();
            EXPECT_FALSE(graphPlotAllWhole(graphPlotTicksIn(*plot, axis, UOM_Meter)));
            const QwtScaleDiv& div = plot->axisScaleDiv(axis);
            for (double metres : div.ticks(QwtScaleDiv::MajorTick))
                EXPECT_TRUE(div.contains(metres));
        }
    }

    // Back to metres: the ticks follow without a new window.
    ASSERT_TRUE(UnitsManager::updateDomWithSettings(kept.units, kept.culture));
    ASSERT_EQ(UnitsManager::getUnit(UT_Length), UOM_Meter);
    plot->onUserUnitChanged(UT_Length);
    EXPECT_TRUE(graphPlotAllWhole(graphPlotTicksIn(*plot, QwtPlot::yLeft, UOM_Meter)));
}

// "50.0" beside "100" read as two different precisions: every label of an
// axis has the decimals of its step, in the display unit.
TEST_F(GraphPlotFixture, TheLabelsOfAnAxisShareTheDecimalsOfItsStep)
{
    const GraphPlotUnitsKept kept;

    const double foot = 0.3048;
    struct Case {
        Unit unit;
        double low, high, step; // metres
        QStringList labels;
    } const cases[] = {
        {UOM_Meter, 0, 100, 50, {"0", "50", "100"}},
        {UOM_Meter, 0, 1, 0.25, {"0.00", "0.25", "0.50", "0.75", "1.00"}},
        {UOM_Meter, -5, 5, 2.5, {"-5.0", "-2.5", "0.0", "2.5", "5.0"}},
        {UOM_Foot, 0, 100 * foot, 50 * foot, {"0", "50", "100"}},
        {UOM_Foot, 0, foot, 0.25 * foot, {"0.00", "0.25", "0.50", "0.75", "1.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.unit == UOM_Foot ? "feet " : "metres ") << c.low << ".." << c.high);
        ASSERT_TRUE(UnitsManager::updateDomWithSettings({{UT_Length, c.unit}, {UT_Stationing, c.unit}},
                                                        c.unit == UOM_Foot ? UC_Imperial : UC_Metric));
        plot->onUserUnitChanged(UT_Length);
        plot->setAxisScale(QwtPlot::yLeft, c.low, c.high, c.step);
        plot->replot();
        QStringList labels;
        const QwtScaleDraw* draw = plot->axisScaleDraw(QwtPlot::yLeft);
        for (double metres : plot->axisScaleDiv(QwtPlot::yLeft).ticks(QwtScaleDiv::MajorTick))
            labels.append(draw->label(metres).text());
        EXPECT_EQ(labels, c.labels);
    }
}

TEST(GraphPlotCurve, GapsSplitTheLineAndStationsInterpolate)
{
    GraphPlotCurve curve;
    curve.setSamples(QVector<QPointF>{{0, 10}, {10, 20}, {20, 0}, {30, 0}});
    curve.setDraw({true, true, false, true});
    double z = 0;
    ASSERT_TRUE(curve.getElevationAtStation(5, z));
    EXPECT_DOUBLE_EQ(z, 15.0);
    EXPECT_FALSE(curve.getElevationAtStation(15, z)) << "no line between 10 and 20";
    ASSERT_TRUE(curve.getElevationAtStation(25, z));
    EXPECT_DOUBLE_EQ(z, 0.0);
    EXPECT_FALSE(curve.getElevationAtStation(31, z));
}

TEST(GraphPlotScaleDraw, StationsAreWrittenWithAPlus)
{
    EXPECT_EQ(GraphPlotScaleDraw::Format(UT_Stationing, 1234.5, true, 0), QStringLiteral("1+234.50"));
    EXPECT_EQ(GraphPlotScaleDraw::Format(UT_Stationing, 36.576, true, 0), QStringLiteral("0+036.58"));
    EXPECT_EQ(GraphPlotScaleDraw::Format(UT_Stationing, -20, true, 0), QStringLiteral("-0+020.00"));
    EXPECT_EQ(GraphPlotScaleDraw::Format(UT_Length, 12.34, false, 1), QStringLiteral("12.3"));
}

TEST(GraphPlotNavigator, TheWindowIsDraggedAndABesideClickCentres)
{
    oriv::test::app();
    GraphPlotNavigator navigator;
    navigator.resize(1002, navigator.height());
    navigator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));
    navigator.setStationRange(0, 1000);
    navigator.setCurveData(QVector<Vec2d>{Vec2d(0, 100), Vec2d(1000, 200)});
    navigator.setGripStationsInDispUnits(100, 200);
    EXPECT_DOUBLE_EQ(navigator.windowStart(), 100.0);
    QSignalSpy range(&navigator, qOverload<double, double>(&GraphPlotNavigator::navigate));
    QSignalSpy centre(&navigator, qOverload<QPointF>(&GraphPlotNavigator::navigate));
    const int y = navigator.height() / 2;
    QTest::mousePress(&navigator, Qt::LeftButton, Qt::NoModifier, QPoint(151, y));
    graphPlotDragTo(&navigator, QPoint(251, y));
    QTest::mouseRelease(&navigator, Qt::LeftButton, Qt::NoModifier, QPoint(251, y));
    ASSERT_GE(range.count(), 1);
    EXPECT_NEAR(range.last().at(0).toDouble(), 200.0, 1.5);
    EXPECT_NEAR(range.last().at(1).toDouble(), 300.0, 1.5);
    QTest::mouseClick(&navigator, Qt::LeftButton, Qt::NoModifier, QPoint(801, y));
    ASSERT_EQ(centre.count(), 1);
    const QPointF at = centre.first().at(0).toPointF();
    EXPECT_NEAR(at.x(), 800.0, 1.5);
    EXPECT_NEAR(at.y(), 180.0, 0.5);
}
