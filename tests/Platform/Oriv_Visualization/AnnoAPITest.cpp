// The canvas's text labels: where a point, line and arc label stands, what
// removing, hiding and changing one does, and that the context paints the
// shown ones at their anchor's pixel.

#include <Oriv_Visualization/AnnoAPI.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <memory>

using kvon::AnnoAPI;
using kvon::AnnoID;
using kvon::Vec3d;

TEST(AnnoAPI, LabelsStandAtTheirPointLineMiddleOrInsideTheirArc)
{
    AnnoAPI anno;
    const kvon::AnnoConfig config;
    const AnnoID point = anno.addAnno(config, Vec3d(1, 2, 3));
    const AnnoID line = anno.addAnno(config, Vec3d(0, 0, 0), Vec3d(10, 0, 0), true);
    EXPECT_EQ(anno.anchor(point), Vec3d(1, 2, 3));
    EXPECT_EQ(anno.anchor(line), Vec3d(5, 0, 0));
    // Half the length of an L of 10 and 30 lies on its second arm.
    ASSERT_TRUE(anno.updatePosition(line, std::vector<Vec3d>{{0, 0, 0}, {10, 0, 0}, {10, 30, 0}}));
    EXPECT_EQ(anno.anchor(line), Vec3d(10, 10, 0));
    const AnnoID arc = anno.addAnno(config, kvon::ArcDef(Vec3d(0, 0, 0), Vec3d(3, 0, 0), Vec3d(0, 6, 0), Vec3d()));
    const Vec3d inside = anno.anchor(arc);
    EXPECT_NEAR(inside.x, inside.y, 1e-12) << "on the bisector";
    EXPECT_NEAR(inside.length(), 1.0, 1e-12) << "a third of the shorter arm out";

    EXPECT_TRUE(anno.isShown(point));
    EXPECT_TRUE(anno.updateContent(point, L"12.0 m"));
    const uint64_t before = anno.revision();
    EXPECT_TRUE(anno.updateContent(point, L"12.0 m"));
    EXPECT_EQ(anno.revision(), before) << "the same text is no change";
    EXPECT_TRUE(anno.hideAnno(point));
    EXPECT_TRUE(anno.shownContents().empty());
    AnnoID gone = point;
    anno.removeAnno(gone);
    EXPECT_EQ(gone, AnnoAPI::InvalidID);
    EXPECT_FALSE(anno.isValid(point));
    EXPECT_FALSE(anno.updateContent(point, L"x"));
    EXPECT_FALSE(anno.showAnno(AnnoAPI::InvalidID));
    EXPECT_EQ(anno.count(), 2u);
}

TEST(AnnoAPI, TheContextPaintsShownLabelsAtTheirPixel)
{
    oriv::test::app();
    kvon::BrivoGraphicsContext gc;
    gc.setSize(200, 100);
    gc.camera()->setViewPoint(kvon::ViewPoint(Vec3d(0, -100, 0), Vec3d(0, 0, 0), Vec3d(0, 0, 1)));
    ASSERT_TRUE(gc.getAnnoAPI());
    EXPECT_FALSE(gc.hasOverlayPainters());
    const uint64_t scene = gc.getSceneTransactionNumber();
    const AnnoID id = gc.getAnnoAPI()->addAnno(kvon::AnnoConfig(), Vec3d(0, 0, 0));
    gc.getAnnoAPI()->updateContent(id, L"WWWW");
    EXPECT_TRUE(gc.hasOverlayPainters());
    EXPECT_NE(gc.getSceneTransactionNumber(), scene) << "a still view draws the new label";

    const auto paint = [&gc] {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(QColor(0, 128, 0));
        QPainter painter(&image);
        gc.paintOverlays(painter, *gc.camera(), 200, 100);
        return image;
    };
    const auto whiteNearCentre = [](const QImage& image) {
        int white = 0;
        for (int y = 40; y < 60; ++y)
            for (int x = 70; x < 130; ++x)
                white += image.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
        return white;
    };
    EXPECT_GT(whiteNearCentre(paint()), 10) << "the text at the centre of the view";
    gc.getAnnoAPI()->hideAnno(id);
    EXPECT_EQ(whiteNearCentre(paint()), 0);
}

TEST(AnnoAPI, AChangedOrRemovedLabelIsPaintedAsNew)
{
    // Labels keep their pictures between frames: a change of text must show
    // as a label made with that text, and a removed one not at all.
    oriv::test::app();
    const auto context = [] {
        auto gc = std::make_unique<kvon::BrivoGraphicsContext>();
        gc->setSize(200, 100);
        gc->camera()->setViewPoint(kvon::ViewPoint(Vec3d(0, -100, 0), Vec3d(0, 0, 0), Vec3d(0, 0, 1)));
        return gc;
    };
    const auto paint = [](kvon::BrivoGraphicsContext& gc) {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(QColor(0, 128, 0));
        QPainter painter(&image);
        gc.paintOverlays(painter, *gc.camera(), 200, 100);
        return image;
    };
    auto gc = context();
    AnnoID id = gc->getAnnoAPI()->addAnno(kvon::AnnoConfig(), Vec3d(0, 0, 0));
    gc->getAnnoAPI()->updateContent(id, L"WWWW");
    const QImage first = paint(*gc);
    EXPECT_EQ(paint(*gc), first) << "a still frame paints the same";

    gc->getAnnoAPI()->updateContent(id, L"12.5 m\nslope 3 %");
    const QImage changed = paint(*gc);
    auto fresh = context();
    const AnnoID other = fresh->getAnnoAPI()->addAnno(kvon::AnnoConfig(), Vec3d(0, 0, 0));
    fresh->getAnnoAPI()->updateContent(other, L"12.5 m\nslope 3 %");
    EXPECT_NE(changed, first);
    EXPECT_EQ(changed, paint(*fresh));

    gc->getAnnoAPI()->removeAnno(id);
    QImage empty(200, 100, QImage::Format_RGB32);
    empty.fill(QColor(0, 128, 0));
    EXPECT_EQ(paint(*gc), empty);
}
