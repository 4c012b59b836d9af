#include "CheckStateSetter.h"
#include "HomeStudioWindowApp.h"

#include <Studio/CanvasUI/ModelBrowser/ModelBrowserViewModel.h>
#include <Studio/Features/Home/Impl/FlyoutMenuSortButtonImpl.h>
#include <Studio/Features/Home/Impl/HomeContext.h>
#include <Studio/Features/Home/Impl/HomeFeature.h>
#include <Studio/Features/Home/Impl/HomeWidget.h>
#include <Studio/Features/Home/Impl/OptionsWidget.h>
#include <Studio/MainView.h>
#include <Studio/StudioFeature.h>
#include <Studio/StudioMainWindow.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>
#include <Oriv_ServiceFoundation/Service.h>
#include <UIPlatform/API/Button.h>
#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/SlideMenu.h>
#include <UIPlatform/API/impl/Widget/ButtonImpl.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>
#include <UIPlatform/API/service/HomeUIState.h>
#include <UIPlatform/API/service/ModelUIState.h>

#include <QApplication>
#include <QPointer>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kvon::ModelBrowserViewModel;
using kvon::uiplatform::controls::Button;
using kvon::uiplatform::service::UIPlatform;
using kvon::uiplatform::studio::HomeFeature;
using kvon::uiplatform::studio::StudioFeature;

namespace {

class HomeFeatureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvon::Analytics::UnInitialize();
        window = qobject_cast<StudioMainWindow*>(fixture.app->CreateMainWindow());
        ASSERT_NE(window, nullptr);
        window->Initialize();
    }

    void TearDown() override
    {
        delete window.data();
        hometest::CheckStateSetter::set(kvon::Service::GetFendraSupport(), kvon::CheckState::Failing);
    }

    static std::vector<std::string> names(const std::shared_ptr<kvon::uiplatform::controls::SlideMenu>& menu)
    {
        std::vector<std::string> result;
        for (const std::shared_ptr<Button>& button : menu->getButtons())
            result.push_back(button->getName());
        return result;
    }

    static kvon::FlyoutMenuSortButtonImpl* sortItem(const HomeFeature& home, const std::string& name)
    {
        for (const std::shared_ptr<Button>& button : home.getSortFlyoutMenuWidget()->getButtons())
            if (button->getName() == name)
                return dynamic_cast<kvon::FlyoutMenuSortButtonImpl*>(button.get());
        return nullptr;
    }

    hometest::HomeAppFixtureT<hometest::HomeStudioWindowApp> fixture;
    QPointer<StudioMainWindow> window;
};

TEST_F(HomeFeatureTest, InitializeRegistersTheHomeScreenWithItsMenus)
{
    const std::shared_ptr<HomeFeature> home = HomeFeature::Get();
    ASSERT_TRUE(home);
    EXPECT_EQ(home->mainWindow(), window.data());
    EXPECT_EQ(home->getRoot()->getURI(), "gui://home/");
    EXPECT_EQ(home->getContext().getHomeWidget()->getURI(), "gui://home/");
    const auto children = home->getContext().getChildObjects();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0], home->getContext().getHomeWidget()->getOptionsWidget());
    ASSERT_TRUE(home->getContext().getBackToModelButton());
    EXPECT_EQ(home->getContext().getBackToModelButton()->getURI(), "gui://home/options/toolbar/back_to_model");

    EXPECT_EQ(names(home->getCreateFlyoutMenuWidget()),
              (std::vector<std::string>{"action_Project_New", "action_Project_Open"}));
    const std::shared_ptr<Button> open = home->getCreateFlyoutMenuWidget()->getButtons()[1];
    EXPECT_EQ(open->getText(), "Open");
    EXPECT_EQ(open->getTooltip(), "Open Model");
    EXPECT_FALSE(open->isCheckable());
    // Binding: the command's enabled state drives the item.
    EXPECT_TRUE(home->getCreateFlyoutMenuWidget()->getButtons()[0]->getEnabled());
    EXPECT_TRUE(open->getEnabled());

    EXPECT_EQ(names(home->getSortFlyoutMenuWidget()),
              (std::vector<std::string>{"action_Home_SortByDate", "action_Home_SortByModelName",
                                        "action_Home_SortByGroupName", "action_Home_SortByAuthor"}));
    // The view model starts sorted by date, descending.
    kvon::FlyoutMenuSortButtonImpl* date = sortItem(*home, "action_Home_SortByDate");
    ASSERT_NE(date, nullptr);
    EXPECT_TRUE(date->isChecked());
    EXPECT_TRUE(date->isCheckable());
    EXPECT_EQ(date->getSortDirection(), 2);
    for (const char* name : {"action_Home_SortByModelName", "action_Home_SortByGroupName", "action_Home_SortByAuthor"}) {
        kvon::FlyoutMenuSortButtonImpl* item = sortItem(*home, name);
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->isChecked()) << name;
        EXPECT_EQ(item->getSortDirection(), 1) << name;
    }
}

TEST_F(HomeFeatureTest, SortItemsSortTheModelListAndFlipOnTheSecondTrigger)
{
    const std::shared_ptr<HomeFeature> home = HomeFeature::Get();
    ModelBrowserViewModel* viewModel = home->getViewModel();
    ASSERT_NE(viewModel, nullptr);
    kvon::FlyoutMenuSortButtonImpl* name = sortItem(*home, "action_Home_SortByModelName");
    kvon::FlyoutMenuSortButtonImpl* date = sortItem(*home, "action_Home_SortByDate");
    home->getSortFlyoutMenuWidget()->getQWidget()->show();

    name->getImpl()->button()->click();
    EXPECT_TRUE(name->isChecked());
    EXPECT_FALSE(date->isChecked()) << "one choice at a time";
    EXPECT_EQ(viewModel->getSortProperty(), ModelBrowserViewModel::ModelName);
    EXPECT_EQ(viewModel->getSortOrder(), ModelBrowserViewModel::Ascending);

    name->getImpl()->button()->click();
    EXPECT_EQ(viewModel->getSortOrder(), ModelBrowserViewModel::Descending);

    // The command alone (a script, a shortcut) sorts the same way.
    home->getCommand("action_Home_SortByDate")->trigger();
    EXPECT_EQ(viewModel->getSortProperty(), ModelBrowserViewModel::Date);
}

TEST_F(HomeFeatureTest, CloudProjectSupportLeavesOnlyDateAndNameToSortBy)
{
    const std::shared_ptr<HomeFeature> home = HomeFeature::Get();
    Button* group = sortItem(*home, "action_Home_SortByGroupName");
    Button* author = sortItem(*home, "action_Home_SortByAuthor");
    EXPECT_TRUE(group->getVisible());
    EXPECT_TRUE(author->getVisible());
    hometest::CheckStateSetter::set(kvon::Service::GetFendraSupport(), kvon::CheckState::Passing);
    EXPECT_FALSE(group->getVisible());
    EXPECT_FALSE(author->getVisible());
    hometest::CheckStateSetter::set(kvon::Service::GetFendraSupport(), kvon::CheckState::Failing);
    EXPECT_TRUE(group->getVisible());
    EXPECT_TRUE(author->getVisible());
}

TEST_F(HomeFeatureTest, ShowHomeScreenMakesTheHomeWidgetTheCurrentPageOnce)
{
    const std::shared_ptr<HomeFeature> home = HomeFeature::Get();
    int shown = 0;
    QObject::connect(window.data(), &kvon::KvonMainWindow::ShowHomeScreenSig, window.data(), [&shown](bool show) {
        if (show)
            ++shown;
    });
    EXPECT_FALSE(window->HomeScreenActive());

    window->ShowHomeScreen(true);
    EXPECT_TRUE(window->HomeScreenActive());
    EXPECT_TRUE(home->isHomeActive());
    EXPECT_TRUE(std::dynamic_pointer_cast<kvon::uiplatform::service::HomeUIState>(UIPlatform::Instance().getUIState()));
    const auto studio = StudioFeature::Get()->getStudioContext();
    EXPECT_EQ(studio->currentMainViewItem(), home->getContext().getHomeWidget());
    EXPECT_EQ(window->GetMainStackWidget()->currentWidget(), home->getContext().getHomeWidget()->getHostedQWidget());
    EXPECT_FALSE(studio->getDocumentViewActive());

    const int pages = window->GetMainStackWidget()->count();
    window->ShowHomeScreen(true);
    EXPECT_EQ(shown, 1) << "the second call does nothing";
    EXPECT_EQ(window->GetMainStackWidget()->count(), pages);

    // Without a document view there is nothing to go back to: the home
    // screen stays, in the model state the call asked for.
    window->ShowHomeScreen(false);
    EXPECT_TRUE(window->HomeScreenActive());
    EXPECT_TRUE(std::dynamic_pointer_cast<kvon::uiplatform::service::ModelUIState>(UIPlatform::Instance().getUIState()));
}

// The home screen is made under the window's page stack, so that it is
// styled under the window's sheet once; until it is first shown it is no
// page of the stack and draws nothing over the page the window shows.
TEST_F(HomeFeatureTest, TheHomeScreenWaitsHiddenUntilItIsFirstShown)
{
    QWidget* home = HomeFeature::Get()->getContext().getHomeWidget()->getHostedQWidget();
    QStackedWidget* stack = window->GetMainStackWidget();
    ASSERT_NE(home, nullptr);
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(home->parentWidget(), stack);
    EXPECT_FALSE(home->isVisible());
    EXPECT_LT(stack->indexOf(home), 0);
    const int pages = stack->count();
    const auto studio = StudioFeature::Get()->getStudioContext();
    EXPECT_NE(studio->currentMainViewItem(), HomeFeature::Get()->getContext().getHomeWidget());

    window->ShowHomeScreen(true);
    QApplication::processEvents();
    EXPECT_EQ(stack->count(), pages + 1);
    EXPECT_EQ(stack->currentWidget(), home);
    EXPECT_TRUE(home->isVisible());
    EXPECT_EQ(home->geometry(), stack->contentsRect());
}

TEST_F(HomeFeatureTest, TheWindowsDestructorUnregistersTheHomeFeature)
{
    std::shared_ptr<HomeFeature> home = HomeFeature::Get();
    ASSERT_TRUE(home);
    window->ShowHomeScreen(true);
    ModelBrowserViewModel* viewModel = home->getViewModel();
    ASSERT_GT(viewModel->changed.size(), 0u);

    delete window.data();
    EXPECT_FALSE(HomeFeature::Get());
    EXPECT_FALSE(UIPlatform::Instance().isRegistered(HomeFeature::FEATURE_NAME));
    EXPECT_EQ(viewModel->changed.size(), 0u);
    EXPECT_EQ(home->mainWindow(), nullptr);
    // The feature outlives the window's widgets safely.
    home.reset();
}

} // namespace
