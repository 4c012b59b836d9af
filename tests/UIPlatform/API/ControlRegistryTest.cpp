// The class-name registry against the table of the library's controls: each
// name that is built creates its sample; the names still to be built are
// listed. And every sample survives its Qt widget being destroyed first, by
// itself or with a container's Qt parent: the implementation then leaves
// the widget alone.

#include <UIPlatform/API/Widget.h>

#include <Oriv_Platform/Properties/Property.h>

#include "ControlTestSupport.h"

#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <iostream>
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

// The controls built with this part of the library: they must be filed.
const char* const kBuiltHere[] = {"EditableText",        "LabeledEditableText", "LabeledEditableTextLink",
                                  "ToggleButton",        "LabeledToggleButton", "LabeledToggles",
                                  "SpinBox",             "LabeledSpinBox",      "LabeledDoubleSpinBox",
                                  "LabeledDateEdit",     "LabeledFourHeaders",  "LinkImage"};

using ControlRegistryTest = oriv::test::tips::TipTest;

TEST_F(ControlRegistryTest, EveryFiledControlCreatesItsSample)
{
    std::vector<std::string> missing;
    for (const char* name : kControlNames) {
        if (!Widget::IsClassNameRegistered(name)) {
            missing.push_back(name);
            continue;
        }
        std::unique_ptr<Widget> sample(Widget::Create(name));
        ASSERT_TRUE(sample) << name;
        EXPECT_EQ(sample->getType(), name);
        EXPECT_NE(sample->getQWidget(), nullptr) << name;
    }
    for (const char* name : kBuiltHere)
        EXPECT_TRUE(Widget::IsClassNameRegistered(name)) << name;
    std::string list;
    for (const std::string& name : missing)
        list += " " + name;
    std::cout << "Controls not filed yet (" << missing.size() << "):" << list << std::endl;
    RecordProperty("missing", list);
}

TEST_F(ControlRegistryTest, SamplesOutliveTheirQtWidget)
{
    for (const char* name : kBuiltHere) {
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
