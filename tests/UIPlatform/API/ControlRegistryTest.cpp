// The class-name registry against the table of the library's controls:
// every one is filed at library load and creates its sample. And every
// sample survives its Qt widget being destroyed first, by itself or with a
// container's Qt parent: the implementation then leaves the widget alone.

#include <UIPlatform/API/Widget.h>

#include <Oriv_Platform/Properties/Property.h>

#include "ControlTestSupport.h"

#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

using kvon::Dom;
using kvon::uiplatform::widget::Widget;

namespace {

const char* const kControlNames[] = {
    "SearchComboBox", "SpinBox", "ToggleButton", "Slider", "ImageListView", "LabeledDateEdit",
    "LabeledEditableTextLink", "LabeledFourHeaders", "LabeledDoubleSpinBox", "LabeledSpinBox", "Button",
    "PushButton", "TextEdit", "StylePreviewControl", "LabeledIconButton", "EditableText", "LabeledDropdown",
    "LabeledEditableText", "LabeledSlider", "LabeledToggleButton", "LinkButton", "LinkImage", "LabeledToggles",
    "NavigateBar", "SlideMenu", "LabeledLinkButton"};

using ControlRegistryTest = oriv::test::tips::TipTest;

TEST_F(ControlRegistryTest, EveryControlIsFiledAndCreatesItsSample)
{
    EXPECT_EQ(std::size(kControlNames), 26u);
    for (const char* name : kControlNames) {
        if (!Widget::IsClassNameRegistered(name)) {
            ADD_FAILURE() << name << " is not filed";
            continue;
        }
        std::unique_ptr<Widget> sample(Widget::Create(name));
        ASSERT_TRUE(sample) << name;
        // The slide menu files under its class name but calls its type otherwise.
        EXPECT_EQ(sample->getType(), std::string(name) == "SlideMenu" ? "SlideMenuControl" : name);
        EXPECT_NE(sample->getQWidget(), nullptr) << name;
    }
}

TEST_F(ControlRegistryTest, SamplesOutliveTheirQtWidget)
{
    for (const char* name : kControlNames) {
        for (const bool withParent : {false, true}) {
            std::unique_ptr<Widget> control(Widget::Create(name));
            ASSERT_TRUE(control) << name;
            QPointer<QWidget> widget = control->getQWidget();
            auto parent = std::make_unique<QWidget>();
            if (withParent)
                widget->setParent(parent.get());
            if (withParent)
                parent.reset();
            else
                delete widget.data();
            EXPECT_TRUE(widget.isNull()) << name;
            EXPECT_EQ(control->getQWidget(), nullptr) << name;
            // Every property written after the widget is gone reaches nothing.
            std::vector<std::string> keys;
            for (const auto& entry : control->getProperties())
                keys.push_back(entry.first);
            for (const std::string& key : keys) {
                control->setPropertyValue(key, Dom("1"));
                control->setPropertyValue(key, Dom(true));
                control->setPropertyValue(key, Dom(2));
            }
            control->setToolTip("after");
        }
    }
}

} // namespace
