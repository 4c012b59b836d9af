// An edit committed through a component street's road row (what its
// geometry editor stores) must reach the update handlers as the street's
// road, so that its culverts, drainage and bridges follow.

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_FeatureUpdater/FeatureUpdateHandler.h>
#include <Oriv_FeatureUpdater/UpdateManager.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace Updater = kvon::LogicLayer::UpdateManager;
using kvon::FeatureUpdate::FeatureUpdateHandler;

// Keeps only what the end of an update reports, and the other callbacks do nothing. The two
// vectors grow together, so the same index in both describes one change.
class RecordingHandler : public FeatureUpdateHandler {
public:
    void HandleBeginFeatureCreate(const kvon::Dom&, kvon::Dom&) override {}
    void HandleEndFeatureCreate(const kvon::Dom&, kvon::Dom&) override {}
    void HandleBeginFeatureUpdate(const kvon::Dom&, kvon::Dom&) override {}
    void HandleEndFeatureUpdate(const kvon::Dom& change, kvon::Dom&) override
    {
        ids.push_back(changedAssetId(change));
        types.push_back(changedAssetType(change));
    }
    std::vector<kvon::ClassFeatureID> ids;
    std::vector<kvon::ClassType> types;
};

TEST(ComponentStreetEditTest, AnEditOfTheStreetsRoadRowReachesTheHandlersAsItsRoad)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess maker;
    // The sample database is built by a separate program, which gets up to 120000 ms, or two
    // minutes. Its exit code is checked before the file is opened.
    maker.start(QStringLiteral(ORIV_SAMPLE_MAKER), QStringList{dir.path(), QStringLiteral("Small")});
    ASSERT_TRUE(maker.waitForFinished(120000));
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().toStdString();
    QString error;
    std::unique_ptr<kvon::Database> db =
        kvon::Database::Open(dir.filePath(QStringLiteral("Small.sqlite")).toStdWString(), &error);
    ASSERT_TRUE(db) << error.toStdString();
    const kvon::ClassID roads = db->GetClassID(L"Road");
    ASSERT_EQ(db->GetClassType(roads), kvon::ClassType_Road);
    kvon::ClassFeatureID avenue;
    kvon::DatabaseTable table(db.get(), roads);
    // Finds the street by its name, since its row id is not fixed here. If no row matches, the id
    // stays invalid and the check after the loop stops the test.
    for (int64_t id : table.queryIDs()) {
        kvon::CityObject row(db.get(), roads);
        if (row.queryID(id) && row.get(kvon::CityObject::_Name()).AsString() == L"Harbour Avenue")
            avenue = kvon::ClassFeatureID(roads, id);
    }
    ASSERT_TRUE(avenue.isValid());
    // The constrained definition behind the street. Later checks expect the handlers to be told of
    // this id and not of the road row's.
    const kvon::ClassFeatureID record = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db.get(), avenue);
    ASSERT_TRUE(record.isValid());

    // The context number ties cache lookups to this database. The session and the road model
    // factory are both registered before any road is asked for.
    const int64_t ctx = kvon::ModelCore::CacheManager::GenerateContext(db.get());
    auto* cache = kvon::ModelCore::CacheManager::Instance();
    cache->registerSession(ctx, db.get());
    kvon::DesignRoadModel::RegisterRoadModelFactory();
    auto handler = std::make_shared<RecordingHandler>();
    auto* handlers = kvon::FeatureUpdate::FeatureUpdateHandlerManager::Instance();
    const kvon::FeatureUpdate::HandlerContext context{61};
    handlers->registerFeatureUpdateHandler(context, handler);

    // The row itself is no road to the cache; its record is.
    const bool rowIsRoad = cache->getFeatureAs<kvon::ModelCore::IRoadModel>(ctx, avenue) != nullptr;
    const auto fromRow = Updater::StoredRoadModelOf(ctx, avenue);
    const auto fromRecord = Updater::StoredRoadModelOf(ctx, record);
    // Taken from the cache between two calls of StoredRoadModelOf, so that the second call can be
    // shown to give a different object for the same record.
    const auto stale = cache->getFeatureAs<kvon::ModelCore::IRoadModel>(ctx, record);
    const auto again = Updater::StoredRoadModelOf(ctx, avenue);
    bool committed = false;
    std::map<short, std::vector<kvon::BBox2d>> regions;
    std::set<short> classes;
    // Guarded by hand because the assertion on fromRow comes only after the cleanup.
    if (fromRow) {
        // The start state carries the record's id and its extent, taken before the commit. The
        // road itself is committed unchanged, as the test is about who gets told.
        Updater::StartStateInfo start;
        start.feature = fromRow->id();
        start.bboxBeforeUpdate = fromRow->extent();
        committed = Updater::CommitUpdates(fromRow, 2, start, &regions, &classes);
    }
    // Neither an unknown row nor a row of no record is a road.
    const auto none = Updater::StoredRoadModelOf(ctx, kvon::ClassFeatureID(roads, 999999));

    // Undoes the registrations in reverse order, while the database is still open.
    handlers->unregisterFeatureUpdateHandler(context, handler);
    kvon::DesignRoadModel::UnregisterRoadModelFactory();
    cache->unregisterSession(ctx);

    EXPECT_FALSE(rowIsRoad);
    ASSERT_TRUE(fromRow);
    EXPECT_TRUE(fromRow->isComponentRoad());
    EXPECT_EQ(fromRow->id(), record);
    ASSERT_TRUE(fromRecord);
    EXPECT_EQ(fromRecord->id(), record);
    // What the cache held of the record is read anew after a store.
    ASSERT_TRUE(again);
    EXPECT_NE(again.get(), stale.get());
    EXPECT_FALSE(none);

    EXPECT_TRUE(committed);
    // Exactly one report: the edit must not arrive once for the row and again for the record.
    ASSERT_EQ(handler->ids.size(), 1u);
    EXPECT_EQ(handler->ids.front(), record);
    // The type reported is that of the record, although the edit was reached through a row of the
    // Road class.
    EXPECT_EQ(handler->types.front(), kvon::ClassType_ConstrainedDefinition);
    // The set of touched classes names both sides, the road row's class and the record's, so code
    // that looks for either one sees the change. It holds short values, hence the casts.
    EXPECT_TRUE(classes.count(short(roads)));
    EXPECT_TRUE(classes.count(short(record.classID)));
}

} // namespace
