/*
 * Checks the section widget without a Section behind it: its named parts, title bar, place among
 * its siblings and scroll area. Parts without a getter are found by object name, so renaming one
 * in the widget breaks these lookups. Alignments are set and read as dynamic properties holding
 * the integer value of the Qt flag.
 */
#include <UIPlatform/API/Qt/SectionQWidget.h>

#include "common/TestSupport.h"

#include <UIPlatform/API/Qt/PanelQWidget.h>
#include <UIPlatform/API/Qt/SectionQScrollArea.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using kvon::PanelQWidget;
using kvon::SectionQWidget;

namespace {

TEST(SectionQWidgetTest, Form)
{
    oriv::test::app();
    SectionQWidget widget(nullptr);
    EXPECT_EQ(widget.objectName(), QStringLiteral("SectionQWidget"));
    // findChild searches the whole tree, so this fixes the names but not which part sits inside
    // which.
    for (const char* name : {"m_SectionTitleBar", "m_SectionStatusBarTop", "m_SectionStatusBarCenter",
                             "m_SectionStatusBarBottom", "m_SectionTitle", "m_SectionCollapsedButton",
                             "m_scrollArea", "m_scrollAreaWidgetContents"})
        EXPECT_TRUE(widget.findChild<QWidget*>(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(widget.getCollapseButton()->isCheckable());
    EXPECT_EQ(widget.getScrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(widget.property("titleAlignment").toInt(), static_cast<int>(Qt::AlignLeft));
    EXPECT_EQ(widget.property("collapsedButtonAlignment").toInt(), static_cast<int>(Qt::AlignRight));
}

TEST(SectionQWidgetTest, TitleShowsOnlyWithText)
{
    oriv::test::app();
    SectionQWidget widget(nullptr);
    auto* title = widget.findChild<QLabel*>(QStringLiteral("m_SectionTitle"));
    // isHidden() is used because the section is never shown: isVisible() would be false with or
    // without a title and prove nothing.
    EXPECT_TRUE(title->isHidden());
    widget.setTitle("General");
    EXPECT_FALSE(title->isHidden());
    widget.setTitle("");
    EXPECT_TRUE(title->isHidden());
}

TEST(SectionQWidgetTest, ARealignedPartGoesLastInTheTitleBar)
{
    oriv::test::app();
    SectionQWidget widget(nullptr);
    QLayout* bar = widget.getTitleBar()->layout();
    ASSERT_TRUE(widget.setProperty("titleAlignment", static_cast<int>(Qt::AlignRight)));
    // Changing the alignment moves the title behind the other items of the bar, besides setting
    // the new flag on its layout item.
    EXPECT_EQ(bar->itemAt(bar->count() - 1)->widget()->objectName(), QStringLiteral("m_SectionTitle"));
    EXPECT_EQ(bar->itemAt(bar->count() - 1)->alignment(), Qt::AlignRight);
}

TEST(SectionQWidgetTest, LastSectionOnlyWithinAPanelWidget)
{
    oriv::test::app();
    auto* loose = new SectionQWidget(nullptr);
    // With no panel around it a section counts as the last one. The same widget loses that below,
    // once another section follows it in the panel's layout.
    EXPECT_TRUE(loose->isLastSection());

    PanelQWidget panel;
    auto* other = new SectionQWidget(nullptr);
    panel.getChildrenVerticalLayout()->addWidget(loose);
    panel.getChildrenVerticalLayout()->addWidget(other);
    EXPECT_FALSE(loose->isLastSection());
    EXPECT_TRUE(other->isLastSection());
}

TEST(SectionQWidgetTest, ContentsFollowTheViewportWidth)
{
    oriv::test::app();
    SectionQWidget widget(nullptr);
    widget.resize(300, 200);
    widget.show();
    // Resizes the viewport alone, as a scroll bar taking up room would. The contents must follow
    // the viewport and not the section's own width of 300.
    widget.getScrollArea()->viewport()->resize(180, 100);
    QApplication::processEvents();
    auto* contents = widget.findChild<QWidget*>(QStringLiteral("m_scrollAreaWidgetContents"));
    EXPECT_EQ(contents->width(), widget.getScrollArea()->viewport()->width());
}

} // namespace
