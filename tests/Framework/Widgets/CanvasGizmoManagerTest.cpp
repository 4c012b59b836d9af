#include <Framework/Widgets/BrivoView.h>
#include <Framework/Widgets/CanvasGizmoManager.h>
#include <Framework/Widgets/WatermarkGizmo.h>

#include <Oriv_Image/IImage.h>
#include <Oriv_Image/ImageUtil.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <common/LogCapture.h>
#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <memory>

using kvon::CanvasGizmoManager;
using kvon::Vec2f;
using kvon::WatermarkGizmo;

namespace canvasgizmotest {

// Counts its own deletion; answers its update as told.
class CountedGizmo : public kvon::AGizmo2D {
public:
    explicit CountedGizmo(int* deleted, bool stays = true) : m_deleted(deleted), m_stays(stays) {}
    ~CountedGizmo() override { ++*m_deleted; }
    bool onGizmoUpdate(float, float, double) override { return m_stays; }

private:
    int* m_deleted;
    bool m_stays;
};

std::shared_ptr<const kvon::IImage> solidImage(unsigned width, unsigned height)
{
    std::shared_ptr<kvon::IImage> image = kvon::ImageUtil::CreateImage(width, height, kvon::IImage::RGBA8);
    for (unsigned row = 0; row < height; ++row) {
        uint8_t* line = image->lineData(row);
        for (unsigned x = 0; x < width; ++x) {
            line[x * 4 + 0] = 255;
            line[x * 4 + 3] = 255;
        }
    }
    return image;
}

WatermarkGizmo::Layout layoutOf(int anchor, int sizeMode, Vec2f position, Vec2f size)
{
    WatermarkGizmo::Layout layout;
    layout.anchor = anchor;
    layout.sizeMode = sizeMode;
    layout.position = position;
    layout.size = size;
    return layout;
}

} // namespace canvasgizmotest

using namespace canvasgizmotest;

TEST(CanvasGizmoManager, RemovingAnUnknownGizmoLogsAndChangesNothing)
{
    CanvasGizmoManager manager;
    int deleted = 0;
    CountedGizmo kept(&deleted);
    manager.Add(&kept);
    EXPECT_TRUE(kept.IsShown()) << "added flat gizmos are shown";

    CountedGizmo stranger(&deleted);
    oriv::test::LogCapture log;
    manager.Remove(&stranger);
    EXPECT_EQ(log.count(kvon::Log::Warning, L"gizmo not contained in gizmo list"), 1u);
    EXPECT_EQ(manager.gizmos(), std::vector<kvon::Gizmo*>{&kept});

    manager.Remove(&kept);
    EXPECT_FALSE(kept.IsShown());
    EXPECT_TRUE(manager.gizmos().empty());
    EXPECT_EQ(deleted, 0) << "Remove never deletes";
}

TEST(CanvasGizmoManager, AGizmoThatEndsIsDeletedInTheSameFrame)
{
    CanvasGizmoManager manager;
    int deleted = 0;
    auto* ending = new CountedGizmo(&deleted, false);
    CountedGizmo staying(&deleted);
    manager.Add(ending);
    manager.Add(&staying);
    manager.Animate(1.0);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(manager.gizmos(), std::vector<kvon::Gizmo*>{&staying});

    // A watermark never asks to go.
    auto watermark = std::make_unique<WatermarkGizmo>(nullptr, layoutOf(0, 2, {0, 0}, {0.5f, 0.5f}));
    manager.Add(watermark.get());
    manager.Animate(2.0);
    EXPECT_TRUE(manager.Contains(watermark.get()));
    manager.Remove(watermark.get());
    manager.Remove(&staying);
}

TEST(CanvasGizmoManager, OnlyMovesEnterAndLeaveDecideWhetherTheMouseIsOverAGizmo)
{
    oriv::test::app();
    CanvasGizmoManager manager;
    const auto taken = [] { return true; };
    const auto ignored = [] { return false; };
    const QPointF at(12.5, 30.0);

    QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_TRUE(manager.FilterEvent(&move, taken));
    EXPECT_TRUE(manager.IsMouseOverCanvasGizmo());
    EXPECT_FLOAT_EQ(manager.mouseX(), 12.5f);
    EXPECT_FLOAT_EQ(manager.mouseY(), 30.0f);

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 50), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(manager.FilterEvent(&press, ignored));
    QWheelEvent wheel(QPointF(60, 70), QPointF(60, 70), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    EXPECT_FALSE(manager.FilterEvent(&wheel, ignored));
    EXPECT_TRUE(manager.IsMouseOverCanvasGizmo()) << "presses and wheel turns keep the flag";
    EXPECT_FLOAT_EQ(manager.mouseX(), 60.0f) << "but record where they happened";

    QEvent leave(QEvent::Leave);
    EXPECT_FALSE(manager.FilterEvent(&leave, ignored));
    EXPECT_FALSE(manager.IsMouseOverCanvasGizmo());
    QEvent enter(QEvent::Enter);
    manager.FilterEvent(&enter, taken);
    EXPECT_TRUE(manager.IsMouseOverCanvasGizmo());
    QEvent other(QEvent::KeyPress);
    EXPECT_FALSE(manager.FilterEvent(&other, ignored));
    EXPECT_TRUE(manager.IsMouseOverCanvasGizmo());
}

TEST(WatermarkGizmo, PlacesThePictureByAnchorOffsetAndSizeMode)
{
    struct Case {
        int anchor;
        int sizeMode;
        int imageWidth, imageHeight;
        QRect expected;
    };
    // A canvas of 1000 x 500, offset (0.1, 0.1), size (0.2, 0.2).
    const Case cases[] = {
        {8, 2, 400, 100, QRect(700, 350, 200, 100)},
        {8, 0, 400, 100, QRect(700, 400, 200, 50)},   // height by the picture's aspect
        {0, 1, 400, 100, QRect(100, 50, 400, 100)},   // width by the picture's aspect
        {0, 2, 1, 1, QRect(100, 50, 200, 100)},
        {1, 2, 1, 1, QRect(500, 50, 200, 100)},       // 100 + (1000 - 200) / 2
        {4, 2, 1, 1, QRect(500, 250, 200, 100)},
        {5, 2, 1, 1, QRect(700, 250, 200, 100)},
        {6, 2, 1, 1, QRect(100, 350, 200, 100)},
        {9, 2, 1, 1, QRect(0, 0, 200, 100)},          // unknown anchor: the corner, no offset
        {-1, 2, 1, 1, QRect(0, 0, 200, 100)},
    };
    for (const Case& c : cases) {
        const QRect rect = WatermarkGizmo::Place(1000, 500, c.imageWidth, c.imageHeight,
                                                 layoutOf(c.anchor, c.sizeMode, {0.1f, 0.1f}, {0.2f, 0.2f}));
        EXPECT_EQ(rect, c.expected) << "anchor " << c.anchor << " size mode " << c.sizeMode;
    }
}

TEST(WatermarkGizmo, EmptyPicturesAndCanvasesDivideByNothing)
{
    // Size mode 0 divides by the picture's width, 1 by its height.
    EXPECT_TRUE(WatermarkGizmo::Place(1000, 500, 0, 100, layoutOf(8, 0, {0.1f, 0.1f}, {0.2f, 0.2f})).isEmpty());
    EXPECT_TRUE(WatermarkGizmo::Place(1000, 500, 100, 0, layoutOf(8, 1, {0.1f, 0.1f}, {0.2f, 0.2f})).isEmpty());
    for (const auto& size : {QSize(0, 0), QSize(0, 500), QSize(1000, 0), QSize(-5, -5)})
        EXPECT_TRUE(WatermarkGizmo::Place(size.width(), size.height(), 400, 100,
                                          layoutOf(4, 0, {0.1f, 0.1f}, {0.2f, 0.2f}))
                        .isEmpty());
    // Out-of-range fractions from data stay bounded.
    const QRect huge = WatermarkGizmo::Place(1000, 500, 1, 1, layoutOf(8, 0, {1e30f, -1e30f}, {1e30f, 1e30f}));
    EXPECT_GE(huge.width(), 0);

    // A view without a canvas, and painting into an empty image.
    oriv::test::app();
    kvon::BrivoView view;
    WatermarkGizmo gizmo(&view, layoutOf(8, 0, {0.1f, 0.1f}, {0.2f, 0.2f}));
    EXPECT_TRUE(gizmo.onGizmoUpdate(0, 0, 0));
    EXPECT_EQ(gizmo.Size(), kvon::Vec3f(0.0f, 0.0f, 1.0f));
    QImage target(4, 4, QImage::Format_ARGB32);
    QPainter painter(&target);
    gizmo.paint(painter, 0, 0);
    CanvasGizmoManager manager;
    manager.Add(&gizmo);
    manager.Paint(painter, 0, 0);
    manager.Remove(&gizmo);
}

TEST(WatermarkGizmo, LaysItselfOutForTheViewsCanvasAndPaintsWhenShown)
{
    oriv::test::app();
    kvon::BrivoView view;
    ASSERT_TRUE(view.Initialize(L"/resources/", true, true));
    view.GetGC()->setSize(1000, 500);

    WatermarkGizmo::Layout layout = layoutOf(8, 0, {0.1f, 0.1f}, {0.2f, 0.2f});
    layout.image = solidImage(400, 100);
    auto* gizmo = new WatermarkGizmo(&view, layout);
    EXPECT_EQ(gizmo->Position(), kvon::Vec3f(700.0f, 400.0f, 0.0f)) << "laid out when built";
    EXPECT_EQ(gizmo->Size(), kvon::Vec3f(200.0f, 50.0f, 1.0f));

    view.AddCanvasGizmo(gizmo);
    // The view's overlay paints the shown flat gizmos: here a picture of
    // half the canvas size, so the watermark is half as large.
    QImage overlay(500, 250, QImage::Format_ARGB32_Premultiplied);
    overlay.fill(Qt::transparent);
    {
        QPainter painter(&overlay);
        view.canvasGizmoManager()->Paint(painter, overlay.width(), overlay.height());
    }
    EXPECT_EQ(qRed(overlay.pixel(400, 210)), 255) << "inside (350, 200) to (450, 225)";
    EXPECT_EQ(qAlpha(overlay.pixel(340, 210)), 0);
    EXPECT_EQ(qAlpha(overlay.pixel(400, 190)), 0);

    gizmo->Hide();
    overlay.fill(Qt::transparent);
    {
        QPainter painter(&overlay);
        view.canvasGizmoManager()->Paint(painter, overlay.width(), overlay.height());
    }
    EXPECT_EQ(qAlpha(overlay.pixel(400, 210)), 0) << "hidden";
    view.RemoveCanvasGizmo(gizmo);
    delete gizmo;
}
