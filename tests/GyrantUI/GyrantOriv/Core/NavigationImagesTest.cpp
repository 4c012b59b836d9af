// The pictures our own code draws for the cube, the wheels' sliders, the
// navigation bar and the cursors: every id it claims has a visible picture,
// and each face of the cube's map carries its name, dark on light.

#include <GyrantUI/GyrantOriv/Core/NavigationImages.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

using namespace Gyrant;

namespace {

int navigationImagesInk(const QImage& image, const QRect& area)
{
    int drawn = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 128;
    return drawn;
}

} // namespace

TEST(NavigationImagesTest, EveryClaimedTextureHasAVisiblePictureAndNoOtherHasOne)
{
    oriv::test::app(); // the names are painted with fonts
    for (int id = 0; id < 194; ++id) {
        const QImage image = DrawNavigationImage(TextureID(id));
        EXPECT_EQ(IsNavigationImage(TextureID(id)), !image.isNull()) << id;
        if (!image.isNull()) {
            EXPECT_GT(navigationImagesInk(image, image.rect()), 0) << id;
        }
    }
    EXPECT_TRUE(IsNavigationImage(TextureID(0)));
    EXPECT_FALSE(IsNavigationImage(TextureID(16))) << "the wheels draw their own";
    EXPECT_FALSE(IsNavigationImage(TextureID(120))) << "the shot controls have none";
    EXPECT_FALSE(IsNavigationImage(NoTexture));
    EXPECT_TRUE(DrawNavigationCursor(0).isNull()) << "the blank cursor is Qt's";
    EXPECT_TRUE(DrawNavigationCursor(25).isNull());
}

TEST(NavigationImagesTest, EachFaceOfTheMapCarriesItsNameDarkOnLight)
{
    oriv::test::app();
    const QImage map = DrawNavigationImage(TextureID(0)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(map.height(), 6 * map.width()) << "six square cells stacked";
    const int cell = map.width();
    for (int n = 0; n < 6; ++n) {
        int dark = 0, light = 0;
        // The middle band holds the name; the face lies all round it.
        for (int y = n * cell + cell * 2 / 5; y < n * cell + cell * 3 / 5; ++y)
            for (int x = cell / 5; x < cell * 4 / 5; ++x) {
                const int grey = qGray(map.pixel(x, y));
                dark += grey < 100;
                light += grey > 200;
            }
        EXPECT_GT(dark, 40) << "cell " << n;
        EXPECT_GT(light, dark) << "cell " << n;
        EXPECT_GT(qGray(map.pixel(cell / 4, n * cell + cell / 4)), 200) << "light away from the name, cell " << n;
    }
}
