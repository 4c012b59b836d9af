/*
 * Checks the current model that TerrainAPI holds in static state: a database pointer and three
 * folders, set in one call and read back as one record. Setting a null database leaves the model
 * folder empty, whatever folder is passed with it. The second test needs no model to be current,
 * so a test that sets one has to clear it before it ends.
 */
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

TEST(TerrainAPI, WithoutAModelNeitherAnswerClaimsTheOperationsWereHandled)
{
    // Built without a database, so it depends on the current model, and none is set here.
    TerrainAPI terrain;
    const kvon::BBox2d area(kvon::Vec2d(0, 0), kvon::Vec2d(10, 10));
    for (const TerrainAPI::OperationFilter& filter :
         {TerrainAPI::OperationFilter(),
          TerrainAPI::OperationFilter(kvon::ObjectInfo(7, 42), 1, L"grading-1", area, kvon::TerrainOperationType_Any)}) {
        EXPECT_FALSE(terrain.getTerrainOperationExtents(filter).has_value()) << "no extent to report";
        EXPECT_FALSE(terrain.removeOperations(filter)) << "nothing was removed";
    }
}
