/*
 * Exercises the options strip of the home screen through a real OptionsWidget running inside a
 * test application. The fixture builds the strip anew per test, and the tests then drive it from
 * code, by clicks on its menus or by changing the Fendra support state. Results are read back from
 * the form's layouts, from widget visibility and from the user settings. The support state belongs
 * to a service reached through a static call, so it outlives a single test and has to be put back.
 * The last test needs no strip and checks the progress indicator with the shipped resources.
 */
#include "CheckStateSetter.h"
#include "HomeTestApp.h"

#include <Studio/Features/Home/Impl/FendraProjectFilterWidget.h>
#include <Studio/Features/Home/Impl/OptionsQWidget.h>
#include <Studio/Features/Home/Impl/OptionsWidget.h>
#include <Studio/Features/Home/Impl/ProgressIndicator.h>
#include <Studio/Features/Home/Impl/RefreshButton.h>
#include <Studio/Features/Home/Impl/ToolbarWidget.h>

#include <Oriv_ServiceFoundation/Service.h>
#include <UIPlatform/API/Button.h>
#include <UIPlatform/API/Qt/SlideMenuQWidget.h>
#include <UIPlatform/API/SearchBox.h>
#include <UIPlatform/API/SlideMenu.h>

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

using kvon::OptionsWidget;
using kvon::uiplatform::controls::Button;
using kvon::uiplatform::controls::SlideMenu;

namespace {

class OptionsWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        options = std::make_unique<OptionsWidget>(nullptr, nullptr);
        // Each menu gets one button so that it takes room.
        for (const std::shared_ptr<SlideMenu>& menu : {options->getCreationMenu(), options->getSortMenu()})
            menu->addButton(Button::CreateTextButton("item", "Item", "", L"", L""), -1);
    }

    void TearDown() override
    {
        // The strip goes first, so putting the support state back cannot reach a widget that is
        // about to be destroyed.
        options.reset();
        hometest::CheckStateSetter::set(kvon::Service::GetFendraSupport(), kvon::CheckState::Failing);
    }

    const kvon::OptionsQWidget::Form& form() const
    {
        // The cast is unchecked: it relies on the hosted widget being an OptionsQWidget, and a
        // different host would make every use of the form undefined.
        return static_cast<kvon::OptionsQWidget*>(options->getHostedQWidget())->form();
    }

    QSettings& settings() { return *fixture.app->UserSettings(); }

    // Declared before the strip because members are destroyed in reverse order: the application
    // must still exist while widgets are being deleted.
    hometest::HomeAppFixture fixture;
    std::unique_ptr<OptionsWidget> options;
};

TEST_F(OptionsWidgetTest, AddressesChildrenAndTheControlsPlaces)
{
    EXPECT_EQ(options->getType(), "OptionsWidget");
    EXPECT_EQ(options->getURI(), "gui://home/options");
    const auto children = options->getChildObjects();
    // An assertion that stops the test, since the indexes below would run past a shorter list.
    // Five also means that the refresh button and the progress indicator are not child objects.
    ASSERT_EQ(children.size(), 5u);
    EXPECT_EQ(children[0], options->getCreationMenu());
    EXPECT_EQ(children[1], options->getSortMenu());
    EXPECT_EQ(children[2], options->getToolbar());
    EXPECT_EQ(children[3], options->getSearchBox());
    EXPECT_EQ(children[4], options->getProjectFilter());
    EXPECT_EQ(options->getCreationMenu()->getName(), "creationMenu");
    EXPECT_EQ(options->getSortMenu()->getName(), "sortMenu");
    EXPECT_EQ(options->getSearchBox()->getName(), "search");
    EXPECT_EQ(options->getCreationMenu()->direction(), SlideMenu::toTheLeft);

    // Creation menu, sort menu, search box from left to right.
    QHBoxLayout* bottom = form().BottomOptionsLayout;
    ASSERT_EQ(bottom->count(), 3);
    EXPECT_EQ(bottom->itemAt(0)->widget(), options->getCreationMenu()->getQWidget());
    EXPECT_EQ(bottom->itemAt(1)->widget(), options->getSortMenu()->getQWidget());
    EXPECT_EQ(bottom->itemAt(2)->widget(), options->getSearchBox()->getQWidget());
    // Made there, the menus were styled in place, not again when the layout took them.
    for (const std::shared_ptr<SlideMenu>& menu : {options->getCreationMenu(), options->getSortMenu()})
        EXPECT_EQ(menu->getQWidget()->parentWidget(), bottom->parentWidget());
    EXPECT_EQ(form().topOptionsLayout->itemAt(0)->widget(), options->getToolbar()->getQWidget());
    ASSERT_NE(options->getTitle(), nullptr);
    EXPECT_EQ(options->getTitle()->text(), QStringLiteral("My Models"));
    EXPECT_EQ(options->getTitle()->objectName(), QStringLiteral("m_titleLabel"));
}

TEST_F(OptionsWidgetTest, TheFrontOptionsShareTheWidthWithTheOpenMenus)
{
    QWidget* widget = options->getHostedQWidget();
    widget->show();
    // form width, search box width, creation open, sort open, closed menu width, expected maximum
    const std::tuple<int, int, bool, bool, int, int> cases[] = {
        {1000, 200, true, false, 100, 350},
        {1000, 200, false, false, 100, 600},
        {1000, 200, true, true, 100, 266},
        {900, 300, false, true, 120, 240},
    };
    // The expected maximum is the form width less the search box and the closed menus, divided
    // among the front options and the open menus. First case: 1000 - 200 - 100 = 700, shared by
    // the front options and one open menu, gives 350. With both closed, 1000 - 200 - 2 * 100 = 600
    // goes to the front options alone. With both open, 800 / 3 is cut to 266. Last case: 900 - 300
    // - 120 = 480, halved to 240.
    for (const auto& [formWidth, searchWidth, creationOpen, sortOpen, closedWidth, expected] : cases) {
        options->setCreationMenuExpanded(creationOpen);
        options->setSortMenuExpanded(sortOpen);
        options->getSearchBox()->getQWidget()->setFixedWidth(searchWidth);
        // Open menus get this width too, yet it does not count for them: with both open the result
        // is 266 whatever the closed width is.
        for (const std::shared_ptr<SlideMenu>& menu : {options->getCreationMenu(), options->getSortMenu()})
            menu->getQWidget()->setFixedWidth(closedWidth);
        widget->resize(formWidth, 165);
        // Lets pending resize and layout work finish first, so that the explicit update below
        // measures the new widths.
        QApplication::processEvents();
        options->updateFrontOptionsWidth();
        EXPECT_EQ(form().frontOptionsFrame->maximumWidth(), expected)
            << formWidth << " " << searchWidth << " " << creationOpen << " " << sortOpen;
    }
}

TEST_F(OptionsWidgetTest, AMenuLeftClosedOrOpenIsWrittenOnceItsAnimationEnds)
{
    QWidget* widget = options->getHostedQWidget();
    widget->resize(1000, 165);
    widget->show();
    const std::shared_ptr<SlideMenu> sort = options->getSortMenu();
    auto* menuWidget = static_cast<kvon::uiplatform::qt::SlideMenuQWidget*>(sort->getQWidget());
    // Kept short because the setting is written when the animation ends, and the waits below last
    // at least that long.
    menuWidget->setAnimationDuration(30);
    options->setSortMenuExpanded(true);
    QApplication::processEvents();
    // The key has to be absent before the click, otherwise the first wait could end on a value
    // that the click did not write.
    ASSERT_FALSE(settings().contains(QStringLiteral("Home/SortOptionsCollapsed")));

    menuWidget->form().rootButton->click();
    // The menu's state flips with the click itself, while the setting lags behind until the
    // animation is over.
    EXPECT_FALSE(sort->isExpanded());
    EXPECT_FALSE(settings().contains(QStringLiteral("Home/SortOptionsCollapsed"))) << "written at the end only";
    ASSERT_TRUE(oriv::test::waitFor([this] { return settings().contains(QStringLiteral("Home/SortOptionsCollapsed")); }));
    EXPECT_TRUE(settings().value(QStringLiteral("Home/SortOptionsCollapsed")).toBool());

    menuWidget->form().rootButton->click();
    // A missing key would also read as false, but the step above has already stored true, so this
    // waits for a real change. The key holds "collapsed", hence opening the menu stores false.
    ASSERT_TRUE(oriv::test::waitFor(
        [this] { return !settings().value(QStringLiteral("Home/SortOptionsCollapsed")).toBool(); }));
    // Working the sort menu must leave the creation menu's key alone.
    EXPECT_FALSE(settings().contains(QStringLiteral("Home/CreationOptionsCollapsed")));
}

TEST_F(OptionsWidgetTest, CloudProjectSupportSwapsTitleAndToolbarForTheFilterAtRunTime)
{
    QWidget* widget = options->getHostedQWidget();
    // Without a shown parent isVisible() is false for all children, and the checks on the title
    // and toolbar would fail.
    widget->show();
    QWidget* filter = options->getProjectFilter()->getQWidget();
    QWidget* toolbar = options->getToolbar()->getQWidget();
    EXPECT_TRUE(options->getTitle()->isVisible());
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_FALSE(filter->isVisible());

    // No events are processed before the checks, so the strip has to follow the state change
    // within this call.
    hometest::CheckStateSetter::set(kvon::Service::GetFendraSupport(), kvon::CheckState::Passing);
    EXPECT_FALSE(options->getTitle()->isVisible());
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_TRUE(filter->isVisible());

    hometest::CheckStateSetter::set(kvon::Service::GetFendraSupport(), kvon::CheckState::Failing);
    EXPECT_TRUE(options->getTitle()->isVisible());
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_FALSE(filter->isVisible());
}

TEST_F(OptionsWidgetTest, RefreshButtonAndProgressIndicatorShareOnePlace)
{
    options->getHostedQWidget()->show();
    QHBoxLayout* front = form().FrontOptionsLayout;
    QWidget* refresh = options->getRefreshButton()->getQWidget();
    QWidget* progress = options->getProgressIndicator()->getQWidget();

    options->showRefreshButton(false);
    // indexOf() gives -1 for a widget that is not in the layout. The hidden one of the pair is
    // therefore really taken out, not just made invisible, and leaves no gap.
    EXPECT_GE(front->indexOf(progress), 0);
    EXPECT_LT(front->indexOf(refresh), 0);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_FALSE(refresh->isVisible());

    options->showRefreshButton(true);
    EXPECT_LT(front->indexOf(progress), 0);
    EXPECT_GE(front->indexOf(refresh), 0);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(refresh->isVisible());
    EXPECT_EQ(options->getProgressIndicator()->getToolTip(), "Terrovan Home is updating.");
}

// The shipped sheet picks the animation: without it the strip shows the
// label's placeholder text instead of a spinner while the list refreshes.
TEST(ProgressIndicatorSheet, TheShippedSheetPlaysTheSpinner)
{
    hometest::HomeAppFixture fixture{hometest::shippedResources()};
    kvon::ProgressIndicator progress;
    auto* indicator = qobject_cast<kvon::ProgressIndicatorQWidget*>(progress.getQWidget());
    ASSERT_NE(indicator, nullptr);
    // Applies the style sheet without showing the widget. The movie comes from the sheet, so it
    // would not be there to check before this.
    indicator->ensurePolished();
    ASSERT_NE(indicator->movie(), nullptr);
    EXPECT_TRUE(indicator->movie()->isValid()) << indicator->progressIconName().toStdString();
    EXPECT_TRUE(indicator->progressIconName().endsWith(QStringLiteral("ui/images/progress_spinner.gif")));
    // The label must play the very movie the indicator holds, not a second one loaded from the
    // same picture.
    EXPECT_EQ(indicator->imageLabel()->movie(), indicator->movie());
}

} // namespace
