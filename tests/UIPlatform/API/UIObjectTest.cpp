#include "UiTestWidgets.h"

#include <UIPlatform/API/Widget.h>

#include <gtest/gtest.h>

using oriv::test::TestContainer;
using oriv::test::TestInput;
using oriv::test::TestObject;
using kvon::uiplatform::widget::UIObject;
using kvon::uiplatform::widget::Widget;

TEST(UIObjectTest, NameRuleAcceptsLettersDigitsAndUnderscoreOnly)
{
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {{"Row_1", true}, {"abc", true}, {"9", true}, {"my-row", false}, {"a b", false}, {"", false},
                 {"/", false},    {"é", false}};
    for (const auto& c : cases) {
        TestObject object("before");
        object.setName(c.name);
        EXPECT_EQ(object.getName(), c.accepted ? c.name : "before") << c.name;
    }
}

TEST(UIObjectTest, AddressesHangBelowTheNearestAddressedAncestor)
{
    oriv::test::app();
    // Context "f" -> "a" -> unnamed container -> "c".
    TestObject root;
    root.setURI("gui://f/");
    auto a = std::make_shared<TestContainer>("a");
    auto unnamed = std::make_shared<TestContainer>();
    auto c = std::make_shared<TestInput>("c");
    a->setParent(&root);
    a->addChild(unnamed);
    unnamed->addChild(c);
    a->buildURI();

    EXPECT_EQ(a->getURI(), "gui://f/a");
    EXPECT_EQ(unnamed->getURI(), "");
    EXPECT_EQ(c->getURI(), "gui://f/a/c");
    EXPECT_EQ(c->getQWidget()->property("uiplatform_uri").toString(), QString("gui://f/a/c"));
    EXPECT_EQ(c->getURI(true), "a/c");

    // A set address stays, even after re-parenting.
    auto other = std::make_shared<TestContainer>("z");
    other->setURI("gui://g/z");
    unnamed->removeChild(c);
    other->addChild(c);
    other->buildURI();
    EXPECT_EQ(c->getURI(), "gui://f/a/c");

    // No addressed ancestor: no address, children still visited.
    auto lonely = std::make_shared<TestContainer>("lonely");
    auto child = std::make_shared<TestInput>("child");
    lonely->addChild(child);
    lonely->buildURI();
    EXPECT_EQ(lonely->getURI(), "");
    EXPECT_EQ(child->getURI(), "");
}

TEST(UIObjectTest, RelativeAndSplitAddresses)
{
    TestObject object;
    const struct {
        const char* uri;
        const char* relative;
        const char* path;
        const char* parent;
        const char* name;
    } cases[] = {
        {"gui://f/a/b", "a/b", "f/a/b", "f/a", "b"},
        {"gui://f/", "", "f/", "f", ""},
        {"gui://f", "gui://f", "f", "f", "f"},
        {"other://x/y", "other://x/y", "-", "-", "-"},
        {"", "", "-", "-", "-"},
    };
    for (const auto& c : cases) {
        object.setURI(c.uri);
        EXPECT_EQ(object.getURI(true), c.relative) << c.uri;
        std::string path = "-", parent = "-", name = "-";
        object.evaluateURI(&path, &parent, &name);
        EXPECT_EQ(path, c.path) << c.uri;
        EXPECT_EQ(parent, c.parent) << c.uri;
        EXPECT_EQ(name, c.name) << c.uri;
    }
    object.setURI("gui://f/a/b");
    object.evaluateURI(nullptr, nullptr, nullptr);
}

TEST(UIObjectTest, SanitizeIdForUri)
{
    EXPECT_EQ(UIObject::SanitizeIdForUri("Roads & Bridges"), "Roads_and_Bridges");
    EXPECT_EQ(UIObject::SanitizeIdForUri("a-b.c/9"), "a_b_c_9");
    EXPECT_EQ(UIObject::SanitizeIdForUri("é"), "__");
    EXPECT_EQ(UIObject::SanitizeIdForUri(""), "");
}

TEST(UIObjectTest, ChildrenOutliveTheirParentWithANullLink)
{
    auto child = std::make_shared<TestObject>("child");
    auto moved = std::make_shared<TestObject>("moved");
    {
        TestObject parent("parent");
        TestObject later("later");
        child->setParent(&parent);
        moved->setParent(&parent);
        moved->setParent(&later);
        EXPECT_EQ(child->getParent(), &parent);
    }
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(moved->getParent(), nullptr);

    TestObject keeper("keeper");
    {
        TestObject former("former");
        child->setParent(&former);
        child->setParent(&keeper);
    }
    // The former parent's end does not clear the link to the current one.
    EXPECT_EQ(child->getParent(), &keeper);
}

TEST(UIObjectTest, DestructionUnbindsPropertiesBeforeTellingChildren)
{
    kvon::Platform::Properties::Property outside(nullptr, "outside", kvon::Dom(1));
    UIObject* seen = nullptr;
    {
        TestObject object;
        auto property = object.addProperty("p", kvon::Dom(1), kvon::Platform::Properties::Property::ReadWrite);
        ASSERT_TRUE(property->bind(&outside, false));
        object.destroying.connect([&](UIObject* dying) {
            seen = dying;
            EXPECT_TRUE(outside.getBindingProperties().empty());
        });
    }
    EXPECT_NE(seen, nullptr);
}

namespace {
namespace sample {
struct RegistryTestAlpha : Widget {
    std::string getType() const override { return "RegistryTestAlpha"; }
};
struct RegistryTestBeta : Widget {
    std::string getType() const override { return "RegistryTestBeta"; }
};
struct RegistryTestGamma : Widget {
    std::string getType() const override { return "RegistryTestGamma"; }
};
namespace other {
struct RegistryTestAlpha : Widget {
    std::string getType() const override { return "OtherAlpha"; }
};
} // namespace other
} // namespace sample
} // namespace

TEST(UIObjectTest, ClassNameRegistry)
{
    oriv::test::app();
    EXPECT_FALSE(Widget::IsClassNameRegistered("RegistryTestAlpha"));
    EXPECT_EQ(Widget::Create("RegistryTestAlpha"), nullptr);

    EXPECT_TRUE(Widget::RegisterClassName(typeid(sample::RegistryTestGamma), [] { return new sample::RegistryTestGamma; }));
    EXPECT_TRUE(Widget::RegisterClassName(typeid(sample::RegistryTestAlpha), [] { return new sample::RegistryTestAlpha; }));
    EXPECT_TRUE(Widget::RegisterClassName(typeid(sample::RegistryTestBeta), [] { return new sample::RegistryTestBeta; }));
    // The same key from another namespace: the first registration wins.
    EXPECT_FALSE(Widget::RegisterClassName(typeid(sample::other::RegistryTestAlpha),
                                           [] { return new sample::other::RegistryTestAlpha; }));
    // No "::" in the name: no key.
    EXPECT_FALSE(Widget::RegisterClassName(typeid(int), [] { return nullptr; }));

    std::vector<std::string> ours;
    for (const std::string& name : Widget::GetWidgetClassNames())
        if (name.rfind("RegistryTest", 0) == 0)
            ours.push_back(name);
    EXPECT_EQ(ours, (std::vector<std::string>{"RegistryTestAlpha", "RegistryTestBeta", "RegistryTestGamma"}));
    std::unique_ptr<Widget> created(Widget::Create("RegistryTestAlpha"));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->getType(), "RegistryTestAlpha");
    EXPECT_TRUE(Widget::IsClassNameRegistered("RegistryTestBeta"));
    EXPECT_FALSE(Widget::IsClassNameRegistered("registrytestbeta"));
    EXPECT_FALSE(Widget::IsClassNameRegistered(nullptr));
    EXPECT_EQ(Widget::Create(""), nullptr);
    EXPECT_EQ(Widget::Create(static_cast<const char*>(nullptr)), nullptr);
}
