#include "UiTestWidgets.h"

#include <Oriv_Platform/Properties/SimpleValidator.h>
#include <UIPlatform/API/Layout.h>
#include <UIPlatform/API/QtHostWidgetImpl.h>

#include <QHBoxLayout>
#include <QLayout>

#include <gtest/gtest.h>

using oriv::test::TestContainer;
using oriv::test::TestInput;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::SimpleValidator;
using kvon::uiplatform::widget::Layout;
using kvon::uiplatform::widget::Widget;

namespace {

// An input whose validator refuses "bad" as an error and warns about "meh".
struct CheckedInput {
    std::shared_ptr<TestInput> input;
    std::unique_ptr<Property> model;

    explicit CheckedInput(const std::string& initial)
        : input(std::make_shared<TestInput>("", initial))
        , model(std::make_unique<Property>(nullptr, "model", kvon::Dom(initial)))
    {
        input->value()->bindOneWay(model.get(), false,
                                   SimpleValidator::Create([](const kvon::Dom& v) { return v.asString() != "bad"; },
                                                           [](const kvon::Dom& v) { return v.asString() == "meh"; },
                                                           [](auto) { return std::string("check it"); }, true));
    }
};

std::vector<Widget*> raw(const std::vector<std::shared_ptr<Widget>>& list)
{
    std::vector<Widget*> result;
    for (const auto& w : list)
        result.push_back(w.get());
    return result;
}

} // namespace

TEST(ContainerWidgetTest, MarkersFromPlainInputs)
{
    oriv::test::app();
    TestContainer container;
    CheckedInput error("bad"), warning("meh");
    container.addChildren({error.input, warning.input});

    container.evaluateAllMarkers(true);
    EXPECT_EQ(container.getMarker(), 4);
    EXPECT_EQ(container.impl()->lastMarker, 4);
    EXPECT_EQ(container.getInvalidInputWidget(), error.input);

    // Correcting the error while the warning stays: the worst remaining wins.
    EXPECT_TRUE(error.input->typeText("ok"));
    EXPECT_EQ(container.getMarker(), 3);
    warning.input->typeText("fine");
    EXPECT_EQ(container.getMarker(), 1);

    container.evaluateAllMarkers(true);
    EXPECT_EQ(container.getMarker(), 1) << "edits stay until cleared";
    EXPECT_EQ(container.getInvalidInputWidget(), nullptr);

    warning.input->typeText("meh");
    EXPECT_EQ(container.getMarker(), 3);
    container.clearAllMarkers();
    EXPECT_EQ(container.getMarker(), 0);

    TestContainer empty;
    empty.setMarker(4);
    empty.evaluateAllMarkers(false);
    EXPECT_EQ(empty.getMarker(), 0);
}

TEST(ContainerWidgetTest, ResetMarkerKeepsAnErrorOfAnotherInput)
{
    oriv::test::app();
    TestContainer container;
    CheckedInput first("x"), second("y");
    container.addChildren({first.input, second.input});
    EXPECT_FALSE(first.input->typeText("bad"));
    EXPECT_EQ(container.getMarker(), 4);
    EXPECT_FALSE(second.input->typeText("bad"));
    EXPECT_TRUE(first.input->typeText("good"));
    EXPECT_EQ(container.getMarker(), 4) << "the second input is still in error";
    EXPECT_TRUE(second.input->typeText("good"));
    EXPECT_EQ(container.getMarker(), 1);
}

TEST(ContainerWidgetTest, MarkersRiseFromChildContainers)
{
    oriv::test::app();
    TestContainer top;
    auto section = std::make_shared<TestContainer>();
    auto plain = std::make_shared<TestInput>();
    CheckedInput inner("bad");
    section->addChild(inner.input);
    top.addChildren({section, plain});

    top.evaluateAllMarkers(true);
    EXPECT_EQ(section->getMarker(), 4);
    EXPECT_EQ(top.getMarker(), 4);
    inner.input->typeText("fine");
    EXPECT_EQ(section->getMarker(), 1);
    EXPECT_EQ(top.getMarker(), 1);
    top.clearAllMarkers();
    EXPECT_EQ(section->getMarker(), 1) << "clearing only lowers warnings and errors";
}

TEST(ContainerWidgetTest, AddingInsertingAndRemovingChildren)
{
    oriv::test::app();
    TestContainer container, other;
    auto a = std::make_shared<TestInput>("a"), b = std::make_shared<TestInput>("b");
    auto c = std::make_shared<TestInput>("c");
    container.addChildren({a, b});
    EXPECT_EQ(a->getParent(), &container);

    // A widget that belongs elsewhere is neither added nor inserted.
    other.addChild(a);
    other.insertChild(0, a);
    EXPECT_FALSE(other.hasChildren());
    EXPECT_EQ(a->getParent(), &container);

    container.insertChild(0, c);
    EXPECT_EQ(raw(container.getChildren()), (std::vector<Widget*>{c.get(), a.get(), b.get()}));
    auto d = std::make_shared<TestInput>("d");
    container.insertChild(3, d);
    EXPECT_EQ(container.getLastChild(), d);

    container.removeChild(c);
    EXPECT_EQ(c->getParent(), nullptr);
    EXPECT_EQ(raw(container.getChildren()), (std::vector<Widget*>{a.get(), b.get(), d.get()}));
    container.removeChild(nullptr);
    container.addChild(nullptr);

    container.clear();
    EXPECT_FALSE(container.hasChildren());
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(container.getLastChild(), nullptr);

    // Children held elsewhere outlive their container with a null parent.
    {
        TestContainer shortLived;
        shortLived.addChild(a);
    }
    EXPECT_EQ(a->getParent(), nullptr);
}

TEST(ContainerWidgetTest, RecursiveChildrenAndLayoutNotifications)
{
    oriv::test::app();
    TestContainer top;
    auto a = std::make_shared<TestInput>(), b = std::make_shared<TestInput>();
    auto inner = std::make_shared<TestContainer>();
    auto c1 = std::make_shared<TestInput>(), c2 = std::make_shared<TestInput>();
    inner->addChildren({c1, c2});
    top.addChildren({a, inner, b});
    EXPECT_EQ(raw(top.getChildren(true)),
              (std::vector<Widget*>{a.get(), inner.get(), b.get(), c1.get(), c2.get()}));
    EXPECT_EQ(top.getChildObjects().size(), 3u);

    // A layout change below reaches the top, which tells its children.
    int topChanges = 0;
    top.layoutChanged().connect([&] { ++topChanges; });
    const int innerUpdates = inner->impl()->updates;
    c1->layoutChanged().emit(true);
    EXPECT_EQ(topChanges, 1);
    EXPECT_GT(inner->impl()->updates, innerUpdates);

    // After removal nothing of the child reaches the container any more.
    top.removeChild(inner);
    const int afterRemoval = topChanges;
    c1->layoutChanged().emit(true);
    EXPECT_EQ(topChanges, afterRemoval);
}

TEST(ContainerWidgetTest, SpacersGoIntoTheLayout)
{
    oriv::test::app();
    TestContainer container;
    container.addSpacer();
    container.addSpacer();
    EXPECT_EQ(container.getQWidget()->layout()->count(), 2);
    container.removeAllSpacers();
    EXPECT_EQ(container.getQWidget()->layout()->count(), 0);
}

TEST(LayoutTest, RowsAndRowWidgets)
{
    oriv::test::app();
    Layout layout;
    EXPECT_EQ(layout.getType(), "Layout");
    EXPECT_EQ(layout.addVertically(nullptr), -1);
    auto rows = [&] { return layout.getQWidget()->layout(); };

    auto w0 = std::make_shared<TestInput>();
    EXPECT_EQ(layout.addHorizontally(-1, w0), 0) << "empty layout: a new row";
    auto x = std::make_shared<TestInput>();
    EXPECT_EQ(layout.addVertically(x), 1);

    auto w = std::make_shared<TestInput>();
    EXPECT_EQ(layout.addHorizontally(0, w), 0);
    QWidget* row0 = rows()->itemAt(0)->widget();
    ASSERT_TRUE(row0->property("H_LAYOUT").toBool());
    ASSERT_EQ(row0->layout()->count(), 2);
    EXPECT_EQ(row0->layout()->itemAt(0)->widget(), w0->getQWidget());
    EXPECT_EQ(row0->layout()->itemAt(1)->widget(), w->getQWidget());

    auto more = std::make_shared<TestInput>();
    EXPECT_EQ(layout.addHorizontally(0, more), 0);
    EXPECT_EQ(row0->layout()->count(), 3) << "an existing row widget takes the widget";

    auto far = std::make_shared<TestInput>();
    EXPECT_EQ(layout.addHorizontally(5, far), 2);
    EXPECT_EQ(rows()->count(), 3);
    EXPECT_EQ(layout.getChildren().size(), 5u);
}

TEST(LayoutTest, AWidgetWithAParentIsNotMoved)
{
    oriv::test::app();
    Layout owner;
    Layout other;
    auto w = std::make_shared<TestInput>();
    ASSERT_EQ(owner.addVertically(w), 0);
    QLayout* ownerRows = owner.getQWidget()->layout();

    for (int row : {-1, 0}) {
        EXPECT_EQ(other.addHorizontally(row, w), -1);
        EXPECT_EQ(owner.addHorizontally(row, w), -1) << "already in this layout";
    }
    EXPECT_EQ(other.addVertically(w), -1);
    EXPECT_EQ(owner.addVertically(w), -1);

    EXPECT_EQ(other.getQWidget()->layout()->count(), 0);
    EXPECT_TRUE(other.getChildren().empty());
    ASSERT_EQ(ownerRows->count(), 1) << "one row, not a second one for the same widget";
    EXPECT_EQ(ownerRows->itemAt(0)->widget(), w->getQWidget());
    EXPECT_EQ(w->getParent(), &owner);
}

TEST(QtHostWidgetImplTest, AWidgetDeletedByQtIsNotDeletedAgain)
{
    oriv::test::app();
    QPointer<QWidget> hosted;
    {
        auto widget = std::make_unique<QWidget>();
        hosted = widget.get();
        kvon::QtHostWidgetImpl impl(std::move(widget));
        EXPECT_EQ(impl.getQWidget(), hosted.data());
        delete hosted.data();
        EXPECT_EQ(impl.getQWidget(), nullptr);
        EXPECT_EQ(impl.getHostedQWidget(), nullptr);
    }

    auto widget = std::make_unique<QWidget>();
    QWidget* released = widget.get();
    {
        kvon::QtHostWidgetImpl impl(std::move(widget));
        impl.releaseHostedQWidget();
        EXPECT_EQ(impl.getQWidget(), nullptr);
    }
    delete released; // still alive: the implementation let go of it
}
