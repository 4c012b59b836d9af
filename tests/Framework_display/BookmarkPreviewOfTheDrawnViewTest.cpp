// Bookmark previews rendered through the offscreen renderer of a document
// view that really draws (CTest label "display"; run under xvfb-run).

#include "Framework/Views/ViewTestSupport.h"

#include <common/TestSupport.h>

#include <Framework/Bookmarks/AddBookmark.h>
#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkModel.h>
#include <Framework/Bookmarks/UpdateBookmarkPreviews.h>
#include <Framework/FeatureOps/WriteableDocCheck.h>
#include <Framework/KvonDocument.h>

#include <Oriv_Application/FeatureOpCheckSequence.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>
#include <UIPlatform/Qt/ImageConversion.h>

#include <QImage>

namespace previewdrawn {

// Places a single coloured block in the scene, keeps the camera far from it and judges bookmark
// previews by the pixel in their middle. AddBookmark and UpdateBookmarkPreviews produce the
// previews, which are decoded from the thumbnail stored in the bookmark. The bookmark model comes
// from the view's document and is loaded in SetUp before a test uses it. Drawing the block again
// in another colour tells a fresh preview from an old one.
class BookmarkPreviewOfTheDrawnView : public viewtest::DrawnDocumentViewFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(showDrawnDocument(320, 240));

        // A red block; the camera starts far away from it.
        drawBlock(kvon::Color(220, 30, 30));
        view->setViewPoint(away);
        marks = view->Document()->GetBookmarks();
        ASSERT_TRUE(marks);
        marks->load();
    }

    void drawBlock(const kvon::Color& colour)
    {
        std::vector<kvon::Vec3d> corners;
        // The bits of i choose the corner: i = 6 gives the block's position plus (-30, 30, 10).
        // The block is 60 wide both ways and 10 high.
        for (int i = 0; i < 8; ++i)
            corners.push_back(block + kvon::Vec3d((i & 1) ? 30 : -30, (i & 2) ? 30 : -30, (i & 4) ? 10 : 0));
        kvon::SceneMesh mesh;
        mesh.closed = true;
        mesh.addFeature(kvon::ObjectInfo(view->Db()->GetClassID(L"Building"), 7), corners,
                        {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                         2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5},
                        colour);
        // Layer and tile coordinates are the same on each call, so a second call puts the new
        // colour in place of the old block instead of adding another.
        view->GetGC()->renderList()->setTile(4, kvon::TileCoords(), {std::make_shared<kvon::SceneMesh>(mesh)});
    }

    static QImage decoded(const kvon::Bookmark& bookmark)
    {
        QImage image;
        kvon::ImageConversion::fromDom(kvon::Dom(bookmark.getThumbnail()), image);
        return image;
    }
    static bool redInTheMiddle(const QImage& image)
    {
        // The limits leave room for shading: (180, 25, 25) still counts as red, while the blue
        // block's (30, 30, 220) does not.
        const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
        return c.red() > 150 && c.green() < 80 && c.blue() < 80;
    }
    static bool blueInTheMiddle(const QImage& image)
    {
        const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
        return c.blue() > 150 && c.red() < 80 && c.green() < 80;
    }

    const kvon::Vec3d block{5000.0, 5000.0, 0.0};
    // Looks level towards negative y, from -9000 to -9100, while the block lies at y = 5000,
    // behind the eye. It cannot get into a picture taken from here.
    const kvon::ViewPoint away{kvon::Vec3d(-9000, -9000, 50), kvon::Vec3d(-9000, -9100, 50), kvon::Vec3d(0, 0, 1)};
    kvon::BookmarkModel* marks = nullptr;
};

TEST_F(BookmarkPreviewOfTheDrawnView, APreviewShowsTheBookmarksViewAndLeavesTheCameraAlone)
{
    // Straight down from 150 above the block, so the middle pixel meets its top face. The up
    // vector is y because z would be parallel to the line of sight.
    const kvon::ViewPoint above(block + kvon::Vec3d(0, 0, 150), block, kvon::Vec3d(0, 1, 0));
    kvon::AddBookmark add(marks);
    add.checks()->removeCheck(&kvon::WriteableDocCheck::Get()); // its checks are tested elsewhere
    kvon::Bookmark* over = add.execute("Over the block", &above);
    ASSERT_TRUE(over);
    const QImage preview = decoded(*over);
    ASSERT_EQ(preview.size(), QSize(kvon::Bookmark::PreviewWidth, kvon::Bookmark::PreviewHeight));
    EXPECT_TRUE(redInTheMiddle(preview));
    // Passes for an image without an alpha channel as well as for one whose corner pixel is fully
    // opaque.
    EXPECT_FALSE(preview.hasAlphaChannel() && preview.pixelColor(0, 0).alpha() < 255);
    EXPECT_EQ(view->getCurrentView().eye, away.eye) << "the view's camera stays where it was";

    // The current camera when none is given: away from the block.
    kvon::Bookmark* here = add.execute("Here");
    ASSERT_TRUE(here);
    EXPECT_EQ(here->getViewPoint().eye, away.eye);
    EXPECT_FALSE(redInTheMiddle(decoded(*here)));

    // Only missing previews: there are none, so nothing is rendered.
    kvon::UpdateBookmarkPreviews refresh(marks, false, true);
    // Both bookmarks got their preview when they were added, so exec(false) finds no work and
    // returns false. The next check makes sure that it left no undo step either.
    EXPECT_FALSE(refresh.exec(false));
    EXPECT_NE(QString(view->Document()->UndoMessage()), "Update Bookmark Previews");
    // The scene changed: every preview is rendered again, as one step.
    drawBlock(kvon::Color(30, 30, 220));
    EXPECT_TRUE(refresh.exec(true));
    EXPECT_STREQ(view->Document()->UndoMessage(), "Update Bookmark Previews");
    EXPECT_TRUE(blueInTheMiddle(decoded(*marks->getBookmark(over->getId()))));
    // A second model loaded from the same document does not share the bookmarks held by the first
    // one, so it shows what was actually stored.
    kvon::BookmarkModel reread(view->Document());
    reread.load();
    ASSERT_TRUE(reread.getBookmark(over->getId()));
    EXPECT_TRUE(blueInTheMiddle(decoded(*reread.getBookmark(over->getId())))) << "the file holds the new preview";
}

} // namespace previewdrawn

namespace previewdrawn {

TEST_F(BookmarkPreviewOfTheDrawnView, TheRefreshLeavesTheViewsLevelOfDetailAsItWas)
{
    ASSERT_EQ(app->UserSettings(), nullptr) << "no settings here: the default quality";
    const kvon::ViewPoint above(block + kvon::Vec3d(0, 0, 150), block, kvon::Vec3d(0, 1, 0));
    ASSERT_TRUE(marks->addBookmark("Over the block", &above));
    // Read before the refresh, which renders at a quality of its own. The later comparison is
    // exact, so the old value has to be put back as it was, not worked out again.
    const double lod = view->GetGC()->getVisOptions().lodQuality;
    kvon::UpdateBookmarkPreviews refresh(marks, false, true);
    EXPECT_EQ(refresh.quality(), 5);
    EXPECT_TRUE(refresh.exec(true));
    EXPECT_EQ(view->GetGC()->getVisOptions().lodQuality, lod) << "the view's own level of detail is back";
}

} // namespace previewdrawn
