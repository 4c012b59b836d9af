// The display check-box store and the shared-point grip provider of the
// design-geometry core.

#include <Oriv_DesignGeometryCore/FeaturePropertyBindingHandlerBase.h>
#include <Oriv_DesignGeometryCore/FeaturePropertySystemCheckboxStateSerializer.h>
#include <Oriv_DesignGeometryCore/Point3DFeaturePropertySubProvider.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Store = kvon::FeaturePropertySystemCheckboxStateSerializer;

// The store takes levels as an array, here of a single name that is read back at index 0.
Dom dgcsLevels(const char* level)
{
    Dom levels = Dom::Array();
    levels.append(std::string(level));
    return levels;
}

} // namespace

TEST(FeaturePropertySystemCheckboxStateSerializer, KeepsStatesByKeyRegisteringKeepsAStoredOneAndSessionStatesEnd)
{
    Store& store = Store::Instance();
    // For an unknown key the second argument comes back, so asking with both values shows that
    // neither is stored.
    EXPECT_TRUE(store.getCheckboxState("dgcsUnknown", true));
    EXPECT_FALSE(store.getCheckboxState("dgcsUnknown", false));
    EXPECT_TRUE(store.getCheckboxLevels("dgcsUnknown").isNull());

    // The last argument tells a plain write (false) from a registration (true). The first call
    // stores "off"; the second brings "on" but finds an entry and leaves it.
    store.setCheckboxState("dgcsShowSuperElevations", Store::SerializationLevel::ModelSession,
                           dgcsLevels("SuperElevationsLevel"), false, false);
    // A check box registering itself with "on" keeps the stored "off".
    store.setCheckboxState("dgcsShowSuperElevations", Store::SerializationLevel::ModelSession,
                           dgcsLevels("SuperElevationsLevel"), true, true);
    // The default passed is the opposite of the stored state, so a lost entry would show as true.
    EXPECT_FALSE(store.getCheckboxState("dgcsShowSuperElevations", true));
    EXPECT_EQ(store.getCheckboxLevels("dgcsShowSuperElevations")[0].asString(), "SuperElevationsLevel");
    store.setCheckboxState("dgcsShowRoadGeometry", Store::SerializationLevel::Process, dgcsLevels("GripLevel"), true,
                           false);

    // Ends the ModelSession entry and spares the Process one. Each check below passes the default
    // that tells a kept entry from a dropped one.
    store.clearModelSessionCheckboxes();
    EXPECT_TRUE(store.getCheckboxState("dgcsShowSuperElevations", true)) << "gone with the model session";
    EXPECT_TRUE(store.getCheckboxState("dgcsShowRoadGeometry", false)) << "kept for the process";
}

TEST(Point3DFeaturePropertySubProvider, PublishesTheSharedPointWhereGripHandlersReadIt)
{
    // Test and provider share this one point, so the x of 10 written below reaches the provider
    // without a setter; pointChanged() then tells the listeners.
    auto point = std::make_shared<kvon::Vec3d>(1.0, 2.0, 3.0);
    kvon::DesignGeometry::Point3DFeaturePropertySubProvider provider(point);
    int changes = 0;
    provider.propertiesChanged.connect([&changes] { ++changes; });

    point->x = 10.0;
    provider.pointChanged();
    EXPECT_EQ(changes, 1);
    const auto properties = provider.getFeatureProperties();
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(properties[0].name, "_gripPoint");
    EXPECT_EQ(properties[0].bindingName, "_gripPoint");
    EXPECT_EQ(properties[0].kind, kvon::DesignGeometry::HT_Grip);
    const Dom& at = properties[0].value["Point"];
    ASSERT_TRUE(at.isArray());
    EXPECT_DOUBLE_EQ(at[0].asDouble(), 10.0);
    EXPECT_DOUBLE_EQ(at[2].asDouble(), 3.0);
    // Even after a change of the point there is nothing that undo() takes back.
    EXPECT_FALSE(provider.undo());

    // A provider without a point publishes no property at all, rather than one with an empty
    // value.
    EXPECT_TRUE(kvon::DesignGeometry::Point3DFeaturePropertySubProvider(nullptr).getFeatureProperties().empty());
}
