// Bookmark edits over a real model: each is an undo step of its own, undo
// and redo put the bookmark files back, and the document's bookmark list
// follows them.

#include "Framework/Document/DocumentTestSupport.h"

#include <Framework/Bookmarks/AddBookmark.h>
#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkModel.h>
#include <Framework/Bookmarks/BookmarkReaderWriter.h>
#include <Framework/Bookmarks/EditBookmark.h>
#include <Framework/Bookmarks/RemoveBookmark.h>
#include <Framework/FeatureOps/WriteableDocCheck.h>
#include <Framework/KvonDocument.h>

#include <Oriv_Application/FeatureOpCheckSequence.h>

#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include <string>
#include <vector>

using namespace doctest;

namespace {

class BookmarkUndoTest : public DocumentTest {
protected:
    // Keeps the model's order, so comparing the result with a list also checks how many bookmarks
    // there are.
    std::vector<std::string> names(const kvon::BookmarkModel& marks) const
    {
        std::vector<std::string> out;
        for (const auto& b : marks.bookmarks())
            out.push_back(b->getName());
        return out;
    }
};

TEST_F(BookmarkUndoTest, EachBookmarkEditUndoesAloneAndTheListFollowsItsFile)
{
    loadedApp();
    TestDocument& d = boundDocument();
    kvon::BookmarkModel& marks = *d.GetBookmarks();
    marks.load();
    const int64_t hall = ids(L"Building").front();
    // This feature edit gets a checkpoint of its own below the bookmark steps. If a bookmark's
    // undo reached too far, the height would no longer be 77.
    setHeight(hall, 77.0);
    ASSERT_TRUE(d.UndoCheckpoint(QStringLiteral("Edit feature"), kvon::UndoType_Default));

    const kvon::ViewPoint camera(kvon::Vec3d(1, 2, 30), kvon::Vec3d(1, 2, 0), kvon::Vec3d(0, 1, 0));
    const auto added = marks.addBookmark("Entrance", &camera);
    ASSERT_TRUE(added);
    // From here on the bookmark is looked up by its id, since undo and redo take it out of the
    // model and read it in again from its file.
    const std::string id = added->getId();
    const QString file = QString::fromStdWString(marks.getBookmarkDir()) + QString::fromStdString(id) + ".json";
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_STREQ(d.UndoMessage(), "Add bookmark");

    // The file and the model's entry both go within this call; no turn of the event loop is needed
    // for the count to be 0.
    d.UndoSomething();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(marks.count(), 0u);
    EXPECT_DOUBLE_EQ(height(hall), 77.0) << "the feature edit before stays";
    EXPECT_STREQ(d.UndoMessage(), "Edit feature");
    d.RedoSomething();
    EXPECT_EQ(names(marks), std::vector<std::string>{"Entrance"});
    ASSERT_TRUE(marks.getBookmark(id));

    ASSERT_TRUE(marks.renameBookmark(id, "Gate"));
    EXPECT_STREQ(d.UndoMessage(), "Rename bookmark");
    // The model returns false both for the current name and for an empty one, and records nothing:
    // the top step is still the first rename.
    EXPECT_FALSE(marks.renameBookmark(id, "Gate")) << "unchanged: no step";
    EXPECT_FALSE(marks.renameBookmark(id, ""));
    EXPECT_STREQ(d.UndoMessage(), "Rename bookmark");
    // Undo puts the older file back and the model reads it in. If reading recorded a step, the
    // message would no longer be "Add bookmark" and the redo below would have nothing to repeat.
    d.UndoSomething();
    EXPECT_EQ(names(marks), std::vector<std::string>{"Entrance"});
    EXPECT_STREQ(d.UndoMessage(), "Add bookmark") << "taking the file in made no step";
    d.RedoSomething();
    EXPECT_EQ(names(marks), std::vector<std::string>{"Gate"});

    ASSERT_TRUE(marks.setBookmarkPanorama(id, false));
    // The step's text follows the new value, here false.
    EXPECT_STREQ(d.UndoMessage(), "Disable panorama view");
    d.UndoSomething();
    EXPECT_TRUE(marks.getBookmark(id)->isPanorama());
    d.RedoSomething();
    EXPECT_FALSE(marks.getBookmark(id)->isPanorama());

    ASSERT_TRUE(marks.removeBookmark(id));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_STREQ(d.UndoMessage(), "Delete bookmark");
    // The bookmark is gone already, so this makes no step, and the undo that follows still brings
    // the deleted file back.
    EXPECT_FALSE(marks.removeBookmark(id));
    d.UndoSomething();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(names(marks), std::vector<std::string>{"Gate"});
    d.RedoSomething();
    EXPECT_EQ(marks.count(), 0u);

    // Down to the feature edit, which goes last.
    for (int step = 0; step < 4; ++step)
        d.UndoSomething();
    // After the redo, the steps above the feature edit are add, rename, panorama and delete, which
    // the four undos take back. The last of them undoes the add, so no bookmark is left while the
    // height is still 77.
    EXPECT_EQ(marks.count(), 0u);
    EXPECT_DOUBLE_EQ(height(hall), 77.0);
    // The fifth undo reaches the feature edit itself.
    d.UndoSomething();
    EXPECT_NE(height(hall), 77.0);
}

// Both bookmarks are added without a name, so both ask for "Bookmark" and the second has to get
// another. The test leaves open which variant is chosen and checks that it differs.
TEST_F(BookmarkUndoTest, NamesAreMadeUniqueAndAnEmptyOneIsBookmark)
{
    loadedApp();
    TestDocument& d = boundDocument();
    kvon::BookmarkModel& marks = *d.GetBookmarks();
    marks.load();
    const kvon::ViewPoint camera(kvon::Vec3d(0, 0, 10), kvon::Vec3d(0, 0, 0), kvon::Vec3d(0, 1, 0));
    const auto first = marks.addBookmark("", &camera);
    const auto second = marks.addBookmark("", &camera);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getName(), "Bookmark");
    EXPECT_NE(second->getName(), "Bookmark");
    EXPECT_NE(first->getId(), second->getId());
    // Renaming to a taken name returns true although a different name is stored, so callers have
    // to read the name back.
    EXPECT_TRUE(marks.renameBookmark(second->getId(), "Bookmark"));
    EXPECT_NE(second->getName(), "Bookmark") << "a taken name is made unique";
}

// What the model told its listeners, in order.
struct BookmarkEvents {
    // The handlers capture this object's address, so it has to stay in place while connected; a
    // copy would not receive events. A changed bookmark's name is read when the notification
    // arrives, not when the edit was made.
    explicit BookmarkEvents(kvon::BookmarkModel& marks)
    {
        connections += marks.bookmarkAdded.connect([this](std::shared_ptr<kvon::Bookmark> b, bool now) {
            seen.push_back("added " + b->getName() + (now ? " now" : " read"));
        });
        connections += marks.bookmarkChanged.connect(
            [this](kvon::Bookmark* b) { seen.push_back("changed " + b->getName()); });
        connections += marks.bookmarkRemoved.connect([this](const std::string& id) { seen.push_back("removed " + id); });
    }
    // Empties the list by swapping it out, so each check sees just what arrived since the one
    // before.
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(seen);
        return out;
    }
    std::vector<std::string> seen;
    signals::connections connections;
};

// The document under test is not the application's active one, which the
// write check follows.
template <typename Op>
Op& unchecked(Op& op)
{
    op.checks()->removeCheck(&kvon::WriteableDocCheck::Get());
    return op;
}

// Posted notifications are delivered here and nowhere else in these tests, so calling take()
// before and after it shows which events come at once and which come later.
void nextTurn()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

TEST_F(BookmarkUndoTest, OperationsReportWhatTheyStoredAndListenersHearOfEveryChange)
{
    loadedApp();
    TestDocument& d = boundDocument();
    kvon::BookmarkModel& marks = *d.GetBookmarks();
    marks.load();
    // Connected after load(), so that reading the folder adds nothing to the expected events.
    BookmarkEvents events(marks);
    const kvon::ViewPoint camera(kvon::Vec3d(5, 5, 40), kvon::Vec3d(5, 5, 0), kvon::Vec3d(0, 1, 0));

    kvon::AddBookmark add(&marks);
    unchecked(add);
    kvon::Bookmark* gate = add.execute("Gate", &camera);
    ASSERT_TRUE(gate);
    kvon::Bookmark* tower = add.execute("Tower", &camera);
    ASSERT_TRUE(tower);
    // Kept as a string because the last undo takes this bookmark out of the model, after which the
    // pointer may no longer be used.
    const std::string towerId = tower->getId();
    EXPECT_EQ(events.take(), (std::vector<std::string>{"added Gate now", "added Tower now"}));
    // Without a view point, and with no active view to take one from, nothing is made.
    EXPECT_EQ(add.execute("Nowhere", nullptr), nullptr);
    const kvon::ViewPoint invalid;
    EXPECT_EQ(add.execute("Nowhere", &invalid), nullptr) << "an invalid view point counts as none";
    EXPECT_EQ(marks.count(), 2u);

    // A taken name stores a free variant, and that is success.
    kvon::EditBookmark rename(tower, tower->name());
    unchecked(rename);
    // The operation succeeds although the stored name is not the one asked for; the name that
    // counts is read back below.
    EXPECT_EQ(rename.execute(kvon::Dom("Gate")), kvon::FeatureOpResult::Success);
    const std::string stored = tower->getName();
    EXPECT_NE(stored, "Gate");
    EXPECT_NE(stored, "Tower");
    EXPECT_STREQ(d.UndoMessage(), "Rename bookmark");
    EXPECT_TRUE(events.take().empty()) << "changes are told a turn later";
    nextTurn();
    EXPECT_EQ(events.take(), std::vector<std::string>{"changed " + stored});
    EXPECT_EQ(rename.execute(kvon::Dom("")), kvon::FeatureOpResult::Failure);
    // The operation treats the current name as success, whereas renameBookmark() returns false for
    // it.
    EXPECT_EQ(rename.execute(kvon::Dom(stored)), kvon::FeatureOpResult::Success) << "the current name: no change";
    kvon::EditBookmark panorama(tower, tower->panorama());
    unchecked(panorama);
    // A string is not accepted for a boolean property. The failure leaves the name, the panorama
    // flag and the top undo step as they were.
    EXPECT_EQ(panorama.execute(kvon::Dom("yes")), kvon::FeatureOpResult::Failure);
    EXPECT_EQ(tower->getName(), stored);
    EXPECT_TRUE(tower->isPanorama());
    EXPECT_STREQ(d.UndoMessage(), "Rename bookmark");

    // Taken before the removal, after which the pointer may no longer be valid; the removal event
    // carries nothing but this id.
    const std::string gateId = gate->getId();
    kvon::RemoveBookmark remove(&marks, gateId);
    unchecked(remove);
    EXPECT_EQ(remove.execute(), kvon::FeatureOpResult::Success);
    EXPECT_EQ(remove.execute(), kvon::FeatureOpResult::Failure) << "gone already";
    EXPECT_TRUE(events.take().empty());
    nextTurn();
    EXPECT_EQ(events.take(), std::vector<std::string>{"removed " + gateId});

    // Undo brings the deleted file back at once; undoing the add takes it away a turn later.
    d.UndoSomething();
    // "read" in place of "now" tells a bookmark taken in from a file from one that was just
    // created. This event comes without a turn, unlike changes and removals.
    EXPECT_EQ(events.take(), std::vector<std::string>{"added Gate read"});
    // Takes back the rename. The event says "Tower" because the old name is in place again by the
    // time it is delivered.
    d.UndoSomething();
    nextTurn();
    EXPECT_EQ(events.take(), std::vector<std::string>{"changed Tower"});
    // Takes back the add of Tower. Gate, which was added earlier and restored above, stays.
    d.UndoSomething();
    EXPECT_TRUE(events.take().empty());
    nextTurn();
    EXPECT_EQ(events.take(), std::vector<std::string>{"removed " + towerId});
}

// The bookmark's own properties, as the UI binds them: a value set on them
// is saved and recorded like the model's own edits, and the rename rule holds.
TEST_F(BookmarkUndoTest, ValuesSetOnABookmarksPropertiesAreSavedAndUndone)
{
    loadedApp();
    TestDocument& d = boundDocument();
    kvon::BookmarkModel& marks = *d.GetBookmarks();
    marks.load();
    const kvon::ViewPoint camera(kvon::Vec3d(3, 4, 20), kvon::Vec3d(3, 4, 0), kvon::Vec3d(0, 1, 0));
    const auto gate = marks.addBookmark("Gate", &camera);
    const auto tower = marks.addBookmark("Tower", &camera);
    ASSERT_TRUE(gate && tower);
    // Indexing by id gives the very object that addBookmark() returned, not a copy.
    ASSERT_EQ(marks[tower->getId()], tower.get());
    EXPECT_EQ(tower->name()->getName(), "Bookmark.name");
    EXPECT_EQ(tower->panorama()->getName(), "Bookmark.panorama");
    EXPECT_EQ(tower->image()->getName(), "Bookmark.thumbnail");
    // Reads the file anew, so it shows what was saved and not what is in memory. A panorama
    // bookmark gives "Lookout panorama", one without gives "Lookout", and a file that cannot be
    // parsed gives "unreadable".
    const auto stored = [&] {
        std::unique_ptr<kvon::Bookmark> read = kvon::BookmarkReaderWriter::FromJson(marks.getFileUri(*tower));
        return read ? read->getName() + (read->isPanorama() ? " panorama" : "") : std::string("unreadable");
    };

    EXPECT_TRUE(tower->name()->setValue(kvon::Dom("Lookout")));
    EXPECT_EQ(stored(), "Lookout panorama");
    EXPECT_STREQ(d.UndoMessage(), "Rename bookmark");
    EXPECT_TRUE(tower->panorama()->setValue(kvon::Dom(false)));
    EXPECT_EQ(stored(), "Lookout");
    EXPECT_STREQ(d.UndoMessage(), "Disable panorama view");

    // Refused: an empty name; replaced: a taken one, in one step of its own.
    EXPECT_FALSE(tower->name()->setValue(kvon::Dom("")));
    // Returns false because the value asked for is not the one stored, yet a free variant is set
    // and saved.
    EXPECT_FALSE(tower->name()->setValue(kvon::Dom("Gate")));
    const std::string variant = tower->getName();
    EXPECT_NE(variant, "Gate");
    EXPECT_NE(variant, "Lookout");
    EXPECT_EQ(stored(), variant);
    EXPECT_STREQ(d.UndoMessage(), "Rename bookmark");
    // One undo leads from the variant straight back to "Lookout", so replacing the taken name made
    // a single step. The object held here is updated in place, so it can be checked without a new
    // lookup.
    d.UndoSomething();
    EXPECT_EQ(tower->getName(), "Lookout");
    EXPECT_STREQ(d.UndoMessage(), "Disable panorama view");
    d.UndoSomething();
    EXPECT_TRUE(tower->isPanorama());
    EXPECT_EQ(tower->getName(), "Lookout");

    // A bookmark the model let go is not connected any more: its edits write nothing.
    ASSERT_TRUE(marks.removeBookmark(gate->getId()));
    // The path can still be asked for after the removal, and the shared pointer from addBookmark()
    // keeps the bookmark itself alive.
    const std::wstring gateFile = marks.getFileUri(*gate);
    // On a connected bookmark this would save the file, so a file appearing here would mean the
    // removed bookmark is still tied to the model.
    gate->setName("Elsewhere");
    EXPECT_FALSE(QFile::exists(QString::fromStdWString(gateFile)));
}

// The bookmark alone: one notification per change, none for an equal value,
// one for an assignment, which keeps the view point.
TEST(Bookmark, ChangesAreToldOnceAndEqualValuesNotAtAll)
{
    const kvon::ViewPoint here(kvon::Vec3d(1, 1, 9), kvon::Vec3d(1, 1, 0), kvon::Vec3d(0, 1, 0));
    // Made without a model, so no file, undo step or event loop is involved and the signal is
    // raised directly by the setters.
    kvon::Bookmark bookmark("North", here, "n", "2.2");
    EXPECT_TRUE(bookmark.isPanorama());
    EXPECT_TRUE(bookmark.getImage().isNull());
    int told = 0;
    signals::connections connections;
    connections += bookmark.changed.connect([&](kvon::Bookmark* b) {
        EXPECT_EQ(b, &bookmark);
        ++told;
    });
    // These three calls set what the bookmark already has: its name, the default panorama and an
    // empty image.
    bookmark.setName("North");
    bookmark.setPanorama(true);
    bookmark.setImage(kvon::Dom());
    EXPECT_EQ(told, 0);
    bookmark.setImage(kvon::Dom("iVBOR"));
    EXPECT_EQ(told, 1);
    bookmark.setImage(kvon::Dom("iVBOR"));
    EXPECT_EQ(told, 1);

    const kvon::ViewPoint there(kvon::Vec3d(5, 5, 9), kvon::Vec3d(5, 5, 0), kvon::Vec3d(0, 1, 0));
    kvon::Bookmark other("South", there, "s", "2.2");
    other.setPanorama(false);
    other.setImage(kvon::Dom("R0lG"));
    told = 0;
    // Three values change but the listener is called once. The id stays "n" and the eye's x stays
    // 1, not the 5 of the other bookmark, so an assignment does not make one bookmark stand for
    // another.
    bookmark = other;
    EXPECT_EQ(told, 1);
    EXPECT_EQ(bookmark.getName(), "South");
    EXPECT_FALSE(bookmark.isPanorama());
    EXPECT_EQ(bookmark.getThumbnail(), "R0lG");
    EXPECT_EQ(bookmark.getId(), "n");
    EXPECT_EQ(bookmark.getViewPoint().eye.x, 1.0);

    // The name changes while signals are blocked, and the notification is dropped, not held back:
    // unblocking does not deliver it.
    bookmark.blockSignaling(true);
    bookmark.setName("West");
    bookmark.blockSignaling(false);
    EXPECT_EQ(told, 1);

    // The operation: an empty name fails, the current one succeeds silently.
    kvon::EditBookmark rename(&bookmark, bookmark.name());
    unchecked(rename);
    EXPECT_EQ(rename.execute(kvon::Dom("")), kvon::FeatureOpResult::Failure);
    // "West" was set silently above and is the current name, so there is nothing to change or
    // tell.
    EXPECT_EQ(rename.execute(kvon::Dom("West")), kvon::FeatureOpResult::Success);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(rename.execute(kvon::Dom("East")), kvon::FeatureOpResult::Success);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(rename.targetProp(), bookmark.name());
}

TEST_F(BookmarkUndoTest, ANotificationPostedBeforeItsModelWentIsDropped)
{
    loadedApp();
    TestDocument& d = boundDocument();
    // A model of its own beside the document's, because the test has to destroy it while
    // notifications are pending.
    auto marks = std::make_unique<kvon::BookmarkModel>(&d);
    marks->load();
    const kvon::ViewPoint camera(kvon::Vec3d(0, 0, 10), kvon::Vec3d(0, 0, 0), kvon::Vec3d(0, 1, 0));
    const std::string id = marks->addBookmark("Short-lived", &camera)->getId();
    // This rename and the removal after it both post a notification that is delivered on a later
    // turn.
    ASSERT_TRUE(marks->renameBookmark(id, "Renamed"));
    ASSERT_TRUE(marks->removeBookmark(id));
    // Has to come before nextTurn(): the posted tasks then run when their model is already gone
    // and must not touch it.
    marks.reset();
    nextTurn(); // the sanitizer catches a task that still reaches the model
    SUCCEED();
}

} // namespace
