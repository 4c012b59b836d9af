// The manager's file operations on real sample models: delete, move, copy,
// the cache test, and the core model's statics for models that are closed.

#include "common/SampleModelDir.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using kvon::api::CoreModel;
using kvon::api::CoreModelManager;

namespace {

bool managerTestModelExists(const QString& dbPath)
{
    QString files = dbPath;
    files.chop(7); // ".sqlite"
    return QFileInfo(dbPath).isFile() && QFileInfo(files + ".files").isDir();
}

class CoreModelManagerFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sample.created) << sample.error.toStdString(); }
    QString source() const { return QString::fromStdWString(sample.dbPath); }
    QString target(const QString& name) const { return other.path() + "/deep/" + name + ".sqlite"; }

    oriv::test::SampleModelDir sample;
    QTemporaryDir other;
    CoreModelManager manager;
    kvon::DatabaseUpgradeJournal journal;
};

TEST_F(CoreModelManagerFilesTest, CopyIsAWholeModelOfItsOwnEvenWhileTheSourceIsOpen)
{
    std::shared_ptr<CoreModel> open = manager.openCityModel(sample.dbPath, journal);
    ASSERT_TRUE(open);
    const QString copy = target("Copy");
    ASSERT_TRUE(manager.copyCityModel(sample.dbPath, copy.toStdWString(), false, journal, L"Copied"));
    EXPECT_TRUE(managerTestModelExists(copy));
    EXPECT_FALSE(CoreModel::IsLocked(copy.toStdWString())); // the source's lock stays with the source

    kvon::api::CityInfo info;
    ASSERT_TRUE(CoreModel::GetCityInfo(info, copy.toStdWString()));
    EXPECT_EQ(info.name, L"Copy");
    EXPECT_EQ(info.description, L"Copied");

    kvon::DatabaseUpgradeJournal copyJournal;
    std::shared_ptr<CoreModel> opened = manager.openCityModel(copy.toStdWString(), copyJournal);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(QFileInfo(QString::fromStdWString(opened->getModelUri())) == QFileInfo(copy));
    EXPECT_FALSE(opened->getModelGuid().empty());
    EXPECT_NE(opened->getModelGuid(), open->getModelGuid()) << "a copy is a model of its own";

    // A taken target is refused and left as it is.
    EXPECT_FALSE(manager.copyCityModel(sample.dbPath, copy.toStdWString(), false, journal, nullptr));
    EXPECT_TRUE(managerTestModelExists(copy));
}

// A shipped sample is copied from a folder that may be read-only: reading a
// closed model writes nothing beside it.
TEST_F(CoreModelManagerFilesTest, CopyOfAClosedModelWritesNothingBesideIt)
{
    const QString wal = source() + "-wal", shm = source() + "-shm";
    ASSERT_FALSE(QFileInfo::exists(wal) || QFileInfo::exists(shm));
    const QString copy = target("Copy");
    ASSERT_TRUE(manager.copyCityModel(sample.dbPath, copy.toStdWString(), false, journal, nullptr));
    EXPECT_TRUE(managerTestModelExists(copy));
    EXPECT_FALSE(QFileInfo::exists(wal));
    EXPECT_FALSE(QFileInfo::exists(shm));
    kvon::api::CityInfo info;
    EXPECT_TRUE(CoreModel::GetCityInfo(info, copy.toStdWString()));
}

TEST_F(CoreModelManagerFilesTest, DeleteRefusesOpenModelsAndTheCloudCopy)
{
    std::shared_ptr<CoreModel> open = manager.openCityModel(sample.dbPath, journal);
    ASSERT_TRUE(open);
    EXPECT_FALSE(manager.deleteCityModel(sample.dbPath, false, true));
    open.reset();
    EXPECT_FALSE(manager.deleteCityModel(sample.dbPath, true, true)); // no cloud service here
    EXPECT_TRUE(managerTestModelExists(source()));

    EXPECT_TRUE(manager.deleteCityModel(sample.dbPath, false, true));
    EXPECT_FALSE(QFileInfo::exists(source()));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(sample.filesPath())));
    EXPECT_FALSE(manager.deleteCityModel(sample.dbPath, false, true));
}

TEST_F(CoreModelManagerFilesTest, MoveKeepsOrLeavesTheSourceAndRefusesWhatItCannotMove)
{
    const QString kept = target("Kept");
    ASSERT_TRUE(manager.moveCityModel(sample.dbPath, kept.toStdWString(), true));
    EXPECT_TRUE(managerTestModelExists(kept));
    EXPECT_TRUE(managerTestModelExists(source()));

    // Onto a taken path, and an open source: refused, nothing changes.
    EXPECT_FALSE(manager.moveCityModel(sample.dbPath, kept.toStdWString(), false));
    {
        std::shared_ptr<CoreModel> open = manager.openCityModel(sample.dbPath, journal);
        ASSERT_TRUE(open);
        EXPECT_FALSE(manager.moveCityModel(sample.dbPath, target("Busy").toStdWString(), false));
    }
    EXPECT_TRUE(managerTestModelExists(source()));

    const QString moved = target("Moved");
    ASSERT_TRUE(manager.moveCityModel(sample.dbPath, moved.toStdWString(), false));
    EXPECT_TRUE(managerTestModelExists(moved));
    EXPECT_FALSE(QFileInfo::exists(source()));
    kvon::DatabaseUpgradeJournal movedJournal;
    EXPECT_TRUE(manager.openCityModel(moved.toStdWString(), movedJournal));
}

TEST_F(CoreModelManagerFilesTest, CachedModelsAreThoseBelowTheModelStorageFolder)
{
    EXPECT_FALSE(manager.isCachedModel(other.path().toStdWString())); // no storage folder yet
    ASSERT_TRUE(manager.setModelStorageFolder((other.path() + "/cache/").toStdWString()));
    EXPECT_TRUE(manager.isCachedModel((other.path() + "/cache").toStdWString()));
    EXPECT_TRUE(manager.isCachedModel((other.path() + "/cache/prod/12/City.sqlite").toStdWString()));
    EXPECT_FALSE(manager.isCachedModel((other.path() + "/cached").toStdWString()));
    EXPECT_FALSE(manager.isCachedModel(other.path().toStdWString()));
}

TEST_F(CoreModelManagerFilesTest, ClosedModelStaticsReadTheFiles)
{
    const std::wstring missing = (other.path() + "/None.sqlite").toStdWString();
    kvon::api::CityInfo info;
    info.name = L"untouched";
    EXPECT_FALSE(CoreModel::GetCityInfo(info, missing));
    EXPECT_EQ(info.name, L"untouched");
    EXPECT_TRUE(CoreModel::LastModificationDate(missing).empty());
    EXPECT_EQ(CoreModel::GetCachedInformation(missing).getSizeOnDisk(), 0u);

    ASSERT_TRUE(CoreModel::GetCityInfo(info, sample.dbPath));
    EXPECT_EQ(info.name, L"City");
    const QDateTime changed =
        QDateTime::fromString(QString::fromStdWString(CoreModel::LastModificationDate(sample.dbPath)), Qt::ISODate);
    ASSERT_TRUE(changed.isValid());
    EXPECT_LE(qAbs(changed.secsTo(QDateTime::currentDateTimeUtc())), 600);
    EXPECT_GT(CoreModel::GetCachedInformation(sample.dbPath).getSizeOnDisk(),
              uint64_t(QFileInfo(source()).size()));
}

} // namespace
