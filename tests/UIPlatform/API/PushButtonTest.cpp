// The plain push button with its real Qt button: the two properties start
// from the button and reach it, tooltip, visibility and object name go
// straight to it, a user's click raises buttonClicked once (none while
// disabled), and an empty style sheet name applies the configuration only.

#include <UIPlatform/API/PushButton.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>

#include <Oriv_Platform/Properties/Property.h>

#include "ControlTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using kvon::Dom;
using kvon::uiplatform::controls::PushButton;
using kvon::uiplatform::qt::QElidePushButton;
using oriv::test::controls::ActiveHost;
using oriv::test::controls::qtWidgetOf;

namespace {

class PushButtonTest : public oriv::test::tips::TipTest {
protected:
    void SetUp() override
    {
        TipTest::SetUp();
        writeResource("ui/styles/PushButtonLook.qss", "QPushButton { min-height: @use pushButtonHeight; }");
        writeResource("ui/styles/PushButtonConfig.qss", "@define pushButtonHeight 31px");
    }
};

TEST_F(PushButtonTest, PropertiesStartFromTheButtonAndReachIt)
{
    PushButton button("Click Me", "Something wonderful", L"PushButtonLook.qss", L"PushButtonConfig.qss");
    auto* widget = qtWidgetOf<QElidePushButton>(button);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(button.getType(), "PushButton");
    EXPECT_EQ(button.getName(), "");
    EXPECT_EQ(widget->objectName(), QStringLiteral("m_pushButton"));
    EXPECT_EQ(widget->toolTip(), QStringLiteral("Something wonderful"));
    EXPECT_EQ(widget->plainText(), QStringLiteral("Click Me"));
    // "buttonText" starts as the Qt text, padding included.
    EXPECT_EQ(button.getText(), widget->text().toStdString());
    EXPECT_TRUE(button.isEnabled());
    // The look's height comes from the configuration's definition.
    EXPECT_TRUE(widget->styleSheet().contains(QStringLiteral("31px"))) << widget->styleSheet().toStdString();

    button.setText("Go");
    EXPECT_EQ(button.getText(), "Go");
    EXPECT_EQ(widget->text(), QStringLiteral("Go")) << "taken as given, without padding";
    button.setEnabled(false);
    EXPECT_FALSE(button.isEnabled());
    EXPECT_FALSE(widget->isEnabled());
    EXPECT_TRUE(button.setPropertyValue("buttonEnabled", Dom(true)));
    EXPECT_TRUE(widget->isEnabled());

    button.setObjectName("okButton");
    EXPECT_EQ(widget->objectName(), QStringLiteral("okButton"));
    EXPECT_EQ(button.getName(), "") << "the UI object name is untouched";
    ActiveHost host(widget);
    EXPECT_TRUE(button.isVisible());
    button.setVisible(false);
    EXPECT_FALSE(widget->isVisible());
    EXPECT_FALSE(button.isVisible());
}

TEST_F(PushButtonTest, EmptyStyleSheetNameAppliesTheConfigurationOnly)
{
    PushButton button("Plain", std::string(), std::wstring(), L"PushButtonConfig.qss");
    EXPECT_EQ(button.getStyleSheetFileName(), L"");
    EXPECT_EQ(button.getConfigStyleSheetFileName(), L"PushButtonConfig.qss");
    EXPECT_FALSE(qtWidgetOf<QElidePushButton>(button)->styleSheet().contains(QStringLiteral("min-height")));
}

TEST_F(PushButtonTest, UserClickRaisesButtonClickedOnce)
{
    PushButton button("Click Me", std::string(), std::wstring(), std::wstring());
    int clicks = 0;
    button.buttonClicked.connect([&clicks] { ++clicks; });
    auto* widget = qtWidgetOf<QElidePushButton>(button);
    ActiveHost host(widget);

    QTest::mouseClick(widget, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    button.setEnabled(false);
    QTest::mouseClick(widget, Qt::LeftButton);
    EXPECT_EQ(clicks, 1) << "a disabled button reports no click";
    button.setEnabled(true);
    QTest::keyClick(widget, Qt::Key_Space);
    EXPECT_EQ(clicks, 2);
}

TEST_F(PushButtonTest, OutlivesItsQtWidget)
{
    PushButton button("Click Me", std::string(), std::wstring(), std::wstring());
    delete qtWidgetOf<QElidePushButton>(button);
    button.setText("after");
    button.setEnabled(false);
    button.setVisible(true);
    button.setObjectName("after");
    EXPECT_FALSE(button.isVisible());
    EXPECT_EQ(button.getText(), "after");
}

} // namespace
