/*
 * Checks the container that owns named properties: adding and finding them, writing with regard to
 * their access, copying, and what is left when the list dies. Properties are handed out as shared
 * pointers and may outlive the list, so the pointer back to the owner has to follow the list's
 * life. Copying builds new properties with the same settings, and leaves bindings and change hooks
 * behind.
 */
#include <Oriv_Platform/Properties/PropertyList.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kvon::Dom;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::PropertyList;

namespace {

// Opens the protected writer for read-only properties.
class WritableList : public PropertyList {
public:
    using PropertyList::setPropertyValueIgnoreReadOnly;
};

TEST(PropertyList, AddsEachNameOnceAndListsByName)
{
    PropertyList list;
    // Added first although it sorts last, so the listing below shows order by name and not by
    // insertion.
    const auto zeta = list.addProperty("zeta", Dom(1), Property::ReadWrite);
    ASSERT_TRUE(zeta);
    EXPECT_EQ(zeta->getOwner(), &list);
    EXPECT_EQ(zeta->getName(), "zeta");
    ASSERT_TRUE(list.addProperty("alpha", Property::Read));
    ASSERT_TRUE(list.addProperty("mid", Dom("m"), Property::Write));
    // A name already taken gives an empty pointer, and the first property keeps its value 1.
    EXPECT_FALSE(list.addProperty("zeta", Dom(2), Property::ReadWrite));
    EXPECT_EQ(list.getPropertyValue("zeta"), Dom(1));

    std::vector<std::string> names;
    for (const auto& entry : list.getProperties())
        names.push_back(entry.first);
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "mid", "zeta"}));
    EXPECT_EQ(list.getProperty("zeta"), zeta);
    EXPECT_FALSE(list.getProperty("missing"));
    EXPECT_TRUE(list.getPropertyValue("alpha").isNull());
    // An absent property reads the same as one without a value, like "alpha" above; getProperty
    // tells the two apart.
    EXPECT_TRUE(list.getPropertyValue("missing").isNull());
}

TEST(PropertyList, SetPropertyValueHonoursTheAccess)
{
    struct Case {
        Property::Access access;
        bool stored;
    };
    // Write and ReadWrite let the value through, Read and None refuse it and keep 0. Reading is
    // not subject to the access: the value can be fetched in all four cases.
    for (const Case c : {Case{Property::Read, false}, Case{Property::None, false}, Case{Property::Write, true},
                         Case{Property::ReadWrite, true}}) {
        WritableList list;
        list.addProperty("p", Dom(0), c.access);
        EXPECT_EQ(list.setPropertyValue("p", Dom(1)), c.stored) << c.access;
        EXPECT_EQ(list.getPropertyValue("p"), Dom(c.stored ? 1 : 0)) << c.access;
        // Writes 2, not 1, so the check after it cannot be met by the first write.
        EXPECT_TRUE(list.setPropertyValueIgnoreReadOnly("p", Dom(2))) << c.access;
        EXPECT_EQ(list.getPropertyValue("p"), Dom(2)) << c.access;
    }
    WritableList list;
    EXPECT_FALSE(list.setPropertyValue("missing", Dom(1)));
    EXPECT_FALSE(list.setPropertyValueIgnoreReadOnly("missing", Dom(1)));
}

TEST(PropertyList, ACopyHoldsFreshUnboundProperties)
{
    PropertyList original;
    // The last argument is a check function that refuses values below 0; the copy is tested
    // against it further down.
    const auto value = original.addProperty("value", Dom(5), Property::ReadWrite,
                                            [](const Dom& v) { return v.asInt() >= 0; });
    original.addProperty("name", Dom("n"), Property::Read);
    Property watcher(nullptr, "watcher");
    // Bound with false, so the watcher stays null unless the original changes. Together with the
    // hook count it shows whether an edit of the copy leaks back.
    value->bindOneWay(&watcher, false);
    int hookCalls = 0;
    value->bindChanged(nullptr, [&](const Property*, const Dom&) { ++hookCalls; });

    PropertyList copy(original);
    const auto copied = copy.getProperty("value");
    ASSERT_TRUE(copied);
    EXPECT_NE(copied, value);
    // The copy's properties must name the copy as owner; a pointer to the original would dangle
    // once that list is gone.
    EXPECT_EQ(copied->getOwner(), &copy);
    EXPECT_EQ(copied->getValue(), Dom(5));
    EXPECT_EQ(copy.getProperty("name")->getAccess(), Property::Read);
    EXPECT_FALSE(copy.setPropertyValue("value", Dom(-1))); // the check function came along
    EXPECT_TRUE(copy.setPropertyValue("value", Dom(6)));
    EXPECT_EQ(hookCalls, 0);
    EXPECT_TRUE(watcher.getValue().isNull());
    EXPECT_EQ(original.getPropertyValue("value"), Dom(5));

    PropertyList assigned;
    assigned.addProperty("old", Dom(1), Property::ReadWrite);
    // Assignment replaces the contents: "old" disappears, and the new properties belong to the
    // assigned list.
    assigned = original;
    EXPECT_FALSE(assigned.getProperty("old"));
    EXPECT_EQ(assigned.getPropertyValue("value"), Dom(5));
    EXPECT_EQ(assigned.getProperty("value")->getOwner(), &assigned);
}

TEST(PropertyList, PropertiesOutlivingTheirListLoseTheOwner)
{
    std::shared_ptr<Property> kept;
    {
        PropertyList list;
        // This pointer keeps the property alive past the end of the block, where the list is
        // destroyed.
        kept = list.addProperty("kept", Dom(1), Property::ReadWrite);
    }
    // The list clears the owner pointer as it goes, so the survivor does not point at a dead list
    // and can still be set.
    EXPECT_EQ(kept->getOwner(), nullptr);
    EXPECT_TRUE(kept->setValue(Dom(2)));
}

} // namespace
