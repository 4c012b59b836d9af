// The navigation renderer's own behaviour: texture and text-icon reference
// counts, picking quads against a ray, cursor holding, and the pixel icon's
// colour lookup.

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/PixelIcon2D.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>

#include <gtest/gtest.h>

#include <vector>

using namespace Gyrant;

namespace {

// Records what the base asks of a renderer; labels are bare icons.
class RecordingRenderer : public Renderer {
public:
    // Deletes the icons still in the base's map when a test ends, such as those the string id test
    // acquires and does not release. Icons that went through DestroyIcon are already deleted
    // there.
    ~RecordingRenderer() override
    {
        for (auto& entry : icons)
            delete entry.second;
    }

    bool Create() override { return true; }
    bool Destroy() override { return true; }
    bool LoadTexture(TextureID texture) override
    {
        // Recorded before the result is known, so failed attempts are counted too.
        loads.push_back(texture);
        return !failLoads;
    }
    void ReleaseTexture(TextureID texture) override { releases.push_back(texture); }
    bool BeginRender(const Box2&, const CameraParameters&, RenderMode) override { return false; }
    bool EndRender() override { return false; }
    bool RenderGeometry(unsigned, const float*, const float*, const MaterialParams*) override { return false; }
    bool Render(ResourceIcon3D*) override { return false; }
    bool Render(DynamicIcon2D*) override { return false; }
    bool Render(ResourceIcon2D*) override { return false; }
    // The id is part of the text, so a test can tell which string a label was made from: id 30
    // gives "text 30".
    std::wstring LoadStringResource(int id) override { return L"text " + std::to_wstring(id); }
    PixelIcon2D* CreateImageData(TextureID) override { return nullptr; }
    DynamicIcon2D* CreateSceneScreenshot(int, int, const CameraParameters&) override { return nullptr; }
    DynamicIcon2D* CreateTextLabel(const wchar_t*, float, int, int) override { return nullptr; }
    DynamicIcon2D* CreateTooltip(const wchar_t* text) override { return label("tooltip", text); }
    DynamicIcon2D* CreateTooltipHUD(const wchar_t* text) override { return label("tooltip HUD", text); }
    DynamicIcon2D* CreateMessageHUD(const wchar_t* text) override { return label("message", text); }
    DynamicIcon2D* CreatePivotLabel(const wchar_t* text) override { return label("pivot", text); }
    DynamicIcon2D* CreateMiniWheelLabel(const wchar_t* text) override { return label("mini wheel", text); }
    DynamicIcon2D* CreateUCSMenuLabel(const wchar_t*, const wchar_t*, bool, int) override { return nullptr; }
    bool DestroyIcon(DynamicIcon2D*& icon) override
    {
        // The address is kept for comparison only. The icon is deleted on the next line, so
        // entries of destroyed must not be dereferenced.
        destroyed.push_back(icon);
        delete icon;
        icon = nullptr;
        return true;
    }
    bool QueryRaySceneIntersection(const Vector3&, const Vector3&, Vector3&) override { return false; }
    bool SetCursorPosition(int, int) override { return false; }
    bool OpenMenu(MenuID) override { return false; }
    bool OpenUCSMenu(int, int) override { return false; }

    std::vector<int> loads, releases, cursorIcons;
    std::vector<DynamicIcon2D*> destroyed;
    std::vector<std::string> kinds;
    std::vector<std::wstring> texts;
    // Set to true to make every LoadTexture call report failure.
    bool failLoads = false;

protected:
    // The hook behind the public SetCursor: an entry here means a cursor really went out to the
    // application, not just that one was asked for.
    bool SetCursorIcon(CursorID cursor) override
    {
        cursorIcons.push_back(cursor);
        return true;
    }

private:
    DynamicIcon2D* label(const char* kind, const wchar_t* text)
    {
        kinds.push_back(kind);
        texts.push_back(text);
        // The size is read after the push, so the labels of one renderer are numbered 1, 2, 3 and
        // so on.
        return new DynamicIcon2D(int(kinds.size()));
    }
};

// Four corners as x, y, z triples: a square from (0, 0) to (40, 40) in the plane z = 0.
const float kQuad40[12] = {0, 0, 0, 0, 40, 0, 40, 40, 0, 40, 0, 0};

// The same square as kQuad40, moved to depth z, for tests where only the distance along the ray
// differs.
std::vector<float> quadAtDepth(float z)
{
    return {0, 0, z, 0, 40, z, 40, 40, z, 40, 0, z};
}

} // namespace

TEST(RendererTextures, ReferencesLoadOnceAndReleaseAfterTheLast)
{
    RecordingRenderer r;
    r.AddTextureReference(TextureID(5));
    r.AddTextureReference(TextureID(5));
    // Adding or releasing a reference only changes the count; the load or release happens in
    // UpdateResources. The second call shows that a loaded texture is not loaded again.
    r.UpdateResources();
    r.UpdateResources();
    EXPECT_EQ(r.loads, std::vector<int>{5}) << "loaded once for two references";
    EXPECT_TRUE(r.textureLoaded[5]);

    r.ReleaseTextureReference(TextureID(5));
    r.UpdateResources();
    EXPECT_TRUE(r.releases.empty()) << "one reference is left";
    r.ReleaseTextureReference(TextureID(5));
    r.UpdateResources();
    EXPECT_EQ(r.releases, std::vector<int>{5});
    EXPECT_FALSE(r.textureLoaded[5]);

    // The count is unsigned, so going below zero would wrap to a huge value and keep the texture
    // referenced. It has to stay at 0, with no second release.
    r.ReleaseTextureReference(TextureID(5)); // beyond zero: nothing
    r.UpdateResources();
    EXPECT_EQ(r.textureRefCounts[5], 0u);
    EXPECT_EQ(r.releases.size(), 1u);
    EXPECT_EQ(r.loads.size(), 1u);

    // NoTexture must not even create an entry in the count map.
    r.AddTextureReference(NoTexture);
    r.UpdateResources();
    EXPECT_EQ(r.textureRefCounts.count(NoTexture), 0u) << "193 is no texture";
}

TEST(RendererTextures, FailedLoadIsTriedAgainWhileReferenced)
{
    RecordingRenderer r;
    r.failLoads = true;
    r.AddTextureReference(TextureID(9));
    // Two updates give two attempts, because a failed load leaves the texture marked as not loaded
    // while its reference remains.
    r.UpdateResources();
    r.UpdateResources();
    EXPECT_EQ(r.loads, (std::vector<int>{9, 9}));
    EXPECT_TRUE(r.releases.empty()) << "never loaded, never released";
}

TEST(RendererIcons, SharedTextIconsByStringId)
{
    RecordingRenderer r;
    // An id without a label gives null and leaves no entry in the map, which the check on icons
    // below confirms.
    EXPECT_EQ(r.AcquireIcon(44), nullptr) << "no text factory for 44 to 47";
    EXPECT_EQ(r.AcquireIcon(NoStringId), nullptr);
    EXPECT_EQ(r.AcquireIcon(-1), nullptr);
    EXPECT_TRUE(r.icons.empty());

    DynamicIcon2D* first = r.AcquireIcon(30);
    ASSERT_NE(first, nullptr);
    // The second acquire returns the same icon and adds a reference, so two releases are needed
    // before UpdateResources destroys it.
    EXPECT_EQ(r.AcquireIcon(30), first);
    EXPECT_EQ(r.texts.back(), L"text 30");
    r.ReleaseIcon(30);
    r.UpdateResources();
    EXPECT_TRUE(r.destroyed.empty()) << "one reference is left";
    r.ReleaseIcon(30);
    r.UpdateResources();
    EXPECT_EQ(r.destroyed, std::vector<DynamicIcon2D*>{first});
    EXPECT_EQ(r.icons.count(30), 0u);
    // The id has no entry any more, so this release is ignored and nothing is destroyed twice.
    r.ReleaseIcon(30);
    r.UpdateResources();
    EXPECT_EQ(r.destroyed.size(), 1u);

    // Which label kind a string id makes.
    const struct {
        int id;
        const char* kind;
    } kinds[] = {{0, "tooltip"},     {28, "tooltip"},     {29, "message"},     {39, "message"},
                 {40, "pivot"},      {43, "pivot"},       {48, "tooltip HUD"}, {58, "tooltip HUD"},
                 {59, "mini wheel"}, {67, "mini wheel"},  {106, "message"},    {107, "message"}};
    // Each id is acquired once, so every pass makes a new label and kinds.back() belongs to it.
    // The ids are the first and last of each range, which catches a limit that is off by one.
    for (const auto& k : kinds) {
        ASSERT_NE(r.AcquireIcon(k.id), nullptr) << k.id;
        EXPECT_EQ(r.kinds.back(), k.kind) << k.id;
    }
    // The direct neighbours of the ranges above: 68 follows the mini wheel labels, 105 and 108
    // enclose the two late messages.
    for (int none : {68, 105, 108})
        EXPECT_EQ(r.AcquireIcon(none), nullptr) << none;
}

TEST(RendererPicking, OverlayRayHitsTheQuadUnderThePointer)
{
    RecordingRenderer r;
    // A Box2 is a centre and a half size, so this viewport covers 0..400 by 0..300.
    const Box2 viewport{Vector2(200, 150), Vector2(200, 150)};
    const CameraParameters camera;
    ASSERT_TRUE(r.BeginPick(Vector2(10, 20), viewport, camera, Renderer::Overlay2D));
    EXPECT_TRUE(r.PickGeometry(4, kQuad40, 7));
    EXPECT_TRUE(r.EndPick());
    EXPECT_EQ(r.GetPickedComponent(), 7);
    // The overlay ray starts at z = -1 and runs towards larger z, so a quad at z = 0 is hit at
    // distance 1 and one at z = 1 would be hit at distance 2.
    EXPECT_DOUBLE_EQ(r.pickDistance, 1.0);

    // A new pick has to forget the 7 found before; x = 50 lies outside the square's 0..40.
    ASSERT_TRUE(r.BeginPick(Vector2(50, 20), viewport, camera, Renderer::Overlay2D));
    r.PickGeometry(4, kQuad40, 7);
    EXPECT_EQ(r.GetPickedComponent(), -1) << "beside the quad";

    EXPECT_FALSE(r.BeginPick(Vector2(10, 20), viewport, camera, Renderer::Scene));
    // The pointer is over the quad again, so only the refused BeginPick can keep it from being
    // hit.
    r.PickGeometry(4, kQuad40, 7);
    EXPECT_EQ(r.GetPickedComponent(), -1) << "the scene mode does not pick";
}

TEST(RendererPicking, NearestQuadWinsAndTiesKeepTheFirst)
{
    // The ray comes from negative z, so the quad at depth 0 is nearer than the one at depth 1.
    const std::vector<float> far = quadAtDepth(1.0f), near = quadAtDepth(0.0f);
    const struct {
        const char* what;
        const std::vector<float>* first;
        int firstId;
        const std::vector<float>* second;
        int secondId;
        int expected;
    } cases[] = {
        {"far first", &far, 1, &near, 2, 2},
        {"near first", &near, 2, &far, 1, 2},
        {"same depth", &near, 3, &near, 4, 3},
    };
    // Both drawing orders are tried, so the result cannot depend on which quad came last. At equal
    // distance a later quad does not replace the first: 3 stays.
    for (const auto& c : cases) {
        RecordingRenderer r;
        ASSERT_TRUE(r.BeginPick(Vector2(10, 20), Box2{}, CameraParameters(), Renderer::Overlay2D));
        r.PickGeometry(4, c.first->data(), c.firstId);
        r.PickGeometry(4, c.second->data(), c.secondId);
        EXPECT_EQ(r.GetPickedComponent(), c.expected) << c.what;
    }
}

TEST(RendererPicking, EdgeOnAndRemainderQuadsAreNotHit)
{
    RecordingRenderer r;
    ASSERT_TRUE(r.BeginPick(Vector2(10, 20), Box2{}, CameraParameters(), Renderer::Overlay2D));
    // A quad in the plane x = 10, seen edge-on by a ray along z.
    const float edgeOn[12] = {10, 0, 0, 10, 40, 0, 10, 40, 5, 10, 0, 5};
    // The ray through (10, 20) lies within the quad's own plane, so there is no single crossing
    // point and it counts as a miss.
    r.PickGeometry(4, edgeOn, 1);
    r.PickGeometry(3, kQuad40, 2); // three vertices: no whole quad
    EXPECT_EQ(r.GetPickedComponent(), -1);
}

TEST(RendererPicking, PerspectiveRayThroughTheViewportCentreAndCorner)
{
    // The eye is 10 in front of the origin, looking down the z axis. With 45 degrees to each side,
    // the image covers -10..10 in x and y on the plane z = 0.
    CameraParameters camera;
    camera.eye = Vector3(0, 0, 10);
    camera.target = Vector3(0, 0, 0);
    camera.up = Vector3(0, 1, 0);
    camera.leftAngle = camera.rightAngle = camera.topAngle = camera.bottomAngle = 45.0;
    const Box2 viewport{Vector2(50, 50), Vector2(50, 50)};
    // A square of side 2 at the origin, and one at the image's top-right
    // corner (tan 45 * 10 = 10 to the side).
    const float centre[12] = {-1, -1, 0, -1, 1, 0, 1, 1, 0, 1, -1, 0};
    const float corner[12] = {9, 9, 0, 9, 11, 0, 11, 11, 0, 11, 9, 0};
    RecordingRenderer r;
    // (50, 50) is the middle of the 0..100 viewport, so the ray runs along the view axis and meets
    // the plane z = 0 after 10 units.
    ASSERT_TRUE(r.BeginPick(Vector2(50, 50), viewport, camera, Renderer::Overlay3D));
    r.PickGeometry(4, centre, 1);
    r.PickGeometry(4, corner, 2);
    EXPECT_EQ(r.GetPickedComponent(), 1);
    EXPECT_NEAR(r.pickDistance, 10.0, 1e-9);
    // The viewport's corner (100, 100) maps to (10, 10, 0), the middle of the corner square, which
    // spans 9..11. Larger y is up.
    ASSERT_TRUE(r.BeginPick(Vector2(100, 100), viewport, camera, Renderer::Overlay3D));
    r.PickGeometry(4, centre, 1);
    r.PickGeometry(4, corner, 2);
    EXPECT_EQ(r.GetPickedComponent(), 2);
}

TEST(RendererCursor, HeldCursorAppliesTheLastRequestOnce)
{
    RecordingRenderer r;
    r.HoldCursor(true);
    // While the cursor is held, a request returns false and is only remembered. The later 4
    // overwrites the 3, so letting go sends 4 alone.
    EXPECT_FALSE(r.SetCursor(CursorID(3)));
    EXPECT_FALSE(r.SetCursor(CursorID(4)));
    EXPECT_TRUE(r.cursorIcons.empty());
    r.HoldCursor(false);
    EXPECT_EQ(r.cursorIcons, std::vector<int>{4});
    EXPECT_EQ(r.currentCursor, 4);

    // Nothing asked while held: the "none pending" value goes out, which
    // applications ignore; the same cursor again sends nothing.
    r.HoldCursor(true);
    // Cursor 4 is already the current one, so letting go sends nothing and the record stays at one
    // entry.
    r.SetCursor(CursorID(4));
    r.HoldCursor(false);
    EXPECT_EQ(r.cursorIcons.size(), 1u);
    // Without a hold the request reaches SetCursorIcon within the call.
    EXPECT_TRUE(r.SetCursor(CursorID(1)));
    EXPECT_EQ(r.cursorIcons.back(), 1);
}

TEST(PixelIcon2D, ColourUnderAPointReadsTheCoveringPixel)
{
    // 2 x 2 image, blue-green-red-alpha: top row red, green; bottom row
    // blue, and a transparent pixel.
    const uint8_t pixels[16] = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 9, 9, 9, 0};
    // The last argument gives the byte order: 1 for blue first, as here, and 0 for red first, as
    // in the one-pixel icon below.
    PixelIcon2D icon(2, 2, pixels, 1);
    icon.SetBox(Box2{Vector2(10, 10), Vector2(10, 10)}); // covers 0..20 on both axes
    // Columns count from the left, rows from the top, while y grows upwards. For (5, 10), u = 5 /
    // 20 = 0.25 gives column 0 and v = (20 - 10) / 20 = 0.5 gives row 1, so the pixel starts at
    // byte 8 and is blue. At u = 1 or v = 1 the index would be 2 and is held at 1.
    const struct {
        double x, y;
        bool found;
        Vector3 colour;
    } cases[] = {
        {0, 20, true, {1, 0, 0}},     // top-left corner: column 0, row 0
        {9.99, 19, true, {1, 0, 0}},  // still the left column
        {10, 19, true, {0, 1, 0}},    // u = 0.5 starts the right column
        {20, 20, true, {0, 1, 0}},    // the right edge reads the last column
        {0, 0, true, {0, 0, 1}},      // the bottom edge reads the last row
        {5, 10, true, {0, 0, 1}},     // v = 0.5 starts the bottom row
        {15, 5, false, {}},           // transparent
        {20.01, 15, false, {}},       // right of the box
        {-0.01, 15, false, {}},       // left of it
        {5, 20.5, false, {}},         // above it
    };
    for (const auto& c : cases) {
        // Starts at a value no pixel can give, so a call that returns true without writing the
        // colour fails.
        Vector3 colour(-1, -1, -1);
        EXPECT_EQ(icon.GetColorAt(Vector2(c.x, c.y), colour), c.found) << c.x << ", " << c.y;
        if (c.found) {
            EXPECT_DOUBLE_EQ(colour.x, c.colour.x) << c.x << ", " << c.y;
            EXPECT_DOUBLE_EQ(colour.y, c.colour.y) << c.x << ", " << c.y;
            EXPECT_DOUBLE_EQ(colour.z, c.colour.z) << c.x << ", " << c.y;
        }
    }

    // Red, green, blue, alpha order.
    const uint8_t rgba[4] = {255, 0, 0, 255};
    PixelIcon2D one(1, 1, rgba, 0);
    one.SetBox(Box2{Vector2(0, 0), Vector2(4, 4)});
    Vector3 colour;
    ASSERT_TRUE(one.GetColorAt(Vector2(0, 0), colour));
    EXPECT_DOUBLE_EQ(colour.x, 1.0);

    // A width of 0 keeps no pixels although data is passed, and a lookup inside the box then
    // returns false. Null data with a valid size also leaves Pixels() null.
    PixelIcon2D empty(0, 2, pixels, 1);
    empty.SetBox(icon.Box());
    EXPECT_EQ(empty.Pixels(), nullptr);
    EXPECT_FALSE(empty.GetColorAt(Vector2(5, 5), colour));
    PixelIcon2D noData(2, 2, nullptr, 1);
    EXPECT_EQ(noData.Pixels(), nullptr);
}

TEST(Icon2D, OpacityAboveOneAndNeverBelowZero)
{
    DynamicIcon2D icon(1);
    EXPECT_DOUBLE_EQ(icon.AnimatedValue(), 1.0);
    // Opacity has a lower limit of 0 but no upper limit at 1: 1.5 passes through, -0.5 becomes 0.
    icon.SetOpacity(1.5);
    EXPECT_DOUBLE_EQ(icon.AnimatedValue(), 1.5);
    icon.SetOpacity(-0.5);
    EXPECT_DOUBLE_EQ(icon.AnimatedValue(), 0.0);

    icon.SetBox(Box2{Vector2(10, 20), Vector2(5, 10)});
    Vector2 local;
    // Local coordinates are the offset from the centre divided by the half size: (15 - 10) / 5 = 1
    // and (10 - 20) / 10 = -1, so the box spans -1..1 on both axes.
    icon.ToLocal(Vector2(15, 10), local);
    EXPECT_DOUBLE_EQ(local.x, 1.0);
    EXPECT_DOUBLE_EQ(local.y, -1.0);
    icon.Move(Vector2(1, 1));
    EXPECT_DOUBLE_EQ(icon.Centre().x, 11.0);
}
