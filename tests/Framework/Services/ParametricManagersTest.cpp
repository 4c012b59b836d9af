// The model-core service's per-thread managers of parametric content while a
// real sample model is open: one per thread and key, made with the model's
// folders, released per thread or all at once.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/Services/ModelCoreServicesImpl.h>

#include <Styles/parametric/ParametricInstanceManager.h>
#include <Styles/parametric/CatalogManager.h>

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <functional>
#include <memory>


namespace parametricmanagerstest {

using kvon::ParametricInstanceManager;
using kvon::ParametricPartCatalog::CatalogManager;

class ParametricManagers : public viewtest::DocumentViewFixture {};

TEST_F(ParametricManagers, OnePerThreadAndKeyWithTheActiveModelsFolders)
{
    ASSERT_TRUE(view);
    kvon::ModelCoreServicesImpl core;
    const std::shared_ptr<ParametricInstanceManager> instances = core.parametricInstanceManager();
    ASSERT_TRUE(instances);
    EXPECT_EQ(core.parametricInstanceManager(), instances);
    EXPECT_EQ(instances->modelDataFolder(), model->getModelDataFolder());
    EXPECT_EQ(instances->resourceCacheFolder(), model->getResourceCacheFolder());
    EXPECT_EQ(instances->resourceDataPath(), core.resourceDataPath());
    ASSERT_FALSE(instances->cacheFolder().empty());
    EXPECT_TRUE(QFileInfo(QString::fromStdWString(instances->cacheFolder())).isDir());
    EXPECT_EQ(QDir::cleanPath(QString::fromStdWString(instances->cacheFolder())),
              QDir::cleanPath(QString::fromStdWString(model->getResourceCacheFolder()) + "/ParametricModelCache"));

    const std::shared_ptr<CatalogManager> roads = core.catalogManager(L"Roads");
    ASSERT_TRUE(roads);
    EXPECT_EQ(roads->ContentDomain(), L"Roads");
    EXPECT_EQ(roads->ModelFolder(), model->getModelDataFolder());
    EXPECT_EQ(core.catalogManager(L"Roads"), roads);
    EXPECT_NE(core.catalogManager(L"roads"), roads); // keys compare with their case

    // Another thread gets managers of its own. It stays the same thread
    // throughout: a new thread need not get a finished one's id.
    QThread other;
    other.start();
    auto onOther = std::make_unique<QObject>();
    onOther->moveToThread(&other);
    const auto runOnOther = [&](const std::function<void()>& call) {
        QMetaObject::invokeMethod(onOther.get(), call, Qt::BlockingQueuedConnection);
    };
    std::shared_ptr<ParametricInstanceManager> otherInstances;
    std::shared_ptr<CatalogManager> otherRoads;
    runOnOther([&] {
        otherInstances = core.parametricInstanceManager();
        otherRoads = core.catalogManager(L"Roads");
    });
    ASSERT_TRUE(otherInstances && otherRoads);
    EXPECT_NE(otherInstances, instances);
    EXPECT_NE(otherRoads, roads);

    // Releasing this thread's managers leaves the other thread's in place.
    core.releaseThreadCaches();
    EXPECT_NE(core.parametricInstanceManager(), instances);
    EXPECT_NE(core.catalogManager(L"Roads"), roads);
    runOnOther([&] {
        EXPECT_EQ(core.parametricInstanceManager(), otherInstances);
        EXPECT_EQ(core.catalogManager(L"Roads"), otherRoads);
    });

    // Clearing releases every thread's; managers still held live on.
    core.clearCaches();
    runOnOther([&] { EXPECT_NE(core.parametricInstanceManager(), otherInstances); });
    EXPECT_EQ(otherRoads->ContentDomain(), L"Roads");
    other.quit();
    other.wait();
    onOther.reset();
}

TEST(ParametricManagersWithoutModel, MadeWithEmptyFoldersAndNoCacheFolder)
{
    oriv::test::destroyApp();
    kvon::ModelCoreServicesImpl core;
    const auto instances = core.parametricInstanceManager();
    ASSERT_TRUE(instances);
    EXPECT_EQ(instances->modelDataFolder(), L"");
    // No folder is made relative to the working folder.
    EXPECT_EQ(instances->cacheFolder(), L"");
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("ParametricModelCache")));
    EXPECT_EQ(core.catalogManager(L"Any")->CacheFolder(), L"");
}

} // namespace parametricmanagerstest
