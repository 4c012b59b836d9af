#include <UIPlatform/API/LabeledLinkButton.h>
#include <UIPlatform/API/LinkButton.h>

#include "ControlTestSupport.h"

#include <common/TestSupport.h>

#include <UIPlatform/API/Qt/LabeledLinkButtonQWidget.h>
#include <UIPlatform/API/Qt/LinkButtonQWidget.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using kvon::uiplatform::controls::LabeledLinkButton;
using kvon::uiplatform::controls::LinkButton;

namespace {

TEST(LinkButtonTest, ShowsItsValueAndReportsClicks)
{
    oriv::test::app();
    auto button = std::make_unique<LinkButton>("more");
    EXPECT_EQ(button->getType(), "LinkButton");
    int clicks = 0;
    button->clicked.connect([&] { ++clicks; });
    EXPECT_TRUE(button->setLinkValue("Open the library"));
    auto* widget = static_cast<kvon::uiplatform::qt::LinkButtonQWidget*>(button->getQWidget());
    EXPECT_NE(widget->getLinkValue().find("Open the library"), std::string::npos);
    oriv::test::controls::ActiveHost host(widget);
    QTest::mouseClick(widget, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->getLinkValue(), "Open the library") << "a click writes no property";
    host.destroy();
    EXPECT_TRUE(button->setLinkValue("after the widget"));
}

TEST(LabeledLinkButtonTest, DisabledReportsNoClicksAndEmptyTooltipIsRefused)
{
    oriv::test::app();
    LabeledLinkButton button("Licence", "Show", "What you agreed to", "licence");
    int clicks = 0;
    button.clicked.connect([&] { ++clicks; });
    auto* widget = static_cast<kvon::uiplatform::qt::LabeledLinkButtonQWidget*>(button.getQWidget());
    oriv::test::controls::ActiveHost host(widget);
    EXPECT_EQ(widget->getTitle(), "Licence");
    EXPECT_EQ(widget->toolTip(), QStringLiteral("What you agreed to"));
    QTest::mouseClick(widget->linkButton(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    button.setEnabled(false);
    QTest::mouseClick(widget->linkButton(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.setToolTip(""));
    EXPECT_EQ(widget->toolTip(), QStringLiteral("What you agreed to"));
    button.setTitle("Terms");
    EXPECT_EQ(widget->getTitle(), "Terms");
}

} // namespace
