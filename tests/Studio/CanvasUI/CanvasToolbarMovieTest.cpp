// The canvas toolbar's movie: its buttons and menus from the toolbar's
// items, clicks going back to the items, their states, and the keyboard.

#include <Studio/CanvasUI/CanvasToolbarMovie.h>

#include <Oriv_Json/Dom.h>
#include <UIPlatform/API/toolbar/ToolbarContext.h>
#include <UIPlatform/API/toolbar/ToolbarFeature.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>

#include <common/TestSupport.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using kvon::CanvasToolbarMovie;
using kvon::uiplatform::toolbar::ToolbarFeature;
using kvon::uiplatform::toolbar::ToolbarItem;

QStringList toolbarTestNames(const CanvasToolbarMovie& movie)
{
    QStringList names;
    for (QToolButton* button : movie.buttons())
        names << button->objectName();
    return names;
}

// The menu of a button as it opens, and its entries by object name.
QMenu* toolbarTestOpen(QToolButton* button)
{
    QMenu* menu = button->menu();
    if (menu)
        Q_EMIT menu->aboutToShow();
    return menu;
}

QAction* toolbarTestEntry(QMenu* menu, const char* name)
{
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String(name))
            return action;
    return nullptr;
}

class CanvasToolbarMovieTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        feature = std::make_shared<ToolbarFeature>();
        auto& context = feature->getContext();
        edit = context.createMainItem("Edit", "Edit", "edit");
        undo = edit->createSubItem("action_Undo", "Undo", "undo", 1);
        auto select = edit->createSubItem("Select", "Select", "", 2);
        selectAll = select->createSubItem("action_Edit_Select_All", "Select All", "", 1);
        context.getOrCreateUtilsItem("Help")->setText("Help");
    }

    std::shared_ptr<ToolbarFeature> feature;
    std::shared_ptr<ToolbarItem> edit, undo, selectAll;
};

TEST_F(CanvasToolbarMovieTest, ButtonsAndMenusFollowTheToolbarsItems)
{
    CanvasToolbarMovie movie(feature);
    EXPECT_EQ(toolbarTestNames(movie), (QStringList{"home", "Edit", "Help"}));
    EXPECT_EQ(movie.buttons()[1]->text(), QStringLiteral("Edit"));

    QMenu* menu = toolbarTestOpen(movie.buttons()[1]);
    ASSERT_NE(menu, nullptr);
    QAction* undoEntry = toolbarTestEntry(menu, "action_Undo");
    ASSERT_NE(undoEntry, nullptr);
    EXPECT_EQ(undoEntry->text(), QStringLiteral("Undo"));
    auto* selectMenu = menu->findChild<QMenu*>(QStringLiteral("Select_menu"));
    ASSERT_NE(selectMenu, nullptr) << "a group is a sub-menu";
    EXPECT_NE(toolbarTestEntry(selectMenu, "action_Edit_Select_All"), nullptr);

    int undone = 0, homes = 0;
    undo->clicked.connect([&undone] { ++undone; });
    feature->getContext().getHomeButton()->clicked.connect([&homes] { ++homes; });
    undoEntry->trigger();
    movie.buttons()[0]->click();
    EXPECT_EQ(undone, 0) << "the click runs from the event loop";
    QCoreApplication::processEvents();
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(homes, 1);

    // A disabled item is offered disabled and never clicked.
    undo->enabled()->setValue(kvon::Dom(false));
    feature->getContext().getHomeButton()->enabled()->setValue(kvon::Dom(false));
    movie.syncUI();
    EXPECT_FALSE(movie.buttons()[0]->isEnabled());
    menu = toolbarTestOpen(movie.buttons()[1]);
    undoEntry = toolbarTestEntry(menu, "action_Undo");
    ASSERT_NE(undoEntry, nullptr);
    EXPECT_FALSE(undoEntry->isEnabled());
    undoEntry->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(undone, 1);

    // Items made later join the bar once the burst is over.
    feature->getContext().createMainItem("View", "View", "");
    EXPECT_EQ(toolbarTestNames(movie).size(), 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(toolbarTestNames(movie), (QStringList{"home", "Edit", "View", "Help"}));
}

TEST_F(CanvasToolbarMovieTest, TheKeyboardMovesAlongTheBarAndBackToTheView)
{
    QWidget view;
    view.resize(800, 600);
    auto* movie = new CanvasToolbarMovie(feature, &view);
    view.show();
    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view, oriv::test::hangTimeoutMs));
    EXPECT_EQ(movie->geometry().topLeft(), QPoint(8, 8));
    EXPECT_LE(movie->geometry().right(), 792);

    // Items made while the bar is shown are shown with it.
    const int width = movie->width();
    feature->getContext().createMainItem("View", "View", "");
    QCoreApplication::processEvents();
    ASSERT_EQ(movie->buttons().size(), 4u);
    EXPECT_TRUE(movie->buttons()[2]->isVisible());
    EXPECT_GT(movie->width(), width);

    const std::vector<QToolButton*> buttons = movie->buttons();
    QTest::keyClick(&view, Qt::Key_F10);
    EXPECT_EQ(QApplication::focusWidget(), buttons[0]);
    QTest::keyClick(buttons[0], Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), buttons[1]);
    QTest::keyClick(buttons[1], Qt::Key_Right);
    QTest::keyClick(buttons[2], Qt::Key_Right);
    QTest::keyClick(buttons[3], Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), buttons[0]) << "round from the end";
    QTest::keyClick(buttons[0], Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), buttons[3]);
    QTest::keyClick(buttons[3], Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), &view);

    // Return on the home button clicks it.
    int homes = 0;
    feature->getContext().getHomeButton()->clicked.connect([&homes] { ++homes; });
    QTest::keyClick(&view, Qt::Key_F10);
    QTest::keyClick(buttons[0], Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(homes, 1);
}

TEST_F(CanvasToolbarMovieTest, AnAmpersandInAGroupsNameShowsAsItself)
{
    feature->getContext().createMainItem("Settings", "Settings & Utilities", "settings");
    CanvasToolbarMovie movie(feature);
    ASSERT_EQ(toolbarTestNames(movie), (QStringList{"home", "Edit", "Settings", "Help"}));
    EXPECT_EQ(movie.buttons()[2]->text(), QStringLiteral("Settings && Utilities"));
}

// A group's menu opens under a band of its group's colour, and follows it;
// the bar itself keeps to its greys.
TEST_F(CanvasToolbarMovieTest, AGroupsMenuShowsTheGroupsColour)
{
    feature->getContext().createMainItem("Roads", "Roads", "roads", 0x937741)->createSubItem("road", "Road", "");
    CanvasToolbarMovie movie(feature);
    ASSERT_EQ(toolbarTestNames(movie), (QStringList{"home", "Edit", "Roads", "Help"}));
    const auto band = [&movie](int index) {
        QMenu* menu = toolbarTestOpen(movie.buttons()[size_t(index)]);
        menu->popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        const QImage image = menu->grab().toImage();
        menu->hide();
        return QColor(image.pixel(image.width() / 2, 1)).rgb() & 0xFFFFFF;
    };
    EXPECT_EQ(band(2), 0x937741u);
    EXPECT_NE(band(1), 0x937741u) << "an item without a colour has none";

    feature->getContext().getMainItem("Roads")->setColor(0x009990);
    movie.syncUI();
    EXPECT_EQ(band(2), 0x009990u);

    movie.resize(movie.sizeHint());
    const QImage bar = movie.grab().toImage();
    for (int x = 0; x < bar.width(); ++x)
        for (int y = 0; y < bar.height(); ++y)
            ASSERT_NE(QColor(bar.pixel(x, y)).rgb() & 0xFFFFFF, 0x009990u) << "the bar shows no group colour";
}

} // namespace
