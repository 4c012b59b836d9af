// Storyboards of older models brought to one file per storyboard.

#include "Framework/Document/DocumentTestSupport.h"

#include <Framework/Upgrade/StoryboardUpgrade.h>

#include <Oriv_Chronell/TimelineModel.h>
#include <Oriv_Chronell/TimelineModelQt.h>

#include <QDir>
#include <QFile>

using namespace doctest;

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
    static void write(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static QStringList stories(const QString& unver)
    {
        return QDir(unver + QStringLiteral("Stories")).entryList(QDir::Files, QDir::Name);
    }
};

TEST_F(StoryboardUpgradeTest, NothingToUpgradeWritesNothing)
{
    const QString unver = prepare();
    QDir(unver + QStringLiteral("Stories")).removeRecursively();
    EXPECT_TRUE(kvon::StoryboardUpgrade::upgradeStoryboardData(unver, doc.get()));
    EXPECT_TRUE(kvon::StoryboardUpgrade::upgradeFromPelmara(unver, doc.get()));
    EXPECT_FALSE(QDir(unver + QStringLiteral("Stories")).exists());
}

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

TEST_F(StoryboardUpgradeTest, UnreadableLegacyFileFailsAndStays)
{
    const QString unver = prepare();
    write(unver + QStringLiteral("Pelmara.xml"), "<Storyboard/>");
    kapptest::LogCapture log;
    EXPECT_FALSE(kvon::StoryboardUpgrade::upgradeFromPelmara(unver, doc.get()));
    EXPECT_EQ(log.count(4, QStringLiteral("Failed to upgrade storyboards from Pelmara.xml to json files.")), 1);
    EXPECT_TRUE(QFile::exists(unver + QStringLiteral("Pelmara.xml")));
}
