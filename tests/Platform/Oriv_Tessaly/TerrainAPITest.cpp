#include <Oriv_Tessaly/TerrainAPI.h>

#include <gtest/gtest.h>

using kvon::TerrainAPI;

TEST(TerrainAPI, KeepsTheCurrentModelUntilClearedWithANullDatabase)
{
    auto* db = reinterpret_cast<kvon::Database*>(0x1000); // only compared, never used
    TerrainAPI::setCurrentDbAndFolders(db, L"/m/C.files/", L"/res/", L"/m/C.files/unversioned/cache/");
    const TerrainAPI::CurrentModel current = TerrainAPI::getCurrentModel();
    EXPECT_EQ(current.db, db);
    EXPECT_EQ(current.modelDataFolder, L"/m/C.files/");
    EXPECT_EQ(current.resourceDataFolder, L"/res/");
    EXPECT_EQ(current.resourceCacheFolder, L"/m/C.files/unversioned/cache/");

    TerrainAPI::setCurrentDbAndFolders(nullptr, L"/stale/", L"", L"");
    EXPECT_EQ(TerrainAPI::getCurrentDb(), nullptr);
    EXPECT_TRUE(TerrainAPI::getCurrentModel().modelDataFolder.empty()) << "no folders without a model";
}
