// The cross-section's labels, dimensions and cut/fill legend drawn on real
// plots offscreen, found by their colours in the canvas image.

#include <Studio/CrossSection/CrossSectionCutFillAreaLabel.h>
#include <Studio/CrossSection/CrossSectionDimension.h>
#include <Studio/CrossSection/CrossSectionLabels.h>

#include <Oriv_GraphPlot/GraphPlot.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <qwt_plot_canvas.h>
#include <qwt_scale_map.h>

#include <cstdlib>
#include <memory>

namespace kvon {
namespace {

bool cspiNear(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 60 && std::abs(a.green() - b.green()) <= 60
           && std::abs(a.blue() - b.blue()) <= 60;
}

QwtText cspiText(const QString& text, const QColor& colour)
{
    QwtText t(text);
    t.setColor(colour);
    return t;
}

class CrossSectionItemsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        plot = std::make_unique<GraphPlot>();
        plot->resize(800, 400);
        plot->showGridLines(false);
        plot->setCanvasBackground(QColor(128, 128, 128));
        plot->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(plot.get()));
        ASSERT_TRUE(plot->setAspectRatio(1.0));
        plot->zoomWindow(0, 0, 100, 50, false);
    }

    QImage render(QwtPlot* on = nullptr)
    {
        on = on ? on : plot.get();
        on->replot();
        return on->canvas()->grab().toImage();
    }
    static QPoint pixelOf(QwtPlot* on, const QPointF& p)
    {
        return QPointF(on->canvasMap(QwtPlot::xBottom).transform(p.x()), on->canvasMap(QwtPlot::yLeft).transform(p.y()))
            .toPoint();
    }
    static int count(const QImage& image, const QRect& box, const QColor& colour)
    {
        int n = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (image.rect().contains(x, y) && cspiNear(image.pixelColor(x, y), colour))
                    ++n;
        return n;
    }

    std::unique_ptr<GraphPlot> plot;
};

TEST_F(CrossSectionItemsFixture, LabelsSitOnTheirSideOfTheSegmentAndOnlyWhereTheyFit)
{
    auto* labels = new CrossSectionLabels({{cspiText("2.0 %", Qt::white), {10, 10}, {40, 12}, Qt::AlignTop},
                                           {cspiText("4.0 %", Qt::yellow), {60, 10}, {90, 12}, Qt::AlignBottom},
                                           {cspiText("too long to fit", Qt::red), {45, 30}, {47, 30}, 0}});
    labels->attach(plot.get());
    const QImage image = render();
    const QPoint first = pixelOf(plot.get(), {25, 11}), second = pixelOf(plot.get(), {75, 11});
    EXPECT_GT(count(image, QRect(first.x() - 15, first.y() + 2, 30, 20), Qt::white), 0) << "below";
    EXPECT_EQ(count(image, QRect(first.x() - 15, first.y() - 22, 30, 20), Qt::white), 0);
    EXPECT_GT(count(image, QRect(second.x() - 15, second.y() - 22, 30, 20), Qt::yellow), 0) << "above";
    EXPECT_EQ(count(image, QRect(second.x() - 15, second.y() + 2, 30, 20), Qt::yellow), 0);
    EXPECT_EQ(count(image, image.rect(), Qt::red), 0);

    QwtPlot plain;
    plain.resize(400, 300);
    plain.setCanvasBackground(QColor(128, 128, 128));
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    const QImage without = render(&plain);
    labels->attach(&plain);
    EXPECT_EQ(render(&plain), without) << "only a road plot shows labels";
}

TEST_F(CrossSectionItemsFixture, DimensionsDrawTowardsTheirEdgeWhenLongEnough)
{
    const auto dimension = [](QPointF a, QPointF b, int placement) {
        DimensionData d;
        d.text = cspiText("3.50m", Qt::green);
        d.start = a;
        d.end = b;
        d.lineColor = Qt::blue;
        d.extLineColor = Qt::red;
        d.offset = 20;
        d.placement = placement;
        return d;
    };
    const struct {
        const char* what;
        QPointF a, b;
        int placement;
        bool lines, text;
    } cases[] = {
        {"a top dimension over low points", {20, 10}, {80, 10}, 0, true, true},
        {"points above the line", {20, 49.9}, {80, 49.9}, 0, false, false},
        {"extension lines too short", {20, 44}, {80, 44}, 0, false, false},
        {"no room for the text", {48, 10}, {50, 10}, 0, true, false},
        {"a left dimension", {60, 10}, {60, 40}, 2, true, true},
    };
    for (const auto& c : cases) {
        CrossSectionDimension item(dimension(c.a, c.b, c.placement));
        item.setRenderHint(QwtPlotItem::RenderAntialiased, false); // one-pixel lines stay one colour
        item.attach(plot.get());
        const QImage image = render();
        item.detach();
        EXPECT_EQ(count(image, image.rect(), Qt::red) > 0, c.lines) << c.what;
        EXPECT_EQ(count(image, image.rect(), Qt::blue) > 0, c.lines) << c.what;
        EXPECT_EQ(count(image, image.rect(), Qt::green) > 0, c.text) << c.what;
    }

    QwtPlot plain;
    plain.resize(400, 300);
    plain.setAxisScale(QwtPlot::xBottom, 0, 100);
    plain.setAxisScale(QwtPlot::yLeft, 0, 50);
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    CrossSectionDimension onPlain(dimension({20, 10}, {80, 10}, 0));
    onPlain.setRenderHint(QwtPlotItem::RenderAntialiased, false);
    onPlain.attach(&plain);
    EXPECT_GT(count(render(&plain), QRect(0, 0, 400, 300), Qt::red), 0) << "any plot shows dimensions";
}

TEST_F(CrossSectionItemsFixture, TheLegendLinesUpItsRowsAboutTheCentre)
{
    const auto legendImage = [this](const QString& cutValue) {
        auto* legend = new CrossSectionCutFillAreaLabel(
            {cspiText("Cut", Qt::white), cspiText(cutValue, Qt::white), Qt::red, cspiText("Fill", Qt::white),
             cspiText("1.0", Qt::yellow), Qt::blue, 40});
        legend->attach(plot.get());
        const QImage image = render();
        delete legend;
        return image;
    };
    const QImage narrow = legendImage("2.0");
    const QImage wide = legendImage("12345.0 m2");
    const double h = QwtText("Cut").textSize(QwtText("Cut").font()).height();
    const int centre = int(plot->canvas()->contentsRect().center().x());

    // Swatches: cut from the top, fill 1.25 H lower, both ending left of the centre.
    const int swatchX = centre - int(QwtText("Fill").textSize(QwtText("Fill").font()).width()) - int(h) + 1;
    EXPECT_TRUE(cspiNear(narrow.pixelColor(swatchX, 41), Qt::red));
    EXPECT_TRUE(cspiNear(narrow.pixelColor(swatchX, 40 + int(1.25 * h) + 1), Qt::blue));
    EXPECT_FALSE(cspiNear(narrow.pixelColor(swatchX, 40 + int(1.25 * h) - 2), Qt::blue));
    EXPECT_EQ(count(narrow, QRect(0, 0, centre + 13, 400), Qt::yellow), 0) << "values begin right of the centre";

    // The fill value is right-aligned in a column as wide as the wider value.
    const auto rightmostYellow = [](const QImage& image) {
        int right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (cspiNear(image.pixelColor(x, y), Qt::yellow))
                    right = std::max(right, x);
        return right;
    };
    EXPECT_GT(rightmostYellow(wide), rightmostYellow(narrow) + 20);
}

} // namespace
} // namespace kvon
