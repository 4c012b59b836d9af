#include <BridgeStructure/BridgeLibrary.h>
#include <BridgeStructure/extension_database/ExtensionDatabaseManager.h>

#include <Oriv_Data/JsonRegister.h>
#include <Oriv_FeatureUpdater/FeatureUpdateHandler.h>

#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(BridgeLibrary, RegistersItsTenTablesAndJsonClassesOnceHoweverOftenCalled)
{
    kvon::registerBridgeLibrary();
    kvon::registerBridgeLibrary();
    std::vector<std::wstring> names;
    for (const auto& entry : kvon::ExtensionDatabaseManager::registeredClasses()) {
        names.push_back(entry.first);
        EXPECT_TRUE(entry.second) << QString::fromStdWString(entry.first).toStdString();
    }
    const std::vector<std::wstring> expected{
        L"EXTENSIONABUTMENTS",    L"EXTENSIONBRIDGES", L"EXTENSIONDECKS",
        L"EXTENSIONFOUNDATIONS",  L"EXTENSIONGIRDERGROUPS", L"EXTENSIONGIRDERS",
        L"EXTENSIONPIERS",        L"EXTENSIONSLICEDEFINITIONS", L"EXTENSIONTUNNELS",
        L"EXTENSIONTUNNELSEGMENTS"};
    EXPECT_EQ(names, expected);

    EXPECT_EQ(kvon::JsonRegister::KindOf(1), kvon::JsonRegister::List);
    EXPECT_EQ(kvon::JsonRegister::KindOf(12), kvon::JsonRegister::List);
    EXPECT_EQ(kvon::JsonRegister::KindOf(23), kvon::JsonRegister::Object);
    const fdo::TableDef volumes = kvon::JsonRegister::ExpandMemberDefinition(1);
    ASSERT_EQ(volumes.ColumnCount(), 2);
    EXPECT_EQ(volumes[0].Name, L"VolumeType");
    EXPECT_EQ(volumes[1].Name, L"Value");
    const fdo::TableDef bridge = kvon::JsonRegister::ExpandClassDefinition(23);
    ASSERT_EQ(bridge.ColumnCount(), 3);
    EXPECT_EQ(bridge[2].Name, L"ThirdSubset");
    EXPECT_EQ(bridge[2].JsonClassType, 1);
}

TEST(BridgeLibrary, ItsFeatureUpdateHandlersSitAtContextsTwoSevenEightAndTenOnly)
{
    kvon::registerBridgeLibrary();
    kvon::registerBridgeLibrary();
    std::vector<int> contexts;
    for (const auto& entry : kvon::FeatureUpdate::FeatureUpdateHandlerManager::Instance()->handlers()) {
        contexts.push_back(static_cast<int>(entry.first));
        EXPECT_TRUE(entry.second);
    }
    EXPECT_EQ(contexts, (std::vector<int>{2, 7, 8, 10}));
    EXPECT_FALSE(kvon::FeatureUpdate::FeatureUpdateHandlerManager::Instance()->registerFeatureUpdateHandler(
        kvon::FeatureUpdate::HandlerContext(3), nullptr));
    EXPECT_EQ(kvon::FeatureUpdate::FeatureUpdateHandlerManager::Instance()->handlers().size(), 4u);
}

TEST(BridgeLibrary, AnEmptyCallbackIsRefusedAndTheLastRegistrationWins)
{
    kvon::registerBridgeLibrary();
    EXPECT_FALSE(kvon::ExtensionDatabaseManager::RegisterExtendedClass(L"EXTENSIONBRIDGES", {}));
    EXPECT_TRUE(kvon::ExtensionDatabaseManager::registeredClasses().at(L"EXTENSIONBRIDGES"));
    bool called = false;
    EXPECT_TRUE(kvon::ExtensionDatabaseManager::RegisterExtendedClass(
        L"EXTENSIONBRIDGES", [&](fdo::TableDef*, const wchar_t*, const fdo::CoordSys*, int) { called = true; }));
    kvon::ExtensionDatabaseManager::registeredClasses().at(L"EXTENSIONBRIDGES")(nullptr, L"", nullptr, 0);
    EXPECT_TRUE(called);
    kvon::registerBridgeLibrary(); // puts the library's own back for the other tests
}

} // namespace
