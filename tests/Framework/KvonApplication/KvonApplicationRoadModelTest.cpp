// The application makes the model core's cache hand out a design road's
// definition as its road model while it lives, and takes that back after.

#include "TestKvonApp.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>

#include <QTemporaryDir>

namespace kapptest {

// Draws a design road into a new database, then asks the model core's cache for the road's
// definition as a road model, once with the application alive and once after it is gone. The cache
// finds the database through a context number, so the session is registered before the first
// lookup and unregistered at the end.
class KvonAppRoadModelTest : public KvonAppTest {};

TEST_F(KvonAppRoadModelTest, CacheGivesRoadModelsWhileTheApplicationLives)
{
    QTemporaryDir dir;
    QString error;
    auto db = kvon::Database::Create(dir.filePath(QStringLiteral("R.sqlite")).toStdWString(), L"EPSG:32633", &error);
    ASSERT_TRUE(db) << error.toStdString();
    const kvon::ClassID road = db->AddClass(L"Road", 205,
                                            {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                             {kvon::CityObject::_ParentTable(), fdo::DataType_String}},
                                            &error);
    kvon::DesignGeometry::DrawToolController controller(std::make_unique<kvon::DesignGeometryFeaturizerBase>(db.get()));
    ASSERT_TRUE(controller.initialize({kvon::Vec3d(1000, 2000, 0), kvon::Vec3d()}, road));
    ASSERT_TRUE(controller.addPoint(kvon::Vec3d(300, 0, 0)));
    const kvon::ClassFeatureID roadId = controller.commitDesignGeometry();
    // The cache is asked for the constrained definition that belongs to the road, not for the road
    // feature itself, so its id is looked up first.
    const kvon::ClassFeatureID definition = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db.get(), roadId);
    ASSERT_TRUE(definition.isValid());

    auto* cache = kvon::ModelCore::CacheManager::Instance();
    const int64_t ctx = kvon::ModelCore::CacheManager::GenerateContext(db.get());
    cache->registerSession(ctx, db.get());
    makeApp();
    const auto model = cache->getFeatureAs<kvon::ModelCore::IRoadModel>(ctx, definition);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->getDesignGeometry()->getGuid(), controller.designGeometry()->getGuid());
    app.reset();
    // The first lookup may have left the model in the cache. Without clearing it, the next lookup
    // could return that entry and would say nothing about the application being gone.
    cache->clearCache(ctx);
    EXPECT_FALSE(cache->getFeatureAs<kvon::ModelCore::IRoadModel>(ctx, definition));
    // The cache was given a plain pointer to the database, so the session has to go before db is
    // destroyed.
    cache->unregisterSession(ctx);
}

} // namespace kapptest
