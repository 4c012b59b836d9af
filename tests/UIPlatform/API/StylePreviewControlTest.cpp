/*
 * Checks the preview control from both sides: what its Qt widget shows, and what it asks of and
 * reports to its handler. A recording handler keeps the requested icons and the reported changes
 * in order, so the tests can tell a silent update from a reported one. Values set on the control
 * travel to the label, the image and the handler, while clicks on the manage button travel back as
 * a property change and a signal. The ordering of styles is tested on the handler alone, without
 * any control.
 */
#include <UIPlatform/API/StylePreviewControl.h>

#include "ControlTestSupport.h"

#include <common/TestSupport.h>

#include <UIPlatform/API/IStylePreviewControlCallbackHandler.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>
#include <UIPlatform/API/Qt/StylePreviewControlQWidget.h>

#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kvon::uiplatform::controls::IStylePreviewControlCallbackHandler;
using kvon::uiplatform::controls::StylePreviewControl;
using kvon::uiplatform::qt::StylePreviewControlQWidget;

namespace {

// Records what the controls ask of it; values and recent values are given
// by the test.
class StylePreviewRecordingHandler : public IStylePreviewControlCallbackHandler {
public:
    bool selectNewStyle(const StylePreviewControl&, std::string&) override { return false; }
    // The request is recorded before the empty check, so empty values are logged too. They get a
    // null icon, which leaves the control without an image.
    QIcon getIconForStyle(const std::string& value) override
    {
        iconsAsked.push_back(value);
        if (value.empty())
            return QIcon();
        QPixmap pixmap(8, 8);
        pixmap.fill(Qt::red);
        return QIcon(pixmap);
    }
    // With nothing set in refused, the base class rule applies. Otherwise that one value is
    // invalid and all others pass: "b" refuses "b" but accepts "z".
    bool isValidStyle(const std::string& value) override
    {
        return refused.empty() ? IStylePreviewControlCallbackHandler::isValidStyle(value) : value != refused;
    }
    void setOnManagedButtonClicked(std::shared_ptr<StylePreviewControl>) override {}
    void styleChanged(const kvon::Dom& value) override { changes.push_back(value.asString()); }
    kvon::Dom getStyles() override { return styles; }
    kvon::Dom getMruStyles() override { return recent; }

    kvon::Dom styles = kvon::Dom::Array();
    // Starts as null rather than as an empty array; the ordering test covers both forms of "no
    // recent values".
    kvon::Dom recent;
    std::string refused;
    std::vector<std::string> iconsAsked;
    std::vector<std::string> changes;
};

kvon::Dom stylePreviewArray(std::initializer_list<const char*> values)
{
    kvon::Dom array = kvon::Dom::Array();
    for (const char* value : values)
        array.append(kvon::Dom(value));
    return array;
}

TEST(StylePreviewHandlerTest, OrderedValuesPutValidRecentOnesFirst)
{
    struct Case {
        const char* name;
        kvon::Dom recent;
        std::string refused;
        kvon::Dom expected;
    };
    const kvon::Dom styles = stylePreviewArray({"a", "b", "c"});
    // For recent {c, b} with b refused, c leads, b is dropped from the recent values and from the
    // styles, and a follows: {c, a}. A recent value outside the styles, such as z, is still
    // offered first.
    const std::vector<Case> cases = {
        {"no recent values", kvon::Dom(), "", stylePreviewArray({"a", "b", "c"})},
        {"recent listed once, at the front", stylePreviewArray({"c"}), "", stylePreviewArray({"c", "a", "b"})},
        {"refused recent value offered nowhere", stylePreviewArray({"c", "b"}), "b", stylePreviewArray({"c", "a"})},
        {"recent value outside the styles", stylePreviewArray({"z"}), "", stylePreviewArray({"z", "a", "b", "c"})},
        {"empty recent list", kvon::Dom::Array(), "", stylePreviewArray({"a", "b", "c"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new handler for each case keeps the settings of one from leaking into the next.
        StylePreviewRecordingHandler handler;
        handler.styles = styles;
        handler.recent = c.recent;
        handler.refused = c.refused;
        EXPECT_EQ(handler.getOrderedValues(), c.expected);
    }
}

class StylePreviewControlTest : public ::testing::Test {
protected:
    // The comma expression starts the Qt application before the handler exists, and the member
    // order builds the handler before the control that receives it. The control asks for an icon
    // while it is being constructed, so neither step can move later.
    StylePreviewControlTest()
        : handler((oriv::test::app(), std::make_shared<StylePreviewRecordingHandler>()))
        , control(std::make_unique<StylePreviewControl>(handler, "Lane style", kvon::Dom("asphalt")))
    {
        control->manageButtonToggled.connect([this](bool checked) { toggles.push_back(checked); });
    }

    // Dereferences the control's widget without a check, so neither helper may be used once the
    // widget has been deleted.
    StylePreviewControlQWidget& widget() const { return *static_cast<StylePreviewControlQWidget*>(control->getQWidget()); }
    QString shownValue() const { return widget().valueLabel()->text(); }

    std::shared_ptr<StylePreviewRecordingHandler> handler;
    std::unique_ptr<StylePreviewControl> control;
    std::vector<bool> toggles;
};

TEST_F(StylePreviewControlTest, ValuesShowTheirTextOrPlaceholderAndReachTheHandler)
{
    EXPECT_EQ(control->getType(), "StylePreviewControl");
    EXPECT_EQ(handler->iconsAsked, (std::vector<std::string>{"asphalt"})) << "asked while constructing";
    EXPECT_EQ(shownValue(), QStringLiteral("asphalt"));
    EXPECT_FALSE(widget().getLinkImage().isNull());
    EXPECT_TRUE(handler->changes.empty()) << "the initial value is no change";

    control->setNoImageTitle("None");
    control->setVariousValuesImageTitle("Various");
    control->setValue(std::string());
    EXPECT_EQ(shownValue(), QStringLiteral("None"));
    EXPECT_TRUE(handler->changes.empty()) << "an empty value is not reported";
    EXPECT_TRUE(widget().getLinkImage().isNull());
    // The value is still empty here, so the label must change without a new setValue() call.
    control->setNoImageTitle("Nothing set");
    EXPECT_EQ(shownValue(), QStringLiteral("Nothing set")) << "the placeholder follows at once";

    // An array of two values counts as various: the label shows the placeholder, and the dynamic
    // properties on the label switch from one value to many.
    control->setValue(stylePreviewArray({"x", "y"}));
    EXPECT_EQ(shownValue(), QStringLiteral("Various"));
    EXPECT_EQ(control->getValue(), "") << "no text for various values";
    EXPECT_TRUE(widget().valueLabel()->property("hasVariousValues").toBool());
    EXPECT_FALSE(widget().valueLabel()->property("hasOneValue").toBool());

    control->setValue(std::string("concrete"));
    // The whole list is compared, so this also shows that the array set before was not reported.
    EXPECT_EQ(handler->changes, (std::vector<std::string>{"concrete"}));
    EXPECT_EQ(handler->iconsAsked.back(), "concrete");
    EXPECT_TRUE(widget().valueLabel()->property("hasOneValue").toBool());

    control->setTitle("Kerb");
    EXPECT_EQ(widget().getTitle(), "Kerb");
    EXPECT_FALSE(control->setToolTip(""));
    EXPECT_TRUE(control->setToolTip("The style of the kerb"));
    EXPECT_EQ(widget().toolTip(), QStringLiteral("The style of the kerb"));
}

TEST_F(StylePreviewControlTest, ManageButtonClicksFollowTheEditableState)
{
    oriv::test::controls::ActiveHost host(control->getQWidget());
    QTest::mouseClick(widget().manageButton(), Qt::LeftButton);
    EXPECT_EQ(toggles, (std::vector<bool>{true}));
    EXPECT_TRUE(control->getManageButtonChecked()) << "the property follows the button";

    // Puts the button back to unchecked, so that a later click getting through would add a second
    // entry to toggles.
    control->setManageButtonChecked(false);
    EXPECT_FALSE(widget().getManageButtonChecked());
    EXPECT_EQ(toggles.size(), 1u) << "a program write emits nothing";

    control->setEditable(false);
    QTest::mouseClick(widget().manageButton(), Qt::LeftButton);
    EXPECT_EQ(toggles.size(), 1u) << "not editable: clicks are ignored";
    // The button stays enabled in Qt's sense while not editable, so the click does reach it and
    // has to be ignored by the widget's own logic.
    EXPECT_TRUE(widget().manageButton()->isEnabled());
    EXPECT_FALSE(widget().valueLabel()->property("editEnabled").toBool());

    // Editable is restored first, so the next ignored click can be blamed on the disabled state
    // alone.
    control->setEditable(true);
    control->setEnabled(false);
    QTest::mouseClick(widget().manageButton(), Qt::LeftButton);
    EXPECT_EQ(toggles.size(), 1u) << "disabled: clicks are ignored";
    EXPECT_FALSE(widget().titleLabel()->isEnabled());
}

TEST_F(StylePreviewControlTest, ControlOutlivingItsWidgetStaysSafe)
{
    {
        oriv::test::controls::ActiveHost host(control->getQWidget());
    } // the window deletes the widget
    // From here on the control works from its properties. The value is still stored and read back,
    // while the tooltip and the image, which need the widget, answer with false and a null image.
    EXPECT_EQ(control->getQWidget(), nullptr);
    control->setValue(std::string("gravel"));
    control->setTitle("Still here");
    control->setManageButtonChecked(true);
    EXPECT_FALSE(control->setToolTip("tip"));
    EXPECT_EQ(control->getValue(), "gravel");
    EXPECT_TRUE(control->getLinkImage().isNull());
}

TEST_F(StylePreviewControlTest, SampleIsRegistered)
{
    // Create() hands over a raw pointer, which the unique_ptr takes to delete it at the end of the
    // test. The title and value checked below come with the registered sample, not from this test.
    std::unique_ptr<kvon::uiplatform::widget::Widget> sample(
        kvon::uiplatform::widget::Widget::Create("StylePreviewControl"));
    ASSERT_NE(sample, nullptr);
    auto* preview = static_cast<StylePreviewControl*>(sample.get());
    EXPECT_EQ(preview->getTitle(), "Manual Style");
    EXPECT_EQ(preview->getValue(), "avoidance_ares");
}

} // namespace
