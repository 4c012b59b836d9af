// Bookmark edits over a real model: each is an undo step of its own, undo
// and redo put the bookmark files back, and the document's bookmark list
// follows them.

#include "Framework/Document/DocumentTestSupport.h"

#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkModel.h>
#include <Framework/KvonDocument.h>

#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <gtest/gtest.h>

#include <QFile>

#include <string>
#include <vector>

using namespace doctest;

namespace {

class BookmarkUndoTest : public DocumentTest {
protected:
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
    setHeight(hall, 77.0);
    ASSERT_TRUE(d.UndoCheckpoint(QStringLiteral("Edit feature"), kvon::UndoType_Default));

    const kvon::ViewPoint camera(kvon::Vec3d(1, 2, 30), kvon::Vec3d(1, 2, 0), kvon::Vec3d(0, 1, 0));
    const auto added = marks.addBookmark("Entrance", &camera);
    ASSERT_TRUE(added);
    const std::string id = added->getId();
    const QString file = QString::fromStdWString(marks.getBookmarkDir()) + QString::fromStdString(id) + ".json";
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_STREQ(d.UndoMessage(), "Add bookmark");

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
    EXPECT_FALSE(marks.renameBookmark(id, "Gate")) << "unchanged: no step";
    EXPECT_FALSE(marks.renameBookmark(id, ""));
    EXPECT_STREQ(d.UndoMessage(), "Rename bookmark");
    d.UndoSomething();
    EXPECT_EQ(names(marks), std::vector<std::string>{"Entrance"});
    EXPECT_STREQ(d.UndoMessage(), "Add bookmark") << "taking the file in made no step";
    d.RedoSomething();
    EXPECT_EQ(names(marks), std::vector<std::string>{"Gate"});

    ASSERT_TRUE(marks.setBookmarkPanorama(id, false));
    EXPECT_STREQ(d.UndoMessage(), "Disable panorama view");
    d.UndoSomething();
    EXPECT_TRUE(marks.getBookmark(id)->isPanorama());
    d.RedoSomething();
    EXPECT_FALSE(marks.getBookmark(id)->isPanorama());

    ASSERT_TRUE(marks.removeBookmark(id));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_STREQ(d.UndoMessage(), "Delete bookmark");
    EXPECT_FALSE(marks.removeBookmark(id));
    d.UndoSomething();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(names(marks), std::vector<std::string>{"Gate"});
    d.RedoSomething();
    EXPECT_EQ(marks.count(), 0u);

    // Down to the feature edit, which goes last.
    for (int step = 0; step < 4; ++step)
        d.UndoSomething();
    EXPECT_EQ(marks.count(), 0u);
    EXPECT_DOUBLE_EQ(height(hall), 77.0);
    d.UndoSomething();
    EXPECT_NE(height(hall), 77.0);
}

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
    EXPECT_TRUE(marks.renameBookmark(second->getId(), "Bookmark"));
    EXPECT_NE(second->getName(), "Bookmark") << "a taken name is made unique";
}

} // namespace
