/*
 * Sends requests to a GeneratorBackend as Dom objects and checks the replies together with the
 * files on disk. The fixture gives each of its tests a fresh folder with the Block family, used as
 * cache and resources, and a second folder outside it where nothing may be written. request builds
 * a good request that the tests then alter; a refusal is expected as a false Result with its
 * reason in the Body's Exception. The tests after the fixture's cover the splitting of parameter
 * texts and the reading of an XML configuration.
 */
#include "GeneratorFixture.h"

#include <ParametricGenerator/GeneratorBackend.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using kvon::Dom;
using kvon::ParametricGenerator::GeneratorBackend;

namespace {

class GeneratorBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        oriv::test::writeBlockFamily(m_dir.path());
    }

    // With the action SFF this succeeds as it stands, so a test that alters one field knows what
    // caused a failure.
    Dom request(const std::string& action, const std::string& params = std::string()) const
    {
        Dom r = Dom::Object();
        r["Action"] = action;
        Dom& body = r["Body"];
        body["Units"] = "m";
        body["Target"] = target("part");
        body["ResourcesFolder"] = m_dir.path().toStdString();
        body["ModelFolder"] = "";
        body["Params"] = params;
        body["Name"] = "Block";
        body["sizeId"] = "B-1";
        body["ContentDomain"] = "TestStructure";
        return r;
    }

    // An absolute path in the test's folder. The extension is added here, so names come without it
    // and may hold a subfolder, as in "out/part".
    std::string target(const std::string& name) const { return m_dir.filePath(QString::fromStdString(name)).toStdString() + ".sff"; }

    // The folders the application gives the worker: the test's folder is
    // its cache and its resources.
    GeneratorBackend::Folders folders() const { return {{m_dir.path()}, {}, {m_dir.path()}}; }

    QTemporaryDir m_dir;
    QTemporaryDir m_outside;
    // Declared after m_dir, because folders() reads the path of m_dir while this member is
    // initialised.
    GeneratorBackend m_backend{QStringList(), folders()};
};

TEST_F(GeneratorBackendTest, GeometryFollowsTheSizeAndItsOverrides)
{
    // The maxima follow from the recipe: x is Length, y is half of Width, and z is Height plus the
    // cylinder's 0.1. Width=1 with Height=0.5 thus gives 2.0, 0.5 and 0.6. Overrides are in the
    // request's metres, and names the family does not have change nothing.
    struct Case {
        const char* params;
        double max[3];
    } cases[] = {
        {"", {2.0, 0.25, 0.4}}, // millimetre defaults in metres, the cylinder on top
        {"Length=3.5", {3.5, 0.25, 0.4}},
        {"Width=1,Height=0.5", {2.0, 0.5, 0.6}},
        {"Unknown=7,Name=text", {2.0, 0.25, 0.4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        const Dom reply = m_backend.handle(request("SFF", c.params));
        ASSERT_TRUE(reply["Result"].asBool()) << reply.ToJson();
        const Dom& box = reply["Body"]["BoundingBox"];
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(box["Max"][i].asDouble(), c.max[i], 1e-6);
        // The box is centred on y, so its minimum mirrors its maximum.
        EXPECT_NEAR(box["Min"][1].asDouble(), -c.max[1], 1e-6);
        EXPECT_NEAR(reply["Body"]["RefPoints"]["P1"][0].asDouble(), c.max[0], 1e-6);
        EXPECT_EQ(reply["Body"]["Parameters"]["Count"].asDouble(), 3.0); // no length: not scaled
    }
    // The cases share one target, so a single file is left to look at.
    QFile file(QString::fromStdString(target("part")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("SFF0"));
    EXPECT_TRUE(bytes.contains("Concrete"));
    EXPECT_TRUE(bytes.contains("Steel"));
}

TEST_F(GeneratorBackendTest, SectionSeriesChainsFromTheSizeDefaults)
{
    Dom r = request("MA2D");
    // The list in MultiParams takes the place of the single text.
    r["Body"].remove("Params");
    for (const char* p : {"Width=1", "Height=0.5", "Width=0.2"})
        r["Body"]["MultiParams"].append(Dom(p));
    const Dom reply = m_backend.handle(r);
    ASSERT_TRUE(reply["Result"].asBool()) << reply.ToJson();
    ASSERT_EQ(reply["Body"].size(), 3u);
    // An entry changes the values left by the one before it, and the first those of the size:
    // Width=1 keeps the height 0.3, Height=0.5 keeps the width 1, and Width=0.2 keeps the height
    // 0.5.
    const double expected[3][2] = {{0.5, 0.3}, {0.5, 0.5}, {0.1, 0.5}}; // half width, height
    for (int i = 0; i < 3; ++i) {
        // Point 2 is the corner at HalfWidth and Height, so one point shows both values.
        const Dom& corner = reply["Body"][i]["Sections"][0]["Points"][2];
        EXPECT_NEAR(corner[0].asDouble(), expected[i][0], 1e-9) << i;
        EXPECT_NEAR(corner[1].asDouble(), expected[i][1], 1e-9) << i;
    }
    // A2D answers with a single object, its Sections directly in the Body, where MA2D answers with
    // a list.
    const Dom single = m_backend.handle(request("A2D", "Width=1"));
    ASSERT_TRUE(single["Result"].asBool());
    EXPECT_EQ(single["Body"]["Sections"][0]["Name"].asString(), "Block");
}

TEST_F(GeneratorBackendTest, FailuresAnswerFalseWithTheirReasonAndLeaveNoFile)
{
    // A case spoils one field of a good request; exception is a part of the expected reason, not
    // its whole text.
    struct Case {
        const char* name;
        std::function<void(Dom&)> change;
        const char* exception;
    } cases[] = {
        {"unknown action", [](Dom& r) { r["Action"] = "Nope"; }, "unknown action"},
        {"unknown size", [](Dom& r) { r["Body"]["sizeId"] = "B-9"; }, "no size B-9"},
        {"climbing name", [](Dom& r) { r["Body"]["Name"] = "../Block"; }, "not a plain name"},
        {"climbing domain", [](Dom& r) { r["Body"]["ContentDomain"] = ".."; }, "not a plain name"},
        {"missing family", [](Dom& r) { r["Body"]["Name"] = "Other"; }, "no family Other"},
        {"relative target", [](Dom& r) { r["Body"]["Target"] = "part.sff"; }, "no .sff file"},
        {"other extension", [this](Dom& r) { r["Body"]["Target"] = target("part") + ".txt"; }, "no .sff file"},
        {"outside the cache", [this](Dom& r) { r["Body"]["Target"] = m_outside.filePath("part.sff").toStdString(); },
         "no .sff file of the worker's cache folder"},
        {"climbing target", [this](Dom& r) { r["Body"]["Target"] = m_dir.path().toStdString() + "/../part.sff"; },
         "no .sff file"},
        {"target no text", [](Dom& r) { r["Body"]["Target"] = 5; }, "no .sff file"},
        {"foreign model folder", [](Dom& r) { r["Body"]["ModelFolder"] = "/etc"; }, "ModelFolder \"/etc\" is not one"},
        {"foreign resources folder", [](Dom& r) { r["Body"]["ResourcesFolder"] = QDir::tempPath().toStdString(); },
         "is not one the worker was given"},
        {"resources folder no text", [](Dom& r) { r["Body"]["ResourcesFolder"] = 1; }, "is no text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dom r = request("SFF");
        c.change(r);
        const Dom reply = m_backend.handle(r);
        EXPECT_FALSE(reply["Result"].asBool());
        EXPECT_NE(reply["Body"]["Exception"].asString().find(c.exception), std::string::npos)
            << reply["Body"]["Exception"].asString();
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(target("part"))));
    }
    // The target outside the cache must be refused before anything is created there.
    EXPECT_TRUE(QDir(m_outside.path()).isEmpty());
}

TEST_F(GeneratorBackendTest, RequestsWithoutAnActionAreAnsweredWithAnError)
{
    // The action is missing, empty, a number, null or a list, or the request is no object at all;
    // the reason is the same for all of them.
    for (const char* text : {"{}", R"({"Action":""})", R"({"Action":5})", R"({"Action":null})", "[1,2]", "7",
                             R"({"Action":["SFF"],"Body":{}})"}) {
        SCOPED_TRACE(text);
        const Dom reply = m_backend.handle(Dom::FromJson(text));
        EXPECT_FALSE(reply["Result"].asBool(true));
        EXPECT_EQ(reply["Body"]["Exception"].asString(), "the request names no action");
    }
    EXPECT_FALSE(m_backend.stopRequested());
}

// A link at the target or on its way is refused, never written through.
TEST_F(GeneratorBackendTest, LinksInTheCacheAreNotWrittenThrough)
{
    const QString text = m_outside.filePath(QStringLiteral("notes.txt"));
    oriv::test::writeText(text, "keep me");
    ASSERT_TRUE(QFile::link(text, m_dir.filePath(QStringLiteral("linked.sff"))));
    ASSERT_TRUE(QFile::link(m_outside.path(), m_dir.filePath(QStringLiteral("out"))));
    // linked.sff is itself a link to a file, while out/part.sff passes through a linked folder.
    // Both paths look as if they were inside the cache and lead out of it only on disk.
    for (const std::string name : {"linked", "out/part"}) {
        SCOPED_TRACE(name);
        Dom r = request("SFF");
        r["Body"]["Target"] = target(name);
        const Dom reply = m_backend.handle(r);
        EXPECT_FALSE(reply["Result"].asBool(true));
        EXPECT_NE(reply["Body"]["Exception"].asString().find("cannot write"), std::string::npos)
            << reply["Body"]["Exception"].asString();
    }
    // The reply alone would not show a write through a link, so the linked text, the link itself
    // and the outside folder are checked too.
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep me"));
    EXPECT_TRUE(QFileInfo(m_dir.filePath(QStringLiteral("linked.sff"))).isSymLink());
    EXPECT_EQ(QDir(m_outside.path()).entryList(QDir::Files), QStringList{QStringLiteral("notes.txt")});
}

TEST_F(GeneratorBackendTest, ARecipeOverTheLimitIsSaidToBeTooLarge)
{
    QByteArray recipe = oriv::test::blockRecipe();
    // Spaces after the closing brace keep the JSON valid, so only the size can be the reason: 4
    // MiB of them plus the recipe is just over the limit.
    recipe.append(QByteArray(4 * 1024 * 1024, ' '));
    oriv::test::writeBlockFamily(m_dir.path(), recipe);
    const Dom reply = m_backend.handle(request("SFF"));
    EXPECT_FALSE(reply["Result"].asBool(true));
    EXPECT_NE(reply["Body"]["Exception"].asString().find("recipe geom.halvor for Block is larger than 4 MiB"),
              std::string::npos)
        << reply["Body"]["Exception"].asString();
}

TEST_F(GeneratorBackendTest, AFailedBatchRemovesTheFilesItWrote)
{
    // A file there before the request is written over but stays.
    oriv::test::writeText(QString::fromStdString(target("before")), "old");
    Dom r = request("MSFF");
    r["Body"]["Target"] = "*";
    // The two good entries stand before the bad one, so a batch working in order has written their
    // files when it fails.
    for (const char* name : {"before", "first"}) {
        Dom entry = Dom::Object();
        entry["Target"] = target(name);
        entry["Params"] = "Length=1";
        r["Body"]["MultiRequestBody"].append(entry);
    }
    Dom second = Dom::Object();
    second["Target"] = "relative.sff";
    second["Params"] = "Length=2";
    r["Body"]["MultiRequestBody"].append(second);
    const Dom reply = m_backend.handle(r);
    EXPECT_FALSE(reply["Result"].asBool());
    EXPECT_EQ(reply["Body"]["Target"].asString(), "relative.sff");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(target("first"))));
    // Only its existence is checked, since the batch may have replaced the old text.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(target("before"))));
    // Without "before" the entries move down by one: index 1 is now the one with the relative
    // target, which gets a good target next. Its Length=2 is the maximum of 2.0 expected below.
    r["Body"]["MultiRequestBody"].removeAt(0);

    r["Body"]["MultiRequestBody"][1]["Target"] = target("second");
    const Dom good = m_backend.handle(r);
    ASSERT_TRUE(good["Result"].asBool()) << good.ToJson();
    ASSERT_EQ(good["Body"].size(), 2u);
    EXPECT_NEAR(good["Body"][1]["BoundingBox"]["Max"][0].asDouble(), 2.0, 1e-9);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(target("first"))));
}

TEST_F(GeneratorBackendTest, BadRecipesAreNamedInTheReply)
{
    // The reason has to lead to the mistake: it quotes the unknown shape type or variable name, or
    // says which value is wrong. A division by zero counts as no usable value.
    struct Case {
        const char* recipe;
        const char* exception;
    } cases[] = {
        {"{", "the recipe of Block"},
        {R"({"Shapes": [{"Type": "Cone"}]})", "unknown shape type \"Cone\""},
        {R"({"Shapes": [{"Type": "Box", "Min": [0, 0, 0], "Max": ["Lenght", 1, 1]}]})", "\"Lenght\""},
        {R"({"Shapes": [{"Type": "Box", "Min": [0, 0], "Max": [1, 1, 1]}]})", "needs 3 coordinates"},
        {R"({"Shapes": [{"Type": "Cylinder", "Center": [0, 0, 0], "Radius": 0, "Height": 1}]})", "radius above 0"},
        {R"({"Shapes": [{"Type": "Box", "Min": [0, 0, 0], "Max": ["1/0", 1, 1]}]})", "no usable value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        // Writes the family over that of the previous case. The same backend serves them all, so a
        // recipe kept from an earlier request would give the wrong reason.
        oriv::test::writeBlockFamily(m_dir.path(), c.recipe);
        const Dom reply = m_backend.handle(request("SFF"));
        EXPECT_FALSE(reply["Result"].asBool());
        EXPECT_NE(reply["Body"]["Exception"].asString().find(c.exception), std::string::npos)
            << reply["Body"]["Exception"].asString();
    }
}

TEST(GeneratorParams, SeparatorsEscapedByABackslashStayInTheirValue)
{
    // The doubled backslashes are single ones in the text, so b\,c=x\=y gives the key "b,c" and
    // the value "x=y". The empty piece between two commas and =5, which has no key, are dropped;
    // d= keeps an empty value, and only the first plain equals sign splits, so e holds "1=2".
    const auto pairs = GeneratorBackend::ParseParams("a=1,b\\,c=x\\=y,,d=,=5,e=1=2");
    const std::map<std::string, std::string> expected{{"a", "1"}, {"b,c", "x=y"}, {"d", ""}, {"e", "1=2"}};
    EXPECT_EQ(pairs, expected);
}

} // namespace

#include <Styles/parametric/StavroCoreEngineConfig.h>

namespace {

// The version and the key form the last two parts of the registry key, here 2.0 and K1. An empty
// version leaves the registry key empty though the key is still read; another root element or
// broken XML leaves both empty.
TEST(StavroCoreEngineConfig, ReadsItsTextsAndFormsTheRegistryKey)
{
    QTemporaryDir dir;
    struct Case {
        const char* xml;
        const wchar_t* key;
        const wchar_t* registryKey;
    } cases[] = {
        {"<VornConfiguration><key>K1</key><client>C</client><clientversion>2.0</clientversion></VornConfiguration>",
         L"K1", L"SOFTWARE\\Corvane\\StavroEngine\\2.0\\K1"},
        {"<VornConfiguration><key>K1</key><clientversion></clientversion></VornConfiguration>", L"K1", L""},
        {"<Other><key>K1</key></Other>", L"", L""},
        {"<VornConfiguration><key>", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        const QString path = dir.filePath(QStringLiteral("Vorn.xml"));
        // The file is written over before the configuration is made from its path, so each case
        // reads its own text.
        oriv::test::writeText(path, c.xml);
        const kvon::StavroCoreEngineConfig config(path.toStdWString());
        EXPECT_EQ(config.key(), c.key);
        EXPECT_EQ(config.registryKey(), c.registryKey);
    }
}

} // namespace
