/*
 * Lets the wheel code run whole frames in a test: drawing calls for 2-D icons and geometry succeed
 * and leave an entry in a log the test reads afterwards. The public fields work both ways, since
 * some steer the answers (images, groundPlane, mouseoverSurface) and the others collect what was
 * asked for. Icons handed out are made with new, and DestroyIcon is the matching delete.
 */
#pragma once

// A navigation renderer without a graphics device for the wheel tests: the
// wheels' own pictures (or images a test sets) as pixel copies, text icons
// of fixed size, a ground plane z = 0 as the scene, and a log of what a
// frame draws.

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/PixelIcon2D.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Core/ResourceIcon2D.h>
#include <GyrantUI/GyrantOriv/Tillora/TilloraImages.h>

#include <QImage>

#include <map>
#include <vector>

class WheelTestRenderer : public Gyrant::Renderer {
public:
    bool Create() override { return true; }
    bool Destroy() override { return true; }
    bool LoadTexture(Gyrant::TextureID) override { return true; }
    void ReleaseTexture(Gyrant::TextureID) override {}
    bool BeginRender(const Gyrant::Box2&, const Gyrant::CameraParameters&, RenderMode) override { return true; }
    bool EndRender() override { return true; }
    // Keeps just the count; the arrays and the material are ignored, so a test can tell how much
    // was drawn but not where.
    bool RenderGeometry(unsigned count, const float*, const float*, const MaterialParams*) override
    {
        geometry.push_back(count);
        return true;
    }
    bool Render(Gyrant::ResourceIcon3D*) override { return true; }
    // Stores the bare pointer without owning it. Once DestroyIcon has run on that icon the entry
    // dangles, so compare entries but don't follow them.
    bool Render(Gyrant::DynamicIcon2D* icon) override
    {
        drawnIcons.push_back(icon);
        return true;
    }
    // A texture drawn twice in a frame gives two entries in drawnTextures but one centre, that of
    // the second draw.
    bool Render(Gyrant::ResourceIcon2D* icon) override
    {
        drawnTextures.push_back(icon->GetTexture());
        drawnCentres[icon->GetTexture()] = icon->Centre();
        return true;
    }
    std::wstring LoadStringResource(int) override { return L"text"; }
    // An entry in images wins over the drawn picture, even when it is a null image: that gives
    // nullptr, not the drawn one.
    Gyrant::PixelIcon2D* CreateImageData(Gyrant::TextureID texture) override
    {
        const auto found = images.find(texture);
        QImage image = found != images.end() ? found->second : Gyrant::DrawTilloraImage(texture);
        if (image.isNull())
            return nullptr;
        // Four bytes a pixel means rows need no padding to reach QImage's 32-bit alignment. A
        // 24-bit image 3 pixels wide would have 9 bytes of pixels in a 12-byte row.
        image = image.convertToFormat(QImage::Format_ARGB32);
        return new Gyrant::PixelIcon2D(image.width(), image.height(), image.constBits(), 1);
    }
    Gyrant::DynamicIcon2D* CreateSceneScreenshot(int, int, const Gyrant::CameraParameters&) override
    {
        return nullptr;
    }
    Gyrant::DynamicIcon2D* CreateTextLabel(const wchar_t*, float, int, int) override { return label(); }
    Gyrant::DynamicIcon2D* CreateTooltip(const wchar_t*) override { return label(); }
    Gyrant::DynamicIcon2D* CreateTooltipHUD(const wchar_t*) override { return label(); }
    Gyrant::DynamicIcon2D* CreateMessageHUD(const wchar_t*) override { return label(); }
    Gyrant::DynamicIcon2D* CreatePivotLabel(const wchar_t*) override { return label(); }
    Gyrant::DynamicIcon2D* CreateMiniWheelLabel(const wchar_t*) override { return label(); }
    Gyrant::DynamicIcon2D* CreateUCSMenuLabel(const wchar_t*, const wchar_t*, bool, int) override { return label(); }
    // The caller's pointer is nulled through the reference, so a second call with it deletes null,
    // which does nothing.
    bool DestroyIcon(Gyrant::DynamicIcon2D*& icon) override
    {
        delete icon;
        icon = nullptr;
        return true;
    }
    // The shared text icon a string id has now; null when none is held.
    Gyrant::DynamicIcon2D* HeldIcon(int stringId) const
    {
        const auto found = icons.find(stringId);
        return found == icons.end() ? nullptr : found->second;
    }

    // Solves origin.z + t * direction.z = 0. From z = 10 with direction.z = -2, t is 5 and the hit
    // lies at z = 0. On a miss hit is left as it was.
    bool QueryRaySceneIntersection(const Gyrant::Vector3& origin, const Gyrant::Vector3& direction,
                                   Gyrant::Vector3& hit) override
    {
        if (!groundPlane || direction.z == 0.0)
            return false;
        const double t = -origin.z / direction.z;
        // A plane behind the origin, or an origin lying on the plane, counts as a miss.
        if (t <= 0.0)
            return false;
        hit = origin + direction * t;
        return true;
    }
    // A surface under the pointer for look-at: (1, 1, 0), facing away.
    bool BeginMouseoverComponent(bool) override { return mouseoverSurface; }
    bool GetMouseoverComponent(const Gyrant::Vector2&, Gyrant::Vector3& position, Gyrant::Vector3& normal) override
    {
        position = Gyrant::Vector3(1, 1, 0);
        normal = Gyrant::Vector3(0, 0, -1);
        return mouseoverSurface;
    }
    bool EndMouseoverComponent() override
    {
        ++highlightEnds;
        return true;
    }
    bool SetCursorPosition(int x, int y) override
    {
        cursorMoves.push_back({x, y});
        return true;
    }
    bool OpenMenu(Gyrant::MenuID menu) override
    {
        openedMenus.push_back(menu);
        return true;
    }
    bool OpenUCSMenu(int, int) override { return false; }

    // Empties the drawing logs only. Cursor moves, opened menus and highlightEnds go on adding up
    // over frames.
    void ClearFrame()
    {
        drawnTextures.clear();
        drawnCentres.clear();
        drawnIcons.clear();
        geometry.clear();
    }

    std::map<int, QImage> images;
    bool groundPlane = true;
    bool mouseoverSurface = false;
    int highlightEnds = 0;
    std::vector<int> drawnTextures;
    std::map<int, Gyrant::Vector2> drawnCentres; // the last place of each texture
    std::vector<Gyrant::DynamicIcon2D*> drawnIcons;
    std::vector<unsigned> geometry;
    std::vector<std::pair<int, int>> cursorMoves;
    std::vector<int> openedMenus;

protected:
    bool SetCursorIcon(Gyrant::CursorID) override { return true; }

private:
    // Ids count up from 1001, so labels made by one renderer can be told apart. The size ignores
    // the text, which keeps layouts predictable.
    Gyrant::DynamicIcon2D* label()
    {
        auto* icon = new Gyrant::DynamicIcon2D(++labels);
        icon->SetSize(100, 20);
        return icon;
    }
    int labels = 1000;
};
