/*
 * Checks that a model stripped of its GeoPackage tables is upgraded when it is opened, either in
 * place or as a copy. Both tests create a sample model, strip it and open it through
 * CoreModelManager with a DatabaseUpgradeJournal. Calling keepUpgrade() on the journal makes the
 * upgrade last; in the in-place test, a journal that ends without it puts the old state back. The
 * steps share nothing but the database file, so handles and models are released before
 * NeedsUpgrade() looks at that file again.
 */
#include "common/SampleModelDir.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Data/GeoPackage.h>
#include <Oriv_FeatureStore/Connection.h>

#include <gtest/gtest.h>

#include <map>

using kvon::api::CoreModel;
using kvon::api::CoreModelManager;

namespace {

// Takes the GeoPackage tables, indexes and triggers out of a closed model,
// as models were before feature geometry.
void upgradeStripGeoPackage(const std::wstring& path)
{
    std::wstring error;
    auto w = fdo::Database::Open(path, fdo::Database::Open_ReadWrite, &error);
    ASSERT_TRUE(w);
    // The statements are collected first and run after the block, when the SELECT has gone out of
    // scope: SQLite refuses to drop a table while a query is still reading.
    std::vector<std::string> drops;
    {
        // Virtual tables are found by their stored SQL, whatever their name. Their shadow tables
        // are not matched and need no DROP, since SQLite removes them with the virtual table.
        fdo::Statement st = w->Prepare("SELECT type, name FROM sqlite_master WHERE (type = 'trigger' AND name LIKE"
                                       " 'rtree%') OR (type = 'table' AND (name LIKE 'gpkg%' OR sql LIKE"
                                       " 'CREATE VIRTUAL TABLE%'))");
        while (st.step())
            drops.push_back("DROP " + QString::fromStdWString(st.text(0)).toUpper().toStdString() + " "
                            + fdo::Expression::QuoteIdentifier(st.text(1)));
    }
    for (const std::string& d : drops)
        ASSERT_TRUE(w->Exec(d)) << d;
    // GeoPackage files carry their mark in this header field, and zero is SQLite's default.
    ASSERT_TRUE(w->Exec("PRAGMA application_id = 0"));
}

// Extent of every feature by class and id.
std::map<std::pair<int, int64_t>, kvon::BBox2d> upgradeExtents(const kvon::Database& db)
{
    std::map<std::pair<int, int64_t>, kvon::BBox2d> out;
    for (kvon::ClassID c : db.GetAllClassIDs()) {
        kvon::CityObject t(&db, c);
        t.querySequential();
        while (t.readNext())
            out[{c, t.getID()}] = t.getExtent();
    }
    return out;
}

TEST(ModelGeometryUpgrade, AnOlderModelIsUpgradedInPlaceWithItsWayBack)
{
    oriv::test::SampleModelDir sample;
    ASSERT_TRUE(sample.created) << sample.error.toStdString();
    std::map<std::pair<int, int64_t>, kvon::BBox2d> extents;
    {
        auto db = sample.open();
        ASSERT_TRUE(db);
        extents = upgradeExtents(*db);
    }
    // The connection used for reading the extents must not linger while another one drops tables.
    kvon::Database::CloseAllFreeConnections(nullptr);
    upgradeStripGeoPackage(sample.dbPath);
    ASSERT_TRUE(kvon::DatabaseSchema::NeedsUpgrade(sample.dbPath));

    // The rolled back pass has to come first, because a kept upgrade would leave the second pass
    // nothing to do.
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "rolled back");
        {
            // This scope ends the journal before the file is checked below. Locals go in reverse
            // order, so the journal ends while the manager still exists.
            CoreModelManager manager;
            kvon::DatabaseUpgradeJournal journal;
            journal.upgradeInPlace = true;
            std::shared_ptr<CoreModel> model = manager.openCityModel(sample.dbPath, journal);
            ASSERT_TRUE(model);
            EXPECT_TRUE(journal.upgraded);
            ASSERT_NE(journal.rollback, nullptr);
            kvon::Database* db = model->Db();
            fdo::DbHandle h = db->GetPooledConnection();
            EXPECT_TRUE(kvon::GeoPackage::HasTables(*h));
            for (kvon::ClassID c : db->GetAllClassIDs())
                EXPECT_TRUE(kvon::GeoPackage::HasRTree(*h, db->GetDBClassName(c)));
            EXPECT_EQ(upgradeExtents(*db), extents);
            EXPECT_EQ(db->GetVersion(), kvon::DatabaseSchema::CurrentVersion());
            // Handle, model and free connections go in this order, so that none of them holds the
            // file when the journal ends.
            h.reset();
            model.reset();
            kvon::Database::CloseAllFreeConnections(nullptr);
            if (keep)
                journal.keepUpgrade();
        }
        // With keep false the file needs its upgrade again; with keep true it no longer does.
        EXPECT_EQ(kvon::DatabaseSchema::NeedsUpgrade(sample.dbPath), !keep);
    }
}

TEST(ModelGeometryUpgrade, ACopyIsUpgradedAndTheOriginalLeftAsItWas)
{
    oriv::test::SampleModelDir sample;
    ASSERT_TRUE(sample.created) << sample.error.toStdString();
    upgradeStripGeoPackage(sample.dbPath);
    const std::wstring copy = (sample.dir.path() + QStringLiteral("/Copy.sqlite")).toStdWString();

    CoreModelManager manager;
    kvon::DatabaseUpgradeJournal journal;
    ASSERT_TRUE(manager.copyCityModel(sample.dbPath, copy, false, journal, nullptr));
    // The journal that went through the copying is used again here, and upgraded is read only
    // afterwards, so the test does not fix which of the two steps does the upgrade.
    std::shared_ptr<CoreModel> model = manager.openCityModel(copy, journal);
    ASSERT_TRUE(model);
    EXPECT_TRUE(journal.upgraded);
    {
        fdo::DbHandle h = model->Db()->GetPooledConnection();
        EXPECT_TRUE(kvon::GeoPackage::HasRTree(*h, L"Building"));
    }
    journal.keepUpgrade();
    model.reset();
    kvon::Database::CloseAllFreeConnections(nullptr);
    EXPECT_FALSE(kvon::DatabaseSchema::NeedsUpgrade(copy));
    EXPECT_TRUE(kvon::DatabaseSchema::NeedsUpgrade(sample.dbPath));
}

} // namespace
