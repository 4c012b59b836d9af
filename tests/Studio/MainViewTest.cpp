/*
 * Checks the view that keeps platform items in step with the pages of a QStackedWidget. Showing an
 * item adds its widget as a page if needed and makes it current, while asking for the current item
 * maps the page back. A page put into the stack directly gets a wrapper item on request, and
 * removing a page from the stack removes its item from the view.
 */
#include <Studio/MainView.h>

#include <common/TestSupport.h>

#include <UIPlatform/API/Qt/QtHostWidget.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <memory>

using kvon::uiplatform::studio::MainView;
using kvon::uiplatform::studio::MainViewItem;

namespace {

class MainViewTest : public ::testing::Test {
protected:
    MainViewTest()
    {
        oriv::test::app();
        window = std::make_unique<QWidget>();
        stack = new QStackedWidget(window.get());
        view = std::make_shared<MainView>(nullptr, stack);
    }

    // The host widget takes ownership of the label. All pages share one name, so the tests tell
    // them apart by pointer.
    static std::shared_ptr<kvon::uiplatform::qt::QtHostWidget> page()
    {
        return std::make_shared<kvon::uiplatform::qt::QtHostWidget>(std::make_unique<QLabel>(), L"", "page");
    }

    // Owns the stack through Qt's parent relation. The view is declared last and so goes first,
    // while its stack still exists.
    std::unique_ptr<QWidget> window;
    QStackedWidget* stack = nullptr;
    std::shared_ptr<MainView> view;
};

TEST_F(MainViewTest, ShowingAWidgetTwiceAddsOnePageAndMakesItCurrent)
{
    EXPECT_EQ(view->getName(), "views");
    EXPECT_FALSE(view->currentItem()) << "no page";
    const auto home = page();
    const auto other = page();
    view->showItem(home);
    view->showItem(other);
    // The page is already in the stack, so this only switches back to it: the count stays at 2.
    view->showItem(home);
    EXPECT_EQ(stack->count(), 2);
    EXPECT_EQ(view->currentItem(), home);
    EXPECT_EQ(home->getParent(), view.get());
    // Registering again returns the item stored first.
    EXPECT_EQ(view->addItem(home), home);
}

// A page shown fills the stack at once, without waiting for the event loop,
// also when it comes back after the stack was resized while it was hidden.
TEST_F(MainViewTest, AShownPageFillsTheStackAtOnce)
{
    window->resize(400, 300);
    stack->setGeometry(0, 0, 400, 300);
    // The window must really be shown, or the visibility checks below would fail for each page.
    window->show();
    QApplication::processEvents();
    const auto home = page();
    const auto other = page();
    // The first pass adds both pages; the later ones bring them back at a new size. No events run
    // inside the loop, so the layout cannot catch up later.
    for (const QSize size : {QSize(400, 300), QSize(520, 360), QSize(300, 200)}) {
        stack->resize(size);
        view->showItem(home);
        EXPECT_EQ(home->getQWidget()->geometry(), stack->contentsRect()) << size.width();
        EXPECT_TRUE(home->getQWidget()->isVisible());
        // Resized while the other page is hidden: in the first pass it has to appear at 430 by
        // 310, not at 400 by 300.
        stack->resize(size + QSize(30, 10));
        view->showItem(other);
        EXPECT_EQ(other->getQWidget()->geometry(), stack->contentsRect()) << size.width();
        EXPECT_FALSE(home->getQWidget()->isVisible());
    }
}

TEST_F(MainViewTest, APageAddedDirectlyIsWrappedOnceWithoutBeingOwned)
{
    QPointer<QLabel> direct = new QLabel();
    stack->addWidget(direct);
    stack->setCurrentWidget(direct);
    // The page was added behind the view's back, so asking for the current item is what makes the
    // wrapper.
    const auto item = view->currentItem();
    ASSERT_TRUE(std::dynamic_pointer_cast<MainViewItem>(item));
    EXPECT_EQ(item->getName(), "");
    EXPECT_EQ(view->currentItem(), item) << "asking twice gives the same item";
    ASSERT_EQ(view->getChildObjects().size(), 1u);

    // Qt's removeWidget takes the page out without deleting it. The view has to drop its child
    // item at once, with no events run.
    stack->removeWidget(direct);
    EXPECT_TRUE(view->getChildObjects().empty());
    // Dropping the item leaves the page alone.
    EXPECT_FALSE(direct.isNull());
    delete direct.data();

    // Shown again after its removal, a widget is added as a new page.
    const auto home = page();
    view->showItem(home);
    stack->removeWidget(home->getQWidget());
    view->showItem(home);
    // Only the page shown again is counted; the removal left no stale entry that would keep it
    // from being added.
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(view->currentItem(), home);
}

} // namespace
