#include "PanelTestSupport.h"

#include "UiTestWidgets.h"

#include <UIPlatform/API/Qt/RowQWidget.h>
#include <UIPlatform/API/Qt/SectionQScrollArea.h>
#include <UIPlatform/API/Qt/SectionQWidget.h>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using kvon::RowQWidget;
using kvon::SectionQWidget;
using kvon::uiplatform::panel::Row;
using kvon::uiplatform::panel::Section;
using oriv::test::TestInput;
using oriv::test::panels::panelWidget;

namespace {

using SectionTest = oriv::test::panels::PanelTest;

SectionQWidget* sectionTestWidget(const Section& section)
{
    return qobject_cast<SectionQWidget*>(section.getQWidget());
}

QFrame* sectionTestBackground(const Row& row)
{
    return qobject_cast<RowQWidget*>(row.getQWidget())->getBackgroundFrame();
}

bool sectionTestFlag(const QObject* object, const char* name)
{
    return object->property(name).toBool();
}

// A row that asks for exactly `height` pixels, so that sizes add up predictably.
std::shared_ptr<Row> sectionTestRow(int height)
{
    auto row = std::make_shared<Row>(std::make_shared<TestInput>());
    row->getQWidget()->setProperty("heightMultiplier", height);
    row->getChildren().front()->getQWidget()->setFixedHeight(height);
    row->getQWidget()->setFixedHeight(height);
    return row;
}

TEST_F(SectionTest, RowsOfTheLastSectionCollapseAndMarkers)
{
    auto panel = makePanel();
    panel->createSection("First");
    auto section = panel->createSection("Last", false, true, "last");
    std::vector<std::shared_ptr<Row>> rows;
    for (int i = 0; i < 3; ++i) {
        rows.push_back(std::make_shared<Row>(std::make_shared<TestInput>()));
        section->addRow(rows.back());
    }

    // Alternating backgrounds; only the very last row rounds off the panel.
    const bool pairs[] = {true, false, true};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sectionTestFlag(sectionTestBackground(*rows[i]), "isRowIndexPair"), pairs[i]) << i;
        EXPECT_EQ(sectionTestFlag(sectionTestBackground(*rows[i]), "lastRowInLastSectionAndNoBottomCap"), i == 2) << i;
    }
    // The first section's title bar is not the panel's last element.
    EXPECT_FALSE(sectionTestFlag(sectionTestWidget(*panel->getSection(""))->getTitleBar(), "titleBarIsLastElement"));

    auto* scrollArea = sectionTestWidget(*section)->getScrollArea();
    EXPECT_GT(scrollArea->sizeHint().height(), 0);
    ASSERT_TRUE(section->setCollapsed(true));
    EXPECT_EQ(scrollArea->sizeHint().height(), 0);
    EXPECT_TRUE(sectionTestWidget(*section)->getCollapseButton()->isChecked());
    EXPECT_TRUE(sectionTestFlag(sectionTestWidget(*section)->getTitleBar(), "titleBarIsLastElement"));
    ASSERT_TRUE(section->setCollapsed(false));

    // An error on a row shows on the row's widgets and, rolled up, on the title.
    ASSERT_TRUE(rows[1]->setMarker(4));
    EXPECT_TRUE(sectionTestFlag(sectionTestBackground(*rows[1]), "hasErrors"));
    EXPECT_FALSE(sectionTestFlag(sectionTestBackground(*rows[1]), "hasWarnings"));
    EXPECT_FALSE(sectionTestFlag(sectionTestBackground(*rows[0]), "hasErrors"));
    EXPECT_EQ(section->getMarker(), 4);
    EXPECT_TRUE(sectionTestFlag(sectionTestWidget(*section)->getStatusBarCenter(), "hasErrors"));
    auto* title = panelWidget(*panel)->findChild<QLabel*>(QStringLiteral("m_PanelTitle"));
    EXPECT_TRUE(sectionTestFlag(title, "hasErrors"));
}

TEST_F(SectionTest, TheScrollAreaAsksForItsVisibleRowsUpToItsMaximum)
{
    Section section("Rows");
    auto first = sectionTestRow(30);
    auto hidden = sectionTestRow(40);
    auto last = sectionTestRow(50);
    section.addRows({first, hidden, last});
    auto* scrollArea = sectionTestWidget(section)->getScrollArea();
    EXPECT_EQ(scrollArea->sizeHint().height(), 120);
    EXPECT_FALSE(scrollArea->exceedsMaximumHeight());

    hidden->setVisible(false);
    EXPECT_EQ(scrollArea->sizeHint().height(), 80);

    scrollArea->setMaximumHeight(60);
    EXPECT_EQ(scrollArea->sizeHint().height(), 60);
    EXPECT_TRUE(scrollArea->exceedsMaximumHeight());
    EXPECT_EQ(scrollArea->minimumSizeHint(), scrollArea->sizeHint());
}

TEST_F(SectionTest, HiddenRowsStayOutOfTheLayoutUntilShown)
{
    Section section("Rows");
    auto a = std::make_shared<Row>();
    auto b = std::make_shared<Row>();
    auto c = std::make_shared<Row>();
    b->setVisible(false);
    section.addRows({a, b, c});
    QVBoxLayout* layout = sectionTestWidget(section)->getChildrenVerticalLayout();
    ASSERT_EQ(layout->count(), 2);

    b->setVisible(true);
    ASSERT_EQ(layout->count(), 3);
    EXPECT_EQ(layout->itemAt(1)->widget(), b->getQWidget());

    // An inserted row goes among the rows that show, whatever its index.
    a->setVisible(false);
    auto d = std::make_shared<Row>();
    section.insertRow(1, d);
    ASSERT_EQ(layout->count(), 3);
    EXPECT_EQ(layout->itemAt(0)->widget(), d->getQWidget());
}

// A removed row's widget leaves the section: it would stay shown among the
// rows that replaced it. Added again, it shows again.
TEST_F(SectionTest, RemovedRowsLeaveTheLayoutAndComeBackWhenAddedAgain)
{
    Section section("Rows");
    auto a = std::make_shared<Row>();
    auto b = std::make_shared<Row>();
    section.addRows({a, b});
    QVBoxLayout* layout = sectionTestWidget(section)->getChildrenVerticalLayout();
    ASSERT_EQ(layout->count(), 2);

    section.removeRow(a);
    ASSERT_EQ(layout->count(), 1);
    EXPECT_EQ(layout->itemAt(0)->widget(), b->getQWidget());
    EXPECT_FALSE(sectionTestWidget(section)->isAncestorOf(a->getQWidget()));

    section.removeRows({b});
    EXPECT_EQ(layout->count(), 0);
    section.addRow(a);
    ASSERT_EQ(layout->count(), 1);
    EXPECT_EQ(layout->itemAt(0)->widget(), a->getQWidget());
}

TEST_F(SectionTest, ExpandingScrollsToTheFirstMarkedRow)
{
    auto panel = makePanel();
    auto section = panel->createSection("Rows");
    std::vector<std::shared_ptr<Row>> rows;
    for (int i = 0; i < 12; ++i) {
        rows.push_back(sectionTestRow(40));
        section->addRow(rows.back());
    }
    auto* scrollArea = sectionTestWidget(*section)->getScrollArea();
    scrollArea->setMaximumHeight(100);
    panel->show();
    QScrollBar* bar = scrollArea->verticalScrollBar();

    // A warning row ahead of an error row wins.
    section->setCollapsed(true);
    rows[10]->setMarker(4);
    rows[8]->setMarker(3);
    ASSERT_EQ(section->getMarker(), 4);
    bar->setValue(0);
    section->setCollapsed(false);
    QApplication::processEvents();
    const int scrolled = bar->value();
    EXPECT_GT(scrolled, 0);
    EXPECT_LE(scrolled, rows[8]->getQWidget()->y());

    // Edits alone scroll nothing.
    rows[8]->setMarker(1);
    rows[10]->setMarker(1);
    section->setCollapsed(true);
    bar->setValue(0);
    section->setCollapsed(false);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(SectionTest, TitleAndTitleBar)
{
    Section section("", false, false);
    SectionQWidget* widget = sectionTestWidget(section);
    auto* title = widget->findChild<QLabel*>(QStringLiteral("m_SectionTitle"));
    EXPECT_TRUE(widget->getTitleBar()->isHidden());
    EXPECT_TRUE(title->isHidden());
    section.setShowTitleBar(false);
    EXPECT_TRUE(widget->getTitleBar()->isHidden());

    section.setShowTitleBar(true);
    EXPECT_FALSE(widget->getTitleBar()->isHidden());
    section.setTitle("General");
    EXPECT_FALSE(title->isHidden());
    EXPECT_EQ(title->text(), QStringLiteral("General"));
    section.setCollapsedButtonToolTip("Fold");
    EXPECT_EQ(widget->getCollapseButton()->toolTip(), QStringLiteral("Fold"));

    // A click on the collapse button reaches "collapsed".
    widget->getCollapseButton()->click();
    EXPECT_TRUE(section.getCollapsed());
}

} // namespace
