/*
 * Drives the analysis hub and its items through their own calls and simulated clicks, then
 * compares the hub's state with its Qt widget, the emitted signals and the drawn pixels. The
 * fixture takes the hub from a new stack and keeps the hub's widget beside it, so both sides of
 * one state can be read. Checking a primary item travels to the hub, which fills and opens the
 * secondary row; unchecking or removing that item closes it again. The drawing tests need no hub:
 * they size an item's widget by hand, render it into an image and read single pixels.
 */
#include <UIPlatform/API/impl/Stack/AnalysisHub.h>
#include <UIPlatform/API/impl/Stack/HubItem.h>
#include <UIPlatform/API/impl/Stack/TwoElementsDonutHubItem.h>

#include "StackTestSupport.h"

#include <UIPlatform/API/Qt/AnalysisHubQWidget.h>
#include <UIPlatform/API/Qt/TwoElementsDonutHubItemQWidget.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace kvon::uiplatform::stack;
using oriv::test::stack::StackFixture;

namespace {

class AnalysisHubTest : public StackFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the stack is asked for. A failed ASSERT in here makes
        // gtest skip the test body, so tests may use hub and widget without checking them.
        StackFixture::SetUp();
        hub = makeStack()->getAnalysisHub();
        ASSERT_TRUE(hub);
        // qobject_cast gives null when the widget has another type, which the assertion below
        // turns into a failure.
        widget = qobject_cast<kvon::AnalysisHubQWidget*>(hub->getQWidget());
        ASSERT_TRUE(widget);
    }
    void TearDown() override
    {
        // Dropped before the base tears down, so that the fixture does not hold the hub beyond the
        // stack's end.
        hub.reset();
        StackFixture::TearDown();
    }

    // The QWidgets in a row, left to right.
    static std::vector<QWidget*> rowWidgets(QHBoxLayout* row)
    {
        std::vector<QWidget*> widgets;
        // Spacers and nested layouts have no widget and are skipped, so the result can be shorter
        // than count().
        for (int i = 0; i < row->count(); ++i)
            if (QWidget* w = row->itemAt(i)->widget())
                widgets.push_back(w);
        return widgets;
    }
    std::shared_ptr<IconHubItem> primaryWith(const std::string& name,
                                             std::vector<std::shared_ptr<SecondaryHubItem>> secondaries)
    {
        // The secondary items go in before the item reaches a hub. That order matters: an item
        // that gets them after it was added does not open the row.
        auto item = std::make_shared<IconHubItem>(name);
        for (const auto& s : secondaries)
            item->addSecondaryHubItem(s);
        return item;
    }

    std::shared_ptr<AnalysisHub> hub;
    kvon::AnalysisHubQWidget* widget = nullptr;
};

TEST_F(AnalysisHubTest, AddingTwiceKeepsOneEntryAndTheWidgetFollowsTheChildCount)
{
    EXPECT_EQ(hub->getType(), "AnalysisHub");
    // isHidden() is read rather than isVisible(), which would also need every parent to be on
    // screen.
    EXPECT_TRUE(widget->isHidden());
    auto item = std::make_shared<IconHubItem>("first");
    // Hidden beforehand, so that the visibility checked after the add must come from the add.
    item->setVisible(false);
    EXPECT_EQ(hub->addPrimaryHubItem(item), item);
    hub->addPrimaryHubItem(item);
    EXPECT_EQ(rowWidgets(widget->primaryHubLayout()), std::vector<QWidget*>{item->getQWidget()});
    EXPECT_TRUE(item->getVisible());
    EXPECT_FALSE(widget->isHidden());
    EXPECT_FALSE(hub->getVisible()); // the client's switch is its own

    hub->removePrimaryHubItem(item);
    EXPECT_TRUE(rowWidgets(widget->primaryHubLayout()).empty());
    EXPECT_FALSE(item->getVisible());
    EXPECT_TRUE(widget->isHidden());
    EXPECT_FALSE(hub->getVisible());
    hub->removePrimaryHubItem(item); // not a child: only hidden again
    // The property refuses a write from outside; the row opens through a checked primary item.
    EXPECT_FALSE(hub->setPropertyValue("secondaryHubVisible", kvon::Dom(true)));
}

TEST_F(AnalysisHubTest, CheckingAPrimaryItemOpensItsRowAndClosesTheOthers)
{
    auto a1 = std::make_shared<IconSecondaryHubItem>("a1");
    auto a2 = std::make_shared<IconSecondaryHubItem>("a2");
    a2->setAutoChecked(true);
    auto b1 = std::make_shared<IconSecondaryHubItem>("b1");
    auto a = hub->addPrimaryHubItem(primaryWith("a", {a1, a2}));
    auto b = hub->addPrimaryHubItem(primaryWith("b", {b1, std::make_shared<DelimiterSecondaryHubItem>()}));
    // Collects each reported value of the row's visibility, so that the order of closing and
    // opening can be checked as well as the end state.
    std::vector<bool> shown;
    hub->secondaryHubVisible()->valueChanged.connect(
        [&](const kvon::Platform::Properties::Property*, const kvon::Dom& v) { shown.push_back(v.asBool()); });

    a->setChecked(true);
    EXPECT_TRUE(hub->getSecondaryHubVisible());
    EXPECT_FALSE(widget->secondaryHubFrame()->isHidden());
    EXPECT_EQ(rowWidgets(widget->secondaryHubLayout()),
              (std::vector<QWidget*>{a1->getQWidget(), a2->getQWidget()}));
    EXPECT_FALSE(a1->isChecked());
    EXPECT_TRUE(a2->isChecked()); // auto-checked only

    b->setChecked(true);
    EXPECT_FALSE(a->isChecked());
    // Closing a's row also unchecks the secondary item that was checked in it.
    EXPECT_FALSE(a2->isChecked());
    EXPECT_EQ(rowWidgets(widget->secondaryHubLayout()).front(), b1->getQWidget());
    // b1 and the delimiter; the two widgets of a's row have left the layout.
    EXPECT_EQ(rowWidgets(widget->secondaryHubLayout()).size(), 2u);
    // Checking a gives true. Switching to b gives false and then true, so the old row closes
    // before the new one opens.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));

    // A user's click on the checked item closes the row.
    QTest::mouseClick(b->getQWidget(), Qt::LeftButton);
    EXPECT_FALSE(b->isChecked());
    EXPECT_FALSE(hub->getSecondaryHubVisible());
    EXPECT_TRUE(widget->secondaryHubFrame()->isHidden());
}

TEST_F(AnalysisHubTest, OnlyItemsArrivingWithSecondaryItemsOpenTheRow)
{
    auto item = hub->addPrimaryHubItem(std::make_shared<IconHubItem>("late"));
    item->addSecondaryHubItem(std::make_shared<IconSecondaryHubItem>("s"));
    // The item had no secondary items when the hub took it, so checking it leaves the row closed
    // although it has one by now.
    item->setChecked(true);
    EXPECT_FALSE(hub->getSecondaryHubVisible());

    // Unchecked before it is removed, so that the setChecked(true) after the second add is a real
    // change.
    item->setChecked(false);
    hub->removePrimaryHubItem(item);
    hub->addPrimaryHubItem(item);
    item->setChecked(true);
    EXPECT_TRUE(hub->getSecondaryHubVisible());
}

TEST_F(AnalysisHubTest, DisabledAndUncheckableItems)
{
    auto item = hub->addPrimaryHubItem(primaryWith("p", {std::make_shared<IconSecondaryHubItem>("s")}));
    int clicks = 0;
    int toggles = 0;
    item->clicked.connect([&] { ++clicks; });
    item->toggled.connect([&](bool) { ++toggles; });

    item->setEnable(false);
    // On a disabled item the widget takes the checked state, but toggled is not emitted and the
    // hub does not react.
    item->setChecked(true);
    EXPECT_TRUE(item->getQWidget()->property("checked").toBool());
    EXPECT_FALSE(hub->getSecondaryHubVisible());
    EXPECT_EQ(toggles, 0);
    // Puts the widget back while the item is still disabled; otherwise the later isChecked() test
    // would start from a checked item.
    item->setChecked(false);

    item->setEnable(true);
    item->setCheckable(false);
    QTest::mouseClick(item->getQWidget(), Qt::LeftButton);
    // The click is reported even though the item cannot be checked. One click in total also shows
    // that the setChecked() calls above did not count as clicks.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(hub->getSecondaryHubVisible());
}

// Removing the checked item closes its row; listeners of the item's own
// signal stay connected, so a client still hears it after adding it again.
TEST_F(AnalysisHubTest, RemovingTheCheckedItemClosesTheRowAndKeepsClientListeners)
{
    auto item = hub->addPrimaryHubItem(primaryWith("p", {std::make_shared<IconSecondaryHubItem>("s")}));
    int toggles = 0;
    item->toggled.connect([&](bool) { ++toggles; });
    item->setChecked(true);
    hub->removePrimaryHubItem(item);
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(hub->getSecondaryHubVisible());
    // One toggle for the check and one for the uncheck that the removal causes.
    EXPECT_EQ(toggles, 2);

    hub->addPrimaryHubItem(item);
    item->setChecked(true);
    EXPECT_EQ(toggles, 3);
    EXPECT_TRUE(hub->getSecondaryHubVisible());
}

TEST_F(AnalysisHubTest, ItemsOutliveTheStack)
{
    auto item = hub->addPrimaryHubItem(primaryWith("p", {std::make_shared<IconSecondaryHubItem>("s")}));
    item->setChecked(true);
    // The test's own reference to the hub goes first; the item stays alive through the local
    // shared pointer.
    hub.reset();
    Stack::Shutdown();
    ASSERT_NE(item->getQWidget(), nullptr);
    // Unchecking and then checking gives at least one change of state, whichever state the
    // shutdown left. No expectation follows: the calls just have to work without a stack.
    item->setChecked(false);
    item->setChecked(true);
}

TEST_F(AnalysisHubTest, ItemPropertiesAndTypes)
{
    IconHubItem icon;
    EXPECT_EQ(icon.getType(), "IconHubItem");
    EXPECT_EQ(icon.getIcon(), "");
    // The colour is written with eight hex digits, alpha included, which is why the transparent
    // colour below reads as all zeros.
    EXPECT_EQ(icon.getPropertyValue("backgroundColor").asString(), "#ffffffff");
    EXPECT_TRUE(icon.setBackgroundColor(QColor(0, 0, 0, 0)));
    EXPECT_EQ(icon.getPropertyValue("backgroundColor").asString(), "#00000000");
    icon.setSymbolTooltip("note");
    icon.setSymbolVisible(true);
    QWidget* symbol = icon.getQWidget()->findChild<QLabel*>();
    ASSERT_NE(symbol, nullptr);
    EXPECT_FALSE(symbol->isHidden());
    EXPECT_EQ(symbol->toolTip(), QStringLiteral("note"));

    DelimiterSecondaryHubItem delimiter;
    EXPECT_EQ(delimiter.getType(), "DelimiterSecondaryHubItem");
    // A delimiter takes the call but its widget stays enabled.
    delimiter.setEnable(false);
    delimiter.setChecked(true);
    EXPECT_TRUE(delimiter.getQWidget()->isEnabled());
    EXPECT_EQ(TwoElementsDonutHubItem().getType(), "TwoElementsDonutHubItem");
    EXPECT_EQ(IconSecondaryHubItem().getType(), "IconSecondaryHubItem");
}

// Drawn pixels of an item widget.
QImage hubTestRender(QWidget* w)
{
    // The image has the widget's current size, so a caller must resize the widget first; it is
    // never shown and no layout sizes it.
    QImage image(w->size(), QImage::Format_ARGB32);
    // A new QImage has undefined content. After this fill, a pixel that nothing paints keeps alpha
    // 0, which the tests look for.
    image.fill(Qt::transparent);
    w->render(&image);
    return image;
}

TEST_F(AnalysisHubTest, IconItemDiscAndCheckedMarker)
{
    IconHubItem item("disc");
    QWidget* w = item.getQWidget();
    w->resize(w->sizeHint());
    // Inside the disc, below the icon drawn over its middle.
    const int diameter = w->sizeHint().height() - 14;
    // The middle of the disc's width, 6 above its lower edge. For a height of 86 the diameter is
    // 72 and the point is (37, 79).
    const QPoint inDisc(1 + diameter / 2, 13 + diameter - 6);
    EXPECT_EQ(QColor(hubTestRender(w).pixel(inDisc)), QColor(Qt::white));
    // pixelColor() keeps the alpha, while QColor made from pixel() drops it. Tests for an
    // unpainted pixel therefore need pixelColor().
    EXPECT_EQ(hubTestRender(w).pixelColor(w->sizeHint().width() / 2, 6).alpha(), 0);
    item.setChecked(true);
    // The same spot, 6 below the top edge, was empty while the item was unchecked.
    EXPECT_EQ(QColor(hubTestRender(w).pixel(w->sizeHint().width() / 2, 6)), QColor(0xff, 0x4f, 0x0c));
    item.setBackgroundColor(QColor(Qt::transparent));
    EXPECT_EQ(hubTestRender(w).pixelColor(inDisc).alpha(), 0);
}

// The shipped sheets name the item's icon "tmpIconName": the item's icon
// name takes its place, and a new name is drawn at once. The donut, which
// shares the primary sheet, draws no icon.
TEST_F(AnalysisHubTest, ItemIconsComeFromTheirSheetsUnderTheIconName)
{
    const auto iconImage = [](QWidget* widget) {
        // Qt sets the sheet's properties when it polishes the widget.
        widget->ensurePolished();
        auto* button = qobject_cast<QAbstractButton*>(widget);
        // A null image means no button or no icon; the donut check at the end relies on this.
        return button && !button->icon().isNull() ? button->icon().pixmap(button->iconSize()).toImage() : QImage();
    };
    IconHubItem primary("icons");
    IconSecondaryHubItem secondary("icons_secondary");
    // Pairs each widget with the setter of its own item. The lambdas refer to the two items above,
    // which outlive this list.
    const std::vector<std::pair<QWidget*, std::function<void(const std::string&)>>> items = {
        {primary.getQWidget(), [&](const std::string& icon) { primary.setIcon(icon); }},
        {secondary.getQWidget(), [&](const std::string& icon) { secondary.setIcon(icon); }},
    };
    for (const auto& [w, setIcon] : items) {
        const QImage fallback = iconImage(w);
        ASSERT_FALSE(fallback.isNull()) << "no name shows the renderer's fallback icon";
        setIcon("circle");
        const QImage circle = iconImage(w);
        ASSERT_FALSE(circle.isNull());
        EXPECT_NE(circle, fallback);
        // The widget is polished by now, so ensurePolished() does nothing more and the new picture
        // has to come from setIcon() itself.
        setIcon("fullscreen");
        EXPECT_NE(iconImage(w), circle);
    }
    EXPECT_EQ(qobject_cast<QPushButton*>(primary.getQWidget())->iconSize(), QSize(40, 40));

    QLabel* symbol = primary.getQWidget()->findChild<QLabel*>();
    ASSERT_NE(symbol, nullptr);
    // Gives the label its geometry first, because symbolImage() takes the image size from the
    // label.
    primary.setLabelSymbolGeometry(0, 0, 16, 16);
    const auto symbolImage = [symbol] {
        QImage image(symbol->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        symbol->render(&image);
        return image;
    };
    primary.setSymbolIcon("circle");
    const QImage circle = symbolImage();
    primary.setSymbolIcon("fullscreen");
    EXPECT_NE(symbolImage(), circle);

    TwoElementsDonutHubItem donut("no_icon");
    EXPECT_TRUE(iconImage(donut.getQWidget()).isNull());
}

TEST_F(AnalysisHubTest, DonutRingFollowsTheFraction)
{
    const QColor first(0xff, 0x4f, 0x0c), second(0x00, 0x5e, 0x42), neutral(0xbb, 0xbb, 0xbb);
    struct Case {
        double p;
        QColor upperLeft;  // ring at 135 degrees
        QColor upperRight; // ring at 45 degrees
    };
    // 0.25 is 90 degrees of the ring, which cover the sample at 135 degrees but not the one at 45.
    // Values below 0, above 1 and NaN colour both samples neutral.
    const Case cases[] = {
        {0.0, second, second},  {1.0, first, first},    {0.25, first, second},
        {-1.0, neutral, neutral}, {1.5, neutral, neutral}, {std::numeric_limits<double>::quiet_NaN(), neutral, neutral},
    };
    TwoElementsDonutHubItem item("donut");
    QWidget* w = item.getQWidget();
    w->resize(74, 86);
    // Ring centre (37, 49), radius 36, 4 wide: sample 34 from the centre.
    const int d = static_cast<int>(34 / std::sqrt(2.0));
    // d is 34 / 1.414, cut to 24, so the samples are (13, 25) and (61, 25). They lie about 33.9
    // from the centre, inside the ring, which spans 32 to 36.
    for (const Case& c : cases) {
        item.setDonutPercentage(c.p);
        const QImage image = hubTestRender(w);
        EXPECT_EQ(QColor(image.pixel(37 - d, 49 - d)), c.upperLeft) << c.p;
        EXPECT_EQ(QColor(image.pixel(37 + d, 49 - d)), c.upperRight) << c.p;
        // 20 above the centre is within the ring's inner radius of 32, so it stays white for every
        // fraction.
        EXPECT_EQ(QColor(image.pixel(37, 49 - 20)).rgb() == QColor(Qt::white).rgb(), true) << c.p;
    }
    // While running no ring is drawn.
    item.setDonutPercentage(1.0);
    item.setIsRunning(true);
    EXPECT_NE(QColor(hubTestRender(w).pixel(37 - d, 49 - d)), first);
    item.setIsRunning(false);
    // The fraction set before the run is still there once running ends.
    EXPECT_EQ(QColor(hubTestRender(w).pixel(37 - d, 49 - d)), first);
}

// A value too wide for its box is drawn in scientific notation when it is
// a number and left out otherwise.
TEST_F(AnalysisHubTest, DonutWideValues)
{
    TwoElementsDonutHubItem item("values");
    QWidget* w = item.getQWidget();
    w->resize(74, 86);
    const auto inkInTopValue = [&] {
        const QImage image = hubTestRender(w);
        int ink = 0;
        // The box above the centre where the top value is drawn. Unpainted pixels would read as
        // black and count as ink, so a result of 0 also means that the background is painted.
        for (int y = 30; y < 48; ++y)
            for (int x = 20; x < 55; ++x)
                if (QColor(image.pixel(x, y)) != QColor(Qt::white))
                    ++ink;
        return ink;
    };
    EXPECT_EQ(inkInTopValue(), 0);
    item.setTopValue("123456789012345");
    EXPECT_GT(inkInTopValue(), 0);
    item.setTopValue("abcdefghijklmnopqrstu");
    // Back to 0 after a value that left ink, so nothing of the former text remains.
    EXPECT_EQ(inkInTopValue(), 0);
    item.setTopValue("42");
    EXPECT_GT(inkInTopValue(), 0);
}

} // namespace
