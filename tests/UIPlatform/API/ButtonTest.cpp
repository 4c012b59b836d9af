#include <UIPlatform/API/Button.h>

#include <common/TestSupport.h>

#include "PanelTestSupport.h"

#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>
#include <UIPlatform/API/impl/Widget/ButtonImpl.h>
#include <UIPlatform/API/service/UIPlatform.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>

#include <QApplication>
#include <QHoverEvent>
#include <QImage>
#include <QWidget>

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

TEST_F(ButtonTest, OnlyAButtonThatWasHoveredIsStyledAgainWhenHiddenOrLeft)
{
    // Styling applies the sheet's "flat": a button set back to not flat
    // shows whether it was styled again since.
    QWidget parent;
    parent.setStyleSheet(QStringLiteral("QPushButton { qproperty-flat: true; color: #102030; } "
                                        "QPushButton[isHovered=\"true\"] { color: #c04000; }"));
    const auto button = Button::CreateTextButton("b", "B", "", L"", L"", &parent);
    kvon::uiplatform::qt::QElidePushButton* push = button->getImpl()->button();
    push->show();
    parent.show();
    QApplication::processEvents();
    ASSERT_TRUE(push->isFlat());
    const QColor plain = push->palette().color(QPalette::ButtonText);
    push->setFlat(false);

    // Hidden and left before it was ever hovered (a window's close hides
    // every button): marked, and not styled again.
    push->hide();
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(2, 2));
    QApplication::sendEvent(push, &leave);
    EXPECT_FALSE(push->isFlat());
    EXPECT_EQ(push->property("isHovered"), QVariant(false));
    push->show();

    QHoverEvent enter(QEvent::HoverEnter, QPointF(2, 2), QPointF(-1, -1));
    QApplication::sendEvent(push, &enter);
    EXPECT_TRUE(push->isFlat());
    EXPECT_EQ(push->palette().color(QPalette::ButtonText), QColor(0xc0, 0x40, 0x00));
    push->setFlat(false);
    push->hide();
    EXPECT_TRUE(push->isFlat()) << "a hovered button is styled back";
    EXPECT_EQ(push->palette().color(QPalette::ButtonText), plain);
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

// The sample the class registers: its shipped sheet styles it and shows the
// logo its icon name stands for.
TEST_F(ButtonTest, TheSampleIsStyledByItsShippedSheetWithItsIcon)
{
    kvon::uiplatform::styles::StyleSheetReader::DisableCaching(true);
    kvon::uiplatform::service::UIPlatform::Initialize(oriv::test::panels::shippedResources(), nullptr, true, false);
    {
        std::unique_ptr<kvon::uiplatform::widget::Widget> sample(kvon::uiplatform::widget::Widget::Create("Button"));
        auto* button = dynamic_cast<Button*>(sample.get());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getIconName(), "corvane_logo");
        kvon::uiplatform::qt::QElidePushButton* push = button->getImpl()->button();
        EXPECT_EQ(push->objectName(), QStringLiteral("mBtn"));
        EXPECT_EQ(push->plainText(), QStringLiteral("Click Me"));
        EXPECT_TRUE(push->styleSheet().contains(QStringLiteral("QPushButton"))) << "Button.qss is shipped";
        push->ensurePolished();
        ASSERT_FALSE(push->icon().isNull()) << "the sheet shows the icon of the name";
        const QImage logo = push->icon().pixmap(16, 16).toImage();
        bool drawn = false;
        for (int y = 0; y < logo.height() && !drawn; ++y)
            for (int x = 0; x < logo.width() && !drawn; ++x)
                drawn = qAlpha(logo.pixel(x, y)) > 0;
        EXPECT_TRUE(drawn);
    }
    kvon::uiplatform::service::UIPlatform::Shutdown();
    kvon::uiplatform::styles::StyleSheetReader::DisableCaching(false);
}

} // namespace
