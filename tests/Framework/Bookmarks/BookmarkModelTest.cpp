/*
 * Exercises bookmarks stored as JSON files, one per bookmark, through loading, upgrading, editing,
 * listing and preview rendering. The first fixture puts a BookmarkModel over a stub document in a
 * temporary folder, so a test can write raw files, call the model and then check the files, the
 * log and the undo steps the stub recorded. A derived fixture loads three dated bookmarks and
 * watches the view model's list, where renames and removals show up after the event loop has
 * turned. The preview tests run over a real document view instead and compare the bytes of the
 * files before and after a refresh.
 */
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkModel.h>
#include <Framework/Bookmarks/BookmarkReaderWriter.h>
#include <Framework/Bookmarks/BookmarkViewModel.h>
#include <Framework/Bookmarks/UpdateBookmarkPreviews.h>
#include <Framework/KvonDocument.h>

#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_CoreAPI/UserNotificationDispatcher.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ViewPoint.h>
#include <UIPlatform/API/service/MainThreadImpl.h>

#include "common/LogCapture.h"
#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTemporaryDir>

using kvon::Bookmark;
using kvon::BookmarkModel;
using kvon::Dom;

namespace bookmarktest {

// A document whose unversioned folder is a temporary folder, recording the
// undo steps it is asked for.
class FolderDoc : public kvon::KvonDocument {
public:
    // The path is handed over with its trailing slash, because the fixture's folder() looks for
    // the model's files at this path plus "Bookmarks/".
    explicit FolderDoc(QString unver) : m_unver(std::move(unver)) {}
    kvon::MarrowUIWrapper* CreateStylesWrapper() override { return nullptr; }
    std::wstring GetUnverPath() const override { return m_unver.toStdWString(); }
    // Joins the text and the numeric type with a slash, so a step "Add bookmark" of type 1 is
    // recorded as "Add bookmark/1". Nothing is stored that could be undone; returning true tells
    // the caller that its step was accepted.
    bool UndoCheckpoint(const QString& text, kvon::UndoType type) override
    {
        steps << QString("%1/%2").arg(text).arg(int(type));
        return true;
    }
    // Goes into the same list as the checkpoints, so a test can check the order of the two: an
    // upgrade has to give its step first and "flush" after it.
    bool FlushUndoStack() override
    {
        steps << "flush";
        return true;
    }
    // Public so that tests can compare it as a whole and clear it between two phases.
    QStringList steps;

private:
    QString m_unver;
};

// A new fixture object, and with it a new temporary folder, is made for each test, so files and
// ids do not carry over. The Bookmarks folder does not exist at the start; write() or the model's
// first write creates it, and some tests rely on its absence.
class BookmarkModelTest : public ::testing::Test {
protected:
    // Runs after the members below are built, so the model already exists when this is called.
    void SetUp() override { oriv::test::app(); }

    QString folder() const { return dir.path() + "/unversioned/Bookmarks/"; }
    // Makes the folder on demand and replaces a file of the same name. The ASSERT returns from
    // this helper alone: a failed open is recorded as a fatal failure, but the calling test goes
    // on.
    void write(const QString& name, const QByteArray& content)
    {
        QDir().mkpath(folder());
        QFile file(folder() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Gives the text of a file holding one bookmark. The extra part is placed right after the
    // PreviewImage value, so it has to begin with a comma, as in `, "Panorama": false`. Arguments
    // are pasted in without escaping, and an empty version gives an empty Version string, not a
    // missing key.
    static QByteArray bookmarkFile(const char* version, const char* name, const char* id, const char* extra = "")
    {
        // The first operand has to be a QByteArray, since two plain character pointers cannot be
        // added. The three braces at the end close Bookmark, BookmarkModel and the outer object.
        return QByteArray(R"({"BookmarkModel": {"Version": ")") + version + R"(", "Bookmark": {"Name": ")" + name +
               R"(", "ID": ")" + id +
               R"(", "CameraPosition": {"x": 1, "y": 2, "z": 30}, "CameraTarget": {"x": 1, "y": 2, "z": 0},)"
               R"( "CameraUp": {"x": 0, "y": 1, "z": 0}, "PreviewImage": "iVBOR")" +
               extra + "}}}";
    }

    // The order of these three members matters: the document takes its path from the folder and
    // the model takes the document's address. Destruction runs the other way, so the model goes
    // first and the folder is removed last.
    QTemporaryDir dir;
    FolderDoc doc{dir.path() + "/unversioned/"};
    BookmarkModel model{&doc};
};

} // namespace bookmarktest

using bookmarktest::BookmarkModelTest;

// Five files cover one good bookmark, text that is no JSON, an older layout with a list and no
// Version, a Version without a Bookmark, and a name that does not end in .json. Loading still
// returns true although three of them cannot be used.
TEST_F(BookmarkModelTest, LoadKeepsReadableBookmarksAndSetsTheRestAside)
{
    write("a.json", bookmarkFile("2.2", "Entrance", "a"));
    write("broken.json", "{ not json");
    write("old.json", R"({"BookmarkModel": {"Bookmarks": []}})");
    write("empty.json", R"({"BookmarkModel": {"Version": "2.2"}})");
    write("notes.txt", "ignored");

    // Has to exist before load(), whose messages are checked at the end.
    oriv::test::LogCapture log;
    EXPECT_TRUE(model.load());
    ASSERT_EQ(model.count(), 1u);
    const Bookmark* entrance = model.getBookmark("a");
    ASSERT_NE(entrance, nullptr);
    EXPECT_EQ(model.getBookmarkByName("Entrance"), entrance);
    EXPECT_TRUE(entrance->isPanorama()) << "a missing Panorama reads as true";
    EXPECT_EQ(entrance->getViewPoint().eye, kvon::Vec3d(1, 2, 30));
    // Nothing the user made is deleted: each unreadable file is kept aside.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files),
              (QStringList{"a.json", "broken.json.unreadable", "empty.json.unreadable", "notes.txt",
                           "old.json.unreadable"}));
    EXPECT_TRUE(log.contains(L"broken.json could not be read"));
    EXPECT_TRUE(log.contains(L"The bookmarks format isn't supported anymore."));
    EXPECT_TRUE(log.contains(L"Failed to deserialize BookmarkModel."));
}

// Both files are older, in different ways: one has version 2.1 and an id unlike its file name, the
// other has an empty version and an empty id. Both must come out with the current version and the
// base name of the file as id, so "stale-id" becomes "first".
TEST_F(BookmarkModelTest, UpgradeRewritesOlderFilesInTheCurrentForm)
{
    write("first.json", bookmarkFile("2.1", "One", "stale-id", R"(, "Panorama": false)"));
    write("second.json", bookmarkFile("", "Two", ""));
    EXPECT_TRUE(model.upgrade());
    // Two files are rewritten under a single checkpoint, and the flush comes after it.
    EXPECT_EQ(doc.steps, (QStringList{"Upgrade bookmark/1", "flush"}));

    for (const char* name : {"first", "second"}) {
        const auto bookmark = kvon::BookmarkReaderWriter::FromJson((folder() + name + ".json").toStdWString());
        ASSERT_TRUE(bookmark) << name;
        EXPECT_EQ(bookmark->getVersion(), BookmarkModel::CurrentVersion());
        EXPECT_EQ(bookmark->getId(), name) << "the id is the file's name";
        EXPECT_TRUE(bookmark->getThumbnail().empty()) << "previews are rendered again";
        EXPECT_FALSE(bookmark->getCreationDate().empty());
    }
    // A missing Panorama reads as true, so the explicit false in first.json shows that the upgrade
    // carries the stored value over and does not fall back to the default.
    EXPECT_FALSE(kvon::BookmarkReaderWriter::FromJson((folder() + "first.json").toStdWString())->isPanorama());
}

// The upgrade judges the folder by one file. Here a.json is current, so b.json stays at version
// 1.0 and no step is recorded. A folder that does not exist counts as success.
TEST_F(BookmarkModelTest, UpgradeLeavesACurrentFolderAndSetsAsideAnUnreadableFirstFile)
{
    EXPECT_TRUE(model.upgrade()) << "no folder, nothing to do";
    write("a.json", bookmarkFile("2.2", "Current", "a"));
    write("b.json", bookmarkFile("1.0", "Older", "b"));
    EXPECT_TRUE(model.upgrade());
    EXPECT_TRUE(doc.steps.isEmpty()) << "the first file decides for the folder";

    // The first file that reads decides; the damaged one no longer blocks.
    write("0.json", "{ broken");
    // The name 0.json sorts before a.json, so the damaged file is met first. It is renamed, a.json
    // then decides as before, and again nothing is upgraded.
    EXPECT_TRUE(model.upgrade());
    EXPECT_TRUE(doc.steps.isEmpty());
    EXPECT_TRUE(QFile::exists(folder() + "0.json.unreadable"));
}

// Checks the written bytes as well as the parsed values, because a JSON parser accepts any line
// ends and indentation and would not notice a change of layout.
TEST_F(BookmarkModelTest, ANewBookmarkIsWrittenInTheCurrentFormWithTabsAndCrLf)
{
    const kvon::ViewPoint camera(kvon::Vec3d(1, 2, 30), kvon::Vec3d(1, 2, 0), kvon::Vec3d(0, 1, 0));
    // The empty name is replaced: the file is expected to hold "Bookmark".
    const auto added = model.addBookmark("", &camera);
    ASSERT_TRUE(added);
    EXPECT_EQ(doc.steps, QStringList{"Add bookmark/1"});

    QFile file(folder() + QString::fromStdString(added->getId()) + ".json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("{\r\n\t\"BookmarkModel\": {\r\n\t\t\"Version\""));
    // The counts are equal just when every LF has a CR before it; a single bare LF would make the
    // left one larger.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << "every line ends with CR LF";
    const QJsonObject b = QJsonDocument::fromJson(bytes).object()["BookmarkModel"].toObject();
    EXPECT_EQ(b["Version"].toString(), "2.2");
    const QJsonObject mark = b["Bookmark"].toObject();
    EXPECT_EQ(mark["Name"].toString(), "Bookmark");
    EXPECT_EQ(mark["ID"].toString().toStdString(), added->getId());
    EXPECT_EQ(mark["Panorama"], QJsonValue(true));
    // isNull() holds for an explicit null but not for an absent key, so PreviewImage has to be
    // written even when there is no preview.
    EXPECT_TRUE(mark["PreviewImage"].isNull()) << "no view to render a preview in";
    EXPECT_EQ(mark["CameraPosition"].toObject()["z"].toDouble(), 30.0);
}

// With ids taken from the content, "../x" would lead to x.json one folder up, and the "x" in
// copy.json would name the other bookmark's file. With ids taken from file names, x.json is "x"
// and copy.json is "copy", whatever they say inside.
TEST_F(BookmarkModelTest, TheIdIsTheFilesNameSoAnIdNamingAnotherPathWritesNothingOutside)
{
    write("x.json", bookmarkFile("2.2", "Outside", "../x"));
    write("copy.json", bookmarkFile("2.2", "Copied", "x"));
    oriv::test::LogCapture log;
    ASSERT_TRUE(model.load());
    ASSERT_EQ(model.count(), 2u);
    EXPECT_EQ(model.getBookmark("../x"), nullptr);
    ASSERT_NE(model.getBookmark("x"), nullptr);
    EXPECT_EQ(model.getBookmark("x")->getName(), "Outside");
    EXPECT_EQ(model.getBookmark("copy")->getName(), "Copied");
    EXPECT_TRUE(log.contains(L"its file name is used"));

    // The rename has to write to the file the bookmark came from: the folder above stays without
    // an x.json, and copy.json, which claimed the id "x", keeps its own name.
    ASSERT_TRUE(model.renameBookmark("x", "Inside"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/unversioned/x.json"));
    EXPECT_EQ(kvon::BookmarkReaderWriter::FromJson((folder() + "x.json").toStdWString())->getName(), "Inside");
    EXPECT_EQ(kvon::BookmarkReaderWriter::FromJson((folder() + "copy.json").toStdWString())->getName(), "Copied");
    ASSERT_TRUE(model.removeBookmark("x"));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"copy.json"});
    // Lists plain files, so the Bookmarks folder itself does not count.
    EXPECT_EQ(QDir(dir.path() + "/unversioned").entryList(QDir::Files), QStringList{});
}

// The folder is made when the first bookmark is written; a file standing in
// its place gives no bookmark and says why.
TEST_F(BookmarkModelTest, TheFolderIsMadeOnFirstWriteAndAFileInItsWayIsReported)
{
    const kvon::ViewPoint camera(kvon::Vec3d(1, 2, 30), kvon::Vec3d(1, 2, 0), kvon::Vec3d(0, 1, 0));
    // Building the model must not create the folder; the add below does.
    ASSERT_FALSE(QDir(folder()).exists());
    ASSERT_TRUE(model.addBookmark("First", &camera));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 1);

    QTemporaryDir other;
    bookmarktest::FolderDoc blocked(other.path() + "/unversioned/");
    QDir().mkpath(other.path() + "/unversioned");
    // A plain file with the folder's name makes it impossible to create the folder, which is the
    // failure wanted here.
    QFile inTheWay(other.path() + "/unversioned/Bookmarks");
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    BookmarkModel marks(&blocked);
    oriv::test::LogCapture log;
    EXPECT_FALSE(marks.addBookmark("Second", &camera));
    EXPECT_TRUE(log.contains(L"Failed to create the bookmark directory"));
    EXPECT_TRUE(blocked.steps.isEmpty());
}

// A change whose file cannot be written is said so, reported as not done,
// and leaves no undo step.
TEST_F(BookmarkModelTest, AChangeItsFileDoesNotKeepIsToldAndLeavesNoUndoStep)
{
    const kvon::ViewPoint camera(kvon::Vec3d(1, 2, 30), kvon::Vec3d(1, 2, 0), kvon::Vec3d(0, 1, 0));
    const std::shared_ptr<Bookmark> first = model.addBookmark("First", &camera);
    ASSERT_TRUE(first);
    // The first add made the folder. Replacing it with a plain file leaves the bookmark in the
    // model's memory while every later write to its file has to fail.
    ASSERT_TRUE(QDir(folder()).removeRecursively());
    QFile inTheWay(dir.path() + "/unversioned/Bookmarks");
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    // Drops the step of the successful add, so that whatever is in the list at the end comes from
    // the failed edits.
    doc.steps.clear();
    kvon::UserNotificationDispatcher& notices = kvon::UserNotificationDispatcher::Instance();
    // The dispatcher is one shared instance that may still hold notices from elsewhere, so the
    // check counts from here and not from zero.
    const std::size_t shownBefore = notices.shown().size();
    oriv::test::LogCapture log;
    // Expects exactly one new notice and then hides it, which brings the count back to
    // shownBefore, so the same check works for the next edit. Its ASSERT leaves the lambda, not
    // the test.
    const auto told = [&] {
        ASSERT_EQ(notices.shown().size(), shownBefore + 1);
        EXPECT_EQ(notices.shown().back().text, "The bookmark could not be saved: its file could not be written.");
        notices.hideNotification(notices.shown().back());
    };
    EXPECT_FALSE(model.renameBookmark(first->getId(), "Renamed"));
    told();
    // The negated value makes this a real change; an equal value might be turned down before any
    // write is tried.
    EXPECT_FALSE(model.setBookmarkPanorama(first->getId(), !first->isPanorama()));
    told();
    EXPECT_TRUE(doc.steps.isEmpty()) << doc.steps.join(", ").toStdString();
}

// Three bookmarks created on different days, listed newest first.
class BookmarkViewModelTest : public BookmarkModelTest {
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, so the base version has to be called here.
        BookmarkModelTest::SetUp();
        kvon::MainThreadImpl::Initialize();
        // The file names run a, b, c while the dates give b (March), c (February), a (January). A
        // list in load order would therefore not pass for one sorted newest first.
        write("a.json", bookmarkFile("2.2", "Main Gate", "a", R"(, "CreationDate": "2026-01-01T10:00:00Z")"));
        write("b.json", bookmarkFile("2.2", "gateway", "b", R"(, "CreationDate": "2026-03-01T10:00:00Z")"));
        write("c.json", bookmarkFile("2.2", "Tower", "c", R"(, "CreationDate": "2026-02-01T10:00:00Z")"));
        ASSERT_TRUE(model.load());
    }
    // Writes the items in list order and marks the filtered ones, as in "c hidden". Hidden items
    // stay in items() at their place, so one comparison covers order and visibility.
    static std::vector<std::string> shown(const kvon::BookmarkViewModel& list)
    {
        std::vector<std::string> out;
        for (const auto& item : list.items())
            out.push_back(item->id() + (item->isVisible() ? "" : " hidden"));
        return out;
    }
    // Delivers what the model has posted. Several passes also reach a task that is posted while
    // another one runs.
    static void nextTurn()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

TEST_F(BookmarkViewModelTest, TheFilterMatchesNamesInAnyCaseAndRowsCountOnlyVisibleOnes)
{
    kvon::BookmarkViewModel list(&model);
    EXPECT_EQ(shown(list), (std::vector<std::string>{"b", "c", "a"})) << "newest first";
    int filterChanges = 0;
    // The counter's address is the key of this binding, and unbind() at the end of the test needs
    // the same one. The handler also writes to the counter, so the binding must not outlive it.
    list.filter()->bindChanged(&filterChanges, [&](const kvon::Platform::Properties::Property*, const Dom&) {
        ++filterChanges;
    });

    list.setFilter("GATE");
    EXPECT_EQ(shown(list), (std::vector<std::string>{"b", "c hidden", "a"}));
    // With "GATE" set, "gateway" and "Main Gate" match and "Tower" does not. The visible rows are
    // numbered without gaps: b is 0, the hidden c is -1, and a is 1 although it stands third in
    // the list.
    EXPECT_EQ(list.getItemByID("b")->index(), 0);
    EXPECT_EQ(list.getItemByID("c")->index(), -1);
    EXPECT_EQ(list.getItemByID("a")->index(), 1);
    list.setFilter("GATE");
    EXPECT_EQ(filterChanges, 1) << "the same text changes nothing";
    list.setFilter("");
    EXPECT_EQ(shown(list), (std::vector<std::string>{"b", "c", "a"}));
    list.filter()->unbind(&filterChanges);
}

TEST_F(BookmarkViewModelTest, TheListFollowsAddedRenamedAndRemovedBookmarks)
{
    kvon::BookmarkViewModel list(&model);
    std::vector<std::string> events;
    signals::connections connections;
    connections += list.itemAdded.connect(
        [&](kvon::BookmarkViewModelItem* item, bool now) { events.push_back("added " + item->bookmark()->getName() + (now ? " now" : "")); });
    connections += list.itemRemoved.connect([&](const std::string& id) { events.push_back("removed " + id); });

    // "Bridge" does not contain "tow", so the new bookmark would be hidden at once if the filter
    // stayed.
    list.setFilter("tow");
    const kvon::ViewPoint camera(kvon::Vec3d(0, 0, 10), kvon::Vec3d(0, 0, 0), kvon::Vec3d(0, 1, 0));
    const std::string bridge = model.addBookmark("Bridge", &camera)->getId();
    EXPECT_EQ(list.getFilter(), "") << "a new bookmark clears the filter";
    EXPECT_EQ(shown(list), (std::vector<std::string>{bridge, "b", "c", "a"}));
    // The three loaded bookmarks were in the model before the list was made and give no event. The
    // "now" flag is set for a bookmark that addBookmark() has just created.
    EXPECT_EQ(events, std::vector<std::string>{"added Bridge now"});

    // Under this filter "Tower" is visible and "Gatehouse" is not, so the rename has to hide the
    // row. The model changes at once, but the list learns of it through a posted notification.
    list.setFilter("tow");
    ASSERT_TRUE(model.renameBookmark("c", "Gatehouse"));
    EXPECT_TRUE(list.getItemByID("c")->isVisible()) << "the change arrives a turn later";
    nextTurn();
    EXPECT_FALSE(list.getItemByID("c")->isVisible());

    // The name "Main Gate" does not match the filter, so this row is hidden when it goes; its
    // removal is reported all the same.
    ASSERT_TRUE(model.removeBookmark("a"));
    nextTurn();
    EXPECT_EQ(list.getItemByID("a"), nullptr);
    // Counts hidden items too: the new bookmark, b and c.
    EXPECT_EQ(list.count(), 3u);
    EXPECT_EQ(events, (std::vector<std::string>{"added Bridge now", "removed a"}));
}

// The refresh of bookmark previews over a real document view: which files it
// rewrites, its progress window's Cancel, and the missing previews rendered
// when the bookmarks are first shown. Offscreen nothing really renders, so a
// preview keeps its old value and its file is still rewritten.

namespace previewrefresh {

// A file that cannot be opened gives an empty array, so rewritten() reports a deleted file as
// changed.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The visible progress window's widget of that name, if any.
template <typename W>
W* progressPart(const char* name)
{
    // A dialog that is closed but not yet destroyed is passed over. The first visible one decides:
    // if it has no child of that name and type, findChild gives null, so callers have to test the
    // pointer.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("ProgressDialog") && top->isVisible())
            return top->findChild<W*>(QLatin1String(name));
    return nullptr;
}

// The percentage the window shows while rendering (not while waiting for
// the generation); -1 when it shows none.
int renderingPercentage()
{
    QLabel* text = progressPart<QLabel>("m_text");
    QLabel* label = progressPart<QLabel>("m_progress");
    if (!text || !label || text->text() != QLatin1String("Updating bookmark thumbnails") || !label->isVisible() ||
        label->text().isEmpty())
        return -1;
    // Turns "66%" into 66. text() returns a copy, so removing the sign leaves the label as it is.
    return label->text().remove('%').toInt();
}

// Three bookmarks, m1 to m3, of which the middle one has no preview, lie in the folder of a
// document with an open view.
class BookmarkPreviewRefreshTest : public viewtest::DocumentViewFixture {
protected:
    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone. Without this
        // check the code below would go on with a document that may not be there.
        ASSERT_FALSE(HasFatalFailure());
        folder = QString::fromStdWString(doc->GetUnverPath()) + "Bookmarks/";
        ASSERT_TRUE(QDir().mkpath(folder));
        // Compact files: a rewrite in the current form changes their bytes.
        const char* previews[] = {"\"PreviewImage\": \"iVBOR1\", ", "", "\"PreviewImage\": \"iVBOR3\", "};
        // The index counts from 0 and the names from 1: i = 1 writes m2.json with "Mark 2" and the
        // id "m2". Its fragment is empty, so the PreviewImage key is missing. The other fragments
        // end with a comma because CameraPosition follows them.
        for (int i = 0; i < 3; ++i) {
            QFile file(path(i));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(R"({"BookmarkModel": {"Version": "2.2", "Bookmark": {"Name": "Mark )") +
                       QByteArray::number(i + 1) + R"(", "ID": "m)" + QByteArray::number(i + 1) + "\", " +
                       previews[i] +
                       R"("CameraPosition": {"x": 1, "y": 2, "z": 30}, "CameraTarget": {"x": 1, "y": 2, "z": 0},)"
                       R"( "CameraUp": {"x": 0, "y": 1, "z": 0}}}})");
        }
        marks = doc->GetBookmarks();
        ASSERT_TRUE(marks);
        marks->load();
        ASSERT_EQ(marks->count(), 3u);
        // Read after load(), so that a difference found later comes from the refresh and not from
        // loading.
        for (int i = 0; i < 3; ++i)
            before[i] = readFile(path(i));
    }

    QString path(int i) const { return folder + QStringLiteral("m%1.json").arg(i + 1); }
    std::vector<bool> rewritten() const
    {
        std::vector<bool> out;
        for (int i = 0; i < 3; ++i)
            out.push_back(readFile(path(i)) != before[i]);
        return out;
    }
    QStringList steps() const
    {
        QStringList out;
        for (const auto& c : doc->checkpoints)
            out << c.text;
        return out;
    }

    QString folder;
    kvon::BookmarkModel* marks = nullptr;
    QByteArray before[3];
};

TEST_F(BookmarkPreviewRefreshTest, OnlyMissingPreviewsAreRenderedAndTheRestStayUntouched)
{
    // Stays -1 if the window never showed a rendering figure, so the comparison below cannot pass
    // by accident.
    int shownProgress = -1;
    QTimer watch;
    // The last figure shown while rendering.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const int shown = renderingPercentage();
        if (shown >= 0)
            shownProgress = shown;
    });
    // An interval of 0 fires on every pass of the event loop, so the label is read while exec() is
    // still at work.
    watch.start(0);
    kvon::UpdateBookmarkPreviews refresh(marks, true, true);
    // With false, bookmarks that have a preview are left alone. The cancel test passes true and
    // sees m1 rewritten although it has one.
    EXPECT_TRUE(refresh.exec(false));
    EXPECT_EQ(rewritten(), (std::vector<bool>{false, true, false}));
    // Two of three is 66.67 percent, shown without the fraction. The figure follows the place in
    // the whole list, not the single preview to be rendered.
    EXPECT_EQ(shownProgress, 66) << "the second of three";
    EXPECT_EQ(steps(), QStringList{"Update Bookmark Previews"});
    EXPECT_FALSE(progressPart<QLabel>("m_progress")) << "the window closes with the refresh";

    // Offscreen the second still has no preview: shown again, the missing
    // one is rendered as one step that leaves no undo behind.
    doc->checkpoints.clear();
    marks->upgradeAllEmptyPreviews();
    EXPECT_EQ(steps(), (QStringList{"Update Bookmark Previews", "Recreate bookmark"}));
    EXPECT_TRUE(QString(doc->UndoMessage()).isEmpty()) << "the undo stack is flushed";

    // With every preview there, nothing runs.
    marks->getBookmark("m2")->setThumbnail("iVBOR2");
    // Cleared after setThumbnail(), so that a step made by setting the preview is not taken for
    // one of the refresh.
    doc->checkpoints.clear();
    marks->upgradeAllEmptyPreviews();
    EXPECT_TRUE(steps().isEmpty());
}

TEST_F(BookmarkPreviewRefreshTest, CancelStopsAfterTheCurrentBookmarkAndKeepsWhatWasDone)
{
    // Read before the refresh and compared at the end, since a cancelled run must also leave the
    // view's quality as it was.
    const double lod = view->GetGC()->getVisOptions().lodQuality;
    QTimer clicker;
    bool started = false; // the rendering's 0%: the figure before may be the generation's
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        QPushButton* cancel = progressPart<QPushButton>("m_cancel");
        const int shown = renderingPercentage();
        started = started || shown == 0;
        // Clicks at the first figure above 0 that follows the rendering's own 0. By then m1 is
        // being worked on: it is still finished and written, while m2 and m3 keep their bytes.
        if (started && shown > 0 && cancel && cancel->isVisible()) {
            cancel->click();
            clicker.stop();
        }
    });
    clicker.start(0);
    kvon::UpdateBookmarkPreviews refresh(marks, true, true);
    // A cancelled refresh still returns true, and what it finished is kept under one step.
    EXPECT_TRUE(refresh.exec(true));
    EXPECT_EQ(rewritten(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(steps(), QStringList{"Update Bookmark Previews"});
    EXPECT_EQ(view->GetGC()->getVisOptions().lodQuality, lod);
}

} // namespace previewrefresh
