// The six notifications of the core model as the model's Qt signals, on any
// thread, and the corrupted-lock-file report to the log and to the user.

#include "ModelTestSupport.h"

#include "Framework/KvonMainWindow/MainWindowTestApp.h"

#include <Oriv_CoreAPI/Analytics.h>

#include <common/LogCapture.h>
#include <common/TestSupport.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>

#include <thread>

using namespace kvon;

namespace {

QMessageBox* modelTestFindBox(const QString& text)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w))
            if (box->text().contains(text))
                return box;
    return nullptr;
}

} // namespace

class KvonModelNotificationsTest : public testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        model = modeltest::openSampleModel(dir, journal);
    }

    QTemporaryDir dir;
    DatabaseUpgradeJournal journal;
    std::shared_ptr<KvonModel> model;
};

TEST_F(KvonModelNotificationsTest, CoreNotificationsBecomeQtSignals)
{
    QSignalSpy dataSource(model.get(), &KvonModel::DataSourceChanged);
    QSignalSpy resources(model.get(), &KvonModel::DataResourcesChanged);
    QSignalSpy userCS(model.get(), &KvonModel::UserCoordinateSystemChanged);
    QSignalSpy instance(model.get(), &KvonModel::DataSourceInstanceInitialized);
    QSignalSpy rolledBack(model.get(), &KvonModel::FeaturesRolledback);

    model->dataSourceChanged.emit(true);
    model->dataResourcesChanged.emit(true, std::set<std::wstring>{L"ds-1", L"ds-2"});
    model->userCSChanged.emit(true);
    auto* config = reinterpret_cast<api::DataImportConfig*>(0x1234);
    model->dataSourceInstanceInitialized.emit(true, config);
    DiffStat diff;
    diff.files.insert(L"ModelSettings.json");
    model->rolledBack.emit(true, diff);

    EXPECT_EQ(dataSource.count(), 1);
    ASSERT_EQ(resources.count(), 1);
    EXPECT_EQ(resources[0][0].value<std::set<std::wstring>>(), (std::set<std::wstring>{L"ds-1", L"ds-2"}));
    EXPECT_EQ(userCS.count(), 1);
    ASSERT_EQ(instance.count(), 1);
    EXPECT_EQ(instance[0][0].value<api::DataImportConfig*>(), config);
    ASSERT_EQ(rolledBack.count(), 1);
    EXPECT_EQ(rolledBack[0][0].value<DiffStat>().files, diff.files);
}

TEST_F(KvonModelNotificationsTest, NotificationsFromAnotherThreadReachMainThreadReceiversQueued)
{
    QObject receiver;
    std::set<std::wstring> ids;
    DiffStat stat;
    std::map<ClassID, std::vector<BBox2d>> areas;
    std::thread::id where;
    QObject::connect(model.get(), &KvonModel::DataResourcesChanged, &receiver,
                     [&](std::set<std::wstring> s) { ids = s; });
    QObject::connect(model.get(), &KvonModel::FeaturesRolledback, &receiver, [&](DiffStat d) {
        stat = d;
        where = std::this_thread::get_id();
    });
    QObject::connect(model.get(), &KvonModel::CityRefreshStarted, &receiver,
                     [&](std::map<ClassID, std::vector<BBox2d>> m) { areas = m; });

    std::thread worker([&] {
        model->dataResourcesChanged.emit(true, std::set<std::wstring>{L"x"});
        DiffStat d;
        d.classNames.push_back(L"Building");
        d.rows.emplace_back();
        model->rolledBack.emit(true, d);
        // The areas are gone when the receiver runs: the signal carries a copy.
        std::map<ClassID, std::vector<BBox2d>> local = {{3, {BBox2d(Vec2d(1, 2), Vec2d(3, 4))}}};
        Q_EMIT model->CityRefreshStarted(local);
    });
    worker.join();
    EXPECT_TRUE(ids.empty()); // queued, not yet delivered
    ASSERT_TRUE(oriv::test::waitFor([&] { return !areas.empty(); }));
    EXPECT_EQ(ids, std::set<std::wstring>{L"x"});
    EXPECT_EQ(stat.classNames, std::vector<std::wstring>{L"Building"});
    EXPECT_EQ(where, std::this_thread::get_id());
    ASSERT_EQ(areas.count(3), 1u);
    EXPECT_EQ(areas[3].front(), BBox2d(Vec2d(1, 2), Vec2d(3, 4)));
}

TEST_F(KvonModelNotificationsTest, CorruptedLockFileIsLoggedAndCounted)
{
    Analytics::ClearRecorded();
    oriv::test::LogCapture log(Log::Fatal);
    model->corruptedLockFile.emit(true);
    const std::vector<int> usage = Analytics::RecordedUsage();
    EXPECT_NE(std::find(usage.begin(), usage.end(), 48), usage.end());
    Log::Entry entry;
    ASSERT_TRUE(log.find(L"Corrupted model lock file detected!\nClose the model immediately in order to avoid data "
                         L"loss!\nModel: Town",
                         &entry));
    EXPECT_EQ(entry.level, Log::Fatal);
    // No application object: no one to show a box to.
    QCoreApplication::processEvents();
    EXPECT_EQ(modelTestFindBox(QStringLiteral("Corrupted")), nullptr);
}

class KvonModelLockFileBoxTest : public testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::destroyApp();
        app = std::make_unique<oriv::test::MainWindowTestApp>();
        app->postInitialize();
        model = modeltest::openSampleModel(dir, journal);
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w))
                delete w;
        model.reset();
        delete window.data();
        app.reset();
    }

    QTemporaryDir dir;
    DatabaseUpgradeJournal journal;
    std::unique_ptr<oriv::test::MainWindowTestApp> app;
    QPointer<KvonMainWindow> window;
    std::shared_ptr<KvonModel> model;
};

TEST_F(KvonModelLockFileBoxTest, ShownOverTheMainWindowWhenDialogsAreEnabled)
{
    window = app->CreateMainWindow();
    ASSERT_TRUE(window);
    app->SetUseDialogsEnabled(true);

    // Noticed on a worker thread: the box comes up on the main thread.
    std::thread worker([&] { model->corruptedLockFile.emit(true); });
    worker.join();
    ASSERT_TRUE(oriv::test::waitFor([] { return modelTestFindBox(QStringLiteral("Corrupted model lock file")); }));
    QMessageBox* box = modelTestFindBox(QStringLiteral("Corrupted model lock file"));
    EXPECT_EQ(box->parentWidget(), window.data());
    EXPECT_EQ(box->text(), QStringLiteral("Corrupted model lock file detected!\nClose the model immediately in order "
                                          "to avoid data loss!\nModel: Town"));
    EXPECT_EQ(box->windowTitle(), app->GetApplicationName());
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
}

TEST_F(KvonModelLockFileBoxTest, NoBoxWithoutDialogsOrMainWindow)
{
    app->SetUseDialogsEnabled(true);
    model->corruptedLockFile.emit(true); // no main window yet
    QCoreApplication::processEvents();
    EXPECT_EQ(modelTestFindBox(QStringLiteral("Corrupted")), nullptr);

    window = app->CreateMainWindow();
    app->SetUseDialogsEnabled(false);
    model->corruptedLockFile.emit(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(modelTestFindBox(QStringLiteral("Corrupted")), nullptr);
}
