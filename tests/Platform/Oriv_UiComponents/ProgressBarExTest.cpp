/*
 * Drives ProgressBarEx through its public calls and through clicks on its child widgets, then
 * compares what the outer widget reports with what the children show. The children are found by
 * object name, so those names are part of what the tests rely on. Tests that check visibility show
 * the bar first, because a child of a hidden parent never counts as visible.
 */
#include <common/TestSupport.h>

#include <Oriv_UiComponents/ProgressBarEx.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QToolButton>

namespace {

class ProgressBarExTest : public testing::Test {
protected:
    // Runs before each test body, since no widget may be created before the application object
    // exists.
    void SetUp() override { oriv::test::app(); }

    static QToolButton* cancelButton(kvon::ProgressBarEx& bar)
    {
        // The lookup gives null when no child of that type has the name, so renaming the button in
        // the widget breaks the tests that use it.
        return bar.findChild<QToolButton*>(QStringLiteral("buttonCancel"));
    }
    static QToolButton* expanderButton(kvon::ProgressBarEx& bar)
    {
        return bar.findChild<QToolButton*>(QStringLiteral("buttonExpander"));
    }
    static QProgressBar* innerBar(kvon::ProgressBarEx& bar)
    {
        return bar.findChild<QProgressBar*>(QStringLiteral("progressBar"));
    }
};

TEST_F(ProgressBarExTest, BusyRangeAndValues)
{
    kvon::ProgressBarEx bar;
    // A maximum of -1 marks the bar as busy. The outer bar reports the -1 back, while the inner
    // one gets 0 to 0.
    bar.setRange(0, -1);
    EXPECT_EQ(bar.maximum(), -1);
    EXPECT_TRUE(bar.isBusy());
    // QProgressBar's own busy form is the empty range.
    EXPECT_EQ(innerBar(bar)->maximum(), 0);

    // A normal range ends the busy state again and reaches the inner bar unchanged.
    bar.setRange(0, 1000);
    bar.setValue(424);
    EXPECT_FALSE(bar.isBusy());
    EXPECT_EQ(bar.maximum(), 1000);
    EXPECT_EQ(bar.value(), 424);
    EXPECT_EQ(innerBar(bar)->maximum(), 1000);
}

TEST_F(ProgressBarExTest, CancelButtonRaisesInterruptedOnlyWhileCancelable)
{
    kvon::ProgressBarEx bar(true);
    bar.show();
    QSignalSpy spy(&bar, &kvon::ProgressBarEx::interrupted);
    ASSERT_TRUE(cancelButton(bar)->isVisible());
    cancelButton(bar)->click();
    EXPECT_EQ(spy.count(), 1);

    // Once the request was taken the button is off: no second request.
    bar.setInterrupted(true);
    EXPECT_TRUE(bar.isInterrupted());
    EXPECT_FALSE(cancelButton(bar)->isEnabled());
    // click() does nothing on a disabled button, so the count stays at 1.
    cancelButton(bar)->click();
    EXPECT_EQ(spy.count(), 1);

    bar.setCancelable(false);
    EXPECT_FALSE(cancelButton(bar)->isVisible());

    kvon::ProgressBarEx plain(false);
    plain.show();
    EXPECT_FALSE(cancelButton(plain)->isVisible());
}

TEST_F(ProgressBarExTest, DescriptionLineHidesWhenEmpty)
{
    kvon::ProgressBarEx bar;
    bar.show();
    auto* label = bar.findChild<QLabel*>(QStringLiteral("labelDescription"));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isVisible());
    bar.setDescription(QStringLiteral("Copying <b>files</b>\n"));
    EXPECT_TRUE(label->isVisible());
    // The text comes back exactly as given, with its tags and its trailing newline.
    EXPECT_EQ(bar.description(), QStringLiteral("Copying <b>files</b>\n"));
    // Outside text is shown as it is, never as markup.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    bar.setDescription(QString());
    EXPECT_FALSE(label->isVisible());
}

TEST_F(ProgressBarExTest, ExpanderShowsTheExpandedWidget)
{
    kvon::ProgressBarEx bar;
    bar.show();
    auto* details = new QLabel(QStringLiteral("details"));
    bar.setExpandedWidget(details);
    EXPECT_EQ(bar.expandedWidget(), details);
    // The bar becomes the parent of the widget it is given and so owns it; the widget stays hidden
    // until the bar is expanded.
    EXPECT_EQ(details->parentWidget(), &bar);
    EXPECT_FALSE(details->isVisible());
    EXPECT_FALSE(bar.isExpanderButtonVisible());

    bar.setExpanderButtonVisible(true);
    EXPECT_TRUE(expanderButton(bar)->isVisible());
    expanderButton(bar)->click();
    EXPECT_TRUE(bar.isExpanded());
    EXPECT_TRUE(details->isVisible());

    // Hiding the expander folds the details away.
    bar.setExpanderButtonVisible(false);
    EXPECT_FALSE(bar.isExpanded());
    EXPECT_FALSE(details->isVisible());

    // A replaced widget is deleted; one deleted elsewhere is forgotten.
    QPointer<QLabel> old(details);
    auto* next = new QLabel;
    bar.setExpandedWidget(next);
    // The old widget is gone as soon as the call returns, with no event loop run in between, so a
    // caller must not use its pointer afterwards.
    EXPECT_TRUE(old.isNull());
    delete next;
    EXPECT_EQ(bar.expandedWidget(), nullptr);
    bar.setExpandedWidget(new QLabel);
}

} // namespace
