// The Qt side of the navigation renderer without drawing: the painted text
// images (sizes, minimum and maximum boxes, shortening, empty texts), the
// textures and pixel copies of texture ids, and dynamic icons read back.

#include "NavigationTestRenderer.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/NavigationTexture.h>
#include <GyrantUI/GyrantOriv/Core/PixelIcon2D.h>

#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QPixmap>
#include <QTransform>

using namespace Gyrant;

namespace {

// A power of two has a single bit set, and subtracting one flips it and all the bits below: 32 &
// 31 is 0, but 24 & 23 is 16. The first test keeps out 0, which would pass the bit test.
bool labelIsPowerOfTwo(int v)
{
    return v > 0 && (v & (v - 1)) == 0;
}

// Columns of the image that hold any visible pixel.
int labelInkWidth(const QImage& image)
{
    // The result is the span from the first visible column to the last, so blank columns between
    // letters count. If no pixel is visible, last stays -1 and the width is 0.
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return last < 0 ? 0 : last - first + 1;
}

// Turning the image a quarter swaps rows and columns, so the width scan measures the height.
int labelInkHeight(const QImage& image)
{
    return labelInkWidth(image.transformed(QTransform().rotate(90)));
}

QImage labelSolid(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

} // namespace

class QtBrivoRendererTest : public ::testing::Test {
protected:
    // The application object must exist before the first QPixmap is made, so it is set up once
    // ahead of all the tests here.
    static void SetUpTestSuite() { oriv::test::app(); }
    // The context is declared before the renderer that points to it, so it is built first and
    // destroyed last.
    kvon::BrivoGraphicsContext gc;
    NavigationTestRenderer renderer{&gc};
};

TEST_F(QtBrivoRendererTest, HudBoxesKeepTheirLimits)
{
    const QPixmap word = QtBrivoRenderer::PaintMessageHUD("Pause");
    ASSERT_FALSE(word.isNull());
    EXPECT_TRUE(labelIsPowerOfTwo(word.width()) && labelIsPowerOfTwo(word.height()));
    // The painted box itself counts as visible, so this measures the box and not just the short
    // word in it.
    EXPECT_GE(labelInkWidth(word.toImage()), 32) << "the box is at least 32 wide";
    EXPECT_GE(word.height(), 8);

    // Twelve repeats make 480 characters, far too long for one line of at most 512 pixels.
    const QString longText = QString("Change the Center point to zoom further ").repeated(12);
    const QPixmap wrapped = QtBrivoRenderer::PaintMessageHUD(longText);
    ASSERT_FALSE(wrapped.isNull());
    EXPECT_EQ(wrapped.width(), 512);
    EXPECT_LE(labelInkWidth(wrapped.toImage()), 512);
    EXPECT_GT(wrapped.height(), 16) << "wrapped onto several lines";

    const QPixmap tip = QtBrivoRenderer::PaintTooltipHUD("Pan");
    ASSERT_FALSE(tip.isNull());
    EXPECT_GE(labelInkWidth(tip.toImage()), 128);
    EXPECT_GE(tip.height(), 32) << "24 high at least, rounded up";

    // A null string and one of blanks alone both give a null pixmap. The size in the message, 0 or
    // 3, tells which one failed.
    for (const QString& none : {QString(), QString("   ")}) {
        EXPECT_TRUE(QtBrivoRenderer::PaintMessageHUD(none).isNull()) << none.size();
        EXPECT_TRUE(QtBrivoRenderer::PaintTooltipHUD(none).isNull()) << none.size();
        EXPECT_TRUE(QtBrivoRenderer::PaintTooltip(none).isNull()) << none.size();
        EXPECT_TRUE(QtBrivoRenderer::PaintPivotLabel(none).isNull()) << none.size();
    }
}

TEST_F(QtBrivoRendererTest, LabelSizes)
{
    // The mini wheel's label has a fixed picture size, whatever the length of its text.
    const QPixmap mini = QtBrivoRenderer::PaintMiniWheelLabel("Orbit");
    EXPECT_EQ(mini.size(), QSize(128, 128));
    const QPixmap pivot = QtBrivoRenderer::PaintPivotLabel("PIVOT");
    ASSERT_FALSE(pivot.isNull());
    EXPECT_GE(pivot.height(), 32);
    EXPECT_TRUE(labelIsPowerOfTwo(pivot.width()));

    // Too narrow for any text: still the requested box, rounded up.
    const QPixmap tight = QtBrivoRenderer::PaintTextLabel("  Storyboard shot  ", 12.2f, 6, 20);
    // Both sides are rounded up to a power of two: 6 by 20 becomes 8 by 32, and below 100 by 20
    // becomes 128 by 32.
    EXPECT_EQ(tight.size(), QSize(8, 32));
    const QPixmap label = QtBrivoRenderer::PaintTextLabel("Shot #1", 12.0f, 100, 20);
    EXPECT_EQ(label.size(), QSize(128, 32));
    EXPECT_GT(labelInkWidth(label.toImage()), 0);
}

TEST_F(QtBrivoRendererTest, MenuLabelArrowAloneOrWithTag)
{
    const QPixmap arrowOnly = QtBrivoRenderer::PaintUCSMenuLabel("World-Space", QString(), false, 10);
    ASSERT_FALSE(arrowOnly.isNull());
    EXPECT_LE(arrowOnly.width(), 32) << "no room for the label: the arrow's box";
    EXPECT_LE(arrowOnly.height(), 16);

    const QPixmap label = QtBrivoRenderer::PaintUCSMenuLabel("WCS", QString(), true, 180);
    const QPixmap tagged = QtBrivoRenderer::PaintUCSMenuLabel("WCS", "NEW", true, 180);
    ASSERT_FALSE(label.isNull());
    ASSERT_FALSE(tagged.isNull());
    // Both labels are painted with the same text and width, so the extra height can only come from
    // the tag. The margin of 8 pixels rules out small differences in drawing.
    EXPECT_GT(labelInkHeight(tagged.toImage()), labelInkHeight(label.toImage()) + 8)
        << "the tag's badge sits above the label";
    EXPECT_GE(labelInkWidth(label.toImage()), labelInkWidth(arrowOnly.toImage()) + 10) << "label and arrow";
}

TEST_F(QtBrivoRendererTest, TextIconsComeBackAsImages)
{
    // Given an id, the renderer asks LoadStringResource for the text, here "String 33". The size
    // check below relies on painting that same string.
    DynamicIcon2D* icon = renderer.CreateMessageHUD(33);
    ASSERT_NE(icon, nullptr);
    const QPixmap back = renderer.GeneratePixmapFromDynamicIcon(icon);
    EXPECT_EQ(back.size(), QSize(int(icon->Width()), int(icon->Height())));
    EXPECT_EQ(back.size(), QtBrivoRenderer::PaintMessageHUD("String 33").size());
    EXPECT_EQ(renderer.GenerateImageFromDynamicIcon(icon).format(), QImage::Format_ARGB32);
    // DestroyIcon takes the pointer by reference and clears it, so the caller is not left with a
    // stale one.
    EXPECT_TRUE(renderer.DestroyIcon(icon));
    EXPECT_EQ(icon, nullptr);
    EXPECT_EQ(renderer.GeneratePixmapFromDynamicIcon(nullptr).size(), QSize(0, 0));
    EXPECT_EQ(renderer.CreateTooltip(L""), nullptr);

    // Without a graphics context a texture cannot be made, so even a valid text gives no icon.
    NavigationTestRenderer detached(nullptr);
    EXPECT_EQ(detached.CreateMessageHUD(L"Pause"), nullptr) << "no device, no texture";
    EXPECT_EQ(detached.CreateDynamicIcon(QImage(), false), nullptr);
}

TEST_F(QtBrivoRendererTest, TexturesOfTextureIds)
{
    renderer.images[3] = {labelSolid(16, 16, Qt::red)};
    // The three sizes of one picture become the levels of a single texture, with the largest
    // first.
    renderer.images[4] = {labelSolid(32, 32, Qt::red), labelSolid(16, 16, Qt::red), labelSolid(8, 8, Qt::red)};
    ASSERT_TRUE(renderer.LoadTexture(TextureID(3)));
    ASSERT_TRUE(renderer.LoadTexture(TextureID(4)));
    EXPECT_EQ(renderer.LookupResourceTexture(TextureID(3))->LODCount(), 1);
    NavigationTexture* levels = renderer.LookupResourceTexture(TextureID(4));
    ASSERT_EQ(levels->LODCount(), 3);
    EXPECT_EQ(levels->Width(), 32);
    EXPECT_EQ(levels->Level(levels->LevelFor(15)).width(), 32) << "15: the most detail there is";
    EXPECT_EQ(levels->Level(levels->LevelFor(NavigationTexture::SizeToLOD(2 * 12 - 1))).width(), 16)
        << "an icon 12 pixels across draws the 16 pixel level";

    // A failed load (past the table: nothing of ours draws it) is not asked
    // again until released.
    EXPECT_FALSE(renderer.LoadTexture(TextureID(192)));
    EXPECT_FALSE(renderer.LoadTexture(TextureID(192)));
    EXPECT_EQ(renderer.acquired[192], 1);
    renderer.ReleaseTexture(TextureID(192));
    EXPECT_FALSE(renderer.LoadTexture(TextureID(192)));
    EXPECT_EQ(renderer.acquired[192], 2);
    // The cube's pictures are drawn by our own code where none is given.
    ASSERT_TRUE(renderer.LoadTexture(TextureID(5)));
    EXPECT_EQ(renderer.LookupResourceTexture(TextureID(5))->Width(), 256);
    EXPECT_FALSE(renderer.LoadTexture(NoTexture));

    renderer.ReleaseTexture(TextureID(3));
    EXPECT_EQ(renderer.LookupResourceTexture(TextureID(3)), nullptr);
    // Texture 4 is still loaded at this point, so its lookup afterwards shows that Destroy drops
    // what was never released.
    EXPECT_TRUE(renderer.Destroy());
    EXPECT_EQ(renderer.LookupResourceTexture(TextureID(4)), nullptr);
}

TEST_F(QtBrivoRendererTest, PixelCopyIsBlueGreenRedAlpha)
{
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(200, 100, 50, 255));
    image.setPixel(1, 0, qRgba(0, 0, 0, 0));
    // The pixel copy uses the first image of the list. The width of 2 checked below shows that the
    // second, one pixel wide, was not taken.
    renderer.images[8] = {image, labelSolid(1, 1, Qt::blue)};
    PixelIcon2D* pixels = renderer.CreateImageData(TextureID(8));
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->ByteOrder(), 1);
    ASSERT_EQ(pixels->Width(), 2);
    // The first pixel was set as red 200, green 100 and blue 50, so in byte order 1 blue comes
    // first and red is at index 2.
    EXPECT_EQ(pixels->Pixels()[0], 50);
    EXPECT_EQ(pixels->Pixels()[2], 200);
    // Read as a centre and a half size, the box covers 0 to 2 by 0 to 1, so each pixel is one unit
    // wide. The point at x = 0.5 falls in the first pixel and 1.5 in the transparent second.
    pixels->SetBox(Box2{Vector2(1, 0.5), Vector2(1, 0.5)});
    Vector3 colour;
    ASSERT_TRUE(pixels->GetColorAt(Vector2(0.5, 0.5), colour));
    // GetColorAt puts the channels back in order and scales them to 0 to 1, so x is red although
    // the bytes begin with blue.
    EXPECT_NEAR(colour.x, 200 / 255.0, 1e-12);
    EXPECT_FALSE(pixels->GetColorAt(Vector2(1.5, 0.5), colour)) << "transparent";
    // The caller owns the copy that CreateImageData returns.
    delete pixels;
    EXPECT_EQ(renderer.CreateImageData(TextureID(192)), nullptr);
}
