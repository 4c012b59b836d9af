// The bookmarks flyout over a real bookmark model read from files: its rows,
// a list read again when shown, and a clicked row that tells its bookmark
// and closes the flyout.

#include "../StudioWindowTestApp.h"

#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkModel.h>
#include <Framework/KvonDocument.h>
#include <Studio/Bookmarks/BookmarksDropdown.h>
#include <UIPlatform/API/CoordUtils.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

kvon::BBox<2, int> bookmarksDropdownAnchor()
{
    return kvon::uiplatform::coordinates::CoordUtils::ToBBox2i32(QRect(200, 100, 24, 24));
}

// A document whose unversioned folder is a temporary folder.
class BookmarksDropdownDoc : public kvon::KvonDocument {
public:
    explicit BookmarksDropdownDoc(QString unver)
        : m_unver(std::move(unver))
    {
    }
    kvon::MarrowUIWrapper* CreateStylesWrapper() override { return nullptr; }
    std::wstring GetUnverPath() const override { return m_unver.toStdWString(); }

private:
    QString m_unver;
};

class BookmarksDropdownTest : public studiotest::StudioWindowFixture {
protected:
    QString bookmarkFolder() const { return folder.filePath(QStringLiteral("unversioned/Bookmarks/")); }

    void writeBookmark(const char* name, const char* id)
    {
        QDir().mkpath(bookmarkFolder());
        QFile file(bookmarkFolder() + id + ".json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(R"({"BookmarkModel": {"Version": "2.2", "Bookmark": {"Name": ")") + name +
                   R"(", "ID": ")" + id +
                   R"(", "CameraPosition": {"x": 1, "y": 2, "z": 30}, "CameraTarget": {"x": 1, "y": 2, "z": 0},)"
                   R"( "CameraUp": {"x": 0, "y": 1, "z": 0}, "PreviewImage": "iVBOR"}}})");
    }

    BookmarksDropdownDoc& doc()
    {
        if (!m_doc)
            m_doc = std::make_unique<BookmarksDropdownDoc>(folder.filePath(QStringLiteral("unversioned/")));
        return *m_doc;
    }

    void TearDown() override
    {
        m_doc.reset();
        StudioWindowFixture::TearDown();
    }

private:
    std::unique_ptr<BookmarksDropdownDoc> m_doc;
};

TEST_F(BookmarksDropdownTest, ListsTheModelsBookmarksAndReadsThemAgainWhenShown)
{
    writeBookmark("Entrance", "a");
    writeBookmark("Bridge", "b");
    kvon::BookmarkModel model(&doc());
    ASSERT_TRUE(model.load());
    ASSERT_EQ(model.count(), 2u);

    kvon::BookmarksDropdown dropdown(&model);
    EXPECT_EQ(dropdown.getURI(), "gui://BookmarksDropdown");
    EXPECT_FALSE(dropdown.getShowSelected());
    ASSERT_TRUE(dropdown.getRow("a"));
    EXPECT_EQ(dropdown.getRow("a")->getText(), "Entrance");
    EXPECT_EQ(dropdown.getRow("b")->getText(), "Bridge");

    // Bookmarks change while the flyout is closed: showing it lists them as they are.
    ASSERT_TRUE(QFile::remove(bookmarkFolder() + "a.json"));
    writeBookmark("Tower", "c");
    ASSERT_TRUE(model.load());
    dropdown.show(bookmarksDropdownAnchor());
    EXPECT_FALSE(dropdown.getRow("a"));
    ASSERT_TRUE(dropdown.getRow("c"));
    EXPECT_EQ(dropdown.getRow("c")->getText(), "Tower");
    EXPECT_TRUE(dropdown.getRow("b"));
    dropdown.hide();

    // An empty model lists nothing.
    kvon::BookmarkModel empty(&doc());
    kvon::BookmarksDropdown none(&empty);
    EXPECT_FALSE(none.getLastRow());
}

TEST_F(BookmarksDropdownTest, AClickedRowTellsItsBookmarkAndHides)
{
    writeBookmark("Entrance", "a");
    writeBookmark("Bridge", "b");
    kvon::BookmarkModel model(&doc());
    ASSERT_TRUE(model.load());
    kvon::BookmarksDropdown dropdown(&model);

    std::vector<std::string> clicked;
    signals::connections connections;
    connections += dropdown.bookmarkClicked.connect(
        [&clicked](const kvon::Bookmark& bookmark) { clicked.push_back(bookmark.getId()); });

    // Twice the same row: nothing stays selected that would swallow the second click.
    for (int i = 0; i < 2; ++i) {
        dropdown.show(bookmarksDropdownAnchor());
        ASSERT_TRUE(dropdown.getQWidget()->isVisible());
        QTest::mousePress(dropdown.getRow("b")->getQWidget(), Qt::LeftButton);
        EXPECT_FALSE(dropdown.getQWidget()->isVisible());
    }
    EXPECT_EQ(clicked, (std::vector<std::string>{"b", "b"}));
}

} // namespace
