// Recently-used lists: updates, the limit, the stored form, and the cleaning
// of the model list.

#include "TestKvonApp.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

using namespace kapptest;

// Exercises the recently-used lists through the application's update, read and remove calls, and
// compares the results with the "MruLists" map in the user settings. Updates put the newest item
// first and are written to the settings at once. Reading the model list as a whole also cleans it
// and stores the result, so the order of the reads matters in the last test.
class KvonAppMruTest : public KvonAppTest {
protected:
    QStringList items(TestKvonApp& a, const char* name) { return a.GetMRUStringList(QString::fromLatin1(name)); }
};

TEST_F(KvonAppMruTest, UpdatesMoveRemoveAndCut)
{
    TestKvonApp& a = loadedApp();
    const QString list = QStringLiteral("Mru.Scripts");
    for (const char* s : {"a", "b", "c"})
        a.UpdateMRUList(list, QString::fromLatin1(s), 5, false);
    EXPECT_EQ(items(a, "Mru.Scripts"), (QStringList{"c", "b", "a"}));

    a.UpdateMRUList(list, QStringLiteral("a"), 5, false);
    EXPECT_EQ(items(a, "Mru.Scripts"), (QStringList{"a", "c", "b"})) << "moved, not copied";
    // "A" differs from "a", so it goes in front of a, c, b as a new item, and the limit of 2 then
    // cuts c and b.
    a.UpdateMRUList(list, QStringLiteral("A"), 2, false);
    EXPECT_EQ(items(a, "Mru.Scripts"), (QStringList{"A", "a"})) << "exact comparison; cut to the new limit";
    // With true as the last argument the call removes instead of adding, so an item that is not in
    // the list changes nothing.
    a.UpdateMRUList(list, QStringLiteral("zz"), 2, true);
    EXPECT_EQ(items(a, "Mru.Scripts"), (QStringList{"A", "a"}));
    a.UpdateMRUList(list, QStringLiteral("a"), 2, true);
    EXPECT_EQ(items(a, "Mru.Scripts"), (QStringList{"A"}));
    // The list holds only "A" here; "x" goes in front and the cut drops "A", not the item just
    // added.
    a.UpdateMRUList(list, QStringLiteral("x"), 0, false);
    EXPECT_EQ(items(a, "Mru.Scripts"), (QStringList{"x"})) << "a limit of 0 keeps one item";

    EXPECT_EQ(a.GetMRUItemAsString(list), QStringLiteral("x"));
    EXPECT_FALSE(a.GetMRUItem(QStringLiteral("Mru.None")).isValid());

    // A whole QStringList is one item of this list. The second update finds an equal value and
    // moves it, so the size stays 1.
    a.UpdateMRUList(QStringLiteral("Mru.Pairs"), QStringList{"x", "y"}, 3, false);
    a.UpdateMRUList(QStringLiteral("Mru.Pairs"), QStringList{"x", "y"}, 3, false);
    EXPECT_EQ(a.GetMRUList(QStringLiteral("Mru.Pairs")).size(), 1);

    a.RemoveMRUList(list);
    EXPECT_TRUE(items(a, "Mru.Scripts").isEmpty());
}

TEST_F(KvonAppMruTest, ListsAreWrittenThroughAndReadAtStartUp)
{
    folder->writeIdentity();
    folder->addResourceFolders();
    QVariantMap stored;
    stored.insert(QStringLiteral("Mru.Scripts"), QVariantList{"/s/one.js", "/s/two.js"});
    stored.insert(QStringLiteral("Broken"), QStringLiteral("not a list"));
    // The lists have to be in the settings before the application starts, since start-up is where
    // they are read.
    presetUserSettings({{QStringLiteral("MruLists"), stored}});

    TestKvonApp& a = makeApp();
    ASSERT_TRUE(a.LoadSettings());
    bool out = false;
    ASSERT_TRUE(a.initialize(out));
    EXPECT_EQ(items(a, "Mru.Scripts"), (QStringList{"/s/one.js", "/s/two.js"}));

    a.UpdateMRUList(QStringLiteral("Mru.Scripts"), QStringLiteral("/s/three.js"), 5, false);
    // No save is called between the update and this read, so the update itself must have written
    // the map.
    const QVariantMap written = a.UserSettings()->value(QStringLiteral("MruLists")).toMap();
    EXPECT_EQ(written.value(QStringLiteral("Mru.Scripts")).toStringList(),
              (QStringList{"/s/three.js", "/s/one.js", "/s/two.js"}));
    // The entry that held a string instead of a list is gone from the map once an update has
    // written it back.
    EXPECT_FALSE(written.contains(QStringLiteral("Broken")));
}

TEST_F(KvonAppMruTest, ModelListIsCleanedAndCoordinateSystemsSeeded)
{
    TestKvonApp& a = loadedApp();
    QTemporaryDir dir;
    const QString model = dir.filePath("City.sqlite");
    // Opening for writing creates an empty file, which is enough here: the list keeps a model that
    // exists under a .sqlite name without needing valid content.
    QFile(model).open(QIODevice::WriteOnly);
    const QString other = dir.filePath("Other.sqlite");
    QFile(other).open(QIODevice::WriteOnly);
    QFile(dir.filePath("notes.txt")).open(QIODevice::WriteOnly);
    QString backslashed = model;
    backslashed.replace('/', '\\');

    const QString cities = QStringLiteral("Mru.Cities");
    a.UpdateMRUList(cities, other, 8, false);
    a.UpdateMRUList(cities, dir.filePath("gone.sqlite"), 8, false);
    a.UpdateMRUList(cities, dir.filePath("notes.txt"), 8, false);
    // The comparison on update is exact, so this spelling and the next one both stay. Newest
    // first, the list is now the model, its upper-case backslashed form, notes.txt, gone.sqlite
    // and Other.sqlite; the limit of 8 cuts none of them.
    a.UpdateMRUList(cities, backslashed.toUpper(), 8, false);
    a.UpdateMRUList(cities, model, 8, false);
    // This has to come before GetMRUStringList(), which does the cleaning.
    EXPECT_EQ(a.GetMRUItemAsString(cities), model) << "reading the first item does not clean";
    EXPECT_EQ(a.getFirstExistingMRUModel(), model);

    // The older spelling of the same model, the missing file and the file
    // that is no model database go; the stored list follows.
    EXPECT_EQ(a.GetMRUStringList(cities), (QStringList{model, other}));
    // The shortened list is in the settings although only a read came before.
    EXPECT_EQ(a.UserSettings()->value(QStringLiteral("MruLists")).toMap().value(cities).toStringList(),
              (QStringList{model, other}));

    // Nothing was added to this list by the test, so its single entry comes from the application.
    const QList<QVariant>& systems = a.GetMRUList(QStringLiteral("Mru.CoordinateSystems"));
    ASSERT_EQ(systems.size(), 1);
    EXPECT_EQ(systems.first().toString(), QStringLiteral("LL84"));
}
