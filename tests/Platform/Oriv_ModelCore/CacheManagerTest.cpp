#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_ModelCore/CacheManager.h>

#include "common/SampleModelDir.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <thread>
#include <vector>

using kvon::ClassFeatureID;
using kvon::Database;
using kvon::DatabaseTable;
using kvon::ModelCore::CacheManager;
using kvon::ModelCore::IFeature;

// Not in an anonymous namespace: the tests derive from it in the unity build.
class CacheManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sample.created) << sample.error.toStdString();
        db = sample.open();
        ASSERT_TRUE(db) << sample.error.toStdString();
        ctx = CacheManager::GenerateContext(db.get());
        const kvon::ClassID building = db->GetClassID(L"Building");
        const std::vector<int64_t> ids = DatabaseTable(db.get(), building).queryIDs();
        ASSERT_FALSE(ids.empty());
        first = ClassFeatureID(building, ids.front());
    }

    void TearDown() override { CacheManager::Instance()->unregisterSession(ctx); }

    void setGuid(const std::wstring& guid)
    {
        DatabaseTable table(db.get(), first.classID);
        ASSERT_TRUE(table.queryID(first.featureID));
        table.set(DatabaseTable::_Guid(), guid);
        ASSERT_TRUE(table.update());
    }

    oriv::test::SampleModelDir sample{QStringLiteral("City")};
    std::unique_ptr<Database> db;
    int64_t ctx = 0;
    ClassFeatureID first;
};


TEST_F(CacheManagerTest, SessionsAreKeyedByTheDatabase)
{
    CacheManager* cache = CacheManager::Instance();
    EXPECT_EQ(CacheManager::GenerateContext(nullptr), 0);
    EXPECT_EQ(ctx, db->Id());
    EXPECT_NE(ctx, 0);

    EXPECT_FALSE(cache->isSessionRegistered(ctx));
    EXPECT_EQ(cache->getFeature(ctx, first), nullptr);
    EXPECT_EQ(CacheManager::DatabaseFromContext(ctx), nullptr);

    cache->registerSession(ctx, db.get());
    EXPECT_TRUE(cache->isSessionRegistered(ctx));
    EXPECT_EQ(CacheManager::DatabaseFromContext(ctx), db.get());
    EXPECT_EQ(CacheManager::IsTessalyMode(ctx), db->IsTessalyMode());
    EXPECT_NE(cache->getFeature(ctx, first), nullptr);

    cache->unregisterSession(ctx);
    EXPECT_FALSE(cache->isSessionRegistered(ctx));
    EXPECT_EQ(cache->getFeature(ctx, first), nullptr);
    EXPECT_EQ(CacheManager::DatabaseFromContext(ctx), nullptr);
}

TEST_F(CacheManagerTest, FeaturesAreCachedSnapshotsUntilDropped)
{
    CacheManager* cache = CacheManager::Instance();
    cache->registerSession(ctx, db.get());

    const std::shared_ptr<IFeature> feature = cache->getFeature(ctx, first);
    ASSERT_NE(feature, nullptr);
    DatabaseTable table(db.get(), first.classID);
    ASSERT_TRUE(table.queryID(first.featureID));
    EXPECT_EQ(feature->id(), first);
    EXPECT_EQ(feature->classType(), 208);
    EXPECT_EQ(feature->guid(), table.getGuid());
    EXPECT_EQ(feature->extent(), table.getExtent());
    EXPECT_EQ(feature->featureType(), kvon::ModelCore::FeatureType_None);
    EXPECT_EQ(cache->getFeature(ctx, first), feature);

    EXPECT_EQ(cache->getFeature(ctx, ClassFeatureID(first.classID, 999999)), nullptr);
    EXPECT_EQ(cache->getFeature(ctx, ClassFeatureID()), nullptr);
    EXPECT_EQ(cache->getFeatures(ctx, {first, ClassFeatureID(first.classID, 999999)}).size(), 1u);

    // The cached snapshot keeps what it read; dropping it reads the row again.
    setGuid(L"changed");
    EXPECT_EQ(cache->getFeature(ctx, first)->guid(), feature->guid());
    cache->removeFeatureFromCache(ctx, first);
    const std::shared_ptr<IFeature> reread = cache->getFeature(ctx, first);
    EXPECT_EQ(reread->guid(), L"changed");
    EXPECT_NE(feature->guid(), L"changed"); // holders keep theirs

    setGuid(L"again");
    cache->clearCache(ctx);
    EXPECT_TRUE(cache->isSessionRegistered(ctx));
    EXPECT_EQ(cache->getFeature(ctx, first)->guid(), L"again");
}

TEST_F(CacheManagerTest, RegisteredFactoriesMakeTypedFeatures)
{
    struct TypedFeature : IFeature {
        using IFeature::IFeature;
        kvon::ModelCore::FeatureType featureType() const override { return kvon::ModelCore::FeatureType_Road; }
    };
    CacheManager* cache = CacheManager::Instance();
    cache->registerSession(ctx, db.get());
    bool declined = true;
    cache->registerFeatureFactory(208, [&](const Database*, int64_t c, const ClassFeatureID& id, int type,
                                           const std::wstring& guid, const kvon::BBox2d& extent) {
        return declined ? nullptr : std::make_shared<TypedFeature>(id, type, guid, extent, c);
    });

    // A factory that declines leaves the plain feature.
    EXPECT_EQ(cache->getFeature(ctx, first)->featureType(), kvon::ModelCore::FeatureType_None);
    declined = false;
    cache->removeFeaturesFromCache(ctx, kvon::ModelCore::FeatureType_None);
    const std::shared_ptr<IFeature> typed = cache->getFeature(ctx, first);
    EXPECT_EQ(typed->featureType(), kvon::ModelCore::FeatureType_Road);
    EXPECT_EQ(typed->id(), first);
    cache->removeFeaturesFromCache(ctx, kvon::ModelCore::FeatureType_Road);
    cache->unregisterFeatureFactory(208);
    EXPECT_EQ(cache->getFeature(ctx, first)->featureType(), kvon::ModelCore::FeatureType_None);
}

TEST_F(CacheManagerTest, ThreadsShareOneCachedFeature)
{
    CacheManager* cache = CacheManager::Instance();
    cache->registerSession(ctx, db.get());
    std::vector<std::shared_ptr<IFeature>> seen(4);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = cache->getFeature(ctx, first); });
    for (std::thread& t : threads)
        t.join();
    for (const auto& feature : seen) {
        ASSERT_NE(feature, nullptr);
        EXPECT_EQ(feature->id(), first);
    }
    EXPECT_EQ(cache->getFeature(ctx, first), cache->getFeature(ctx, first));
}
