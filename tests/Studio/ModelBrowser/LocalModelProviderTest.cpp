// The local provider: recently used models first, then the models of the
// user data folder, without local copies of cloud models; the application's
// model notifications become the provider's.

#include "ModelBrowserTestApp.h"

#include <Studio/CanvasUI/ModelBrowser/LocalModelProvider.h>

#include <Framework/KvonApplication.h>

#include <Oriv_Platform/Files/File.h>
#include <Oriv_ServiceFoundation/ServiceFoundation.h>

#include <gtest/gtest.h>

#include <QDateTime>

#include <chrono>
#include <memory>

using kvon::ModelData;
using modelbrowsertest::ModelBrowserAppFixture;
using modelbrowsertest::ModelBrowserRecorder;

namespace localprovidertest {

// Opens the protected steps to the tests.
class LocalProviderUnderTest : public kvon::LocalModelProvider {
public:
    using LocalModelProvider::isLocalModel;
    using LocalModelProvider::stopWatching;
};

class LocalModelProviderTest : public testing::Test, public ModelBrowserAppFixture {
protected:
    void SetUp() override
    {
        provider = std::make_unique<LocalProviderUnderTest>();
        provider->initialize();
        provider->dataAdded.connect([this](const auto& r) { seen.added.push_back(r); });
        provider->dataUpdated.connect([this](const auto& r) { seen.updated.push_back(r); });
        provider->dataRemoved.connect([this](const auto& r) { seen.removed.push_back(r); });
        provider->resetCompleted.connect([this](const auto&) { ++seen.completed; });
    }
    void TearDown() override
    {
        provider->cancel();
        provider.reset();
    }

    std::unique_ptr<LocalProviderUnderTest> provider;
    ModelBrowserRecorder seen;
};

} // namespace localprovidertest

using namespace localprovidertest;

TEST_F(LocalModelProviderTest, ListsRecentlyUsedModelsFirstAndEachModelOnce)
{
    const std::wstring alpha = makeModel(QStringLiteral("Alpha"));
    const std::wstring beta = makeModel(QStringLiteral("Beta"));
    const std::wstring elsewhere = makeModel(QStringLiteral("Elsewhere"), folder.filePath(QStringLiteral("Other")));
    app->UpdateMRUList(QStringLiteral("Mru.Cities"), QString::fromStdWString(beta), 8, false);
    app->UpdateMRUList(QStringLiteral("Mru.Cities"), QString::fromStdWString(elsewhere), 8, false);

    provider->reset();
    ASSERT_TRUE(oriv::test::waitFor([this] { return seen.completed == 1; }));
    EXPECT_TRUE(provider->resetFinished());
    ASSERT_EQ(seen.added.size(), 1u);
    const auto& records = seen.added[0];
    ASSERT_EQ(records.size(), 3u);
    // The MRU set is ordered by path ("Other" before "UserData"); both come
    // before the folder's models, and Beta is not listed a second time.
    EXPECT_EQ(records[0]->uri, elsewhere);
    EXPECT_EQ(records[1]->uri, beta);
    EXPECT_EQ(records[2]->uri, alpha);
    EXPECT_EQ(static_cast<int>(records[1]->type), kvon::Local | kvon::RecentlyUsed);
    EXPECT_EQ(static_cast<int>(records[2]->type), kvon::Local);
    EXPECT_EQ(records[2]->name, L"Alpha");
    EXPECT_EQ(records[2]->modelId, -1);
    EXPECT_GT(records[2]->size, 0u);
    EXPECT_FALSE(records[2]->lastUpdate.empty());
    EXPECT_FALSE(records[2]->dbVersion.empty());
    EXPECT_EQ(records[2]->imgPath.rfind(L"img://modelPreview/", 0), 0u);
}

TEST_F(LocalModelProviderTest, AnEmptyFolderStillReportsAnEmptyList)
{
    provider->reset();
    ASSERT_TRUE(oriv::test::waitFor([this] { return seen.completed == 1; }));
    ASSERT_EQ(seen.added.size(), 1u);
    EXPECT_TRUE(seen.added[0].empty());
}

TEST_F(LocalModelProviderTest, CancelBeforeAResetReturnsAndTheNextResetClearsIt)
{
    provider->cancel();
    EXPECT_TRUE(provider->isCanceled());
    provider->reset();
    EXPECT_FALSE(provider->isCanceled());
    ASSERT_TRUE(oriv::test::waitFor([this] { return seen.completed == 1; }));
}

TEST_F(LocalModelProviderTest, LocalCopiesOfCloudModelsAreLeftOut)
{
    const std::wstring cloudFolder =
        app->GetCloudModelEnvPath(kvon::ServiceEnvironmentProd).toStdWString();
    ModelData copy(3, 42, kvon::Local);
    copy.uri = kvon::File::ConcatPaths(cloudFolder, L"42/Copy.sqlite");
    EXPECT_FALSE(provider->isLocalModel(copy));
    copy.modelId = -1;
    EXPECT_TRUE(provider->isLocalModel(copy));
    ModelData outside(3, 42, kvon::Local);
    outside.uri = kvon::File::ConcatPaths(userData().toStdWString(), L"Mine.sqlite");
    EXPECT_TRUE(provider->isLocalModel(outside));
}

TEST_F(LocalModelProviderTest, ApplicationNotificationsArriveAtOnce)
{
    const std::wstring made = makeModel(QStringLiteral("Made"));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    Q_EMIT app->ModelCreated(made);
    ASSERT_EQ(seen.added.size(), 1u);
    const auto& added = seen.added[0][0];
    EXPECT_EQ(static_cast<int>(added->type), kvon::Local | kvon::RecentlyUsed);
    EXPECT_GE(QDateTime::fromString(QString::fromStdWString(added->lastUpdate), Qt::ISODate), before);
    EXPECT_TRUE(added->lastUpdateUserInfo.isNull()) << "nobody is signed in";

    // A model that was never listed is still reported removed.
    const std::wstring gone = userData().toStdWString() + L"/Gone.sqlite";
    Q_EMIT app->ModelDeleted(gone);
    ASSERT_EQ(seen.removed.size(), 1u);
    EXPECT_EQ(seen.removed[0][0]->uri, gone);
    EXPECT_EQ(seen.removed[0][0]->name, L"Gone");
}

TEST_F(LocalModelProviderTest, FollowsTheFolderUntilItsWatchesAreDropped)
{
    provider->reset();
    ASSERT_TRUE(oriv::test::waitFor([this] { return seen.completed == 1; }));
    const std::wstring copied = makeModel(QStringLiteral("Copied"));
    ASSERT_TRUE(oriv::test::waitFor([this] { return seen.added.size() > 1; }));
    EXPECT_EQ(seen.added.back()[0]->uri, copied);

    // As the application quits: a model copied in afterwards is not listed.
    provider->stopWatching();
    const size_t before = seen.added.size();
    makeModel(QStringLiteral("Late"));
    EXPECT_FALSE(oriv::test::waitFor([&] { return seen.added.size() > before; }, std::chrono::milliseconds(1000)));
}
