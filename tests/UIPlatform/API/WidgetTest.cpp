#include "UiTestWidgets.h"

#include <Oriv_Platform/Properties/SimpleValidator.h>
#include <UIPlatform/API/WidgetImpl.h>

#include <QLineEdit>

#include <gtest/gtest.h>

#include <stdexcept>

using oriv::test::TestContainer;
using oriv::test::TestInput;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::SimpleValidator;
using kvon::uiplatform::widget::Widget;

namespace {

// Counts style applications instead of reading sheets.
class CountingImpl : public kvon::QtHostWidgetImpl {
public:
    CountingImpl()
        : QtHostWidgetImpl(std::make_unique<QWidget>())
    {
    }
    void applyStyle() override
    {
        ++applied;
        QtHostWidgetImpl::applyStyle();
    }
    int applied = 0;
};

class CountingWidget : public Widget {
public:
    CountingWidget()
        : Widget(std::make_unique<CountingImpl>())
    {
    }
    std::string getType() const override { return "CountingWidget"; }
    CountingImpl* impl() const { return static_cast<CountingImpl*>(getImpl()); }
};

class BareWidget : public Widget {
public:
    std::string getType() const override { return "BareWidget"; }
};

} // namespace

TEST(WidgetTest, PropertiesReachTheQtWidgetAndNotifyAfterwards)
{
    oriv::test::app();
    TestInput input("in", "start");
    EXPECT_EQ(input.edit()->text(), QString("start"));

    std::vector<std::string> seen;
    input.propertyChanged.connect([&](const std::string& name, const kvon::Dom& value) {
        seen.push_back(name + "=" + value.asString());
        EXPECT_EQ(input.edit()->text().toStdString(), value.asString());
    });
    input.setPropertyValue("value", kvon::Dom("next"));
    EXPECT_EQ(seen, std::vector<std::string>{"value=next"});

    // A property made without a value stays null and is not pushed.
    EXPECT_TRUE(input.getPropertyValue("tooltip").isNull());
    EXPECT_EQ(input.createProperty("value", kvon::Dom("x"), Property::ReadWrite), nullptr);
}

TEST(WidgetTest, ToolTipsSetByTheProgram)
{
    oriv::test::app();
    TestInput input;
    EXPECT_EQ(input.getToolTip(), "");
    input.getQWidget()->setToolTip("set by Qt");
    EXPECT_EQ(input.getToolTip(), "") << "a tooltip set around the library is not reported";

    EXPECT_TRUE(input.setToolTip("x"));
    EXPECT_EQ(input.getToolTip(), "x");
    EXPECT_FALSE(input.getQWidget()->property("uiplatform_autotooltip").toBool());

    input.setPropertyValue("tooltip", kvon::Dom("from property"));
    EXPECT_EQ(input.getToolTip(), "from property");

    EXPECT_TRUE(input.setToolTip(""));
    EXPECT_EQ(input.getToolTip(), "");
    EXPECT_TRUE(input.getQWidget()->property("uiplatform_autotooltip").toBool());

    BareWidget bare;
    EXPECT_FALSE(bare.setToolTip("x"));
    const auto bounds = bare.getBounds();
    EXPECT_EQ(bounds.min[0], 2147483647);
    EXPECT_EQ(bounds.max[1], -2147483647 - 1);
    EXPECT_FALSE(bare.getVisible());
    EXPECT_FALSE(bare.hasFocus());
}

TEST(WidgetTest, StyleIsAppliedOnceWhenPaintingResumes)
{
    oriv::test::app();
    CountingWidget widget;
    EXPECT_EQ(widget.impl()->applied, 1) << "applied once at construction";

    widget.setStyleSheetFileName(L"Own.qss", L"");
    EXPECT_EQ(widget.getConfigStyleSheetFileName(), L"GlobalConfig.qss");
    EXPECT_EQ(widget.impl()->applied, 2);

    int inner = 0;
    widget.update(
        [&] {
            widget.setStyleSheetFileName(L"A.qss", L"Config.qss");
            widget.setStyleSheetFileName(L"B.qss", L"Config.qss");
            // Nested: painting stays off until the outer update ends.
            widget.update([&] { ++inner; }, false);
            EXPECT_FALSE(widget.getQWidget()->updatesEnabled());
            EXPECT_EQ(widget.impl()->applied, 2);
        },
        true);
    EXPECT_EQ(inner, 1);
    EXPECT_TRUE(widget.getQWidget()->updatesEnabled());
    EXPECT_EQ(widget.impl()->applied, 3);
    EXPECT_EQ(widget.getStyleSheetFileName(), L"B.qss");

    // Painting resumes when the function throws, too.
    EXPECT_THROW(widget.update([] { throw std::runtime_error("x"); }, false), std::runtime_error);
    EXPECT_TRUE(widget.getQWidget()->updatesEnabled());
}

TEST(WidgetTest, ExplicitVisibilityIsNotifiedOnChangeOnly)
{
    oriv::test::app();
    TestInput input;
    std::vector<bool> changes;
    input.explicitVisibilityChanged().connect([&](bool visible) { changes.push_back(visible); });

    EXPECT_FALSE(input.isHidden());
    input.setVisible(true);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(input.getVisible());
    input.setVisible(false);
    input.setVisible(false);
    EXPECT_EQ(changes, std::vector<bool>{false});
    EXPECT_TRUE(input.isHidden());
    EXPECT_FALSE(input.getVisible());
}

TEST(WidgetTest, StyleSheetPropertiesReachDescendants)
{
    oriv::test::app();
    TestContainer container;
    auto input = std::make_shared<TestInput>();
    container.addChild(input);
    container.setStyleSheetProperty("selected", true, false);
    EXPECT_TRUE(container.getQWidget()->property("selected").toBool());
    EXPECT_FALSE(input->getQWidget()->property("selected").isValid());
    container.setStyleSheetProperty("selected", true, true);
    EXPECT_TRUE(input->getQWidget()->property("selected").toBool());
}

// A user entry the validators reject: the container's state decides whether
// the Qt widget keeps the typed text.
TEST(WidgetTest, RejectedEntriesAndTheContainerMarker)
{
    oriv::test::app();
    const struct {
        bool isError;
        bool inContainer;
        int marker;
        const char* shown;
    } cases[] = {
        {true, true, 4, "bad"},
        {false, true, 3, "good"},
        {true, false, -1, "good"},
    };
    for (const auto& c : cases) {
        auto container = std::make_shared<TestContainer>();
        auto input = std::make_shared<TestInput>("in", "good");
        if (c.inContainer)
            container->addChild(input);
        Property model(nullptr, "model", kvon::Dom("good"));
        input->value()->bindOneWay(&model, false,
                                   SimpleValidator::Create([](const kvon::Dom& v) { return v.asString() != "bad"; },
                                                           "not allowed", c.isError));
        EXPECT_FALSE(input->typeText("bad"));
        EXPECT_EQ(input->getPropertyValue("value").asString(), "good");
        EXPECT_EQ(input->edit()->text().toStdString(), c.shown) << c.isError << c.inContainer;
        if (c.inContainer) {
            EXPECT_EQ(container->getMarker(), c.marker);
        }

        // A valid entry afterwards: stored, and an error marker turns into edits.
        EXPECT_TRUE(input->typeText("fine"));
        EXPECT_EQ(model.getValue().asString(), "fine");
        if (c.inContainer) {
            EXPECT_EQ(container->getMarker(), 1);
        }
    }
}
