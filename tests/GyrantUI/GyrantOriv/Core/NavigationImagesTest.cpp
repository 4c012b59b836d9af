// The pictures our own code draws for the cube, the wheels' sliders, the
// navigation bar, the shot controls and the cursors: every id it claims has
// a visible picture, the shot controls at their sizes with states that
// differ, and each face of the cube's map carries its name, dark on light.

#include <GyrantUI/GyrantOriv/Core/NavigationImages.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <vector>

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
    EXPECT_TRUE(IsNavigationImage(TextureID(120)));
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

TEST(NavigationImagesTest, ShotControlsComeAtTheirSizesAndTheirStatesDiffer)
{
    oriv::test::app();
    struct Group {
        int first, last;
        QSize size;
    };
    const Group groups[] = {{102, 107, QSize(128, 96)}, {108, 111, QSize(64, 64)}, {112, 113, QSize(64, 48)},
                            {114, 114, QSize(256, 32)}, {115, 115, QSize(256, 20)}, {116, 116, QSize(256, 64)},
                            {117, 152, QSize(32, 32)},  {153, 154, QSize(256, 48)}};
    int next = 102;
    for (const Group& g : groups) {
        ASSERT_EQ(g.first, next) << "every id from 102 to 154 in one group";
        next = g.last + 1;
        for (int id = g.first; id <= g.last; ++id) {
            const QImage image = DrawNavigationImage(TextureID(id));
            EXPECT_EQ(image.size(), g.size) << id;
            EXPECT_GT(navigationImagesInk(image, image.rect()), 20) << id;
        }
    }
    EXPECT_EQ(next, 155);
    // A control's states: plain, highlighted, selected or pressed.
    const std::vector<std::vector<int>> states = {{102, 103, 104, 105}, {106, 107}, {108, 109, 110, 111},
                                                  {117, 118}, {121, 122}, {137, 138, 139},
                                                  {140, 141, 142}, {146, 147}, {150, 151, 152}};
    for (const std::vector<int>& control : states)
        for (size_t a = 0; a < control.size(); ++a)
            for (size_t b = a + 1; b < control.size(); ++b)
                EXPECT_NE(DrawNavigationImage(TextureID(control[a])), DrawNavigationImage(TextureID(control[b])))
                    << control[a] << " and " << control[b];
    EXPECT_NE(DrawNavigationImage(TextureID(123)), DrawNavigationImage(TextureID(129))) << "shot and sequence play";
}
