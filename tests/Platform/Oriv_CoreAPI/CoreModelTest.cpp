#include "common/SampleModelDir.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_Data/ClassExtents.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_FeatureStore/DbHandle.h>
#include <Oriv_Git/GitRepo.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>

#include <gtest/gtest.h>

#include <QDir>

#include <cstring>
#include <functional>
#include <thread>

using kvon::Database;
using kvon::DatabaseTable;
using kvon::DiffStat;
using kvon::api::CoreModel;
using kvon::api::CoreModelManager;

// Not in an anonymous namespace: the tests derive from it in the unity build.
class CoreModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sample.created) << sample.error.toStdString();
        model = manager.openCityModel(sample.dbPath, journal);
        ASSERT_TRUE(model);
    }

    // Sets the GUID of the first building; returns its id.
    int64_t editFirstBuilding(const std::wstring& guid)
    {
        DatabaseTable table(model->Db(), std::wstring(L"Building"));
        const std::vector<int64_t> ids = table.queryIDs();
        if (ids.empty() || !table.queryID(ids.front()))
            return -1;
        table.set(DatabaseTable::_Guid(), guid);
        return table.update() ? ids.front() : -1;
    }

    std::wstring guidOf(int64_t id)
    {
        DatabaseTable table(model->Db(), std::wstring(L"Building"));
        return table.queryID(id) ? table.getGuid() : std::wstring();
    }

    oriv::test::SampleModelDir sample;
    CoreModelManager manager;
    kvon::DatabaseUpgradeJournal journal;
    std::shared_ptr<CoreModel> model;
};


TEST_F(CoreModelTest, CommitUndoRedoRestoreRowsAndNameTheSteps)
{
    EXPECT_EQ(model->UndoMessage(), nullptr);
    EXPECT_EQ(model->RedoMessage(), nullptr);

    const int64_t firstId = DatabaseTable(model->Db(), std::wstring(L"Building")).queryIDs().front();
    const std::wstring original = guidOf(firstId);
    const int64_t id = editFirstBuilding(L"edited");
    ASSERT_EQ(id, firstId);
    ASSERT_TRUE(model->CommitChanges("Edit feature", kvon::UndoType_Default));
    ASSERT_STREQ(model->UndoMessage(), "Edit feature");
    const char* heldMessage = model->UndoMessage();

    DiffStat diff;
    ASSERT_TRUE(model->UndoCommit(diff));
    EXPECT_EQ(guidOf(id), original);
    ASSERT_EQ(diff.classNames, std::vector<std::wstring>{L"Building"});
    ASSERT_EQ(diff.rows.size(), 1u);
    ASSERT_EQ(diff.rows[0].size(), 1u);
    EXPECT_EQ(diff.rows[0][0].Get(DatabaseTable::_Guid()).AsString(), original);
    EXPECT_EQ(model->UndoMessage(), nullptr);
    EXPECT_STREQ(model->RedoMessage(), "Edit feature");
    // Texts handed out stay valid after the step moved.
    EXPECT_STREQ(heldMessage, "Edit feature");

    diff.classNames.push_back(L"stale"); // the call starts from an empty record
    ASSERT_TRUE(model->RedoCommit(diff));
    EXPECT_EQ(guidOf(id), L"edited");
    EXPECT_EQ(diff.classNames, std::vector<std::wstring>{L"Building"});
    EXPECT_STREQ(model->UndoMessage(), "Edit feature");
    EXPECT_EQ(model->RedoMessage(), nullptr);

    ASSERT_TRUE(model->FlushUndoStack());
    EXPECT_EQ(model->UndoMessage(), nullptr);
    EXPECT_FALSE(model->UndoCommit(diff));
    EXPECT_TRUE(diff.empty());
    EXPECT_EQ(guidOf(id), L"edited");
}

// The model's extent is read once and kept: each kind of change makes the
// next call read it again and answer what a full read finds.
TEST_F(CoreModelTest, TheExtentIsReadOnceAndAgainAfterEachKindOfChange)
{
    const auto scanned = [this] {
        kvon::BBox2d box;
        for (kvon::ClassID cls : model->Db()->GetAllClassIDs())
            box.extend(DatabaseTable(model->Db(), cls).queryExtent());
        return box;
    };
    const auto same = [](const kvon::BBox2d& a, const kvon::BBox2d& b) {
        return a.isEmpty() == b.isEmpty() && (a.isEmpty() || (a.min == b.min && a.max == b.max));
    };
    const auto scans = [this] { return kvon::ClassExtents::ScanCount(model->Db()); };
    const int classes = int(model->Db()->GetAllClassIDs().size());
    const kvon::BBox2d original = model->getExtent();
    ASSERT_FALSE(original.isEmpty());
    const int first = scans();
    EXPECT_TRUE(same(model->getExtent(), original));
    EXPECT_TRUE(same(model->getExtent(), original));
    EXPECT_EQ(scans(), first) << "kept while nothing changed";

    const int64_t building = DatabaseTable(model->Db(), std::wstring(L"Building")).queryIDs().front();
    const kvon::BBox2d far(kvon::Vec2d(original.max.x + 1000.0, original.max.y + 1000.0),
                           kvon::Vec2d(original.max.x + 1010.0, original.max.y + 1010.0));
    struct Case {
        const char* change;
        std::function<bool()> apply;
    };
    DiffStat diff;
    const std::vector<Case> cases = {
        {"a row moved", [&] {
             DatabaseTable table(model->Db(), std::wstring(L"Building"));
             if (!table.queryID(building))
                 return false;
             table.setExtent(far);
             return table.update() && model->CommitChanges("Move", kvon::UndoType_Default);
         }},
        {"undo", [&] { return model->UndoCommit(diff); }},
        {"redo", [&] { return model->RedoCommit(diff); }},
        {"a row removed", [&] { return DatabaseTable(model->Db(), std::wstring(L"Building")).removeID(building); }},
        {"a write through another connection", [&] {
             const fdo::DbHandle other = model->Db()->GetPooledConnection();
             return other && other->Exec("UPDATE \"Building\" SET \"MinX\" = \"MinX\" - 5000.0");
         }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.apply()) << c.change;
        const int before = scans();
        EXPECT_TRUE(same(model->getExtent(), scanned())) << c.change;
        EXPECT_EQ(scans(), before + classes) << c.change << ": each table read again";
        model->getExtent();
        EXPECT_EQ(scans(), before + classes) << c.change << ": kept again";
    }
    EXPECT_FALSE(same(model->getExtent(), original));
}

TEST_F(CoreModelTest, CommitRunsOnAPoolThread)
{
    bool committed = false;
    int64_t id = -1;
    std::thread worker([&] {
        id = editFirstBuilding(L"from worker");
        committed = model->CommitChanges("Edit feature", kvon::UndoType_NoTileCache);
    });
    worker.join();
    ASSERT_NE(id, -1);
    ASSERT_TRUE(committed);
    EXPECT_EQ(guidOf(id), L"from worker");

    DiffStat diff;
    ASSERT_TRUE(model->UndoCommit(diff));
    EXPECT_NE(guidOf(id), L"from worker");
}

TEST_F(CoreModelTest, ModelValuesPersistWithTheDatabase)
{
    kvon::SRSCoordSys::Init();
    int csChanges = 0;
    signals::connection watch = model->userCSChanged.connect([&] { ++csChanges; });

    EXPECT_EQ(model->getDescription(), nullptr);
    EXPECT_TRUE(model->getRightSideDriving());
    EXPECT_FALSE(model->hasGenerationTime());
    EXPECT_EQ(model->getUserCS(), nullptr);
    EXPECT_EQ(model->getGroupId(), -1);
    EXPECT_EQ(model->getModelId(), -1);

    model->setDescription(L"A town");
    model->setSkyTextureFileName(L"");        // empty but set
    model->setDefaultTerrainStyle(L"Grass");
    model->setDefaultTerrainStyle(nullptr);   // no text again
    model->setDesignStandards(kvon::api::DesignStandards_Road, L"AASHTO_Metric_2011");
    model->setDefaultRainfallID(L"rain-1");
    model->setRightSideDriving(false);
    const QDateTime when(QDate(2021, 6, 1), QTime(12, 30), Qt::UTC);
    model->setGenerationTime(when);
    model->setUserCS(kvon::SRSCoordSys::Create(L"EPSG:32633"));
    model->setUserCS(kvon::SRSCoordSys::Create(L"EPSG:32633")); // unchanged: no notification
    model->setSkyType(kvon::api::SkyType_Dynamic);
    model->setMaxTileSize(512.5);
    EXPECT_EQ(csChanges, 1);
    watch.disconnect();

    model.reset();
    model = manager.openCityModel(sample.dbPath, journal);
    ASSERT_TRUE(model);
    ASSERT_NE(model->getDescription(), nullptr);
    EXPECT_STREQ(model->getDescription(), L"A town");
    ASSERT_NE(model->getSkyTextureFileName(), nullptr);
    EXPECT_STREQ(model->getSkyTextureFileName(), L"");
    EXPECT_EQ(model->getDefaultTerrainStyle(), nullptr);
    EXPECT_EQ(model->getDesignStandards(0), L"AASHTO_Metric_2011");
    EXPECT_EQ(model->getDesignStandards(1), L"");
    EXPECT_EQ(model->getDefaultRainfallID(), L"rain-1");
    EXPECT_FALSE(model->getRightSideDriving());
    EXPECT_EQ(model->getGenerationTime(), when);
    ASSERT_NE(model->getUserCS(), nullptr);
    EXPECT_EQ(model->getUserCS()->GetCode(), L"EPSG:32633");
    EXPECT_EQ(model->getSkyType(), kvon::api::SkyType_Dynamic);
    EXPECT_EQ(model->getMaxTileSize(), 512.5);
}

TEST_F(CoreModelTest, IdentityAndFoldersComeFromTheFilesFolder)
{
    const std::wstring files = model->Db()->FilesPath();
    EXPECT_EQ(model->getName(), L"City");
    EXPECT_EQ(model->getModelUri(), model->Db()->FileName());
    EXPECT_EQ(model->getModelDataFolder(), files);
    EXPECT_EQ(model->getUnverDataFolder(), model->Db()->UnverPath());
    EXPECT_EQ(model->getStylesDataFolder(), files + L"content/Styles/");
    EXPECT_EQ(model->getResourceCacheFolder().rfind(model->getUnverDataFolder(), 0), 0u);
    EXPECT_EQ(model->ActiveProposal(), L"master");
    ASSERT_NE(model->FeatureRepo(), nullptr);
    kvon::GitCommitId id;
    EXPECT_TRUE(model->FeatureRepo()->LastCommitId(id));
    EXPECT_EQ(std::strlen(id.id), 40u);
    EXPECT_GT(model->bytesOnDisk(), 0);
}

TEST(CoreModelNameTest, NamesAreJudgedByCode)
{
    const struct {
        std::wstring name;
        int code;
    } cases[] = {
        {L"Harbour District", 0}, {L"", 1},          {L"a\tb", 2},
        {L"a/b", 3},              {L"x?", 3},        {L"City.sqlite", 4},
        {L"City.SQLite", 4},      {L"sqlite", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CoreModel::ValidateModelName(c.name), c.code) << QString::fromStdWString(c.name).toStdString();
    EXPECT_NE(std::wstring(CoreModel::InvalidNameCharacters()).find(L'/'), std::wstring::npos);
}
