/*
 * Tests a Qt widget style in two ways: by asking it directly for colours, hints, metrics, sizes
 * and icon pixmaps, and by painting widgets into an image and examining the pixels. For the
 * painted checks, render() puts the style and its palette on a widget and returns the picture,
 * which count() or a single pixel read then inspects. Several expectations are taken from the base
 * style at run time, so they check that a question is passed on rather than fixing a number.
 */
#include <Studio/RozuzDarkStyle.h>

#include "../common/TestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStyleOptionButton>
#include <QTabBar>

#include <cstdlib>

namespace {

// GoogleTest builds a new fixture object for each test, so no test sees a style that another one
// has used.
class RozuzDarkStyleTest : public ::testing::Test {
protected:
    void SetUp() override { oriv::test::app(); }

    // The widget drawn under the style with the style's palette.
    QImage render(QWidget& widget)
    {
        // setStyle() does not take ownership. The widgets are locals of the test body and are gone
        // before the fixture's style member is destroyed.
        widget.setStyle(&style);
        widget.setPalette(style.standardPalette());
        // Polishing normally comes with showing a widget; these are never shown, so it is
        // requested here.
        widget.ensurePolished();
        QImage image(widget.size(), QImage::Format_ARGB32);
        // A new QImage has undefined contents; without the fill, leftover pixels could be counted
        // as matches.
        image.fill(Qt::white);
        widget.render(&image);
        return image;
    }

    // How many pixels have exactly this colour, and the rectangle around them.
    static int count(const QImage& image, const QColor& colour, QRect* bounds = nullptr)
    {
        // rgb() drops the alpha on both sides, so only red, green and blue must match. Blended
        // edge pixels do not count.
        int n = 0;
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).rgb() == colour.rgb()) {
                    ++n;
                    // Uniting with a null rectangle yields the other one, so the box starts at the
                    // first match and stays null if there is none.
                    box |= QRect(x, y, 1, 1);
                }
        if (bounds)
            *bounds = box;
        return n;
    }

    RozuzDarkStyle style;
};

TEST_F(RozuzDarkStyleTest, PaletteHasTheApplicationColours)
{
    const QPalette p = style.standardPalette();
    struct Case {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        QColor expected;
    };
    // lighter() and darker() scale the HSV value and cap it: 226 at 110 gives about 248, 235 at
    // 110 would pass 255 and becomes white, and 207 darkened by 200 gives about 103.
    const Case cases[] = {
        {QPalette::Active, QPalette::Window, QColor(235, 235, 235)},
        {QPalette::Disabled, QPalette::Base, QColor(235, 235, 235)},
        {QPalette::Inactive, QPalette::Base, QColor(226, 226, 226)},
        {QPalette::Active, QPalette::AlternateBase, QColor(226, 226, 226).lighter(110)},
        {QPalette::Disabled, QPalette::AlternateBase, QColor(235, 235, 235).lighter(110)},
        {QPalette::Active, QPalette::ToolTipBase, QColor(46, 46, 46)},
        {QPalette::Disabled, QPalette::Text, QColor(154, 154, 154)},
        {QPalette::Disabled, QPalette::Button, QColor(212, 212, 212)},
        {QPalette::Disabled, QPalette::ButtonText, QColor(207, 207, 207).darker(200)},
        {QPalette::Active, QPalette::Dark, QColor(225, 225, 225).lighter(150)},
        {QPalette::Disabled, QPalette::Dark, QColor(212, 212, 212).lighter(150)},
        {QPalette::Inactive, QPalette::Highlight, QColor(5, 110, 132, 122)},
        {QPalette::Active, QPalette::Link, QColor(248, 88, 10)},
        {QPalette::Disabled, QPalette::Link, QColor(160, 160, 160)},
        {QPalette::Inactive, QPalette::LinkVisited, QColor(0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.color(c.group, c.role), c.expected) << "group " << c.group << " role " << c.role;
    EXPECT_EQ(p.color(QPalette::HighlightedText), style.baseStyle()->standardPalette().color(QPalette::HighlightedText));
}

TEST_F(RozuzDarkStyleTest, CheckBoxShowsTheOrangeCheckOrThePartialSquare)
{
    QCheckBox box; // no text: the indicator is all there is to see
    box.setTristate(true);
    box.resize(20, 20);

    box.setCheckState(Qt::Checked);
    QRect bounds;
    const QImage checked = render(box);
    // Only 27 of the 81 pixels in the 9 by 9 bounds match, so the size and the corner pixels below
    // are needed to pin the shape.
    EXPECT_EQ(count(checked, RozuzDarkStyle::CHECK_MARK_COLOR, &bounds), 27); // the check's painted pixels
    EXPECT_EQ(bounds.size(), QSize(9, 9));
    // Its top-right pixel is painted, its top-left is the box's gradient.
    EXPECT_EQ(checked.pixelColor(bounds.topRight()).rgb(), RozuzDarkStyle::CHECK_MARK_COLOR.rgb());
    EXPECT_NE(checked.pixelColor(bounds.topLeft()).rgb(), RozuzDarkStyle::CHECK_MARK_COLOR.rgb());

    box.setCheckState(Qt::PartiallyChecked);
    const QImage partial = render(box);
    EXPECT_EQ(count(partial, RozuzDarkStyle::CHECK_MARK_COLOR), 0);
    // Window (235) and Text (0), each lightened by 250, merged half and half.
    EXPECT_EQ(count(partial, QColor(127, 127, 127), &bounds), 49);
    // 49 matches inside 7 by 7 bounds mean a filled square without gaps.
    EXPECT_EQ(bounds.size(), QSize(7, 7));

    box.setCheckState(Qt::Unchecked);
    EXPECT_EQ(count(render(box), RozuzDarkStyle::CHECK_MARK_COLOR), 0);
}

TEST_F(RozuzDarkStyleTest, SliderGrooveIsDrawnByTheStyle)
{
    QSlider slider(Qt::Horizontal);
    slider.resize(200, 24);
    slider.setValue(slider.minimum()); // the handle stays at the left end
    const QImage image = render(slider);

    // The groove's rectangle is computed from this option, so it has to describe the same range,
    // position and size as the slider just painted.
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = Qt::Horizontal;
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.value();
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    const QRect groove = style.subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, &slider);
    // Stops the test here, as an invalid rectangle would give a meaningless sample point.
    ASSERT_TRUE(groove.isValid());

    // Button grey (225) at 90 % value, darker at the top, lighter at the bottom.
    const QColor middle = image.pixelColor(groove.center().x() + 40, groove.center().y());
    // 225 times 0.9 is 202.5; the tolerance of 14 leaves room for the gradient. The sample lies 40
    // pixels right of the centre, well away from the handle.
    EXPECT_NEAR(middle.red(), 202, 14);
    EXPECT_EQ(middle.red(), middle.green());
    EXPECT_EQ(middle.red(), middle.blue());
}

TEST_F(RozuzDarkStyleTest, HintsAndMetricsOfTheStyleAndOfItsBase)
{
    const QStyle::StyleHint transient = QStyle::SH_ScrollBar_Transient;
    QDialog dialog;
    QScrollArea area(&dialog);
    EXPECT_EQ(style.styleHint(transient, nullptr, &area), 0);
    // Called on the dialog but queried through its child area, so the setting must reach
    // descendants.
    kvon::uiplatform::UIPlatformStyle::EnableTransientScrollbars(&dialog);
    EXPECT_EQ(style.styleHint(transient, nullptr, &area), 1); // answered by the base

    EXPECT_EQ(style.styleHint(QStyle::SH_ToolTipLabel_Opacity), 200);
    EXPECT_EQ(style.styleHint(QStyle::SH_Button_FocusPolicy), int(Qt::TabFocus));
    EXPECT_EQ(style.styleHint(QStyle::SH_EtchDisabledText), 0);
    // styleHint() returns an int, and an opaque colour has its top bit set and comes back
    // negative; the cast restores the unsigned value.
    EXPECT_EQ(QRgb(style.styleHint(QStyle::SH_Table_GridLineColor)), QColor(235, 235, 235).rgb());
    EXPECT_EQ(style.styleHint(QStyle::SH_Slider_AbsoluteSetButtons),
              style.baseStyle()->styleHint(QStyle::SH_Slider_AbsoluteSetButtons));

    EXPECT_EQ(style.pixelMetric(QStyle::PM_DockWidgetTitleMargin), 7);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_MenuBarVMargin), 1);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_FocusFrameHMargin), 0);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_ScrollBarExtent), style.baseStyle()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

TEST_F(RozuzDarkStyleTest, AutoDefaultPushButtonsHaveAMinimumSize)
{
    QStyleOptionButton option;
    option.features = QStyleOptionButton::AutoDefaultButton;
    option.text = QStringLiteral("OK");
    const int d = 2 * style.pixelMetric(QStyle::PM_ButtonDefaultIndicator, &option);
    // Smaller than the minimum in both directions, so the minimum decides the result.
    const QSize small(10, 5);
    QSize size = style.sizeFromContents(QStyle::CT_PushButton, &option, small);
    EXPECT_EQ(size.width(), d + 75);
    EXPECT_GE(size.height(), d + 23);

    option.text.clear(); // no text: the width is left alone
    size = style.sizeFromContents(QStyle::CT_PushButton, &option, small);
    EXPECT_LT(size.width(), d + 75);
    EXPECT_GE(size.height(), d + 23);

    // Without an option the contents size comes back unchanged.
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_PushButton, nullptr, small), small);
}

TEST_F(RozuzDarkStyleTest, ActiveIconsAreBrighterAndKeepTheirAlpha)
{
    QImage source(3, 1, QImage::Format_ARGB32);
    // The expected values fit a factor of 1.5: 100 becomes 150, while 230 would become 345 and
    // stops at 255.
    source.setPixelColor(0, 0, QColor::fromHsv(200, 100, 100, 120));
    source.setPixelColor(1, 0, QColor::fromHsv(200, 100, 20, 255)); // too dark to change
    source.setPixelColor(2, 0, QColor::fromHsv(200, 100, 230, 255));
    const QImage active = style.generatedIconPixmap(QIcon::Active, QPixmap::fromImage(source), nullptr)
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32);
    // The tolerance absorbs rounding, which is coarser for a half-transparent pixel if the pixmap
    // stores premultiplied colours.
    EXPECT_NEAR(active.pixelColor(0, 0).value(), 150, 3);
    EXPECT_EQ(active.pixelColor(0, 0).alpha(), 120);
    EXPECT_EQ(active.pixelColor(1, 0).rgba(), source.pixelColor(1, 0).rgba());
    EXPECT_EQ(active.pixelColor(2, 0).value(), 255);
}

TEST_F(RozuzDarkStyleTest, TabBarsHaveWindowAndButtonExchanged)
{
    QTabBar bar;
    // No palette is set by hand, unlike in render(), so the exchange has to come from applying the
    // style and polishing.
    bar.setStyle(&style);
    bar.ensurePolished();
    const QPalette standard = style.standardPalette();
    EXPECT_EQ(bar.palette().color(QPalette::Inactive, QPalette::Button), standard.color(QPalette::Window));
    // color() with only a role reads the palette's current group, Active by default. The bar's
    // disabled Window is therefore compared with the active Button colour, not with the disabled
    // 212.
    EXPECT_EQ(bar.palette().color(QPalette::Disabled, QPalette::Window), standard.color(QPalette::Button));
}

} // namespace
