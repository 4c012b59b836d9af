#include <UIPlatform/API/LabeledToggleButton.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/impl/Dropdown/LabeledDropdown.h>

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QValidator>
#include <QWidget>

namespace kvon {
namespace {

using uiplatform::panel::Row;
using uiplatform::widget::Widget;

class RcTest : public ::testing::Test {
protected:
    void SetUp() override { oriv::test::app(); }
};

TEST_F(RcTest, NewConfigurationState)
{
    const auto config = RowConfig::Textfield("Name", "Caption");
    const struct {
        std::shared_ptr<Platform::Properties::Property> property;
        Dom expected;
    } cases[] = {
        {config->title(), Dom("Caption")},   {config->value(), Dom()},        {config->editable(), Dom(false)},
        {config->configurable(), Dom(false)}, {config->hideable(), Dom(true)}, {config->dynamic(), Dom(false)},
        {config->hidden(), Dom(false)},       {config->tooltip(), Dom("")},    {config->selected(), Dom(false)},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.property, nullptr);
        EXPECT_EQ(c.property->getValue(), c.expected) << c.property->getName();
    }
    EXPECT_EQ(config->getProperty("minimum"), nullptr);
}

TEST_F(RcTest, RowIsBuiltOnceAndFollowsHidden)
{
    int built = 0;
    std::shared_ptr<Widget> control;
    auto config = RowConfig::Generic(
        [&](const RowConfig& c) {
            ++built;
            control = std::make_shared<uiplatform::controls::LabeledToggleButton>("T", false, "ctl");
            return c.createRow(control);
        },
        "T");
    config->hidden()->setValue(Dom(true));
    EXPECT_EQ(built, 0);
    EXPECT_EQ(config->name(), "ctl");
    const auto row = config->row();
    EXPECT_EQ(config->row(), row);
    EXPECT_EQ(built, 1);
    ASSERT_NE(row->getQWidget(), nullptr);
    EXPECT_TRUE(row->getQWidget()->isHidden());
    config->hidden()->setValue(Dom(false));
    EXPECT_FALSE(row->getQWidget()->isHidden());
    config->hidden()->setValue(Dom(true));
    EXPECT_TRUE(row->getQWidget()->isHidden());
}

TEST_F(RcTest, CloneCopiesValuesNotRowOrBindings)
{
    auto source = RowConfig::SpinBoxForInt("Lanes", "Lanes", 1, 12, 1, "x");
    source->value()->setValue(Dom(3));
    ASSERT_NE(source->row(), nullptr);
    int seen = 0;
    source->value()->bindChanged(this, [&](const Platform::Properties::Property*, const Dom&) { ++seen; });

    auto clone = RowConfig::Clone(*source);
    EXPECT_EQ(clone->getProperty("maximum")->getValue(), Dom(12));
    EXPECT_EQ(clone->value()->getValue(), Dom(3));
    clone->value()->setValue(Dom(5));
    EXPECT_EQ(source->value()->getValue(), Dom(3));
    EXPECT_EQ(seen, 0);
    // Its own row and control, from the same builder.
    ASSERT_NE(clone->row(), nullptr);
    EXPECT_NE(clone->row(), source->row());
    EXPECT_EQ(clone->name(), "Lanes");

    EXPECT_EQ(source->createProperty("minimum"), nullptr);
    EXPECT_EQ(source->getProperty("minimum")->getValue(), Dom(1));
    EXPECT_NE(source->createProperty("fresh"), nullptr);
}

TEST_F(RcTest, FactoryPropertiesAndItems)
{
    EXPECT_EQ(RowConfig::DatePicker("D", "Date", "")->getProperty("dateformat")->getValue(), Dom("dd-MMM-yyyy"));
    EXPECT_EQ(RowConfig::DatePicker("D", "Date", "yyyy")->getProperty("dateformat")->getValue(), Dom("yyyy"));
    EXPECT_EQ(RowConfig::DropdownItem("Metric", ""), Dom("Metric"));
    EXPECT_EQ(RowConfig::DropdownItem("Metric", "m").ToJson(), R"({"text":"Metric","key":"m"})");
    EXPECT_EQ(RowConfig::DropdownNavigationItem("Back", "b", 2).ToJson(), R"({"text":"Back","key":"b","index":2})");

    const auto dropdown = RowConfig::Dropdown("Kind", "Kind", false);
    EXPECT_EQ(dropdown->getProperty("items")->getValue(), Dom::Array());
    Dom items = Dom::Array();
    items.append("A");
    items.append(RowConfig::DropdownItem("B", "b"));
    dropdown->getProperty("items")->setValue(items);
    const auto control = std::dynamic_pointer_cast<uiplatform::dropdown::LabeledDropdown>(
        dropdown->row()->getLastChild());
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->hasItem("b"));
    EXPECT_EQ(control->getItems().size(), 2u);
}

// A view model that keys its items and its value by number (an enumeration,
// an angle): the row shows the item of the value, and a pick gives its key back.
TEST_F(RcTest, ADropdownKeyedByNumbersShowsAndGivesBackItsItem)
{
    const auto dropdown = RowConfig::Dropdown("Shape", "Shape", false);
    Dom items = Dom::Array();
    for (const auto& [key, text] : {std::pair(Dom(1), "Circular"), std::pair(Dom(2), "Box"), std::pair(Dom(22.5), "Flared")}) {
        Dom item = Dom::Object();
        item["text"] = Dom(text);
        item["key"] = key;
        items.append(item);
    }
    dropdown->getProperty("items")->setValue(items);
    dropdown->value()->setValue(Dom(1));
    const auto control = std::dynamic_pointer_cast<uiplatform::dropdown::LabeledDropdown>(
        dropdown->row()->getLastChild());
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->hasItem("1"));
    EXPECT_TRUE(control->hasItem("22.5"));
    EXPECT_EQ(control->getSelectedItemKey(), "1");
    ASSERT_TRUE(control->setSelectedItemKey("2"));
    EXPECT_EQ(uiplatform::dropdown::LabeledDropdown::KeyText(dropdown->value()->getValue()), "2");
}

TEST_F(RcTest, DoublesShowDisplayDecimalsAndEditMore)
{
    const auto config = RowConfig::TextfieldForDoubles("W", "Width", 3, 6, true, "m");
    config->value()->setValue(Dom(1.23456789));
    const auto control = config->row()->getLastChild();
    ASSERT_NE(control, nullptr);
    const std::string shown = control->getProperty("displayvalue")->getValue().asString();
    const std::string edited = control->getProperty("value")->getValue().asString();
    EXPECT_NE(shown.find("235"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("2346"), std::string::npos) << shown;
    EXPECT_NE(edited.find("234568"), std::string::npos) << edited;
}

TEST_F(RcTest, RangeFormsAcceptOnlyTextWithinLimits)
{
    const struct {
        std::shared_ptr<RowConfig> config;
        QString inside, outside;
    } cases[] = {
        {RowConfig::TextfieldForIntegers("N", "Count", 1, 12, true, ""), "12", "13"},
        {RowConfig::TextfieldForDoubles("W", "Width", 0.0, 2.5, 3, 6, true, "m"), "2.5", "3"},
        {RowConfig::TextfieldForUnitType(UT_Length, "L", "Length", -5.0, 5.0, true), "-5", "-6"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.config->row(), nullptr);
        const auto* edit = c.config->row()->getQWidget()->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(edit->validator(), nullptr);
        QString text = c.inside;
        int position = 0;
        EXPECT_EQ(edit->validator()->validate(text, position), QValidator::Acceptable) << c.inside.toStdString();
        text = c.outside;
        EXPECT_NE(edit->validator()->validate(text, position), QValidator::Acceptable) << c.outside.toStdString();
    }
}

} // namespace
} // namespace kvon
