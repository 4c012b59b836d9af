#include "common/SampleModelDir.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_CoreAPI/NewModelConfig.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/BuildingPad.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

using kvon::BBox2d;
using kvon::GeometryBuffer;
using kvon::Vec2d;
using kvon::api::CoreModel;
using kvon::api::CoreModelManager;

TEST(CoreModelManagerTest, RequiredFoldersMustExistAndRefusalsKeepTheOldFolder)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("res"));
    const std::wstring resources = (root.path() + QStringLiteral("/res/")).toStdWString();
    const std::wstring missing = (root.path() + QStringLiteral("/none/")).toStdWString();

    CoreModelManager manager;
    EXPECT_TRUE(manager.getAssetsDataFolder().empty());
    EXPECT_FALSE(manager.setResourceDataFolder(missing));
    EXPECT_TRUE(manager.setResourceDataFolder(resources));
    EXPECT_FALSE(manager.setResourceDataFolder(L""));
    EXPECT_EQ(manager.getResourceDataFolder(), resources);
    EXPECT_EQ(manager.getAssetsDataFolder(), resources + L"assets/");

    EXPECT_FALSE(manager.setLocalLibraryDataFolder(missing));
    EXPECT_TRUE(manager.getLocalLibraryDataFolder().empty());

    // Created by their users when first needed: only an empty text is refused.
    EXPECT_TRUE(manager.setUserDataFolder(missing));
    EXPECT_FALSE(manager.setUserDataFolder(L""));
    EXPECT_EQ(manager.getUserDataFolder(), missing);
    EXPECT_TRUE(manager.setModelStorageFolder(missing));
    EXPECT_FALSE(manager.setModelStorageFolder(L""));
    EXPECT_EQ(manager.getModelStorageFolder(), missing);

    manager.setLocalTileCacheFolder(missing);
    manager.setLocalTileCacheFolder(L"");
    EXPECT_TRUE(manager.getLocalTileCacheFolder().empty());
}

namespace {

// A model class of the application's own, as the framework makes it.
class RecordingModel : public CoreModel {
public:
    RecordingModel()
    {
        connection = corruptedLockFile.connect([this] { ++corruptedLockReports; });
    }
    bool open(const std::wstring& dbPath, const std::wstring& a, const std::wstring& b,
              kvon::DatabaseUpgradeJournal& journal, const std::wstring& c) override
    {
        openedPath = dbPath;
        return CoreModel::open(dbPath, a, b, journal, c);
    }
    std::wstring openedPath;
    int corruptedLockReports = 0;
    signals::connection connection;
};

class RecordingManager : public CoreModelManager {
public:
    std::shared_ptr<CoreModel> createCoreModel() override
    {
        ++created;
        return std::make_shared<RecordingModel>();
    }
    int created = 0;
};

void writeCoreApiTestFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

TEST(CoreModelManagerOpenTest, AnOpenModelIsLockedUntilItGoes)
{
    oriv::test::SampleModelDir sample;
    ASSERT_TRUE(sample.created) << sample.error.toStdString();
    RecordingManager manager;
    kvon::DatabaseUpgradeJournal journal;

    EXPECT_FALSE(CoreModel::IsLocked(sample.dbPath));
    std::shared_ptr<CoreModel> model = manager.openCityModel(sample.dbPath, journal);
    ASSERT_TRUE(model);
    auto* recording = dynamic_cast<RecordingModel*>(model.get());
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(recording->openedPath, model->Db()->FileName());
    EXPECT_EQ(recording->corruptedLockReports, 0);
    EXPECT_EQ(journal.sourceVersion, kvon::DbVersion()); // a current model needs no upgrade

    EXPECT_TRUE(CoreModel::IsLocked(sample.dbPath));
    EXPECT_TRUE(manager.isOpenCityModel(sample.dbPath));
    EXPECT_FALSE(manager.openCityModel(sample.dbPath, journal)); // once at a time
    int visited = 0;
    manager.getOpenCityModels([&](const std::shared_ptr<CoreModel>& open) {
        ++visited;
        EXPECT_EQ(open, model);
    });
    EXPECT_EQ(visited, 1);

    model.reset();
    EXPECT_FALSE(CoreModel::IsLocked(sample.dbPath));
    EXPECT_FALSE(manager.isOpenCityModel(sample.dbPath));
    EXPECT_TRUE(manager.openCityModel(sample.dbPath, journal));
}

TEST(CoreModelManagerOpenTest, ALiveHolderInAnotherProcessKeepsTheModel)
{
    oriv::test::SampleModelDir sample;
    ASSERT_TRUE(sample.created) << sample.error.toStdString();
    const QString lockPath = QString::fromStdWString(CoreModel::LockFilePath(sample.dbPath));

    // Written as the other process's QLockFile would: our own lock file's
    // lines with the holder's pid and program name.
    QByteArray ours;
    {
        QDir().mkpath(QFileInfo(lockPath).absolutePath());
        QLockFile own(lockPath);
        ASSERT_TRUE(own.tryLock(0));
        QFile file(lockPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ours = file.readAll();
    }
    QProcess holder;
    holder.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(holder.waitForStarted());
    QList<QByteArray> lines = ours.split('\n');
    ASSERT_GE(lines.size(), 3);
    lines[0] = QByteArray::number(holder.processId());
    lines[1] = "sleep";
    writeCoreApiTestFile(lockPath, lines.join('\n'));

    RecordingManager manager;
    kvon::DatabaseUpgradeJournal journal;
    EXPECT_TRUE(CoreModel::IsLocked(sample.dbPath));
    EXPECT_FALSE(manager.openCityModel(sample.dbPath, journal));
    EXPECT_EQ(manager.created, 0);

    holder.kill();
    holder.waitForFinished();
    EXPECT_FALSE(CoreModel::IsLocked(sample.dbPath)); // the holder is gone
    EXPECT_TRUE(manager.openCityModel(sample.dbPath, journal));
}

TEST(CoreModelManagerOpenTest, AnUnreadableLockFileIsTakenOverAndReported)
{
    oriv::test::SampleModelDir sample;
    ASSERT_TRUE(sample.created) << sample.error.toStdString();
    writeCoreApiTestFile(QString::fromStdWString(CoreModel::LockFilePath(sample.dbPath)), "\x01\x02garbage");

    EXPECT_FALSE(CoreModel::IsLocked(sample.dbPath));
    RecordingManager manager;
    kvon::DatabaseUpgradeJournal journal;
    std::shared_ptr<CoreModel> model = manager.openCityModel(sample.dbPath, journal);
    ASSERT_TRUE(model);
    EXPECT_EQ(static_cast<RecordingModel*>(model.get())->corruptedLockReports, 1);
    EXPECT_TRUE(CoreModel::IsLocked(sample.dbPath));
}

TEST(CoreModelManagerOpenTest, AnInvalidDatabaseIsRefusedBeforeAModelIsMade)
{
    QTemporaryDir dir;
    const std::wstring dbPath = (dir.path() + QStringLiteral("/Broken.sqlite")).toStdWString();
    writeCoreApiTestFile(QString::fromStdWString(dbPath), "not a database");

    RecordingManager manager;
    kvon::DatabaseUpgradeJournal journal;
    EXPECT_FALSE(manager.openCityModel(dbPath, journal));
    EXPECT_FALSE(manager.openCityModel((dir.path() + QStringLiteral("/Missing.sqlite")).toStdWString(), journal));
    EXPECT_EQ(manager.created, 0);
    EXPECT_FALSE(CoreModel::IsLocked(dbPath));
}

TEST(CoreModelManagerOpenTest, NewModelsStartFromTheirConfigurationWithoutHistory)
{
    QTemporaryDir dir;
    const std::wstring dbPath = (dir.path() + QStringLiteral("/Fresh.sqlite")).toStdWString();
    kvon::api::NewModelConfig config;
    config.name = L"Fresh";
    config.description = L"New town";
    config.databaseCS = L"EPSG:32633";
    config.designStandards[0] = L"AASHTO_Imperial_2011";
    config.rightSideDriving = false;
    config.defaultRainfallID = L"storm";
    config.extent = BBox2d(Vec2d(400000.0, 5000000.0), Vec2d(401500.0, 5002000.0));

    RecordingManager manager;
    std::shared_ptr<CoreModel> model = manager.newCityModel(config, dbPath);
    ASSERT_TRUE(model);
    EXPECT_EQ(manager.created, 1);
    EXPECT_STREQ(model->getDescription(), L"New town");
    EXPECT_EQ(model->getDesignStandards(0), L"AASHTO_Imperial_2011");
    EXPECT_FALSE(model->getRightSideDriving());
    EXPECT_EQ(model->getDefaultRainfallID(), L"storm");
    const std::shared_ptr<GeometryBuffer> boundary = model->getBoundary();
    ASSERT_TRUE(boundary) << "the extent given for the new model is its boundary";
    const BBox2d box = boundary->GetBBox2d();
    EXPECT_EQ(box.min, config.extent.min);
    EXPECT_EQ(box.max, config.extent.max);
    EXPECT_EQ(model->UndoMessage(), nullptr);
    EXPECT_TRUE(manager.isOpenCityModel(dbPath));
    EXPECT_FALSE(QUuid::fromString(QString::fromStdWString(model->getModelGuid())).isNull()) << "an identity of its own";
    // Ready to draw into: the markup class and the standard feature classes.
    ASSERT_TRUE(model->Db());
    for (const kvon::StandardClasses::Class& c : kvon::StandardClasses::List())
        EXPECT_EQ(model->Db()->GetClassType(c.name), c.type) << QString::fromStdWString(c.name).toStdString();
    // Made for building-pad design: pads can be drawn into it.
    EXPECT_EQ(model->Db()->GetClassType(kvon::StandardClasses::BuildingPadClass().name), kvon::ClassType_BuildingPad);
    EXPECT_TRUE(kvon::BuildingPad::IsBuildingPadDesignEnabled(model->Db()));

    model.reset();
    EXPECT_FALSE(manager.newCityModel(config, dbPath)); // the path is taken
}

TEST(CoreModelManagerOpenTest, AnOlderModelRecordsItsSourceVersion)
{
    oriv::test::SampleModelDir sample;
    ASSERT_TRUE(sample.created) << sample.error.toStdString();
    {
        QString error;
        std::unique_ptr<kvon::Database> db = kvon::Database::Open(sample.dbPath, &error);
        ASSERT_TRUE(db) << error.toStdString();
        ASSERT_TRUE(db->SetMetaValue("SchemaVersion", L"7.3.9"));
    }
    CoreModelManager manager;
    kvon::DatabaseUpgradeJournal journal;
    std::shared_ptr<CoreModel> model = manager.openCityModel(sample.dbPath, journal);
    ASSERT_TRUE(model);
    EXPECT_EQ(journal.sourceVersion, kvon::DbVersion(7, 3, 9));
    EXPECT_TRUE(journal.upgraded);
}
