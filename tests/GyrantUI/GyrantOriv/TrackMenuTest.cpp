// The wheel menu: which region the colour under the pointer selects, how
// the wheel follows the pointer, tooltips and opacities.

#include "Core/FakeCameraOperations.h"
#include "WheelTestRenderer.h"

#include <GyrantUI/GyrantOriv/Tillora/NullRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/TrackMenu.h>

#include <gtest/gtest.h>

using namespace Gyrant;
using gyranttest::FakeCameraOperations;

namespace trackmenutest {

constexpr TextureID mapTexture = TextureID(500);

// A 40 x 20 map: the left half `left`, the right half `right`.
QImage twoColourMap(QColor left, QColor right, int split = 20)
{
    QImage image(40, 20, QImage::Format_ARGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixelColor(x, y, x < split ? left : right);
    return image;
}

struct MenuFixture : ::testing::Test {
    FakeCameraOperations operations;
    WheelTestRenderer renderer;
    TrackMenu menu;

    void SetUp() override
    {
        menu.SetCameraOperations(&operations);
        menu.SetRenderer(&renderer);
        menu.SetViewSize(800, 600);
    }
    // Regions keyed red and blue over a map drawn by the test; the map
    // box is 40 x 20 pixels centred on (100, 100).
    void build(const QImage& map, bool tolerant = false)
    {
        renderer.images[mapTexture] = map;
        ASSERT_TRUE(menu.SetRegionMap(mapTexture));
        if (tolerant) {
            MenuRegion marker;
            marker.color = Vector3(1, 0, 1);
            marker.listener = new NullRegionListener(&menu);
            marker.tolerant = true;
            marker.enabled = false;
            ASSERT_TRUE(menu.AddRegion(marker));
        }
        ASSERT_TRUE(menu.AddRegion(region(Vector3(1, 0, 0), 601, 5)));
        ASSERT_TRUE(menu.AddRegion(region(Vector3(0, 0, 1), 602, 6)));
        menu.SetSize(40, 20);
        menu.SetPosition(100, 100);
        menu.SetVisible(true); // a hidden wheel stays centred on the pointer
    }
    MenuRegion region(Vector3 colour, int image, int tooltip)
    {
        MenuRegion r;
        r.color = colour;
        r.listener = new NullRegionListener(&menu);
        r.image = new ResourceIcon2D(TextureID(image));
        r.tooltipId = tooltip;
        return r;
    }
    int currentImage() { return menu.GetCurrentRegion()->image ? menu.GetCurrentRegion()->image->GetTexture() : -1; }
    void TearDown() override { menu.Destroy(); }
};

} // namespace trackmenutest

using trackmenutest::MenuFixture;
using trackmenutest::mapTexture;
using trackmenutest::twoColourMap;

TEST_F(MenuFixture, AKeyColourSelectsItsRegionWithinTheTolerance)
{
    const struct {
        int redByte; // the left half's red, against the region's key 255
        bool selected;
    } cases[] = {{255, true}, {222, true}, {217, false}}; // 0 away, 0.129 away, 0.149 away
    for (const auto& c : cases) {
        SCOPED_TRACE(c.redByte);
        TearDown();
        build(twoColourMap(QColor(c.redByte, 0, 0), QColor(0, 0, 255)));
        menu.OnMouseMove(110, 100);
        ASSERT_EQ(currentImage(), 602);
        menu.OnMouseMove(90, 100);
        EXPECT_EQ(currentImage(), c.selected ? 601 : 602);
    }
}

TEST_F(MenuFixture, TheLaterOfTwoEnabledRegionsOfOneColourWinsAndADisabledOneIsNeverHit)
{
    build(twoColourMap(QColor(255, 0, 0), QColor(0, 0, 255)));
    ASSERT_TRUE(menu.AddRegion(region(Vector3(1, 0, 0), 603, 109)));
    menu.OnMouseMove(90, 100);
    EXPECT_EQ(currentImage(), 603);
    menu.GetRegion(2)->enabled = false;
    menu.OnMouseMove(110, 100);
    menu.OnMouseMove(90, 100);
    EXPECT_EQ(currentImage(), 601);
    EXPECT_EQ(menu.GetRegion(3), nullptr);
}

TEST_F(MenuFixture, ASmallWheelKeepsItsWedgeNearTheBorder)
{
    build(twoColourMap(QColor(255, 0, 0), QColor(0, 0, 255)), true);
    menu.OnMouseMove(95, 100);
    ASSERT_EQ(currentImage(), 601);
    menu.OnMouseMove(101, 100); // one pixel over the border
    EXPECT_EQ(currentImage(), 601);
    menu.OnMouseMove(106, 100);
    EXPECT_EQ(currentImage(), 602);
}

TEST_F(MenuFixture, AVisibleWheelIsDraggedByItsRimAndAHiddenOneKeepsItsOffset)
{
    build(twoColourMap(QColor(255, 0, 0), QColor(0, 0, 255)));
    menu.OnMouseMove(110, 100);
    EXPECT_DOUBLE_EQ(menu.GetRegionMap()->Centre().x, 100.0);
    menu.OnMouseMove(300, 100);
    // The rim point on the way out lies under the pointer: the right edge.
    EXPECT_NEAR(menu.GetRegionMap()->Centre().x, 280.0, 1.0);
    EXPECT_NEAR(menu.GetRegionMap()->Centre().y, 100.0, 1.0);
    EXPECT_EQ(currentImage(), 602);

    const Vector2 centre = menu.GetRegionMap()->Centre();
    menu.OnMouseDown(290, 100);
    menu.SetVisible(false);
    menu.OnMouseMove(-10, 50); // wraps into the view
    EXPECT_NEAR(menu.GetRegionMap()->Centre().x, 790 + (centre.x - 300), 1.0);
    EXPECT_NEAR(menu.GetRegionMap()->Centre().y, 50.0, 1.0);
}

TEST_F(MenuFixture, TooltipsShowAfterTwoSecondsOfRestUntilSixAndCarryOverBetweenWedges)
{
    gyranttest::FakeClock clock;
    build(twoColourMap(QColor(255, 0, 0), QColor(0, 0, 255)));
    menu.OnMouseMove(110, 100);
    menu.Render();
    DynamicIcon2D* tooltip = menu.GetCurrentRegion()->tooltip;
    ASSERT_NE(tooltip, nullptr);
    const struct {
        double advance;
        bool visible;
    } steps[] = {{1.9, false}, {0.2, true}, {3.8, true}, {0.2, false}};
    for (const auto& step : steps) {
        clock.Advance(step.advance);
        menu.Render();
        EXPECT_EQ(tooltip->visible, step.visible) << step.advance;
    }
    // Moving on while a tooltip shows keeps tooltips up at once.
    menu.OnMouseMove(90, 100);
    clock.Advance(2.5);
    menu.Render();
    DynamicIcon2D* redTooltip = menu.GetCurrentRegion()->tooltip;
    ASSERT_NE(redTooltip, tooltip);
    ASSERT_TRUE(redTooltip->visible);
    menu.OnMouseMove(110, 100);
    clock.Advance(0.1);
    menu.Render();
    EXPECT_TRUE(tooltip->visible);
}

TEST_F(MenuFixture, CaptionsAreHalfTransparentUntilAWedgeIsLit)
{
    build(twoColourMap(QColor(255, 0, 0), QColor(0, 0, 255)));
    MenuRegion background;
    background.listener = new NullRegionListener(&menu);
    background.image = new ResourceIcon2D(TextureID(610));
    background.overlay = new ResourceIcon2D(TextureID(611));
    ASSERT_TRUE(menu.SetDefaultRegion(background));
    menu.GetRegion(0)->overlay = new ResourceIcon2D(TextureID(612));
    const struct {
        float opacity;
        double background, lit;
    } cases[] = {{1.0f, 0.5, 1.0}, {2.0f, 0.7, 1.0}, {0.5f, 0.25, 0.5}};
    for (const auto& c : cases) {
        menu.SetOpacity(c.opacity);
        EXPECT_DOUBLE_EQ(menu.GetDefaultRegion()->overlay->AnimatedValue(), c.background);
        EXPECT_DOUBLE_EQ(menu.GetRegion(0)->overlay->AnimatedValue(), c.lit);
    }
}

TEST_F(MenuFixture, WithoutARendererNoMapIsMadeAndNoRegionAdded)
{
    menu.SetRenderer(nullptr);
    EXPECT_FALSE(menu.SetRegionMap(mapTexture));
    MenuRegion r;
    EXPECT_FALSE(menu.AddRegion(r));
    EXPECT_FALSE(menu.SetDefaultRegion(r));
    menu.SetRenderer(&renderer);
    EXPECT_FALSE(menu.SetRegionMap(TextureID(499))) << "a texture without an image";
}
