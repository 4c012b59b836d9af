// The cached analysis store in a real model's data folder: records computed
// once, found again by any manager over the model, restored from the head
// package, and never written from a failed run or a package with bad ids.

#include "common/SampleModelDir.h"

#include <WaterAndUtility/WaterCore/Analysis/CatchmentAnalysisComponents.h>
#include <WaterAndUtility/WaterCore/Analysis/Framework/AnalysisStoreIndex.h>
#include <WaterAndUtility/WaterCore/Analysis/Framework/AssetAnalysisManager.h>
#include <WaterAndUtility/WaterCore/Analysis/Framework/ObjectAnalysisManager.h>

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>
#include <thread>
#include <vector>

using kvon::analysis::AssetAnalysisManager;
using kvon::analysis::CatchmentAnalysisResult;
using kvon::analysis::CatchmentConfig;
using kvon::analysis::CatchmentInfo;
using kvon::analysis::ObjectAnalysisManager;

namespace {

const std::wstring kKey = L"6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F";

// Stands in for the catchment analysis: counts its runs and can fail.
class CountingCatchmentManager : public ObjectAnalysisManager<CatchmentInfo> {
public:
    explicit CountingCatchmentManager(const kvon::api::CoreModel* model) : ObjectAnalysisManager(model) {}

    bool getObjectInfo(const std::wstring& key, CatchmentInfo& info) override
    {
        auto it = objects.find(key);
        if (it == objects.end())
            return false;
        info = it->second;
        return true;
    }

    std::map<std::wstring, CatchmentInfo> objects;
    int runs = 0;
    bool fail = false;

protected:
    std::shared_ptr<CatchmentAnalysisResult> run(const CatchmentInfo& info, const CatchmentConfig&) override
    {
        ++runs;
        if (fail)
            return nullptr;
        auto result = std::make_shared<CatchmentAnalysisResult>();
        result->Q = info.Area * info.RunoffC;
        result->RainfallIntensity = 5.0;
        return result;
    }
};

CatchmentInfo catchment(double area = 0.2, double c = 0.9, double toc = 600.0)
{
    CatchmentInfo info;
    info.Area = area;
    info.RunoffC = c;
    info.TOC = toc;
    return info;
}

CatchmentConfig rainfallConfig()
{
    CatchmentConfig config;
    config.Method = L"Rational";
    config.RainfallID = L"IDF/13DC308D-3D1F-472A-A4A4-5C962DD7BB9D";
    config.ARI = 10.0;
    return config;
}

QString q(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

QByteArray readAll(const std::wstring& path)
{
    QFile file(q(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const std::wstring& path, const QByteArray& bytes)
{
    QFile file(q(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

std::wstring recordFile(const CountingCatchmentManager& m, const std::wstring& id)
{
    return m.getRecordRoot() + L"/" + id + L".json";
}

class AnalysisStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sample.created) << sample.error.toStdString();
        model = manager.openCityModel(sample.dbPath, journal);
        ASSERT_TRUE(model);
    }

    std::unique_ptr<CountingCatchmentManager> store()
    {
        auto m = std::make_unique<CountingCatchmentManager>(model.get());
        m->objects[kKey] = catchment();
        return m;
    }

    oriv::test::SampleModelDir sample;
    kvon::api::CoreModelManager manager;
    kvon::DatabaseUpgradeJournal journal;
    std::shared_ptr<kvon::api::CoreModel> model;
};

TEST_F(AnalysisStoreTest, ProcessRunsOnceAndAnyManagerOverTheModelFindsTheRecord)
{
    auto first = store();
    const QString root = q(model->getModelDataFolder()) + "/Resources/Analysis/Catchment";
    EXPECT_EQ(QFileInfo(q(first->getRoot())).absoluteFilePath(), QFileInfo(root).absoluteFilePath());
    for (const char* folder : {"object", "config", "record", "head"})
        EXPECT_TRUE(QFileInfo(root + "/" + folder).isDir()) << folder;

    auto a = first->process(catchment(), rainfallConfig());
    auto b = first->process(catchment(), rainfallConfig());
    EXPECT_EQ(a, b);
    EXPECT_EQ(first->runs, 1);
    ASSERT_TRUE(a->getResult());
    EXPECT_DOUBLE_EQ(a->getResult()->Q, 0.2 * 0.9);

    const QByteArray text = readAll(recordFile(*first, a->getHashID()));
    EXPECT_TRUE(text.startsWith("{\r\n\t\"object_hash_id\": \"")) << text.constData();
    EXPECT_TRUE(text.contains("\"result\": {\r\n\t\t\"Q\": "));
    EXPECT_TRUE(QFileInfo(q(first->getObjectRoot() + L"/" + a->getObjectHashID() + L".json")).isFile());
    EXPECT_TRUE(QFileInfo(q(first->getConfigRoot() + L"/" + a->getConfigHashID() + L".json")).isFile());

    auto second = store();
    auto again = second->process(catchment(), rainfallConfig());
    EXPECT_EQ(second->runs, 0);
    EXPECT_EQ(again->getHashID(), a->getHashID());
    ASSERT_TRUE(again->getResult());
    EXPECT_DOUBLE_EQ(again->getResult()->Q, a->getResult()->Q);

    CatchmentInfo object;
    CatchmentConfig config;
    ASSERT_TRUE(second->getObject(object, a->getObjectHashID()));
    ASSERT_TRUE(second->getConfig(config, a->getConfigHashID()));
    EXPECT_EQ(object.getHashID(), a->getObjectHashID());
    EXPECT_EQ(config.RainfallID, rainfallConfig().RainfallID);
    EXPECT_DOUBLE_EQ(config.ARI, 10.0);
}

TEST_F(AnalysisStoreTest, EveryHashedInputGivesItsOwnRecordAndTheGeometryNone)
{
    auto m = store();
    const auto base = m->process(catchment(), rainfallConfig());
    struct Case {
        const char* name;
        CatchmentInfo info;
        CatchmentConfig config;
    };
    std::vector<Case> cases;
    cases.push_back({"area", catchment(0.3), rainfallConfig()});
    cases.push_back({"runoff", catchment(0.2, 0.95), rainfallConfig()});
    cases.push_back({"toc", catchment(0.2, 0.9, 900.0), rainfallConfig()});
    for (auto change : {0, 1, 2, 3}) {
        CatchmentConfig config = rainfallConfig();
        const char* name = "method";
        if (change == 0)
            config.Method = L"Other";
        if (change == 1)
            name = "ari", config.ARI = 25.0;
        if (change == 2)
            name = "rainfall", config.RainfallID = L"IDF/sub/Test";
        if (change == 3)
            name = "duration", config.Duration = 15.0;
        cases.push_back({name, catchment(), config});
    }
    for (const Case& c : cases) {
        const auto record = m->process(c.info, c.config);
        EXPECT_NE(record->getHashID(), base->getHashID()) << c.name;
        EXPECT_TRUE(QFileInfo(q(recordFile(*m, record->getHashID()))).isFile()) << c.name;
    }
    EXPECT_EQ(m->runs, 1 + static_cast<int>(cases.size()));
    EXPECT_TRUE(QFileInfo(q(recordFile(*m, base->getHashID()))).isFile());

    CatchmentInfo withGeometry = catchment();
    withGeometry.Boundary = std::make_shared<kvon::GeometryBuffer>();
    CatchmentConfig attached = rainfallConfig();
    EXPECT_EQ(m->process(withGeometry, attached), base);
}

TEST_F(AnalysisStoreTest, AFailedRunIsReturnedNeverStoredAndRunsAgain)
{
    auto m = store();
    m->fail = true;
    const auto failed = m->process(catchment(), rainfallConfig());
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->getResult());
    EXPECT_FALSE(m->analyze(kKey, rainfallConfig())->getResult());
    EXPECT_EQ(m->runs, 2);
    EXPECT_TRUE(filesBelow(q(m->getRoot())).isEmpty()) << filesBelow(q(m->getRoot())).join(", ").toStdString();
    EXPECT_FALSE(m->getHeadRecord(kKey));

    m->fail = false;
    const auto stored = m->process(catchment(), rainfallConfig());
    EXPECT_EQ(m->runs, 3);
    ASSERT_TRUE(stored->getResult());
    EXPECT_TRUE(m->hasRecord(stored->getHashID()));
}

TEST_F(AnalysisStoreTest, AStoredNullResultCountsAsAbsentAndIsReplaced)
{
    auto m = store();
    const auto id = m->process(catchment(), rainfallConfig())->getHashID();
    const CatchmentInfo info = catchment();
    const CatchmentConfig config = rainfallConfig();
    writeAll(recordFile(*m, id), "{\r\n\t\"object_hash_id\": \"" + q(info.getHashID()).toUtf8()
                                     + "\",\r\n\t\"config_hash_id\": \"" + q(config.getHashID()).toUtf8()
                                     + "\",\r\n\t\"result\": null\r\n}");
    auto fresh = store();
    EXPECT_FALSE(fresh->getRecord(id));
    EXPECT_FALSE(fresh->hasRecord(id));
    const auto record = fresh->process(info, config);
    EXPECT_EQ(fresh->runs, 1);
    ASSERT_TRUE(record->getResult());
    EXPECT_TRUE(fresh->hasRecord(id));
}

TEST_F(AnalysisStoreTest, ALostRecordReturnsFromTheHeadPackageWithObjectAndConfig)
{
    auto m = store();
    const auto record = m->analyze(kKey, rainfallConfig());
    ASSERT_TRUE(record && record->getResult());
    const std::wstring folder = m->getHeadRoot() + L"/" + kKey;
    EXPECT_TRUE(QFileInfo(q(folder + L"/" + kKey + L".json")).isFile());
    EXPECT_TRUE(QFileInfo(q(folder + L"/" + record->getHashID() + L".json")).isFile());

    const std::wstring objectFile = m->getObjectRoot() + L"/" + record->getObjectHashID() + L".json";
    const std::wstring configFile = m->getConfigRoot() + L"/" + record->getConfigHashID() + L".json";
    for (const std::wstring& path : {recordFile(*m, record->getHashID()), objectFile, configFile})
        ASSERT_TRUE(QFile::remove(q(path)));

    auto reopened = store();
    const auto head = reopened->getHeadRecord(kKey);
    ASSERT_TRUE(head && head->getResult());
    EXPECT_EQ(head->getHashID(), record->getHashID());
    EXPECT_DOUBLE_EQ(head->getResult()->Q, record->getResult()->Q);
    EXPECT_EQ(reopened->runs, 0);
    CatchmentInfo object;
    CatchmentConfig config;
    EXPECT_TRUE(reopened->getObject(object, record->getObjectHashID()));
    EXPECT_DOUBLE_EQ(object.Area, 0.2);
    EXPECT_TRUE(reopened->getConfig(config, record->getConfigHashID()));
    EXPECT_EQ(config.Method, L"Rational");

    // The same head twice writes once; a new record replaces the key's files.
    const auto modified = QFileInfo(q(folder + L"/" + record->getHashID() + L".json")).lastModified();
    EXPECT_TRUE(reopened->updateHead(kKey, head));
    EXPECT_EQ(QFileInfo(q(folder + L"/" + record->getHashID() + L".json")).lastModified(), modified);
    ASSERT_TRUE(QFile::remove(q(folder + L"/" + kKey + L".json")));
    EXPECT_TRUE(reopened->updateHead(kKey, head));
    EXPECT_EQ(reopened->getHeadRecord(kKey), head); // a lost head index is written again
    reopened->objects[kKey] = catchment(0.5);
    const auto next = reopened->analyze(kKey, rainfallConfig());
    EXPECT_EQ(QDir(q(folder)).entryList(QDir::Files).size(), 2);
    EXPECT_FALSE(QFileInfo(q(folder + L"/" + record->getHashID() + L".json")).exists());
    EXPECT_EQ(reopened->getHeadRecord(kKey)->getHashID(), next->getHashID());
}

TEST_F(AnalysisStoreTest, ADamagedRecordFileIsReplacedNeverReturned)
{
    auto m = store();
    const auto record = m->analyze(kKey, rainfallConfig());
    const std::wstring path = recordFile(*m, record->getHashID());
    const QByteArray whole = readAll(path);
    const QByteArray otherObject = q(catchment(0.7).getHashID()).toUtf8();

    struct Damage {
        const char* name;
        QByteArray text;
    };
    const Damage damages[] = {
        {"cut in half", whole.left(whole.size() / 2)},
        {"result without Q", QByteArray(whole).replace("\"Q\"", "\"q\"")},
        {"ids of another record", QByteArray(whole).replace(q(record->getObjectHashID()).toUtf8(), otherObject)},
    };
    for (const Damage& d : damages) {
        ASSERT_NE(d.text, whole) << d.name;
        // From the head package.
        writeAll(path, d.text);
        auto restored = store();
        const auto head = restored->getHeadRecord(kKey);
        ASSERT_TRUE(head && head->getResult()) << d.name;
        EXPECT_EQ(restored->runs, 0) << d.name;
        EXPECT_EQ(readAll(path), whole) << d.name;

        // From a new run.
        writeAll(path, d.text);
        auto rerun = store();
        EXPECT_FALSE(rerun->getRecord(record->getHashID())) << d.name;
        const auto again = rerun->process(catchment(), rainfallConfig());
        EXPECT_EQ(rerun->runs, 1) << d.name;
        ASSERT_TRUE(again->getResult()) << d.name;
        EXPECT_EQ(readAll(path), whole) << d.name;
    }
}

TEST_F(AnalysisStoreTest, APackageWithIdsThatCannotNameItsFilesWritesNothing)
{
    auto m = store();
    const auto record = m->analyze(kKey, rainfallConfig());
    const std::wstring package = m->getHeadRoot() + L"/" + kKey + L"/" + record->getHashID() + L".json";
    const QByteArray good = readAll(package);
    const QByteArray id = q(record->getHashID()).toUtf8();
    const QByteArray objectID = q(record->getObjectHashID()).toUtf8();
    const QByteArray configID = q(record->getConfigHashID()).toUtf8();
    const QByteArray otherGuid = "0A1B2C3D-0000-4000-8000-000000000000";

    QTemporaryDir outside;
    struct Case {
        const char* name;
        QByteArray from, to;
    };
    const Case cases[] = {
        {"record id ../x", "\"ID\": \"" + id + "\"", "\"ID\": \"../x\""},
        {"record id not from its ids", "\"ID\": \"" + id + "\"", "\"ID\": \"" + otherGuid + "\""},
        {"object id reaching out", "\"ID\": \"" + objectID + "\"", "\"ID\": \"../../" + outside.path().toUtf8() + "/x\""},
        {"object hash reaching out", "\"object_hash_id\": \"" + objectID + "\"", "\"object_hash_id\": \"../object/x\""},
        {"config id of another", "\"ID\": \"" + configID + "\"", "\"ID\": \"" + otherGuid + "\""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(good.contains(c.from)) << c.name;
        const QString root = q(m->getRoot());
        QDir(root + "/record").removeRecursively();
        QDir(root + "/object").removeRecursively();
        QDir(root + "/config").removeRecursively();
        for (const char* folder : {"record", "object", "config"})
            QDir(root).mkdir(folder);
        QByteArray bad = good;
        writeAll(package, bad.replace(c.from, c.to));
        const QStringList before = filesBelow(root);
        EXPECT_FALSE(m->unpackRecord(package)) << c.name;
        EXPECT_FALSE(store()->getHeadRecord(kKey)) << c.name;
        EXPECT_EQ(filesBelow(root), before) << c.name;
        EXPECT_TRUE(filesBelow(outside.path()).isEmpty()) << c.name;
    }
    writeAll(package, good);
    EXPECT_TRUE(store()->getHeadRecord(kKey));
}

TEST_F(AnalysisStoreTest, AKeyThatIsNoGuidGetsNoHeadFolder)
{
    auto m = store();
    m->objects[L"../x"] = catchment();
    const auto record = m->analyze(L"../x", rainfallConfig());
    ASSERT_TRUE(record && record->getResult()); // the analysis itself stands
    EXPECT_TRUE(QDir(q(m->getHeadRoot())).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_FALSE(QFileInfo(q(m->getRoot()) + "/x").exists());
    EXPECT_FALSE(m->getHeadRecord(L"../x"));
}

TEST_F(AnalysisStoreTest, ManagersOnSeveralThreadsShareOneStoreWithoutTornFiles)
{
    std::vector<std::unique_ptr<CountingCatchmentManager>> managers;
    for (int i = 0; i < 4; ++i)
        managers.push_back(store());
    std::vector<std::thread> threads;
    for (auto& m : managers)
        threads.emplace_back([&m] {
            for (int area = 1; area <= 12; ++area)
                EXPECT_TRUE(m->process(catchment(area * 0.1), rainfallConfig())->getResult());
        });
    for (std::thread& t : threads)
        t.join();

    auto reader = store();
    for (int area = 1; area <= 12; ++area) {
        const auto record = reader->getRecord(catchment(area * 0.1), rainfallConfig());
        ASSERT_TRUE(record && record->getResult()) << area;
        EXPECT_DOUBLE_EQ(record->getResult()->Q, area * 0.1 * 0.9);
    }
    EXPECT_EQ(reader->runs, 0);
}

// Keys a catchment by a model feature, as the inlet analysis does.
class FeatureCatchmentManager : public AssetAnalysisManager<CatchmentInfo> {
public:
    explicit FeatureCatchmentManager(kvon::api::CoreModel* model) : AssetAnalysisManager(model) {}
    bool getObjectInfo(const std::wstring&, CatchmentInfo& info) override
    {
        info = catchment();
        return true;
    }
    bool getAssetInfo(const kvon::ClassFeatureID&, CatchmentInfo& info) override
    {
        info = catchment();
        return true;
    }

protected:
    std::shared_ptr<CatchmentAnalysisResult> run(const CatchmentInfo&, const CatchmentConfig&) override
    {
        return std::make_shared<CatchmentAnalysisResult>();
    }
};

TEST_F(AnalysisStoreTest, AFeatureIsKeyedByItsGuid)
{
    kvon::DatabaseTable table(model->Db(), std::wstring(L"Building"));
    ASSERT_TRUE(table.querySequential());
    ASSERT_TRUE(table.readNext());
    const kvon::ClassFeatureID feature = table.getClassFeatureID();
    const std::wstring guid = table.getGuid();
    table.endQuery();
    ASSERT_TRUE(kvon::analysis::AnalysisStore::IsGuidShaped(guid)) << q(guid).toStdString();

    FeatureCatchmentManager m(model.get());
    const auto record = m.analyze(feature, rainfallConfig());
    ASSERT_TRUE(record && record->getResult());
    EXPECT_TRUE(QFileInfo(q(m.getHeadRoot() + L"/" + guid + L"/" + guid + L".json")).isFile());
    EXPECT_EQ(m.getHeadRecord(feature), record);
    EXPECT_FALSE(m.analyze(kvon::ClassFeatureID(feature.classID, 987654321), rainfallConfig()));
    EXPECT_FALSE(m.getHeadRecord(kvon::ClassFeatureID()));
}

TEST(AnalysisStoreWithoutFolder, ProcessStillComputesWhenTheStoreCannotBeMade)
{
    QTemporaryDir dir;
    const QString blocker = dir.path() + "/file";
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    CountingCatchmentManager m(nullptr);
    EXPECT_TRUE(m.getRoot().empty());
    EXPECT_TRUE(m.getHeadRoot().empty());
    EXPECT_FALSE(m.init((blocker + "/Catchment").toStdWString()));
    const auto record = m.process(catchment(), rainfallConfig());
    ASSERT_TRUE(record->getResult());
    EXPECT_EQ(m.process(catchment(), rainfallConfig()), record);
    EXPECT_EQ(m.runs, 1);
}

TEST(AnalysisStoreIndexTest, OneIndexPerFolderSeesEveryRecordEvenPastADamagedOne)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/record";
    ASSERT_TRUE(QDir().mkpath(folder));
    auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("A.json", "{\"object_hash_id\": \"O1\", \"config_hash_id\": \"C\", \"result\": null}");
    write("B.json", "{\"object_hash_id\": ");
    write("C.json", "{\"object_hash_id\": \"O1\", \"config_hash_id\": \"D\", \"result\": null}");

    const auto index = kvon::analysis::AnalysisStoreIndex::ForRecordFolder(folder.toStdWString());
    ASSERT_TRUE(index);
    EXPECT_EQ(index->recordsOf(L"O1"), (std::set<std::wstring>{L"A", L"C"}));
    EXPECT_EQ(kvon::analysis::AnalysisStoreIndex::ForRecordFolder((folder + "/").toStdWString()), index);
}

} // namespace
