/*
 * Drives the stack column through its states: floating or docked, pinned or auto-hidden, still or
 * sliding. Docking moves the widget between its floating window and the root's layout. With
 * auto-hide on, a hover strip stands in for the column, and hover events on the strip reveal it or
 * send it away after a delay, with or without a slide. Changes of visibility can be refused
 * through a signal. The tests send mouse and hover events by hand and wait for conditions on the
 * timers.
 */
#include <UIPlatform/API/Qt/StackQWidget.h>

#include "common/TestSupport.h"

#include "../impl/Stack/StackTestSupport.h"

#include <UIPlatform/API/Qt/EditableTextQWidget.h>
#include <UIPlatform/API/Qt/QElideLineEdit.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>
#include <UIPlatform/API/Qt/QtHostWidget.h>
#include <UIPlatform/API/Qt/StackHoverAreaQWidget.h>
#include <UIPlatform/API/Qt/UIPlatformQWindow.h>

#include <QApplication>
#include <QFrame>
#include <QHoverEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using kvon::StackQWidget;

namespace {

// Gives a test a shown root and a fresh column, which starts out floating and hidden.
class StackQWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        // Also fills in `host`, the widget whose layout docked columns go into.
        root = oriv::test::stack::makeShownStackRoot(host);
        column = std::make_unique<StackQWidget>(root);
    }
    void TearDown() override
    {
        // The column has to go first. While docked it is a child of the host, so destroying the
        // root first would let Qt delete it and the unique_ptr would then delete it again.
        column.reset();
        root.reset();
    }

    // Finds an inner part by object name and type; null when there is no such part.
    template <typename T>
    T* child(const char* name) const
    {
        return column->findChild<T*>(QString::fromLatin1(name));
    }

    // Sends a mouse event to the header for a point on the screen. The local position is worked
    // out anew each time, because the header moves with the window during a drag while the global
    // point stays the reference.
    void mouse(QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons)
    {
        // Qt reports no button for a move, since none changed; the held ones are passed in
        // `buttons`.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QWidget* target = child<QWidget>("m_header");
        QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    QWidget* host = nullptr;
    std::shared_ptr<kvon::uiplatform::qt::QtHostWidget> root;
    std::unique_ptr<StackQWidget> column;
};

TEST_F(StackQWidgetTest, StartsFloatingHiddenAndDocksIntoTheRootLayout)
{
    EXPECT_EQ(column->objectName(), "StackQWidget");
    EXPECT_FALSE(column->isDocked());
    EXPECT_EQ(column->parentWidget(), column->floatingWindow());
    EXPECT_FALSE(column->floatingWindow()->isVisible());
    EXPECT_FALSE(column->isBottomManageAreaVisible());

    column->setDocked(true);
    EXPECT_EQ(column->parentWidget(), host);
    // indexOf() gives -1 for a widget that is not in the layout, so 0 or more means docked and
    // less than 0 means taken out.
    EXPECT_GE(host->layout()->indexOf(column.get()), 0);
    EXPECT_TRUE(child<QFrame>("m_background")->property("docked").toBool());
    EXPECT_FALSE(column->isVisible()) << "docking keeps the column's visibility";

    column->setVisible(true);
    EXPECT_TRUE(column->isVisible());
    column->setDocked(false);
    EXPECT_EQ(column->parentWidget(), column->floatingWindow());
    EXPECT_LT(host->layout()->indexOf(column.get()), 0);
    // The column was visible when it was undocked, so its floating window has to appear with it.
    // At the start, with the column hidden, that window was hidden too.
    EXPECT_TRUE(column->floatingWindow()->isVisible());
    EXPECT_FALSE(child<QFrame>("m_background")->property("docked").toBool());
}

TEST_F(StackQWidgetTest, RefusedVisibilityKeepsTheColumnAsItWas)
{
    column->setDocked(true);
    bool refuse = true;
    int asked = 0;
    // A listener refuses the change by writing true through the pointer. The count of 2 shows that
    // a refusal is not remembered: the next attempt asks again.
    column->visibilityChanging.connect([&](bool, bool* cancel) {
        ++asked;
        *cancel = refuse;
    });
    column->setVisible(true);
    EXPECT_FALSE(column->isVisible());
    refuse = false;
    column->setVisible(true);
    EXPECT_TRUE(column->isVisible());
    EXPECT_EQ(asked, 2);
}

TEST_F(StackQWidgetTest, AssetNameShowsOneNameOrVariousNames)
{
    auto* edit = child<kvon::uiplatform::qt::EditableTextQWidget>("m_lineEditAssetName");
    ASSERT_NE(edit, nullptr);
    column->setAssetNameEditable(true);
    // An empty name brings up the placeholder and a fixed tool tip. The automatic tool tip is off
    // meanwhile, and comes back with a real name.
    column->setAssetName(kvon::Dom(""));
    EXPECT_EQ(edit->placeholderText(), "Enter a name");
    EXPECT_EQ(edit->toolTip(), "Type a name for this asset");
    EXPECT_FALSE(edit->useAutoTooltip());

    column->setAssetName(kvon::Dom("Culvert 7"));
    EXPECT_EQ(column->getAssetNameText(), "Culvert 7");
    EXPECT_TRUE(edit->useAutoTooltip());

    // Several names: shown, but nothing to edit; a single name clears it.
    column->setAssetName(kvon::Dom::FromJson("[\"a\", \"b\"]"));
    // The override is for display alone. The name text stays empty, so "Various names" cannot be
    // read back as if it were an asset's name.
    EXPECT_EQ(column->getAssetNameText(), "");
    EXPECT_EQ(edit->getDisplayTextOverride(), "Various names");
    column->setAssetName(kvon::Dom("Culvert 8"));
    EXPECT_EQ(edit->getDisplayTextOverride(), "");
    EXPECT_EQ(column->getAssetNameText(), "Culvert 8");
}

// Texts longer than their room are cut with an ellipsis, the asset type's
// whole text in its tool tip, instead of running out of the column.
TEST_F(StackQWidgetTest, LongAssetTypeAndCancelTextAreElided)
{
    column->setDocked(true);
    column->setVisible(true);
    column->setBottomManageAreaVisible(true);
    QApplication::processEvents();
    auto* type = child<kvon::uiplatform::qt::QElideLineEdit>("m_lineEditAssetType");
    ASSERT_NE(type, nullptr);
    const std::string longType(400, 'W');
    column->setAssetType(longType);
    // The getter returns all 400 characters: eliding affects what is painted, not the stored text.
    EXPECT_EQ(column->getAssetType(), longType);
    // Paints the field now, so the elided state read next belongs to the text just set. The same
    // is done after the short text.
    type->grab();
    EXPECT_TRUE(type->isTextElided());
    EXPECT_EQ(type->toolTip(), QString::fromStdString(longType));
    column->setAssetType("Road");
    type->grab();
    EXPECT_FALSE(type->isTextElided());
    EXPECT_EQ(type->toolTip(), "");

    auto* cancel = child<kvon::uiplatform::qt::QElidePushButton>("m_manageModeCancelButton");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->plainText(), "Cancel");
    EXPECT_EQ(cancel->toolTip(), "Cancel changes made in customize attributes mode");
}

TEST_F(StackQWidgetTest, ButtonToolTipsFollowTheirState)
{
    auto* autohide = child<QPushButton>("m_stackAutoHideButton");
    EXPECT_EQ(autohide->toolTip(), "Enable auto hide");
    column->setAutohide(true);
    EXPECT_EQ(autohide->toolTip(), "Disable auto hide");
    // Disabling the button clears its tip but leaves auto-hide itself on, which the click further
    // down relies on.
    column->setAutohideButtonEnabled(false);
    EXPECT_EQ(autohide->toolTip(), "");

    auto* manage = child<QPushButton>("m_stackManageButton");
    column->setManageButtonToolTip("Settings");
    EXPECT_EQ(manage->toolTip(), "Settings");
    column->setManageButtonEnabled(false);
    EXPECT_EQ(manage->toolTip(), "");
    column->setManageButtonEnabled(true);
    // The tip set earlier returns without being set again, so the column keeps it while the button
    // is disabled.
    EXPECT_EQ(manage->toolTip(), "Settings");

    // A user toggle is reported after the state and tip changed; a set one is not.
    column->setAutohideButtonEnabled(true);
    std::vector<bool> toggles;
    column->autoHideButtonToggled.connect([&](bool on) {
        toggles.push_back(on);
        EXPECT_EQ(column->isAutohide(), on);
    });
    // Auto-hide is still on from above, so this click turns it off and reports false once. The
    // listener also checks that isAutohide() has already changed by then.
    autohide->click();
    EXPECT_EQ(toggles, std::vector<bool>{false});
    EXPECT_EQ(autohide->toolTip(), "Enable auto hide");
}

TEST_F(StackQWidgetTest, DraggingTheDockedHeaderUndocksAfterEightPixels)
{
    column->setDocked(true);
    column->setVisible(true);
    QApplication::processEvents();
    QWidget* header = child<QWidget>("m_header");
    const QPoint press = header->mapToGlobal(QPoint(60, 3)); // well inside, away from the buttons
    std::vector<QPoint> drops;
    column->moveFinished.connect([&](const QPoint& at) { drops.push_back(at); });

    // No real pointer is over the column, so the enter event that would precede a press is sent by
    // hand.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(column.get(), &enter);
    mouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
    // A single move of 120 pixels left and 40 down, far past the threshold of eight, has to undock
    // the column and show its window at once.
    mouse(QEvent::MouseMove, press + QPoint(-120, 40), Qt::LeftButton);
    EXPECT_FALSE(column->isDocked());
    EXPECT_TRUE(column->floatingWindow()->isVisible());
    // The button just released no longer counts as held, hence no buttons here.
    mouse(QEvent::MouseButtonRelease, press + QPoint(-120, 40), Qt::NoButton);
    ASSERT_EQ(drops.size(), 1u);
    // The drop is reported once, with the position at which the floating window ended up.
    EXPECT_EQ(column->floatingWindow()->pos(), drops.front());
}

TEST_F(StackQWidgetTest, AutoHiddenColumnComesBackOverItsStrip)
{
    column->setDocked(true);
    column->setAutohide(true);
    // Short delays keep the test quick. They are passed as unsigned values.
    column->setProperty("slideInDelay", 20u);
    column->setProperty("slideOutDelay", 40u);
    std::vector<bool> active;
    column->activeChanged.connect([&](bool on) { active.push_back(on); });
    kvon::StackHoverAreaQWidget* strip = column->hoverStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_GE(host->layout()->indexOf(strip), 0);

    // Wanted but not revealed: the strip shows in its place.
    column->setVisible(true);
    // With auto-hide on, asking for the column does not show it: the strip takes its place until
    // it is hovered.
    EXPECT_FALSE(column->isVisible());
    EXPECT_TRUE(column->isHoverAreaVisible());

    auto hover = [strip](QEvent::Type type) {
        QHoverEvent event(type, QPointF(5, 5), QPointF(-1, -1));
        QApplication::sendEvent(strip, &event);
    };
    // A quick pass over the strip replaces the pending slide-in.
    hover(QEvent::HoverEnter);
    hover(QEvent::HoverLeave);
    // Waits well past the slide-in delay of 20, so a slide-in that was still pending would have
    // shown the column by now.
    QTest::qWait(80);
    EXPECT_FALSE(column->isVisible());

    hover(QEvent::HoverEnter);
    ASSERT_TRUE(oriv::test::waitFor([&] { return column->isVisible(); }));
    // Column and strip take turns: once one is shown, the other is hidden.
    EXPECT_FALSE(column->isHoverAreaVisible());
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus(); // focus inside would hold the column open
    // The strip is hidden by now, but sendEvent() delivers to it directly all the same.
    hover(QEvent::HoverLeave);
    ASSERT_TRUE(oriv::test::waitFor([&] { return !column->isVisible(); }));
    EXPECT_TRUE(column->isHoverAreaVisible());
    ASSERT_FALSE(active.empty());
    // Checks the ends of the sequence alone: it begins with the column becoming active and
    // finishes with it inactive.
    EXPECT_TRUE(active.front());
    EXPECT_FALSE(active.back());
}

// The animated column: slides in from width 0 and out back to 0, clipping
// its background, which keeps its full width.
TEST_F(StackQWidgetTest, AnimatedColumnSlidesInAndOut)
{
    column->setDocked(true);
    column->setAutohide(true);
    column->setAnimationEnabled(true);
    column->setProperty("slideInDelay", 1u);
    column->setProperty("slideOutDelay", 1u);
    column->setProperty("animationDuration", 60);
    auto* background = child<QFrame>("m_background");

    column->setVisible(true);
    EXPECT_FALSE(column->isVisible());
    EXPECT_TRUE(column->isHoverAreaVisible());

    QHoverEvent enter(QEvent::HoverEnter, QPointF(5, 5), QPointF(-1, -1));
    QApplication::sendEvent(column->hoverStrip(), &enter);
    ASSERT_TRUE(oriv::test::waitFor([&] { return column->isAnimating(); }));
    EXPECT_TRUE(column->isVisible());
    // During the slide the size hint follows the slide position, cut to whole pixels, and that is
    // how the layout widens the column step by step.
    EXPECT_EQ(column->sizeHint().width(), static_cast<int>(column->slidePos()));
    // Read in the middle of the slide, when the background already has its full width although the
    // column is narrower.
    const int fullWidth = background->width();
    ASSERT_TRUE(oriv::test::waitFor([&] { return !column->isAnimating(); }));
    EXPECT_FALSE(column->isHoverAreaVisible());
    // With the slide over nothing is clipped any more, so the two widths agree.
    EXPECT_EQ(background->width(), column->width());
    EXPECT_GE(column->sizeHint().width(), fullWidth);

    // Out again: the strip comes back at once, the column when the slide ends.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(5, 5));
    QApplication::sendEvent(column->hoverStrip(), &leave);
    // While sliding out, the strip and the column are both visible; the column is hidden when the
    // animation ends.
    ASSERT_TRUE(oriv::test::waitFor([&] { return column->isAnimating(); }));
    EXPECT_TRUE(column->isHoverAreaVisible());
    EXPECT_TRUE(column->isVisible());
    ASSERT_TRUE(oriv::test::waitFor([&] { return !column->isVisible(); }));
    EXPECT_FALSE(column->isAnimating());
}

TEST_F(StackQWidgetTest, SwitchingTheAnimationOffFinishesTheSlide)
{
    column->setDocked(true);
    column->setAutohide(true);
    column->setAnimationEnabled(true);
    column->setProperty("slideInDelay", 1u);
    // Far longer than the test takes, so the slide cannot finish by itself and its end must come
    // from switching the animation off.
    column->setProperty("animationDuration", 60000);
    column->setVisible(true);
    QHoverEvent enter(QEvent::HoverEnter, QPointF(5, 5), QPointF(-1, -1));
    QApplication::sendEvent(column->hoverStrip(), &enter);
    ASSERT_TRUE(oriv::test::waitFor([&] { return column->isAnimating(); }));

    // Takes effect before the call returns: the column is left in its final state, shown at full
    // width with the strip gone, and not stuck halfway.
    column->setAnimationEnabled(false);
    EXPECT_FALSE(column->isAnimating());
    EXPECT_TRUE(column->isVisible());
    EXPECT_FALSE(column->isHoverAreaVisible());
    EXPECT_EQ(child<QFrame>("m_background")->width(), column->width());
}

TEST_F(StackQWidgetTest, RefusedVisibilityCancelsTheSlide)
{
    column->setDocked(true);
    column->setAutohide(true);
    column->setAnimationEnabled(true);
    column->setProperty("slideInDelay", 1u);
    int asked = 0;
    column->visibilityChanging.connect([&](bool visible, bool* cancel) {
        // Refuses requests to show and lets requests to hide through; only the former are counted.
        asked += visible ? 1 : 0;
        *cancel = visible;
    });
    column->setVisible(true);
    QHoverEvent enter(QEvent::HoverEnter, QPointF(5, 5), QPointF(-1, -1));
    QApplication::sendEvent(column->hoverStrip(), &enter);
    ASSERT_TRUE(oriv::test::waitFor([&] { return asked > 0; }));
    EXPECT_FALSE(column->isVisible());
    // A refused show must not leave a slide running for a column that stays hidden.
    EXPECT_FALSE(column->isAnimating());
}

TEST_F(StackQWidgetTest, DestroyingTheColumnLeavesPanelWidgetsAlive)
{
    // Has no parent, and the QPointer just watches it, turning null if the column were to delete
    // it.
    QPointer<QWidget> docked = new QWidget;
    column->insertPanelWidget(0, docked);
    EXPECT_EQ(column->panelWidgetCount(), 1);
    EXPECT_TRUE(docked->isHidden()) << "the panel shows its widget itself";

    column.reset();
    ASSERT_FALSE(docked.isNull());
    // A QWidget deletes its children with itself, so the column must have detached the panel's
    // widget before going. It is left without a parent, still alive for its panel.
    EXPECT_EQ(docked->parentWidget(), nullptr);
    // Nothing owns the widget any more, so the test frees it.
    delete docked.data();
}

} // namespace
