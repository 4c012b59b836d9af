// The toggle controls with their real widgets: "checked" and the other
// properties against the switch, user clicks and title presses back into
// the properties with the order of the signals, a disabled switch that a
// title press must not flip, and the two-button labelled toggles row.

#include <UIPlatform/API/LabeledToggleButton.h>
#include <UIPlatform/API/LabeledToggles.h>
#include <UIPlatform/API/ToggleButton.h>
#include <UIPlatform/API/Qt/LabeledToggleButtonQWidget.h>
#include <UIPlatform/API/Qt/LabeledTogglesQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>
#include <UIPlatform/API/Qt/ToggleButtonQWidget.h>

#include <Oriv_Platform/Properties/Property.h>

#include "ControlTestSupport.h"
#include "common/LogCapture.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kvon::Dom;
using kvon::Platform::Properties::Property;
using kvon::uiplatform::controls::LabeledToggleButton;
using kvon::uiplatform::controls::LabeledToggles;
using kvon::uiplatform::controls::ToggleButton;
using kvon::uiplatform::qt::LabeledToggleButtonQWidget;
using kvon::uiplatform::qt::ToggleButtonQWidget;
using oriv::test::controls::ActiveHost;
using oriv::test::controls::qtWidgetOf;

namespace {

using ToggleButtonTest = oriv::test::tips::TipTest;

TEST_F(ToggleButtonTest, BareSwitchFollowsCheckedBothWays)
{
    ToggleButton toggle("bare");
    auto* button = qtWidgetOf<ToggleButtonQWidget>(toggle);
    EXPECT_EQ(toggle.getType(), "ToggleButton");
    EXPECT_EQ(toggle.value(), nullptr);
    EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(toggle.setChecked(true));
    EXPECT_TRUE(button->isChecked());
    ActiveHost host(button);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(toggle.getChecked());
    EXPECT_FALSE(button->isChecked());
}

TEST_F(ToggleButtonTest, LabeledSwitchBindsItsProperties)
{
    LabeledToggleButton toggle("Lights", true, "lights");
    auto* widget = qtWidgetOf<LabeledToggleButtonQWidget>(toggle);
    EXPECT_EQ(toggle.value(), toggle.checked());
    EXPECT_EQ(widget->getTitle(), "Lights");
    EXPECT_TRUE(widget->getChecked());
    EXPECT_TRUE(widget->titleLabel()->property("toggleButtonChecked").toBool());

    toggle.setToggleTooltip("On", true);
    toggle.setToggleTooltip("Off", false);
    EXPECT_EQ(widget->toggleButton()->toolTip(), QStringLiteral("On"));
    EXPECT_EQ(toggle.getToggleTooltip(false), "Off");
    toggle.setChecked(false);
    EXPECT_EQ(widget->toggleButton()->toolTip(), QStringLiteral("Off"));
    EXPECT_FALSE(widget->toggleButton()->property("toggleButtonChecked").toBool());

    EXPECT_TRUE(toggle.setEditable(false));
    EXPECT_FALSE(widget->toggleButton()->isEnabled());
    EXPECT_TRUE(widget->titleLabel()->isEnabled());
    toggle.setEnabled(false);
    EXPECT_FALSE(widget->isEnabled());
    EXPECT_TRUE(toggle.setTooltip("Row tip"));
    EXPECT_EQ(widget->toolTip(), QStringLiteral("Row tip"));
    EXPECT_TRUE(widget->titleLabel()->toolTip().isEmpty());
}

TEST_F(ToggleButtonTest, ClickAndTitlePressReachTheProperty)
{
    LabeledToggleButton toggle("Lights", false, "lights");
    auto* widget = qtWidgetOf<LabeledToggleButtonQWidget>(toggle);
    ActiveHost host(widget);
    std::vector<std::string> events;
    toggle.toggleButtonToggled.connect([&](bool state) {
        events.push_back(std::string("toggled ") + (state ? "1" : "0") + " held " + (toggle.getChecked() ? "1" : "0"));
    });
    toggle.checked()->valueChanged.connect([&](const Property*, const Dom& v) {
        events.push_back(std::string("checked ") + (v.asBool() ? "1" : "0"));
    });
    toggle.toggleButtonClicked.connect([&](LabeledToggleButton* sender) {
        events.push_back(sender == &toggle ? "clicked" : "clicked by another");
    });

    QTest::mouseClick(widget->toggleButton(), Qt::LeftButton);
    EXPECT_EQ(events, (std::vector<std::string>{"toggled 1 held 0", "checked 1", "clicked"}));
    events.clear();

    const QPoint onTitle = widget->titleLabel()->geometry().center();
    QTest::mousePress(widget, Qt::RightButton, Qt::NoModifier, onTitle);
    EXPECT_EQ(events, (std::vector<std::string>{"toggled 0 held 1", "checked 0"}));
    events.clear();
    QTest::mousePress(widget, Qt::MiddleButton, Qt::NoModifier, onTitle);
    EXPECT_TRUE(events.empty());

    // A program write toggles the switch once and reports no click.
    toggle.setChecked(true);
    toggle.setChecked(true);
    EXPECT_EQ(events, (std::vector<std::string>{"toggled 1 held 1", "checked 1"}));
}

TEST_F(ToggleButtonTest, TitlePressLeavesADisabledSwitchAlone)
{
    LabeledToggleButton toggle("Lights", false, "lights");
    toggle.setEditable(false);
    auto* widget = qtWidgetOf<LabeledToggleButtonQWidget>(toggle);
    ActiveHost host(widget);
    int toggled = 0;
    toggle.toggleButtonToggled.connect([&](bool) { ++toggled; });
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, widget->titleLabel()->geometry().center());
    EXPECT_FALSE(toggle.getChecked());
    EXPECT_FALSE(widget->getChecked());
    EXPECT_EQ(toggled, 0);
}

TEST_F(ToggleButtonTest, AlignmentMovesTheSwitch)
{
    LabeledToggleButton toggle("Lights", false, "lights");
    auto* widget = qtWidgetOf<LabeledToggleButtonQWidget>(toggle);
    auto* layout = static_cast<QHBoxLayout*>(widget->layout());
    // As a style sheet writes it: the Qt property from a plain number.
    EXPECT_TRUE(widget->setProperty("toggleButtonAlignment", int(Qt::AlignLeft)));
    EXPECT_EQ(layout->itemAt(0)->widget(), widget->toggleButton());
    EXPECT_EQ(layout->itemAt(1)->widget(), widget->titleLabel());
    oriv::test::LogCapture log(kvon::Log::Error);
    widget->setToggleButtonAlignment(Qt::AlignHCenter);
    EXPECT_TRUE(log.contains(L"Toggle button alignment not implemented"));
    EXPECT_EQ(widget->getToggleButtonAlignment(), Qt::Alignment(Qt::AlignHCenter));
    EXPECT_EQ(layout->itemAt(0)->widget(), widget->toggleButton());
}

TEST_F(ToggleButtonTest, TogglesRowStoresEachOption)
{
    LabeledToggles row("road-7", false, std::wstring(), "Road 7");
    auto* widget = qtWidgetOf<kvon::LabeledTogglesQWidget>(row);
    EXPECT_EQ(row.getType(), "LabeledToggles");
    EXPECT_EQ(row.key(), "road-7");
    EXPECT_EQ(row.name(), "Road 7");
    EXPECT_EQ(row.getName(), "") << "the label text is not the object name";
    EXPECT_TRUE(row.getPropertyValue("optionOneChecked").isNull());
    EXPECT_EQ(row.getStyleSheetFileName(), L"LabeledToggles.qss");
    ActiveHost host(widget);

    QTest::mouseClick(widget->optionOne(), Qt::LeftButton);
    EXPECT_TRUE(row.getOptionOneChecked());
    EXPECT_TRUE(row.getPropertyValue("optionTwoChecked").isNull());
    QTest::mouseClick(widget->optionOne(), Qt::LeftButton);
    EXPECT_FALSE(row.getOptionOneChecked());
    EXPECT_TRUE(row.setOptionTwoChecked(true));
    EXPECT_TRUE(widget->optionTwo()->isChecked());
    EXPECT_FALSE(widget->optionOne()->isChecked());
    // A refused click goes back to the stored state.
    row.optionTwoChecked()->bindChanging(this, [](const Property*, const Dom&, bool* cancel) { *cancel = true; });
    QTest::mouseClick(widget->optionTwo(), Qt::LeftButton);
    EXPECT_TRUE(widget->optionTwo()->isChecked());
    EXPECT_TRUE(row.getOptionTwoChecked());
    row.setHeaderNames("x", "A", "B");
    EXPECT_EQ(widget->optionOne()->plainText(), QString());
}

TEST_F(ToggleButtonTest, HeaderLineShowsTitlesAndIgnoresClicks)
{
    LabeledToggles header("key", true, std::wstring(), "");
    auto* widget = qtWidgetOf<kvon::LabeledTogglesQWidget>(header);
    EXPECT_EQ(header.getStyleSheetFileName(), L"HeaderLabeledToggles.qss");
    header.setHeaderNames("Layer", "Visible", "Locked");
    header.setHeaderNames("", "Shown", "Frozen");
    EXPECT_EQ(header.name(), "Layer");
    EXPECT_EQ(widget->optionTwo()->plainText(), QStringLiteral("Frozen"));
    ActiveHost host(widget);
    QTest::mouseClick(widget->optionOne(), Qt::LeftButton);
    EXPECT_FALSE(widget->optionOne()->isChecked());
    EXPECT_TRUE(header.getPropertyValue("optionOneChecked").isNull());
}

} // namespace
