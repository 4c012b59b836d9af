#include <UIPlatform/API/Button.h>

#include <common/TestSupport.h>

#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>
#include <UIPlatform/API/impl/Widget/ButtonImpl.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using kvon::uiplatform::controls::Button;
using kvon::uiplatform::service::Command;

namespace {

class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() { oriv::test::app(); }
};

TEST_F(ButtonTest, PropertiesReachTheQtButton)
{
    const auto button = Button::CreateTextButton("New model", "New", "Create a new model", L"", L"");
    kvon::uiplatform::qt::QElidePushButton* push = button->getImpl()->button();
    EXPECT_EQ(button->getType(), "Button");
    EXPECT_EQ(button->getName(), "New_model") << "a safe address name";
    EXPECT_EQ(push->objectName(), QStringLiteral("New model"));
    EXPECT_EQ(push->plainText(), QStringLiteral("New"));
    EXPECT_EQ(push->toolTip(), QStringLiteral("Create a new model"));
    EXPECT_EQ(button->getIconName(), "");
    EXPECT_FALSE(button->getVisible()) << "until \"visible\" is set";
    EXPECT_FALSE(button->down());

    button->setEnabled(false);
    EXPECT_FALSE(push->isEnabled());
    button->setCheckable(true);
    button->setChecked(true);
    EXPECT_TRUE(push->isChecked());
    button->setText("Open");
    EXPECT_EQ(push->plainText(), QStringLiteral("Open"));
}

TEST_F(ButtonTest, ClicksReportTheOppositeOfTheCheckedState)
{
    const auto button = Button::CreateTextButton("b", "B", "", L"", L"");
    std::vector<bool> reports;
    button->buttonClicked.connect([&reports](bool value) { reports.push_back(value); });
    kvon::uiplatform::qt::QElidePushButton* push = button->getImpl()->button();
    push->click();
    button->setCheckable(true);
    push->click(); // checks it
    EXPECT_TRUE(button->isChecked()) << "a toggle by the user is written back";
    push->click(); // unchecks it
    EXPECT_EQ(reports, (std::vector<bool>{true, false, true}));
}

TEST_F(ButtonTest, ABoundCommandDrivesTheButtonAndIsTriggeredByItsClicks)
{
    const auto button = Button::CreateTextButton("b", "B", "", L"", L"");
    button->setCheckable(true);
    Command command("action_Sort");
    command.setToggleOnTrigger(true);
    int triggered = 0;
    command.triggered.connect([&triggered] { ++triggered; });
    ASSERT_TRUE(button->bind(command));
    EXPECT_FALSE(button->bind(command)) << "bound already";

    command.setEnabled(false);
    EXPECT_FALSE(button->getEnabled());
    command.setEnabled(true);
    button->getImpl()->button()->click();
    EXPECT_EQ(triggered, 1);
    command.setToggled(false);
    EXPECT_FALSE(button->isChecked());

    ASSERT_TRUE(button->unbind(command));
    button->getImpl()->button()->click();
    EXPECT_EQ(triggered, 1) << "no longer bound";
    command.setEnabled(false);
    EXPECT_TRUE(button->getEnabled());
}

} // namespace
