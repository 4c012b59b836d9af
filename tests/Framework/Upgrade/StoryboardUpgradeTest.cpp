// Storyboards of older models brought to one file per storyboard.

#include "Framework/Document/DocumentTestSupport.h"

#include <Framework/Upgrade/StoryboardUpgrade.h>

#include <Oriv_Chronell/TimelineModel.h>
#include <Oriv_Chronell/TimelineModelQt.h>

#include <QDir>
#include <QFile>

using namespace doctest;

// The tests lay out old files with write(), run an upgrade on the folder that prepare() returns,
// and compare what stories() then lists. Paths are joined to that folder by plain concatenation,
// so its text has to end with a separator.
class StoryboardUpgradeTest : public DocumentTest {
protected:
    // A bound document whose timeline reads the model's "Stories/" folder.
    QString prepare()
    {
        loadedApp();
        TestDocument& d = boundDocument();
        const QString unver = QString::fromStdWString(d.GetUnverPath());
        d.GetTimeline()->setJsonFilesFolder(
            kvon::TimelineModelQt::DefaultJsonFilesFolder(unver.toStdString()), true);
        return unver;
    }
    // Makes the parent folders first and replaces an existing file. The QFile closes when the
    // helper returns, so the content is on disk before the upgrade reads it. A failed ASSERT_TRUE
    // leaves only this helper; the calling test runs on.
    static void write(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static QStringList stories(const QString& unver)
    {
        // Sorted by name so that lists can be compared directly. A folder that does not exist
        // gives an empty list.
        return QDir(unver + QStringLiteral("Stories")).entryList(QDir::Files, QDir::Name);
    }
};

// Both upgrades answer true when they find no old data, and neither may create the folder as a
// side effect. It is removed first so that its absence afterwards means something.
TEST_F(StoryboardUpgradeTest, NothingToUpgradeWritesNothing)
{
    const QString unver = prepare();
    QDir(unver + QStringLiteral("Stories")).removeRecursively();
    EXPECT_TRUE(kvon::StoryboardUpgrade::upgradeStoryboardData(unver, doc.get()));
    EXPECT_TRUE(kvon::StoryboardUpgrade::upgradeFromPelmara(unver, doc.get()));
    EXPECT_FALSE(QDir(unver + QStringLiteral("Stories")).exists());
}

// Comparing the whole folder listing checks several things at once: there is one file for each of
// a1 and b2, and both Storyboards.json and the thumbnail are gone.
TEST_F(StoryboardUpgradeTest, SingleFileIsSplitAndThumbnailsGo)
{
    const QString unver = prepare();
    const QString prefix = QString::fromStdString(kvon::TimelineModel::GetThumbnailFilePrefix());
    write(unver + QStringLiteral("Stories/Storyboards.json"),
          R"({"storyboards": [{"id": "a1", "name": "Tour"}, {"id": "b2", "name": "Flight"}]})");
    write(unver + QStringLiteral("Stories/") + prefix + QStringLiteral("a1.png"), "png");

    EXPECT_TRUE(kvon::StoryboardUpgrade::upgradeStoryboardData(unver, doc.get()));
    EXPECT_EQ(stories(unver), (QStringList{QString::fromStdString(kvon::TimelineModel::StoryboardFilename("a1")),
                                           QString::fromStdString(kvon::TimelineModel::StoryboardFilename("b2"))}));
    // Recorded and flushed: the upgrade cannot be undone.
    EXPECT_EQ(doc->UndoMessage(), nullptr);
}

// An unreadable old file must not keep the model from opening, so the upgrade logs one message and
// still answers true. The file is renamed rather than deleted: its content is kept, and a later
// run no longer finds it as Pelmara.xml.
TEST_F(StoryboardUpgradeTest, UnreadableLegacyFileIsSetAsideAndTheModelGoesOn)
{
    const QString unver = prepare();
    write(unver + QStringLiteral("Pelmara.xml"), "<Storyboard/>");
    kapptest::LogCapture log;
    EXPECT_TRUE(kvon::StoryboardUpgrade::upgradeFromPelmara(unver, doc.get()));
    EXPECT_EQ(log.count(4, QStringLiteral("Failed to upgrade storyboards from Pelmara.xml to json files.")), 1);
    EXPECT_FALSE(QFile::exists(unver + QStringLiteral("Pelmara.xml")));
    EXPECT_TRUE(QFile::exists(unver + QStringLiteral("Pelmara.xml.unreadable")));
}

// The new file name comes from the storyboard's id, t1, not from its name "Tour" or the old file
// name. The file for v1 already has the right name and stays.
TEST_F(StoryboardUpgradeTest, FilesOfOldNamesAreRewrittenUnderTheirStoryboardNames)
{
    const QString unver = prepare();
    const QString kept = QString::fromStdString(kvon::TimelineModel::StoryboardFilename("v1"));
    write(unver + QStringLiteral("Stories/old tour.json"), R"({"id": "t1", "name": "Tour"})");
    write(unver + QStringLiteral("Stories/") + kept, R"({"id": "v1", "name": "Valid"})");

    EXPECT_TRUE(kvon::StoryboardUpgrade::upgradeStoryboardData(unver, doc.get()));
    // Listed by name: the rewritten file sorts before the kept one.
    EXPECT_EQ(stories(unver),
              (QStringList{QString::fromStdString(kvon::TimelineModel::StoryboardFilename("t1")), kept}));
    EXPECT_EQ(doc->UndoMessage(), nullptr);
}

// The storyboards go to a folder that cannot be made (a file stands in its
// way): the save fails, and every old file is still there, unchanged.
TEST_F(StoryboardUpgradeTest, AFailedSaveLeavesTheOldFilesInPlace)
{
    struct Case {
        const char* name;
        QString file;
        QByteArray content;
        const char* log;
    };
    const Case cases[] = {
        {"single file", QStringLiteral("Stories/Storyboards.json"),
         R"({"storyboards": [{"id": "a1", "name": "Tour"}]})",
         "Failed to upgrade storyboards and split them into multiple json files."},
        {"old names", QStringLiteral("Stories/old tour.json"), R"({"id": "t1", "name": "Tour"})",
         "Failed to upgrade storyboard data."},
    };
    const QString unver = prepare();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left; otherwise the Storyboards.json of the first case
        // would still be there when the second one runs.
        QDir(unver + QStringLiteral("Stories")).removeRecursively();
        write(unver + c.file, c.content);
        // A plain file called Blocked makes it impossible to create the folder Blocked/Stories/,
        // so the save fails without any change to access rights.
        write(unver + QStringLiteral("Blocked"), "a file, not a folder");
        doc->GetTimeline()->setJsonFilesFolder((unver + QStringLiteral("Blocked/Stories/")).toStdString(), false);

        kapptest::LogCapture log;
        EXPECT_FALSE(kvon::StoryboardUpgrade::upgradeStoryboardData(unver, doc.get()));
        EXPECT_EQ(log.count(4, QString::fromLatin1(c.log)), 1);
        // The old file must be the only one listed, so nothing half-written may remain beside it
        // either.
        EXPECT_EQ(stories(unver), QStringList{QFileInfo(c.file).fileName()});
        QFile file(unver + c.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.content);
    }
}
