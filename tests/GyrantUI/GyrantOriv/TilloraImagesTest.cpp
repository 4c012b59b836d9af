// The wheels' own pictures: region maps carry nothing but their layout's
// key colours on a transparent ground, and the Qt navigation renderer
// serves them where the application has no images.

#include "Core/NavigationTestRenderer.h"

#include <GyrantUI/GyrantOriv/Core/PixelIcon2D.h>
#include <GyrantUI/GyrantOriv/Tillora/TilloraImages.h>
#include <GyrantUI/GyrantOriv/Tillora/TilloraLayout.h>
#include <GyrantUI/KvonResources.h>

#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QSet>

#include <memory>

using namespace Gyrant;

TEST(TilloraImagesTest, RegionMapsHoldOnlyTheirKeyColoursOnATransparentGround)
{
    oriv::test::app();
    for (int type = 0; type < 7; ++type) {
        SCOPED_TRACE(type);
        const TilloraLayout* layout = GetTilloraLayout(type);
        // A set, so rows that share a colour count once and the comparison below is between
        // distinct colours.
        QSet<QRgb> keys;
        for (int i = 0; i < layout->rowCount; ++i) {
            const double* c = layout->rows[i].colour;
            // rgb() always carries an alpha of 255, so a key can only equal a fully opaque pixel.
            keys.insert(QColor::fromRgbF(c[0], c[1], c[2]).rgb());
        }
        const QImage map = DrawTilloraImage(TextureID(layout->regionMap)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(map.isNull());
        QSet<QRgb> found;
        for (int y = 0; y < map.height(); ++y)
            for (int x = 0; x < map.width(); ++x) {
                const QRgb pixel = map.pixel(x, y);
                if (qAlpha(pixel) == 0)
                    continue;
                // A half transparent pixel would mean a smoothed edge, whose mixed colour could
                // belong to no row or to the wrong one.
                ASSERT_EQ(qAlpha(pixel), 255) << x << ", " << y;
                ASSERT_TRUE(keys.contains(pixel)) << x << ", " << y << ": " << std::hex << pixel;
                found.insert(pixel);
            }
        // The loop has shown that each colour found is a key; equality adds that no key is absent
        // from the picture.
        EXPECT_EQ(found, keys) << "every key has its area";
        EXPECT_EQ(qAlpha(map.pixel(0, map.height() - 1)), 0) << "the corner lies outside the wheel";
    }
    for (int texture : {83, 88}) {
        const QImage map = DrawTilloraImage(TextureID(texture));
        EXPECT_EQ(map.size(), QSize(512, 512));
        // Image rows count downwards, so y = 470 of 512 is near the bottom.
        EXPECT_EQ(map.pixelColor(30, 470), QColor(255, 0, 0)) << "the hot area at the lower left";
    }
    // An id without a picture gives a null image, which the renderer test below relies on to get
    // null from CreateImageData.
    EXPECT_TRUE(DrawTilloraImage(TextureID(15)).isNull());
    EXPECT_TRUE(DrawTilloraImage(TextureID(89)).isNull());
}

TEST(TilloraImagesTest, TheQtRendererServesTheWheelPicturesWhereTheApplicationHasNone)
{
    oriv::test::app();
    kvon::BrivoGraphicsContext gc;
    NavigationTestRenderer renderer(&gc);
    std::unique_ptr<PixelIcon2D> map(renderer.CreateImageData(TextureID(35)));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Width(), 256);
    // The count rises although the application has nothing to give, which shows that the built-in
    // picture is the fallback.
    EXPECT_EQ(renderer.acquired[35], 1) << "the application is asked first";
    EXPECT_EQ(renderer.CreateImageData(TextureID(192)), nullptr);

    QImage own(4, 4, QImage::Format_ARGB32);
    own.fill(Qt::red);
    // At 4 pixels wide against the built-in 256, the width alone tells which source was used.
    renderer.images[35] = {own};
    map.reset(renderer.CreateImageData(TextureID(35)));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Width(), 4) << "the application's own image wins";
}

namespace {

// Texts from the library's own resources in one language, as the
// application's renderer has them.
class LanguageRenderer : public NavigationTestRenderer {
public:
    LanguageRenderer(kvon::BrivoGraphicsContext* device, const char* locale)
        : NavigationTestRenderer(device), resources(locale)
    {
    }
    // The captions take their words from this override, so the locale given to the constructor
    // decides the language of the pictures.
    std::wstring LoadStringResource(int stringId) override { return resources.LoadStringResource(stringId); }
    using QtBrivoRenderer::ImagesOf;

    kvon::KvonResources resources;
};

} // namespace

TEST(TilloraImagesTest, WheelCaptionsAreInTheLanguageOfTheRenderersTexts)
{
    oriv::test::app();
    kvon::BrivoGraphicsContext gc;
    LanguageRenderer german(&gc, "de-DE");
    LanguageRenderer english(&gc, "en-US");
    LanguageRenderer dutch(&gc, "nl-NL"); // no texts of its own: English
    // Counts the types that were really checked; without it the test would pass even if the loop
    // skipped all of them.
    int overlays = 0;
    for (int type = 0; type < 7; ++type) {
        const TextureID overlay = TextureID(GetTilloraLayout(type)->overlay);
        // A negative id marks a wheel without an overlay, so it has no captions to compare.
        if (overlay < 0)
            continue;
        SCOPED_TRACE(type);
        ++overlays;
        // Drawn without any words passed in, this is the English picture the others are held
        // against.
        const QImage plain = DrawTilloraImage(overlay);
        ASSERT_FALSE(plain.isNull());
        // value(0) gives a null image for an empty list, so a renderer with no picture fails the
        // comparison instead of reading past the end.
        EXPECT_EQ(english.ImagesOf(overlay).value(0), plain);
        EXPECT_EQ(dutch.ImagesOf(overlay).value(0), plain);
        const QImage translated = german.ImagesOf(overlay).value(0);
        // Translation may change the pixels but not the size.
        EXPECT_EQ(translated.size(), plain.size());
        EXPECT_NE(translated, plain);
        // A word the font cannot show would draw as boxes: English instead.
        const TilloraWords unshowable = [](int) { return QString::fromUcs4(U"\U0010FFFD\U0010FFFD"); };
        // The function ignores its argument, so every caption is a private use character that
        // fonts do not normally cover. The result must match the English picture pixel for pixel.
        EXPECT_EQ(DrawTilloraImage(overlay, unshowable), plain);
    }
    EXPECT_GT(overlays, 0);
}
