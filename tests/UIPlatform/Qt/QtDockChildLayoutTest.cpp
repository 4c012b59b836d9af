/*
 * Checks how QtDockChildLayout keeps its items, combines their size hints and places them against
 * the right edge. Widgets with a fixed hint are added to a host widget, and setGeometry is called
 * directly, so the resulting positions can be read without showing a window.
 */
#include <UIPlatform/Qt/QtDockChildLayout.h>

#include "common/TestSupport.h"

#include <QWidget>
#include <QWidgetItem>

#include <gtest/gtest.h>

using kvon::QtDockChildLayout;

namespace {

class DockLayoutHintWidget : public QWidget {
public:
    DockLayoutHintWidget(QSize hint, QWidget* parent) : QWidget(parent), m_hint(hint) {}
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

} // namespace

TEST(QtDockChildLayoutTest, ItemsAndSizeHint)
{
    oriv::test::app();
    QWidget host;
    auto* layout = new QtDockChildLayout(&host);
    EXPECT_FALSE(layout->sizeHint().isValid());
    EXPECT_FALSE(layout->minimumSize().isValid());
    EXPECT_EQ(layout->expandingDirections(), Qt::Horizontal | Qt::Vertical);

    auto* a = new DockLayoutHintWidget(QSize(100, 30), &host);
    auto* b = new DockLayoutHintWidget(QSize(60, 80), &host);
    layout->addWidget(a);
    layout->addWidget(b);
    EXPECT_EQ(layout->count(), 2);
    EXPECT_EQ(layout->indexOf(b), 1);
    EXPECT_EQ(layout->indexOf(&host), -1);
    EXPECT_EQ(layout->itemAt(2), nullptr);
    EXPECT_EQ(layout->itemAt(-1), nullptr);
    EXPECT_EQ(layout->takeAt(5), nullptr);
    // Width and height are each the largest hint on their own: 100 from the first widget and 80
    // from the second.
    EXPECT_EQ(layout->sizeHint(), QSize(100, 80));

    // takeAt hands the item to the caller, who deletes it. The widget stays a child of host and is
    // deleted with it.
    QLayoutItem* taken = layout->takeAt(0);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->widget(), a);
    EXPECT_EQ(layout->count(), 1);
    delete taken;
}

TEST(QtDockChildLayoutTest, SetGeometryRightAligns)
{
    oriv::test::app();
    QWidget host;
    auto* layout = new QtDockChildLayout(&host);
    auto* fixed = new DockLayoutHintWidget(QSize(100, 30), &host);
    fixed->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* tall = new DockLayoutHintWidget(QSize(60, 30), &host);
    tall->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    layout->addWidget(fixed);
    layout->addWidget(tall);

    // Each left edge is 400 minus the hinted width, giving 300 and 340. The Fixed widget keeps its
    // height of 30, while the Expanding one takes all 200.
    layout->setGeometry(QRect(0, 0, 400, 200));
    EXPECT_EQ(fixed->geometry(), QRect(300, 0, 100, 30));
    EXPECT_EQ(tall->geometry(), QRect(340, 0, 60, 200));

    // 80 - 100 would start at -20, so x stops at 0 and the width stays 100. The height does give
    // way, from 30 to 20.
    layout->setGeometry(QRect(0, 0, 80, 20)); // narrower than the hint: starts at 0
    EXPECT_EQ(fixed->geometry(), QRect(0, 0, 100, 20));
}
