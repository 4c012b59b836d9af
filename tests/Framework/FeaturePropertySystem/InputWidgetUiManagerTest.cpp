// The fields of a composite input: the radius field takes the focus, Tab
// wraps over the live fields, removing the focused one moves the focus on,
// and the key hint follows the number of live fields.

#include <Framework/FeaturePropertySystem/InputWidgetUiManager.h>

#include <Oriv_CoreAPI/UserNotificationDispatcher.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>

#include <common/TestSupport.h>

#include <QKeyEvent>
#include <QObject>

#include <gtest/gtest.h>

namespace dg = kvon::DesignGeometry;
using kvon::Dom;
using kvon::Platform::Properties::Property;

namespace {

// A core property bound into its UI property.
struct InputManagerTestField {
    std::shared_ptr<Property> source;
    std::shared_ptr<Property> ui;
    InputManagerTestField(const std::string& core, const std::string& shown)
        : source(std::make_shared<Property>(nullptr, core, Dom(1.0), Property::ReadWrite)),
          ui(std::make_shared<Property>(nullptr, shown, Dom(1.0), Property::ReadWrite))
    {
        source->bindOneWay(ui, false);
    }
};

std::string inputManagerHint()
{
    const auto& shown = kvon::UserNotificationDispatcher::Instance().shown();
    return shown.empty() ? std::string() : shown.back().text;
}

} // namespace

TEST(InputWidgetUiManager, TheRadiusTakesTheFocusAndTabWrapsOverLiveFields)
{
    oriv::test::app();
    for (const bool radiusFirst : {false, true}) {
        InputManagerTestField angle("_angle", "Angle"), radius("_radius", "Radius");
        dg::InputWidgetUiManager manager;
        std::vector<std::string> lost;
        manager.deactivated.connect([&lost](const dg::InputWidgetUiInformation& info) { lost.push_back(info.property->getName()); });
        if (radiusFirst) {
            manager.add(radius.source.get(), radius.ui);
            manager.add(angle.source.get(), angle.ui);
        } else {
            manager.add(angle.source.get(), angle.ui);
            manager.add(radius.source.get(), radius.ui);
        }
        EXPECT_EQ(manager.currentName(), "Radius") << radiusFirst;
        EXPECT_EQ(lost, radiusFirst ? std::vector<std::string>{} : std::vector<std::string>{"Angle"});
    }

    InputManagerTestField a("a", "A"), b("b", "B"), c("c", "C");
    dg::InputWidgetUiManager manager;
    QObject view;
    manager.installEventFilter(&view);
    manager.add(a.source.get(), a.ui);
    EXPECT_EQ(inputManagerHint(), "Press Ctrl+L to lock/unlock the value.");
    EXPECT_TRUE(manager.tabManager().eventFilter(&view, std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier).get()))
        << "one live field: the press is taken";
    EXPECT_FALSE(manager.tabManager().next()) << "and nothing to move to";
    manager.add(b.source.get(), b.ui);
    manager.add(c.source.get(), c.ui);
    EXPECT_EQ(inputManagerHint(), "Press TAB to switch between inputs or Ctrl+L to lock/unlock the value.");
    EXPECT_EQ(kvon::UserNotificationDispatcher::Instance().shown().size(), 1u) << "one hint at a time";
    manager.tabManager().next();
    manager.tabManager().next();
    EXPECT_EQ(manager.currentName(), "C");
    manager.tabManager().next();
    EXPECT_EQ(manager.currentName(), "A") << "wraps";

    b.source->unbind(b.ui); // no longer live: skipped
    manager.tabManager().next();
    EXPECT_EQ(manager.currentName(), "C");
    manager.removeNames({"C"});
    EXPECT_EQ(manager.currentName(), "A") << "the focus moves on";
    EXPECT_EQ(inputManagerHint(), "Press Ctrl+L to lock/unlock the value.");
    manager.removeMissing(std::make_shared<kvon::Platform::Properties::PropertyList>());
    EXPECT_EQ(manager.currentName(), "");
    EXPECT_TRUE(kvon::UserNotificationDispatcher::Instance().shown().empty()) << "the hint goes with the last field";
    manager.removeEventFilter(&view);
}
