// The provider cache: records in memory and in a JSON file of tab-indented
// lines ending in CR LF, identified by model id alone.

#include <common/LogCapture.h>

#include <Studio/CanvasUI/ModelBrowser/ModelProviderCache.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using kvon::Dom;
using kvon::FendraModelData;
using kvon::FendraModelProviderCache;
using kvon::ModelData;
using kvon::ModelProviderCache;

namespace providercachetest {

std::shared_ptr<ModelData> cacheRecord(int modelId, const std::wstring& name)
{
    auto record = std::make_shared<ModelData>(1, modelId, kvon::Cloud);
    record->name = name;
    return record;
}

std::vector<int> cacheIds(const ModelProviderCache& cache)
{
    std::vector<int> ids;
    for (const auto& record : cache.getModels())
        ids.push_back(record->modelId);
    return ids;
}

QByteArray cacheFileBytes(const ModelProviderCache& cache)
{
    QFile file(QString::fromStdWString(cache.getCacheFileUri()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ModelProviderCacheTest : public testing::Test {
protected:
    QTemporaryDir dir;
    std::wstring folder() const { return (dir.path() + QStringLiteral("/Cache/Prod")).toStdWString(); }
};

} // namespace providercachetest

using namespace providercachetest;

TEST_F(ModelProviderCacheTest, WritesTabIndentedCrLfArrayAndReadsItBack)
{
    ModelProviderCache cache(L"CloudModels.json", folder());
    EXPECT_TRUE(kvon::File::IsDir(folder())) << "the constructor makes the folder";
    ASSERT_TRUE(cache.addModels({cacheRecord(7, L"Seven"), cacheRecord(8, L"Eight")}));

    const QByteArray bytes = cacheFileBytes(cache);
    ASSERT_TRUE(bytes.startsWith("[\r\n\t{\r\n\t\t\"id\": \""));
    EXPECT_TRUE(bytes.endsWith("\r\n\t}\r\n]"));
    EXPECT_TRUE(bytes.contains("\r\n\t},\r\n\t{\r\n"));
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << "every line ends in CR LF";
    EXPECT_TRUE(bytes.contains("\r\n\t\t\"modelId\": 8,\r\n"));
    // The text is exactly the records' own JSON objects.
    Dom expected = Dom::Array();
    for (const auto& record : cache.getModels())
        expected.append(record->toJson());
    EXPECT_EQ(bytes.toStdString(), expected.ToJson("\t", "\r\n"));

    ModelProviderCache reread(L"CloudModels.json", folder());
    reread.initialize();
    const auto records = reread.getModels();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(*records[0], *cache.getModels()[0]);
    EXPECT_EQ(records[0]->id, cache.getModels()[0]->id);
    EXPECT_EQ(records[1]->name, L"Eight");
    EXPECT_EQ(dynamic_cast<FendraModelData*>(records[0].get()), nullptr);
}

TEST_F(ModelProviderCacheTest, AddRemoveAndUpdateGoByModelIdAndRewriteTheFile)
{
    ModelProviderCache cache(L"CloudModels.json", folder());
    cache.addModels({cacheRecord(1, L"a"), cacheRecord(2, L"b"), cacheRecord(3, L"c")});

    // A known id changes nothing in memory, yet the file is written again.
    QFile::remove(QString::fromStdWString(cache.getCacheFileUri()));
    EXPECT_TRUE(cache.addModels({cacheRecord(2, L"again"), cacheRecord(4, L"d"), cacheRecord(4, L"twice")}));
    EXPECT_EQ(cacheIds(cache), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(cache.getModels()[1]->name, L"b");
    EXPECT_EQ(cache.getModels()[3]->name, L"d");
    EXPECT_TRUE(QFile::exists(QString::fromStdWString(cache.getCacheFileUri())));

    // An updated record moves to the end; an unknown one is skipped and warned about.
    oriv::test::LogCapture log;
    EXPECT_TRUE(cache.updateModels({cacheRecord(1, L"first, updated"), cacheRecord(99, L"unknown")}));
    EXPECT_EQ(cacheIds(cache), (std::vector<int>{2, 3, 4, 1}));
    EXPECT_EQ(cache.getModels()[3]->name, L"first, updated");
    EXPECT_TRUE(log.contains(L"Update called for not existing model"));

    EXPECT_TRUE(cache.removeModels({cacheRecord(3, L"whatever")}));
    EXPECT_EQ(cacheIds(cache), (std::vector<int>{2, 4, 1}));

    ModelProviderCache reread(L"CloudModels.json", folder());
    reread.initialize();
    EXPECT_EQ(cacheIds(reread), (std::vector<int>{2, 4, 1}));
}

TEST_F(ModelProviderCacheTest, ProjectCacheReadsProjectRecords)
{
    FendraModelProviderCache cache(L"SampleModels.json", folder());
    auto sample = std::make_shared<FendraModelData>(1, 5, kvon::Cloud);
    sample->isSampleModel = true;
    sample->projectName = L"Project";
    cache.addModels({sample});

    FendraModelProviderCache reread(L"SampleModels.json", folder());
    reread.initialize();
    ASSERT_EQ(reread.getModels().size(), 1u);
    auto* back = dynamic_cast<FendraModelData*>(reread.getModels()[0].get());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isSampleModel);
    EXPECT_EQ(back->projectName, L"Project");
}

TEST_F(ModelProviderCacheTest, UnreadableFilesGiveAnEmptyCacheAndMissingIdsCountAsOne)
{
    const struct {
        const char* content;
        size_t records;
    } cases[] = {{"not json", 0}, {"{\"id\": \"x\"}", 0}, {"", 0}, {"[{\"name\": \"a\"}, {\"name\": \"b\"}]", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        kvon::File::CheckCreateDirectory(folder());
        QFile file(QString::fromStdWString(kvon::File::ConcatPaths(folder(), L"CloudModels.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();

        ModelProviderCache cache(L"CloudModels.json", folder());
        cache.initialize();
        ASSERT_EQ(cache.getModels().size(), c.records);
        if (c.records) {
            // Both read as model id 0: one model for add, update and remove.
            EXPECT_EQ(cacheIds(cache), (std::vector<int>{0, 0}));
            cache.removeModels({cacheRecord(0, L"")});
            EXPECT_TRUE(cache.getModels().empty());
        }
    }
}
