// The stack configuration: keys from the file's order, records placed after
// a neighbour, a file that round-trips, and an unreadable file kept aside.

#include <UIPlatform/API/impl/Stack/StackConfig.h>

#include "common/FuzzLoop.h"

#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using kvon::Dom;
using kvon::StackConfig;

// Builds a configuration document with one element for each tag, in the given order. "advanced" is
// the one tag marked collapsed, so tests can tell the flag was read.
Dom stackConfigTestFile(const std::vector<std::string>& tags)
{
    Dom dom = Dom::Object();
    // A reference into dom: what is appended through it ends up in the returned document.
    Dom& settings = dom["panelDefaultSettings"];
    settings.toArray();
    for (const std::string& tag : tags) {
        Dom element = Dom::Object();
        element["tag"] = Dom(tag);
        element["collapsed"] = Dom(tag == "advanced");
        settings.append(std::move(element));
    }
    return dom;
}

std::string stackConfigTestKey(const StackConfig& config, const std::string& tag)
{
    const StackConfig::PanelConfig* record = config.findPanelConfig(tag);
    // A missing record becomes a readable text, so a failed lookup shows as a plain mismatch
    // instead of reading through a null pointer.
    return record ? record->stackSortKey : std::string("<none>");
}

void stackConfigTestWrite(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // WriteOnly empties an existing file first. A failed ASSERT returns from this helper alone;
    // the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(StackConfigTest, KeysFollowTheFileOrder)
{
    // In the expected keys the element at index n/2 has "m", and the middles of the two halves
    // have "g" and "t". With eight tags, e has "m", c has "g" and g has "t"; a single tag has just
    // "m".
    const struct {
        std::vector<std::string> tags;
        std::vector<std::string> keys;
    } cases[] = {
        {{"geometry", "type", "advanced"}, {"g", "m", "t"}},
        {{"a", "b", "c", "d", "e", "f", "g", "h"}, {"b", "d", "g", "j", "m", "p", "t", "w"}},
        {{"only"}, {"m"}},
    };
    for (const auto& c : cases) {
        const StackConfig config(stackConfigTestFile(c.tags));
        // Fatal, so that the keys are not compared one by one when the number of records is
        // already wrong.
        ASSERT_EQ(config.getPanelConfigs().size(), c.tags.size());
        for (size_t i = 0; i < c.tags.size(); ++i)
            EXPECT_EQ(stackConfigTestKey(config, c.tags[i]), c.keys[i]) << c.tags[i];
    }
    const StackConfig config(stackConfigTestFile({"geometry", "type", "advanced"}));
    EXPECT_TRUE(config.findPanelConfig("advanced")->collapsed);
    EXPECT_FALSE(config.findPanelConfig("type")->collapsed);
}

TEST(StackConfigTest, WrongTypesAndDuplicatesTakeTheDefaults)
{
    // The number 7 is no usable tag and "yes" is no boolean, so the second element gets the empty
    // tag and is not collapsed. The bare 5 still takes a position: with three elements the first
    // key would be "g", not "d".
    const StackConfig config(Dom::FromJson(R"({"panelDefaultSettings":[
        {"tag":"first","collapsed":true}, {"tag":7,"collapsed":"yes"}, {"tag":"first","collapsed":false}, 5]})"));
    // Four elements take keys by position; the first "first" wins.
    EXPECT_EQ(stackConfigTestKey(config, "first"), "d");
    // The flag comes from the first record as well; the later duplicate says false.
    EXPECT_TRUE(config.findPanelConfig("first")->collapsed);
    ASSERT_NE(config.findPanelConfig(""), nullptr);
    // The second of the four positions, just after "d".
    EXPECT_EQ(stackConfigTestKey(config, ""), "g");
    EXPECT_FALSE(config.findPanelConfig("")->collapsed);

    // An object where the array belongs gives no records, just like the empty array below.
    EXPECT_TRUE(StackConfig(Dom::FromJson(R"({"panelDefaultSettings":{"tag":"x"}})")).getPanelConfigs().empty());
    EXPECT_TRUE(StackConfig(Dom::FromJson(R"({"panelDefaultSettings":[]})")).getPanelConfigs().empty());
}

TEST(StackConfigTest, InsertAfterPlacesBetweenNeighbours)
{
    StackConfig config(stackConfigTestFile({"a", "b", "c", "d", "e", "f", "g", "h"}));
    // The cases share one configuration and depend on their order. The second leaves "y" as the
    // largest key, which is why the third gets "z".
    const struct {
        const char* preceding;
        const char* tag;
        const char* key;
    } cases[] = {
        {"d", "afterD", "k"},        // between j and m
        {"h", "afterH", "y"},        // after the largest key
        {"missing", "atEnd", "z"},   // no such neighbour: after the largest
    };
    for (const auto& c : cases) {
        const StackConfig::PanelConfig* record = config.insertPanelConfigAfter(c.preceding, c.tag, true);
        ASSERT_NE(record, nullptr) << c.tag;
        EXPECT_EQ(record->stackSortKey, c.key) << c.tag;
        EXPECT_TRUE(record->collapsed);
    }
    // An existing tag keeps its record.
    EXPECT_EQ(config.insertPanelConfigAfter("a", "d", true), nullptr);
    // The refused insert neither moves the record nor takes over the collapsed flag that was
    // passed as true.
    EXPECT_EQ(stackConfigTestKey(config, "d"), "j");
    EXPECT_FALSE(config.findPanelConfig("d")->collapsed);

    // Braces are needed here: with parentheses the line would declare a function.
    StackConfig empty{Dom()};
    EXPECT_EQ(empty.findPanelConfig("any"), nullptr);
    // The first record of an empty configuration gets the same key as the only element of a file.
    EXPECT_EQ(empty.insertPanelConfigAfter("x", "first", false)->stackSortKey, "m");
}

TEST(StackConfigTest, SavedFileReadsBackInTheSameOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("StackConfig.json"));
    StackConfig config(stackConfigTestFile({"geometry", "type", "advanced"}));
    // Inserted last but placed second. The order read back below holds only if the records are
    // saved by key and not by time of insertion.
    config.insertPanelConfigAfter("geometry", "profile", false);
    ASSERT_TRUE(config.save(path.toStdWString()));

    const StackConfig read(path.toStdWString());
    EXPECT_FALSE(read.wasUnreadable());
    EXPECT_EQ(read.serialize(), config.serialize());
    // Kept in a variable so that the document lives as long as the reference taken from it on the
    // next line.
    const Dom serialized = read.serialize();
    const Dom& saved = serialized["panelDefaultSettings"];
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved[0]["tag"].asString(), "geometry");
    EXPECT_EQ(saved[1]["tag"].asString(), "profile");
    // "advanced" has moved from index 2 to 3 because of the inserted record, and took its flag
    // along.
    EXPECT_TRUE(saved[3]["collapsed"].asBool());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("StackConfig.json")})
        << "no temporary file is left behind";
}

TEST(StackConfigTest, MissingFileIsEmptyAndNotReported)
{
    QTemporaryDir dir;
    // The folder is new, so the file cannot exist. The result is as empty as for a broken file,
    // and wasUnreadable() tells the two apart.
    const StackConfig config(dir.filePath(QStringLiteral("StackConfig.json")).toStdWString());
    EXPECT_TRUE(config.getPanelConfigs().empty());
    EXPECT_FALSE(config.wasUnreadable());
    EXPECT_TRUE(config.getKeptAsidePath().empty());
}

TEST(StackConfigTest, UnreadableFileIsKeptAsideNotOverwritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("StackConfig.json"));
    // The array and the outer object are not closed, so the text does not parse.
    const QByteArray broken = R"({"panelDefaultSettings":[{"tag":"geometry"})";
    stackConfigTestWrite(path, broken);
    stackConfigTestWrite(path + QStringLiteral(".unreadable"), "an older one");

    StackConfig config(path.toStdWString());
    EXPECT_TRUE(config.wasUnreadable());
    EXPECT_TRUE(config.getPanelConfigs().empty());
    const QString aside = QString::fromStdWString(config.getKeptAsidePath());
    // The plain name is taken by the older file, so the next free number is used and neither file
    // is lost.
    EXPECT_EQ(aside, path + QStringLiteral(".unreadable-1"));
    QFile kept(aside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), broken);
    QFile older(path + QStringLiteral(".unreadable"));
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), "an older one");

    // The place is free again: a save writes a good file there.
    config.insertPanelConfigAfter(std::string(), "geometry", false);
    ASSERT_TRUE(config.save(path.toStdWString()));
    // The temporary configuration lives to the end of the statement, so the returned pointer is
    // still valid when it is compared.
    EXPECT_NE(StackConfig(path.toStdWString()).findPanelConfig("geometry"), nullptr);
}

TEST(StackConfigTest, UnreadableFileThatCannotMoveIsNeverWrittenOver)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("StackConfig.json"));
    stackConfigTestWrite(path, "not json");
    // Every name it could be kept under is taken by an earlier one.
    stackConfigTestWrite(path + QStringLiteral(".unreadable"), "old");
    // Together with the plain name this takes 1000 names, the last one ending in 999.
    for (int i = 1; i < 1000; ++i)
        stackConfigTestWrite(path + QStringLiteral(".unreadable-%1").arg(i), "old");

    StackConfig config(path.toStdWString());
    EXPECT_TRUE(config.wasUnreadable());
    EXPECT_TRUE(config.getKeptAsidePath().empty());

    config.insertPanelConfigAfter(std::string(), "geometry", false);
    // The broken file still lies at this path, so saving there is refused.
    EXPECT_FALSE(config.save(path.toStdWString()));
    // The folder has to exist, or the system could not resolve "x/.." in the path below.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("x")));
    EXPECT_FALSE(config.save((QDir(dir.path()).filePath(QStringLiteral("x/../StackConfig.json"))).toStdWString()))
        << "the same file by another spelling";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "not json");
    // Another place takes the configuration.
    EXPECT_TRUE(config.save(dir.filePath(QStringLiteral("Other.json")).toStdWString()));
}

// A link out of the folder is neither read nor written through, a FIFO is
// not waited on; both are kept aside and only logged: they are no model's
// files, so an open does not report them.
TEST(StackConfigTest, LinksAndFifosAreKeptAsideNotFollowed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("panels/StackConfig.json"));
    const QString victim = dir.filePath(QStringLiteral("outside/victim.json"));
    // The file outside is itself a valid configuration. If the link were followed, the tag "mine"
    // would be found and the check below would fail.
    const QByteArray victimBytes = QByteArray::fromStdString(stackConfigTestFile({"mine"}).ToJson());
    const std::pair<const char*, std::function<int()>> cases[] = {
        {"link to a file outside", [&] { return QFile::link(victim, path) ? 0 : -2; }},
        {"FIFO kept open",
         [&] {
             const QByteArray name = QFile::encodeName(path);
             // Holding the FIFO open for writing too means that a reader would wait for data
             // instead of seeing the end of the file. O_NONBLOCK keeps this open from waiting
             // itself.
             return ::mkfifo(name.constData(), 0600) == 0 ? ::open(name.constData(), O_RDWR | O_NONBLOCK) : -2;
         }},
    };
    // The result is dropped: it clears what earlier tests set aside, so the check in the loop sees
    // this test's files alone.
    kvon::SideFile::TakeSetAside();
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        // Without this the second case would find the first one's kept file and get a numbered
        // name.
        QDir(dir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("panels"))));
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("outside"))));
        stackConfigTestWrite(victim, victimBytes);
        const int keeper = make();
        ASSERT_NE(keeper, -2);

        StackConfig config(path.toStdWString());
        if (keeper >= 0)
            ::close(keeper);
        EXPECT_TRUE(config.wasUnreadable());
        EXPECT_EQ(config.findPanelConfig("mine"), nullptr);
        EXPECT_EQ(QString::fromStdWString(config.getKeptAsidePath()), path + QStringLiteral(".unreadable"));
        EXPECT_TRUE(kvon::SideFile::TakeSetAside().empty());

        config.insertPanelConfigAfter(std::string(), "geometry", false);
        ASSERT_TRUE(config.save(path.toStdWString()));
        // The save puts a file of its own at the path, and the file the link pointed to keeps its
        // bytes.
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        QFile kept(victim);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), victimBytes);
    }
}

TEST(StackConfigFuzz, Mutations)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("StackConfig.json"));
    // One compact file, one with indentation and line breaks, and one with a repeated tag and an
    // empty object.
    std::vector<QByteArray> seeds = {
        QByteArray::fromStdString(stackConfigTestFile({"geometry", "type", "advanced"}).ToJson()),
        QByteArray::fromStdString(stackConfigTestFile({"a", "b", "c", "d", "e", "f", "g", "h"}).ToJson("  ", "\n")),
        R"({"panelDefaultSettings":[{"tag":"x","collapsed":true},{"tag":"x"},{}]})",
    };
    oriv::test::FuzzOptions options;
    options.dictionary = {"\"panelDefaultSettings\"", "\"tag\"", "\"collapsed\"", "true", "false", "null", "[", "]",
                          "{", "}", ",", ":", "\"\""};
    // Every unreadable input is reported; the report is not what is tested here.
    const kvon::Log::Level level = kvon::Log::GetLevel();
    kvon::Log::SetLevel(kvon::Log::Error);
    oriv::test::fuzzLoop("StackConfig", seeds, [&](const QByteArray& input) {
        // The parser's own verdict, compared further down with what the file constructor reports
        // for the same bytes.
        bool ok = false;
        const Dom dom = Dom::FromJson(input.toStdString(), &ok);
        StackConfig config(dom);
        // Keys rise strictly with the file's order, so the saved order reads back.
        const StackConfig again(config.serialize());
        if (again.serialize() != config.serialize())
            ADD_FAILURE() << "round trip changed the order";
        // The result is not looked at; the insert just has to cope with whatever records the input
        // gave.
        config.insertPanelConfigAfter("geometry", "fuzzInserted", false);
        // The file path: unreadable inputs are moved aside, readable ones stay.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(input);
            file.close();
        }
        const StackConfig read(path.toStdWString());
        // The two flags must be opposites, so equal values are the error.
        if (read.wasUnreadable() == ok)
            ADD_FAILURE() << "unreadable flag disagrees with the parser";
        // Each unreadable input leaves a file behind. Without the removal the free names would run
        // out and later inputs could not be moved aside.
        if (!read.getKeptAsidePath().empty())
            QFile::remove(QString::fromStdWString(read.getKeptAsidePath()));
    }, options);
    // The level is global to the process, so it is put back for the tests that follow.
    kvon::Log::SetLevel(level);
}

} // namespace
