// The home toolbar's items: the web-home item that follows the
// cloud-project support state, and the manage item whose sub-items mirror
// the actions added for it.

#include "CheckStateSetter.h"
#include "HomeTestApp.h"

#include <Studio/Features/Home/Impl/ToolbarItemsBar.h>
#include <Studio/Features/Home/Impl/ToolbarWidget.h>

#include <Oriv_ServiceFoundation/Service.h>
#include <UIPlatform/API/toolbar/ToolbarContext.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kvon::uiplatform::toolbar::ToolbarItem;

namespace {

class ToolbarWidgetTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        toolbar.reset();
        hometest::CheckStateSetter::set(kvon::Service::GetFendraSupport(), kvon::CheckState::Failing);
    }

    std::shared_ptr<ToolbarItem> mainItem(const char* id) const
    {
        for (const auto& child : toolbar->getChildObjects())
            if (auto item = std::dynamic_pointer_cast<ToolbarItem>(child); item && item->getId() == id)
                return item;
        return nullptr;
    }

    static std::unique_ptr<QAction> action(const char* name, const char* icon)
    {
        auto made = std::make_unique<QAction>();
        made->setObjectName(QLatin1String(name));
        made->setIconText(QStringLiteral("Text of ") + QLatin1String(name));
        made->setToolTip(QStringLiteral("Tip of ") + QLatin1String(name));
        made->setProperty("cmd_icon", QLatin1String(icon));
        return made;
    }

    hometest::HomeAppFixture fixture;
    std::unique_ptr<kvon::ToolbarWidget> toolbar =
        std::make_unique<kvon::ToolbarWidget>("gui://home/options/toolbar", nullptr);
};

TEST_F(ToolbarWidgetTest, TheWebHomeItemFollowsTheSupportState)
{
    const auto web = mainItem("terrovan360web");
    ASSERT_TRUE(web);
    EXPECT_EQ(web->getURI(), "gui://home/options/toolbar/terrovan360web");
    EXPECT_EQ(web->text()->getValue().asString(), "Terrovan Web");
    EXPECT_EQ(web->getToolTip(), "Experience your models online in a browser");
    EXPECT_EQ(web->icon()->getValue().asString(), "home_web");

    hometest::CheckStateSetter::set(kvon::Service::GetFendraSupport(), kvon::CheckState::Passing);
    EXPECT_EQ(web->text()->getValue().asString(), "Fendra Collaboration");
    EXPECT_EQ(web->getToolTip(), "Open your projects in Fendra");
    hometest::CheckStateSetter::set(kvon::Service::GetFendraSupport(), kvon::CheckState::Failing);
    EXPECT_EQ(web->text()->getValue().asString(), "Terrovan Web");
    EXPECT_FALSE(mainItem("manage")) << "no manage item before an action is added";
}

TEST_F(ToolbarWidgetTest, TheManageItemHoldsOneSubItemPerAddedAction)
{
    const auto groups = action("ID_Groups", "flash/icon_groups");
    const auto models = action("ID_Models", "x/flash/icon_models");
    toolbar->addAction(*groups);
    toolbar->addAction(*models);
    std::shared_ptr<ToolbarItem> manage = mainItem("manage");
    ASSERT_TRUE(manage);
    EXPECT_EQ(manage->text()->getValue().asString(), "Manage");
    EXPECT_EQ(manage->icon()->getValue().asString(), "administrate_toolbar");
    EXPECT_EQ(manage->getToolTip(), "Manage groups and cloud models");
    EXPECT_TRUE(manage->toggled()->getValue().asBool());
    const auto items = manage->getSubItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->getId(), "ID_Groups");
    EXPECT_EQ(items[0]->text()->getValue().asString(), "Text of ID_Groups");
    EXPECT_EQ(items[0]->icon()->getValue().asString(), "groups");
    EXPECT_EQ(items[1]->icon()->getValue().asString(), "x/flash/icon_models") << "the prefix counts only in front";
    EXPECT_TRUE(items[0]->hasDarkIcon()->getValue().asBool());
    EXPECT_EQ(items[0]->getToolTip(), "Tip of ID_Groups");

    // The item follows its action.
    groups->setEnabled(false);
    EXPECT_FALSE(items[0]->enabled()->getValue().asBool());
    groups->setToolTip(QStringLiteral("New tip"));
    EXPECT_EQ(items[0]->getToolTip(), "New tip");
    groups->setEnabled(true);

    // Activating triggers the action, toggled exactly while it runs.
    std::vector<bool> toggledDuringTrigger;
    QObject::connect(groups.get(), &QAction::triggered,
                     [&] { toggledDuringTrigger.push_back(items[0]->toggled()->getValue().asBool()); });
    items[0]->clicked.emit(true);
    EXPECT_EQ(toggledDuringTrigger, std::vector<bool>{true});
    EXPECT_FALSE(items[0]->toggled()->getValue().asBool());

    // Removing both leaves no manage item; the next action makes it again.
    toolbar->removeAction(*groups);
    EXPECT_TRUE(mainItem("manage"));
    toolbar->removeAction(*models);
    EXPECT_FALSE(mainItem("manage"));
    auto third = action("ID_Third", "third");
    toolbar->addAction(*third);
    manage = mainItem("manage");
    ASSERT_TRUE(manage);
    EXPECT_TRUE(manage->toggled()->getValue().asBool());

    // An item whose action is gone stays and triggers nothing.
    const std::shared_ptr<ToolbarItem> orphan = manage->getSubItems().at(0);
    third.reset();
    orphan->clicked.emit(true);
    EXPECT_FALSE(orphan->toggled()->getValue().asBool());
}

TEST_F(ToolbarWidgetTest, WithoutCloudSupportTheItemsAreDrawnAsButtonsThatActivateThem)
{
    auto* form = static_cast<kvon::ToolbarQWidget*>(toolbar->getHostedQWidget());
    ASSERT_TRUE(form);
    form->show();
    EXPECT_FALSE(form->fendraBar()->isVisible());
    ASSERT_TRUE(form->flarexToolbar()->isVisible());

    const auto texts = [&] {
        QCoreApplication::processEvents();
        std::vector<std::string> result;
        for (QToolButton* button : form->flarexToolbar()->buttons())
            result.push_back(button->objectName().toStdString() + "=" + button->text().toStdString());
        return result;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"back_to_model=Back", "terrovan360web=Terrovan Web"}));
    EXPECT_EQ(form->flarexToolbar()->buttons().at(1)->toolTip(),
              QStringLiteral("Experience your models online in a browser"));

    int backs = 0;
    signals::connections hold;
    hold += toolbar->backToModelButton()->clicked.connect([&] { ++backs; });
    form->flarexToolbar()->buttons().at(0)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(backs, 1);

    // The manage item and its menu come with the first action, and follow it.
    const auto groups = action("ID_Groups", "groups");
    int triggered = 0;
    QObject::connect(groups.get(), &QAction::triggered, [&] { ++triggered; });
    toolbar->addAction(*groups);
    ASSERT_EQ(texts().size(), 3u);
    EXPECT_EQ(texts().back(), "manage=Manage");
    const auto entries = [&] { return form->flarexToolbar()->buttons().at(2)->menu()->actions(); };
    ASSERT_EQ(entries().size(), 1);
    EXPECT_EQ(entries().at(0)->text(), QStringLiteral("Text of ID_Groups"));
    entries().at(0)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(triggered, 1);
    groups->setEnabled(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(entries().at(0)->isEnabled());

    // While its menu is open the Manage button stays; the change shows once
    // the menu has closed.
    QToolButton* manageButton = form->flarexToolbar()->buttons().at(2);
    QMenu* open = manageButton->menu();
    open->popup(QPoint(0, 0));
    ASSERT_TRUE(open->isVisible());
    groups->setEnabled(true);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(form->flarexToolbar()->buttons().at(2), manageButton);
    EXPECT_FALSE(entries().at(0)->isEnabled()) << "not rebuilt under the open menu";
    open->hide();
    QTest::qWait(120);
    EXPECT_TRUE(entries().at(0)->isEnabled());

    toolbar->removeAction(*groups);
    EXPECT_EQ(texts().size(), 2u) << "no manage button once its last action went";

    hometest::CheckStateSetter::set(kvon::Service::GetFendraSupport(), kvon::CheckState::Passing);
    EXPECT_TRUE(form->fendraBar()->isVisible());
    EXPECT_FALSE(form->flarexToolbar()->isVisible());
    EXPECT_EQ(texts().at(1), "terrovan360web=Fendra Collaboration");
}

} // namespace
