/*
 * Checks three click controls against the real Qt widgets behind them. A test builds a control,
 * fetches its widget, sends mouse events to that widget and reads the outcome from the control's
 * signal and getters; in the other direction it calls setters on the control and looks for the
 * change in the widget. oriv::test::app() opens each test, since Qt does not allow a QWidget
 * before the application object exists.
 */
#include <UIPlatform/API/LabeledIconButton.h>
#include <UIPlatform/API/LabeledLinkButton.h>
#include <UIPlatform/API/LinkButton.h>

#include "ControlTestSupport.h"

#include <common/TestSupport.h>

#include <UIPlatform/API/Qt/LabeledIconButtonQWidget.h>
#include <UIPlatform/API/Qt/LabeledLinkButtonQWidget.h>
#include <UIPlatform/API/Qt/LinkButtonQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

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
    // A substring search, not equality, so the widget may hold the value inside a longer string.
    EXPECT_NE(widget->getLinkValue().find("Open the library"), std::string::npos);
    oriv::test::controls::ActiveHost host(widget);
    QTest::mouseClick(widget, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->getLinkValue(), "Open the library") << "a click writes no property";
    // The control outlives its host here. Writing a value must still succeed afterwards, and
    // `widget` is not touched from this point on.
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
    // The click goes to the inner link button, while the signal is expected on the control that
    // wraps it.
    QTest::mouseClick(widget->linkButton(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // Same inner button, same click as before: the count staying at 1 shows that disabling the
    // outer control is enough to silence it.
    button.setEnabled(false);
    QTest::mouseClick(widget->linkButton(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // The refusal must show twice: in the false result and in the old tooltip still standing on
    // the widget.
    EXPECT_FALSE(button.setToolTip(""));
    EXPECT_EQ(widget->toolTip(), QStringLiteral("What you agreed to"));
    button.setTitle("Terms");
    EXPECT_EQ(widget->getTitle(), "Terms");
}

} // namespace

namespace {

using kvon::uiplatform::controls::LabeledIconButton;

TEST(LabeledIconButtonTest, LabelFollowsTheTextAndClicksFollowLabelClickable)
{
    oriv::test::app();
    LabeledIconButton button(std::string(), "Back", "back_to_model", false, "back");
    auto* widget = oriv::test::controls::qtWidgetOf<kvon::uiplatform::qt::LabeledIconButtonQWidget>(button);
    // isVisible() is true only when the ancestors are shown as well, so the host has to exist
    // before the visibility checks. The icon button being visible proves that the label is hidden
    // for its own reason.
    oriv::test::controls::ActiveHost host(widget);
    EXPECT_FALSE(widget->label()->isVisible()) << "an empty text shows the icon only";
    EXPECT_TRUE(widget->iconButton()->isVisible());
    button.setText("Back to the model");
    EXPECT_TRUE(widget->label()->isVisible());

    // Label and icon each report to the same signal, 1 + 1 = 2. Once the label is made unclickable
    // only the icon adds to the count, which ends at 3.
    int clicks = 0;
    button.clicked.connect([&] { ++clicks; });
    QTest::mouseClick(widget->label(), Qt::LeftButton);
    QTest::mouseClick(widget->iconButton(), Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    button.setLabelClickable(false);
    QTest::mouseClick(widget->label(), Qt::LeftButton);
    EXPECT_EQ(clicks, 2) << "the label no longer clicks";
    QTest::mouseClick(widget->iconButton(), Qt::LeftButton);
    EXPECT_EQ(clicks, 3);
    EXPECT_FALSE(button.isSelected()) << "a click never selects";

    // An empty icon name hides the icon button, and a later name brings it back.
    button.setIcon("");
    EXPECT_FALSE(widget->iconButton()->isVisible());
    button.setIcon("back_to_model");
    EXPECT_TRUE(widget->iconButton()->isVisible());
}

TEST(LabeledIconButtonTest, SelectedMarksEveryInnerWidgetAndTheTextNamesAnUnnamedButton)
{
    oriv::test::app();
    LabeledIconButton button("Home", "Go home", "home");
    auto* widget = oriv::test::controls::qtWidgetOf<kvon::uiplatform::qt::LabeledIconButtonQWidget>(button);
    button.setSelected(true);
    // The casts give the braced list one element type, and the class name in the message tells
    // which widget missed the mark.
    for (QWidget* marked : {static_cast<QWidget*>(widget), static_cast<QWidget*>(widget->iconButton()),
                            static_cast<QWidget*>(widget->label())})
        EXPECT_TRUE(marked->property("marker_selected").toBool()) << marked->metaObject()->className();
    button.setSelected(false);
    EXPECT_FALSE(widget->label()->property("marker_selected").toBool());

    // The name comes from the text only if the text has no blanks: "Home" becomes the name, "Back
    // to the future" leaves it empty. An explicit name wins even where the text would do.
    EXPECT_EQ(button.getName(), "Home") << "an empty name takes the text";
    LabeledIconButton blanks("Back to the future", "", "back_to_model");
    EXPECT_EQ(blanks.getName(), "") << "a text with blanks is no name";
    LabeledIconButton named("Home", "", "home", false, "homeButton");
    EXPECT_EQ(named.getName(), "homeButton");
}

TEST(LabeledIconButtonTest, PropertiesAreHandedOutForBinding)
{
    oriv::test::app();
    LabeledIconButton button("Home", "Go home", "home");
    using Accessor = std::shared_ptr<kvon::Platform::Properties::Property> (LabeledIconButton::*)() const;
    // Pairs each accessor with the key of its property. The two spellings can differ in case, as
    // with iconname() and "iconName".
    const std::pair<Accessor, const char*> accessors[] = {
        {&LabeledIconButton::text, "text"},         {&LabeledIconButton::iconname, "iconName"},
        {&LabeledIconButton::rightaligned, "rightAligned"}, {&LabeledIconButton::elideMode, "elideMode"},
        {&LabeledIconButton::enabled, "enabled"},   {&LabeledIconButton::distributed, "distributed"},
        {&LabeledIconButton::selected, "selected"}, {&LabeledIconButton::labelClickable, "labelClickable"},
    };
    for (const auto& [accessor, name] : accessors) {
        const auto property = (button.*accessor)();
        // Stops at a null accessor result, which could otherwise pass the next check by equalling
        // a null lookup.
        ASSERT_TRUE(property) << name;
        // Compares the pointers, so the accessor has to hand out the very property found by name,
        // not one with an equal value.
        EXPECT_EQ(property, button.getProperty(name)) << name;
    }

    // A mode kept elsewhere drives the button's look through a binding.
    auto* widget = oriv::test::controls::qtWidgetOf<kvon::uiplatform::qt::LabeledIconButtonQWidget>(button);
    kvon::Platform::Properties::Property mode(nullptr, "mode", kvon::Dom(false));
    // Values flow from the property bindOneWay() is called on to the one passed in: writing `mode`
    // selects the button and marks its label.
    ASSERT_TRUE(mode.bindOneWay(button.selected(), true));
    mode.setValue(kvon::Dom(true));
    EXPECT_TRUE(button.isSelected());
    EXPECT_TRUE(widget->label()->property("marker_selected").toBool());
    kvon::Platform::Properties::Property caption(nullptr, "caption", kvon::Dom(std::string("Home")));
    ASSERT_TRUE(caption.bindOneWay(button.text(), true));
    caption.setValue(kvon::Dom(std::string("Start")));
    EXPECT_EQ(button.getText(), "Start");
}

} // namespace
