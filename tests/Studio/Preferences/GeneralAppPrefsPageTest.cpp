// The general preferences page: the folder moves of the model and tile
// caches on real folders, and the restart warnings.

#include "../StudioDocumentFixture.h"

#include <Studio/Preferences/GeneralAppPrefsPage.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using studiodoctest::StudioDocumentFixture;

// Works on real files in temporary folders, while a timer closes modal boxes, so no test waits for
// a person to answer.
class GeneralAppPrefsPageTest : public StudioDocumentFixture {
protected:
    // Makes the parent folders first, since QFile creates a file but not the directories above it.
    // A failed ASSERT leaves this helper, not the test that called it.
    static void put(const QString& path, const QByteArray& bytes = "tile")
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // cleanPath drops doubled and trailing slashes before one is added, so "/tmp/a//cache/"
    // becomes "/tmp/a/cache/".
    static std::wstring folder(const QString& path) { return (QDir::cleanPath(path) + "/").toStdWString(); }

    // Closes every modal box that shows, noting its text.
    void closeBoxes()
    {
        // The window owns the timer, so the ticks end with it. A modal box runs its own event loop
        // in which the timer still fires; start it before the call that may open a box, or that
        // call does not return.
        auto* timer = new QTimer(window);
        QObject::connect(timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                QStringList texts;
                for (QLabel* label : modal->findChildren<QLabel*>())
                    texts << label->text();
                // One entry per tick that finds a modal widget, its labels joined by '|'; the
                // tests use the list's size as the number of boxes.
                boxes << texts.join('|');
                modal->close();
            }
        });
        timer->start(20);
    }

    QStringList boxes;
};

TEST_F(GeneralAppPrefsPageTest, AModelCacheMoveWithoutRoomKeepsTheFolder)
{
    QTemporaryDir root;
    const QString from = root.filePath("cache");
    put(from + "/model/a.db", "data");
    // A sparse file as large as the free space: the cache and its 50 MiB margin do not fit.
    QFile big(from + "/model/huge.bin");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // resize() sets the length without writing data, so the free space stays about the same while
    // the cache to move now counts as at least all of it.
    ASSERT_TRUE(big.resize(QStorageInfo(root.path()).bytesAvailable()));
    big.close();
    const QString to = root.filePath("new");
    EXPECT_EQ(GeneralAppPrefsPage::moveModelCacheFolder(folder(from), folder(to), false), NotEnoughDiskSpace);
    EXPECT_TRUE(QFile::exists(from + "/model/a.db"));
    EXPECT_FALSE(QFile::exists(to + "/model/a.db"));
}

TEST_F(GeneralAppPrefsPageTest, AModelCacheMovesWithinAndAcrossFileSystems)
{
    QTemporaryDir root;
    // /dev/shm is another file system where it exists: the copy is checked before the old files go.
    QTemporaryDir other(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/prefsmove-XXXXXX") : QString());
    // An empty template makes QTemporaryDir use its default place under the system's temporary
    // folder, so without /dev/shm both passes run there.
    ASSERT_TRUE(other.isValid());
    for (const QString& to : {root.filePath("moved"), other.filePath("moved")}) {
        SCOPED_TRACE(to.toStdString());
        // The previous pass moved the cache away, so each pass builds it anew under the same name.
        const QString from = root.filePath("cache");
        put(from + "/m1/model.db", "model");
        put(from + "/m2/deep/x.bin", QByteArray(5000, 'x'));
        EXPECT_EQ(GeneralAppPrefsPage::moveModelCacheFolder(folder(from), folder(to), true), NoError);
        EXPECT_FALSE(QDir(from).exists());
        EXPECT_EQ(QFileInfo(to + "/m2/deep/x.bin").size(), 5000);
        EXPECT_TRUE(QFile::exists(to + "/m1/model.db"));
    }
    // A cache that never existed is moved at once.
    EXPECT_EQ(GeneralAppPrefsPage::moveModelCacheFolder(folder(root.filePath("none")), folder(root.filePath("n2")), true),
              NoError);
}

TEST_F(GeneralAppPrefsPageTest, ATileCacheMoveTakesOnlyTheCachesEntries)
{
    QTemporaryDir root;
    const QString marker = GeneralAppPrefsPage::tileCacheMarkerName();

    // A marked cache: its entries move, the old folder goes.
    const QString cache = root.filePath("tiles");
    // An empty file is enough as a marker. The documents folder below is built without one, and
    // that is the difference the test rests on.
    put(cache + "/" + marker, "");
    put(cache + "/0/1.tile");
    put(cache + "/index.db");
    GeneralAppPrefsPage::moveTileCacheFolder(folder(cache), folder(root.filePath("tiles2")));
    EXPECT_TRUE(QFile::exists(root.filePath("tiles2/0/1.tile")));
    EXPECT_TRUE(QFile::exists(root.filePath("tiles2/index.db")));
    // The marker travels too, so the new folder is itself a marked cache for a later move.
    EXPECT_TRUE(QFile::exists(root.filePath("tiles2/") + marker));
    EXPECT_FALSE(QDir(cache).exists());

    // A folder that is not the cache's keeps its files.
    const QString documents = root.filePath("documents");
    put(documents + "/letter.txt");
    GeneralAppPrefsPage::moveTileCacheFolder(folder(documents), folder(root.filePath("tiles3")));
    EXPECT_TRUE(QFile::exists(documents + "/letter.txt"));
    EXPECT_FALSE(QFile::exists(root.filePath("tiles3/letter.txt")));
}

TEST_F(GeneralAppPrefsPageTest, ANonEmptyUnmarkedTileFolderIsRefusedAndAMarkedOneTaken)
{
    QTemporaryDir root;
    put(root.filePath("busy/file.txt"));
    put(root.filePath("marked/") + GeneralAppPrefsPage::tileCacheMarkerName(), "");
    put(root.filePath("marked/0.tile"));
    GeneralAppPrefsPage page;
    auto* tiles = page.findChild<QLineEdit*>("leTileCacheFolder");
    // Needed before validate(): the refusal opens a modal box, which would hold the call until
    // something closes it.
    closeBoxes();
    QString message;
    tiles->setText(root.filePath("busy"));
    EXPECT_FALSE(page.validate(message));
    // The refusal is told in the box; the message the caller gets back stays empty.
    EXPECT_TRUE(message.isEmpty());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("This folder contains some files. Specify an empty folder.")) << boxes[0].toStdString();
    tiles->setText(root.filePath("marked"));
    EXPECT_TRUE(page.validate(message)) << message.toStdString();
}

TEST_F(GeneralAppPrefsPageTest, OkMovesTheTileCacheAndStoresTheLanguageForTheNextStart)
{
    QTemporaryDir root;
    const QString oldTiles = app->GetDefaultTileCachePath();
    put(oldTiles + "/0/2.tile");
    GeneralAppPrefsPage page;
    auto* tiles = page.findChild<QLineEdit*>("leTileCacheFolder");
    tiles->setText(root.filePath("newtiles"));
    QString message;
    ASSERT_TRUE(page.validate(message)) << message.toStdString();
    closeBoxes();
    EXPECT_TRUE(page.apply());
    EXPECT_TRUE(QFile::exists(root.filePath("newtiles/0/2.tile")));
    EXPECT_FALSE(QDir(oldTiles).exists());
    EXPECT_EQ(app->UserSettings()->value("UserTileCachePath").toString(), root.filePath("newtiles"));
    // Compares with the box's current entry instead of a fixed code, so the test holds for
    // whichever language is preselected.
    EXPECT_EQ(app->UserSettings()->value("UserLocaleOverride").toString(),
              page.findChild<QComboBox*>("comboBoxLang")->currentData().toString());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();

    // The proxy switch warns that it needs a restart, and stops warning when put back.
    auto* proxy = page.findChild<QCheckBox*>("cbProxySettings");
    auto* warning = page.findChild<QLabel*>("labelWarningProxy");
    proxy->click();
    // isHidden() and not isVisible(): the page is never shown, so isVisible() would be false for
    // the label in both states.
    EXPECT_FALSE(warning->isHidden());
    proxy->click();
    EXPECT_TRUE(warning->isHidden());
}

} // namespace
