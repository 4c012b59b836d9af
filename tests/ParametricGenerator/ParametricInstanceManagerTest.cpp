// The instance manager's keys, and its cache in front of the real worker.

#include "GeneratorFixture.h"

#include <common/TestSupport.h>

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_ContentManager/PartsManager.h>
#include <Oriv_Platform/Hash/MD5Util.h>
#include <Oriv_Platform/ModelPaths.h>
#include <Styles/parametric/AssemblyGenerationInfo.h>
#include <Styles/parametric/CatalogManager.h>
#include <Styles/parametric/ParametricInstanceManager.h>
#include <Styles/parametric/workers/WorkerProcess.h>

#include <gtest/gtest.h>

#include <Oriv_Platform/Log.h>

#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>
#include <thread>

using kvon::Dom;
using kvon::LocalParametricInstanceManager;
using kvon::ParametricInstanceManager;

namespace {

Dom pimTestObject(const char* json) { return Dom::FromJson(json); }

// Each row gives a parameter object, the rounding flag and the exact key text expected. The cached
// file's name is derived from such text, so a change in number format or escaping here would make
// instances already in a cache unreachable.
TEST(ParametricKeys, ParameterStringsRoundAndEscapeTheirValues)
{
    const ParametricInstanceManager manager(L"", L"", L"");
    struct Case {
        const char* params;
        // With true, doubles are cut to two decimals and SlopeAngle to one: 0.126 becomes 0.13 and
        // a slope of 12.34 becomes 12.3. With false the shortest form of the value is written, so
        // 100.0 gives 100 and 0.00001 gives 1e-05.
        bool rounded;
        const wchar_t* text;
    } cases[] = {
        {R"({"a": 0.004})", true, L"a=0"},
        {R"({"a": 0.126})", true, L"a=0.13"},
        {R"({"SlopeAngle": 12.34})", true, L"SlopeAngle=12.3"},
        {R"({"a": 2.50})", true, L"a=2.5"},
        {R"({"a": 3.0})", true, L"a=3"},
        {R"({"a": -0.006})", true, L"a=-0.01"},
        {R"({"a": 0.1, "b": 100.0, "c": 0.00001})", false, L"a=0.1,b=100,c=1e-05"},
        {R"({"b": "", "a": 2.5})", false, L"a=2.5"},
        {R"({"n": 3, "f": true})", false, L"n=3,f=true"}, // integers and flags take part in the key
        {R"({"a,b": "x=y#z"})", false, L"a\\,b=x\\=y\\#z"},
        {R"([1, 2])", false, L""},
    };
    for (const Case& c : cases) {
        // The JSON text names the failing row, since the loop runs all rows through the same
        // expectation.
        SCOPED_TRACE(c.params);
        EXPECT_EQ(manager.GetParametersString(pimTestObject(c.params), c.rounded), c.text);
    }
    // Without escaping, these two would share one file.
    EXPECT_NE(manager.GetParametersString(pimTestObject(R"({"a": "1,b=2"})"), false),
              manager.GetParametersString(pimTestObject(R"({"a": "1", "b": "2"})"), false));
}

// This rounding works on the values themselves, unlike the two-decimal rounding of the key text.
// Doubles are changed; integers and strings come back equal to what went in.
TEST(ParametricKeys, RoundingKeepsThreeDecimalsOrTenForTinyValues)
{
    EXPECT_EQ(ParametricInstanceManager::InternalRoundParametersStringValue(Dom(1.23456)).asDouble(), 1.235);
    // At three decimals 0.0004 would collapse to 0 and a small dimension would vanish, so a value
    // this small is kept to ten decimals and survives unchanged.
    EXPECT_EQ(ParametricInstanceManager::InternalRoundParametersStringValue(Dom(0.0004)).asDouble(), 0.0004);
    EXPECT_EQ(ParametricInstanceManager::InternalRoundParametersStringValue(Dom(7)), Dom(7));
    EXPECT_EQ(ParametricInstanceManager::InternalRoundParametersStringValue(Dom("x")), Dom("x"));
    const LocalParametricInstanceManager local(L"", L"", L"");
    Dom params = pimTestObject(R"({"a": 1.23456})");
    // The object is rounded in place, which is why params is not const and is read again
    // afterwards.
    local.RoundParametersStringValues(params);
    EXPECT_EQ(params["a"].asDouble(), 1.235);
}

// The first object is the earlier set of dimensions and the second the later one. The text holds
// the later value of what changed and also the names found in just one of the two. In the fourth
// row x is equal and drops out, y comes from the second object and z from the first, and the
// result is ordered by name.
TEST(ParametricKeys, RecombinedDimensionsHoldWhatChanged)
{
    const ParametricInstanceManager manager(L"", L"", L"");
    struct Case {
        const char* a;
        const char* b;
        // The comparison has a tolerance: 1.0 against 1.0005 counts as equal, while 1.0 against
        // 1.002 counts as a change. When nothing differs, one dimension is still written, with the
        // second object's own unrounded value.
        const wchar_t* text;
    } cases[] = {
        {R"({"x": 1.0, "y": 2.0})", R"({"x": 1.0, "y": 2.0})", L"x=1"},
        {R"({"x": 1.0})", R"({"x": 1.0005})", L"x=1.0005"}, // equal: the first of b
        {R"({"x": 1.0})", R"({"x": 1.002})", L"x=1.002"},
        {R"({"z": 1.0, "x": 1.0})", R"({"x": 1.0, "y": 5.0})", L"y=5,z=1"},
        {R"({})", R"({})", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        EXPECT_EQ(manager.recombineDimensions(pimTestObject(c.a), pimTestObject(c.b)), c.text);
    }
}

// Runs a manager against a real worker process. Every test gets its own temporary root with a
// library, a model folder, a cache and a request log, so a cache hit shows up as a line that is
// absent from the log. Worker pool, generator folder and environment hooks belong to the whole
// process, hence the clearing before and after each test.
class ParametricInstanceManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        oriv::test::writeBlockFamily(m_dir.filePath("library"));
        // The worker's folder is found from the running test binary through the /proc link, so the
        // tests do not depend on the current directory they are started from.
        const QString tests = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
        kvon::WorkerProcess::SetGeneratorFolder((tests + QStringLiteral("/../bin/ParametricGenerator")).toStdWString());
        ::setenv("QUONEX_TEST_LOG", m_dir.filePath("requests.log").toLocal8Bit().constData(), 1);
        ParametricInstanceManager::clearWorkerPool(); // workers read the hooks when they start
        // Model and cache folders end in a slash and the library folder does not. File and folder
        // names are appended directly to the cache root, giving cache/ParametricModelCache/
        // further down.
        m_manager = std::make_unique<ParametricInstanceManager>(m_dir.filePath("model/").toStdWString(),
                                                                m_dir.filePath("library").toStdWString(),
                                                                m_dir.filePath("cache/").toStdWString());
        // The constructor does not take the content domain, so it is set before the first request.
        // The static GetSFF call below has to pass the same domain to reach the same cache entry.
        m_manager->setContentDomain(L"TestStructure");
    }

    void TearDown() override
    {
        ::unsetenv("QUONEX_TEST_LOG");
        ::unsetenv("QUONEX_TEST_CRASH");
        // The hooks are unset first, so that a worker started later cannot inherit them. Clearing
        // here, before m_dir is destroyed, also keeps pooled workers from outliving the folder
        // they log to.
        ParametricInstanceManager::clearWorkerPool();
    }

    // Gives one entry per request the workers logged. A log that does not exist means that no
    // request was made, so a failed open yields an empty list and not a test failure. In the batch
    // lines the last field is the number of instances sent.
    QStringList requests() const
    {
        QFile file(m_dir.filePath("requests.log"));
        if (!file.open(QIODevice::ReadOnly))
            return QStringList();
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Looks at the first four bytes only. A path that cannot be opened also gives false, so the
    // callers need no separate check that the file exists.
    static bool isSff(const std::wstring& path)
    {
        QFile file(QString::fromStdWString(path));
        return file.open(QIODevice::ReadOnly) && file.read(4) == "SFF0";
    }

    // Declared before the manager, so it is destroyed after it and the folders exist for as long
    // as the manager does.
    QTemporaryDir m_dir;
    std::unique_ptr<ParametricInstanceManager> m_manager;
};

// Follows one instance through generation, a cache hit, the other output kinds and the other ways
// of asking. The log is compared between the steps, so their order matters: each later count
// includes the requests made before it.
TEST_F(ParametricInstanceManagerTest, AGeneratedPartIsCachedWithItsInfoAndProxy)
{
    const Dom params = pimTestObject(R"({"Length": 3.0})");
    Dom info;
    const std::wstring path = m_manager->getSFF(L"Block", L"B-1", params, &info, true, nullptr, nullptr);
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(isSff(path));
    // Only the leading part of the path is compared, since the file name itself is a hash of the
    // key.
    EXPECT_EQ(QString::fromStdWString(path).left(m_dir.filePath("cache/ParametricModelCache/").size()),
              m_dir.filePath("cache/ParametricModelCache/"));
    EXPECT_EQ(info["modelHandling"].asInt(), 1);
    // Length is 3.0 and the block's box ends at 3.0 on the first axis, which shows that the
    // parameter reached the worker.
    EXPECT_NEAR(info["BoundingBox"]["Max"][0].asDouble(), 3.0, 1e-9);
    EXPECT_EQ(QDir(m_dir.filePath("cache/ParametricModelCache/proxy")).entryList(QDir::Files).size(), 2);

    // A fresh object is used so that the box compared below can only have been filled in by the
    // second call, not left over from the first.
    Dom again;
    EXPECT_EQ(m_manager->getSFF(L"Block", L"B-1", params, &again, true, nullptr, nullptr), path);
    EXPECT_EQ(again["BoundingBox"], info["BoundingBox"]);
    // Two calls and one line: the second call was answered from the cache, its info included.
    EXPECT_EQ(requests(), QStringList{QStringLiteral("SFF Block B-1 0")});

    Dom section;
    EXPECT_FALSE(m_manager->getA2D(L"Block", L"B-1", pimTestObject(R"({"Width": 1.0})"), section).empty());
    // The section is centred on its axis, so a Width of 1.0 puts the second point at half of it,
    // 0.5.
    EXPECT_NEAR(section["Sections"][0]["Points"][1][0].asDouble(), 0.5, 1e-9);
    EXPECT_FALSE(m_manager->getPartRenderInfo(L"Block", L"B-1").empty());
    // Not supported: the worker's reason reaches the log.
    std::vector<std::wstring> errors;
    // The handler writes into a local vector by reference, so it must be unregistered before that
    // vector goes out of scope.
    const auto handler = kvon::Log::RegisterHandler([&](const kvon::Log::Entry& e) { errors.push_back(e.message); },
                                                    kvon::Log::Error);
    EXPECT_EQ(m_manager->getSAT(L"Block", L"B-1", params, L"part.sat", nullptr), L"");
    kvon::Log::UnregisterCallback(handler);
    EXPECT_NE(std::find(errors.begin(), errors.end(), L"Exception: not supported"), errors.end());

    // The static form and the part-file form reach the same cache.
    Dom staticInfo;
    // This form takes folders and domain as arguments and does not use m_manager. Getting the same
    // path shows that the cache is shared through the files on disk and not through one manager's
    // memory.
    EXPECT_EQ(ParametricInstanceManager::GetSFF(L"Block", L"B-1", params, staticInfo,
                                                m_dir.filePath("model/").toStdWString(),
                                                m_dir.filePath("library").toStdWString(),
                                                m_dir.filePath("cache/").toStdWString(), L"TestStructure", true, nullptr),
              path);
    EXPECT_EQ(m_manager->getSFF(L"Block", L"B-1", L"/parts/block.halvor", params), path);
    // The refused SAT export counts as well, because the worker logged the request although it
    // made no file.
    EXPECT_EQ(requests().size(), 4); // SFF, A2D, GetRenderInfo and SAT: the last two forms were cache hits
}

// Both threads ask for the same key while it is not yet cached. Whichever comes first makes the
// file, and the other must end up with that file, whether it arrives during the generation or
// after it.
TEST_F(ParametricInstanceManagerTest, TwoThreadsWantingOneMissingPartCauseOneRequest)
{
    const Dom params = pimTestObject(R"({"Length": 4.0})");
    std::wstring a, b;
    // Each thread writes to its own string, and both are read only after the joins, so the test
    // itself has no data race.
    std::thread first([&] { a = m_manager->getSFF(L"Block", L"B-1", params, nullptr, false, nullptr, nullptr); });
    std::thread second([&] { b = m_manager->getSFF(L"Block", L"B-1", params, nullptr, false, nullptr, nullptr); });
    first.join();
    second.join();
    // Needed beside the equality below: two failed calls would return equal paths too.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_EQ(requests().size(), 1);
}

TEST_F(ParametricInstanceManagerTest, AWorkerKilledMidRequestLeavesNoFileAndTheNextRequestSucceeds)
{
    ::setenv("QUONEX_TEST_CRASH", "SFF", 1);
    // A worker already in the pool would have started without the crash hook, so the pool is
    // emptied after the variable is set.
    ParametricInstanceManager::clearWorkerPool();
    const Dom params = pimTestObject(R"({"Length": 5.0})");
    EXPECT_EQ(m_manager->getSFF(L"Block", L"B-1", params, nullptr, false, nullptr, nullptr), L"");
    // Lists plain files directly in the cache folder, so a partly written part left there by the
    // killed worker would be found.
    EXPECT_TRUE(QDir(m_dir.filePath("cache/ParametricModelCache")).entryList(QDir::Files).isEmpty());
    ::unsetenv("QUONEX_TEST_CRASH");
    // Remaining workers still carry the hook they read at their start, so unsetting the variable
    // is not enough without new ones.
    ParametricInstanceManager::clearWorkerPool();
    // The parameters are those that just failed, which shows that a failure is not remembered for
    // the key.
    EXPECT_TRUE(isSff(m_manager->getSFF(L"Block", L"B-1", params, nullptr, false, nullptr, nullptr)));
}

// Three equal instances share one key. The batch sends that key once and then gives the resulting
// path to all three places, keeping one result per requested instance.
TEST_F(ParametricInstanceManagerTest, ABatchSendsEachMissingInstanceOnce)
{
    const std::vector<Dom> same(3, pimTestObject(R"({"Length": 6.0})"));
    // The list of assemblies must be as long as the list of instances, even when no instance has
    // one.
    const std::vector<const kvon::AssemblyGenerationInfo*> none(3, nullptr);
    const auto paths = m_manager->getMultipleSFF(L"Block", L"B-1", same, same, Dom(), none, true);
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_TRUE(isSff(paths[0]));
    EXPECT_EQ(paths[1], paths[0]);
    EXPECT_EQ(paths[2], paths[0]);
    // The trailing 1 is the number of instances in the batch after duplicates were merged, not the
    // 3 that were asked for.
    EXPECT_EQ(requests(), QStringList{QStringLiteral("MSFF Block B-1 1")});
    // The short form keys and sends the same values: served from the cache.
    EXPECT_EQ(m_manager->getMultipleSFF(L"Block", L"B-1", same, none, true), paths);
    EXPECT_EQ(requests().size(), 1);
    // A shorter list of assemblies is no batch at all.
    const auto refused = m_manager->getMultipleSFF(L"Block", L"B-1", same, same, Dom(), {nullptr}, true);
    // A refused batch still returns one entry per instance, so a caller can index the result by
    // instance without checking its size.
    EXPECT_EQ(refused, std::vector<std::wstring>(3));
}

// In a section batch each entry is a difference from the one before it. When cached instances are
// skipped that chain is broken, so the differences must be worked out again against the last
// instance actually sent.
TEST_F(ParametricInstanceManagerTest, ASectionBatchAfterCachedInstancesChainsFromTheLastOneSent)
{
    const Dom base = pimTestObject(R"({"Width": 0.5, "Height": 0.3})");
    const std::vector<Dom> full{pimTestObject(R"({"Width": 1.0, "Height": 0.3})"),
                                pimTestObject(R"({"Width": 1.0, "Height": 0.6})"),
                                pimTestObject(R"({"Width": 2.0, "Height": 0.6})"),
                                pimTestObject(R"({"Width": 2.0, "Height": 0.9})")};
    Dom scratch;
    // Caching the first and third instance leaves the second and fourth to send. The second needs
    // Width 1.0 against the base's 0.5, and the fourth needs Width 2.0 against the second's 1.0,
    // though their own differences name just Height.
    ASSERT_FALSE(m_manager->getA2D(L"Block", L"B-1", full[0], scratch).empty());
    ASSERT_FALSE(m_manager->getA2D(L"Block", L"B-1", full[2], scratch).empty());
    // The differences as the catalogue gives them: each against the one before.
    const std::vector<Dom> differences{pimTestObject(R"({"Width": 1.0})"), pimTestObject(R"({"Height": 0.6})"),
                                       pimTestObject(R"({"Width": 2.0})"), pimTestObject(R"({"Height": 0.9})")};
    std::vector<Dom> sections;
    std::vector<std::wstring> names;
    ASSERT_TRUE(m_manager->getMultipleA2D(L"Block", L"B-1", differences, full, base, sections, &names));
    // Only the last line is compared, as the two single requests above are in the log as well. Of
    // four instances, two were sent.
    EXPECT_EQ(requests().last(), QStringLiteral("MA2D Block B-1 2"));
    for (size_t i = 0; i < full.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(names[i].empty());
        // The third point is the upper corner at half the width and the full height: for the last
        // instance (1.0, 0.9). A lost width difference would leave it at 0.5.
        const Dom& corner = sections[i]["Sections"][0]["Points"][2];
        EXPECT_NEAR(corner[0].asDouble(), full[i]["Width"].asDouble() / 2, 1e-9);
        EXPECT_NEAR(corner[1].asDouble(), full[i]["Height"].asDouble(), 1e-9);
    }
}

// A section batch without a family name makes nothing but still serves
// the sections already in the cache.
TEST_F(ParametricInstanceManagerTest, ASectionBatchWithoutANameServesOnlyWhatIsCached)
{
    // The section key is the size, the parameter text and a closing part, separated by #. Spelling
    // it out here pins the format: if the key changes, this hand-written file is no longer found.
    const std::wstring cached =
        m_manager->cacheFolder() + kvon::MD5Util::Of("B-1#Width=1#").toString() + L".a2dsection";
    oriv::test::writeText(QString::fromStdWString(cached), R"({"Sections": [{"Name": "Kept"}]})");
    const std::vector<Dom> params{pimTestObject(R"({"Width": 1.0})"), pimTestObject(R"({"Width": 2.0})")};
    std::vector<Dom> sections;
    std::vector<std::wstring> names;
    // The call reports failure because the second instance could not be served, yet the output
    // lists are filled for both.
    EXPECT_FALSE(m_manager->getMultipleA2D(L"", L"B-1", params, params, Dom(), sections, &names));
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], cached);
    // The name comes from the hand-written file, so the section was read from disk and not
    // generated.
    EXPECT_EQ(sections[0]["Sections"][0]["Name"].asString(), "Kept");
    EXPECT_TRUE(names[1].empty());
    EXPECT_TRUE(requests().isEmpty());
}

// The snapshot copies the proxy folder of one root to the main cache folder of another. It
// replaces that folder as a whole, but only when there is something to put there.
TEST_F(ParametricInstanceManagerTest, ASnapshotMakesTheProxyEntriesTheCacheOfAnotherRoot)
{
    const std::wstring other = m_dir.filePath("other/").toStdWString();
    oriv::test::writeText(m_dir.filePath("other/ParametricModelCache/old.sff"), "SFF0");
    // No proxy entries yet: nothing changes.
    EXPECT_TRUE(ParametricInstanceManager::createSnapshot(m_dir.filePath("cache/").toStdWString(), other));
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath("other/ParametricModelCache/old.sff")));

    ASSERT_FALSE(m_manager->getSFF(L"Block", L"B-1", pimTestObject(R"({"Length": 2.5})"), nullptr, false, nullptr,
                                   nullptr).empty());
    EXPECT_TRUE(ParametricInstanceManager::createSnapshot(m_dir.filePath("cache/").toStdWString(), other));
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("other/ParametricModelCache/old.sff")));
    // One generated instance has two proxy files, and these two are all the other cache holds now.
    EXPECT_EQ(QDir(m_dir.filePath("other/ParametricModelCache")).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(ParametricInstanceManager::clearSnapshot(other));
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("other/ParametricModelCache")));
}

// One instance is made alone and once more in a batch, each in its own cache root, and the proxy
// file names are compared. The names are hashes, so any difference in how the two paths build the
// key shows as different lists.
TEST_F(ParametricInstanceManagerTest, AnInstanceHasOneProxyNameWhetherAskedAloneOrInABatch)
{
    // A texture size that rounds: the proxy key's assembly appendix is rounded in both paths.
    kvon::AssemblyGenerationInfo assembly;
    assembly.volumeType = "Solid";
    kvon::PartGenerationInfo part;
    part.partName = L"Top";
    kvon::TextureGenerationInfo texture;
    texture.width = 1.23456;
    texture.height = 0.98765;
    part.textureInfos.push_back(texture);
    assembly.partInfos.push_back(part);
    const Dom params = pimTestObject(R"({"Length": 7.25})");
    // QDir sorts entries by name unless told otherwise, so the lists of two roots can be compared
    // directly.
    const auto proxies = [this](const char* root) {
        return QDir(m_dir.filePath(QString::fromLatin1(root) + "/ParametricModelCache/proxy")).entryList(QDir::Files);
    };
    ASSERT_FALSE(m_manager->getSFF(L"Block", L"B-1", params, nullptr, false, &assembly, nullptr).empty());
    // A separate cache root is needed: in the first one the batch would be a cache hit and would
    // build no proxy of its own.
    ParametricInstanceManager batch(m_dir.filePath("model/").toStdWString(), m_dir.filePath("library").toStdWString(),
                                    m_dir.filePath("batch/").toStdWString());
    batch.setContentDomain(L"TestStructure");
    const auto paths = batch.getMultipleSFF(L"Block", L"B-1", {params}, {params}, Dom(), {&assembly}, false);
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_TRUE(isSff(paths[0]));
    // Guards the next comparison, which two empty folders would pass as well.
    EXPECT_EQ(proxies("cache").size(), 2);
    EXPECT_EQ(proxies("batch"), proxies("cache"));
}

// An export already made is served without a name, and none is asked for;
// a family's catalogue keeps its parts in this manager's cache folder.
TEST_F(ParametricInstanceManagerTest, AnExistingExportIsServedWithoutANameAndCataloguesShareTheCacheFolder)
{
    const std::wstring made = m_manager->cacheFolder() + L"made.sat";
    oriv::test::writeText(QString::fromStdWString(made), "sat");
    const Dom params = pimTestObject(R"({"Length": 2.0})");
    // The export is found by its file name in the cache folder; size and parameters play no part
    // once the file exists.
    EXPECT_EQ(m_manager->getSAT(L"", L"", params, L"made.sat", nullptr), made);
    EXPECT_EQ(m_manager->getSAT(L"", L"", params, L"missing.sat", nullptr), L"");
    EXPECT_TRUE(requests().isEmpty());

    const auto catalogs = m_manager->getCatalogManager(L"TestStructure");
    ASSERT_TRUE(catalogs);
    EXPECT_EQ(catalogs->CacheFolder(), m_manager->cacheFolder());
}

// A family's flags and placement belong to its parts' keys; a family
// without them adds nothing.
TEST_F(ParametricInstanceManagerTest, AFamilysFlagsAndPlacementEnterItsKeys)
{
    // The family catalogue reads the model's own library.
    oriv::test::writeText(m_dir.filePath("model/") + QString::fromWCharArray(kvon::UNVER_CONTENT_PATH)
                              + QStringLiteral("Parts/TestStructure/Turned/Turned.PraxItem"),
                          R"({
  "GlobalName": "Turned", "ContentDomain": "TestStructure",
  "EmbeddedData": {
    "PartFamilyId": "Turned", "LengthUnit": "mm", "FlipYZ": true, "InvertUp": false,
    "Transform": {"Rotation": [0, 0, 90.00042], "Translation": [0, 0, 0]},
    "PartRecords": [{"PartSizeId": "T-1", "GeometryParamValues": {"Length": 2000}}]
  }
})");
    // A flag given as false is still written, and the rotation is rounded, so 90.00042 becomes 90
    // and tiny deviations in a family file do not split the cache.
    EXPECT_EQ(m_manager->AppendPartFamilyHashParameters(L"a=1", L"Turned", false),
              L"a=1,FlipYZ=true,InvertUp=false,RotationX=0,RotationY=0,RotationZ=90");
    EXPECT_EQ(m_manager->AppendPartFamilyHashParameters(L"a=1", L"Block", false), L"a=1");
    // An unknown family is no error here: the text comes back as it was passed.
    EXPECT_EQ(m_manager->AppendPartFamilyHashParameters(L"a=1", L"NoSuchFamily", true), L"a=1");
}

// The manager a catalogue hands out is the local kind, which rounds parameter values to three
// decimals before it builds the key: 3.00041 and 3.00012 both become 3 and meet in one file.
TEST_F(ParametricInstanceManagerTest, TheCatalogueKeysItsPartsByRoundedValues)
{
    const std::wstring folder = m_dir.filePath("catalogue/").toStdWString();
    kvon::ParametricPartCatalog::CatalogManager catalogs(folder, m_dir.filePath("library").toStdWString(), folder,
                                                         L"TestStructure");
    const std::shared_ptr<ParametricInstanceManager> manager = catalogs.GetParametricManager();
    ASSERT_TRUE(std::dynamic_pointer_cast<LocalParametricInstanceManager>(manager));
    // The catalogue keeps its manager, so repeated calls share one object.
    EXPECT_EQ(catalogs.GetParametricManager(), manager);
    EXPECT_EQ(manager->getContentDomain(), L"TestStructure");
    // Values that differ only past the rounding are one part: one request, one file.
    const std::wstring a =
        manager->getSFF(L"Block", L"B-1", pimTestObject(R"({"Length": 3.00041})"), nullptr, false, nullptr, nullptr);
    const std::wstring b =
        manager->getSFF(L"Block", L"B-1", pimTestObject(R"({"Length": 3.00012})"), nullptr, false, nullptr, nullptr);
    EXPECT_TRUE(isSff(a));
    EXPECT_EQ(a, b);
    // Checked before the base manager is used, since its two calls add requests of their own to
    // the same log.
    EXPECT_EQ(requests().size(), 1);
    // The base manager keeps them apart.
    EXPECT_NE(m_manager->getSFF(L"Block", L"B-1", pimTestObject(R"({"Length": 3.00041})"), nullptr, false, nullptr,
                                nullptr),
              m_manager->getSFF(L"Block", L"B-1", pimTestObject(R"({"Length": 3.00012})"), nullptr, false, nullptr,
                                nullptr));
}

TEST(ParametricLibraries, AModelsCatalogueFindsTheShippedFamiliesThroughItsLibrary)
{
    using ContentManagement::ContentManager;
    QTemporaryDir model;
    // The top library is shared by the whole process, so the old one is kept and put back at the
    // end for the tests that follow.
    const auto previous = ContentManager::Instance().top();
    ContentManager::Instance().setTop(std::make_shared<ContentManagement::ContentLibrary>(
        QStringLiteral(ORIV_SHIPPED_LIBRARY).toStdWString(), std::wstring(), nullptr));
    const std::wstring folder = QDir(model.path()).filePath("m/").toStdWString();
    // The model folder is new and holds no families, so the definition found below must come
    // through the shipped library set as top.
    kvon::ParametricPartCatalog::CatalogManager catalogs(folder, folder, folder, L"DrainageStructure");
    const auto parts = catalogs.PartsManager();
    ASSERT_TRUE(parts);
    EXPECT_TRUE(parts->getPartDefinitionById("GrateInlet").isValid());
    // The model's library is registered once and found again.
    EXPECT_EQ(ContentManager::Instance().getLibrary(folder + kvon::UNVER_CONTENT_PATH, false), parts->library());
    // A relative folder gets no library.
    EXPECT_FALSE(ContentManager::Instance().getLibrary(L"unversioned/content/", true));
    // Without this the process-wide registry would keep a library for a temporary folder that is
    // deleted when the test ends.
    ContentManager::Instance().unregisterLibrary(folder + kvon::UNVER_CONTENT_PATH);
    ContentManager::Instance().setTop(previous);
}

} // namespace
