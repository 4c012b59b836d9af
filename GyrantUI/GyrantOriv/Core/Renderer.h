#pragma once

// What the navigation widgets draw, pick and query through: quads, lines
// and icons over the scene, the view's camera, what lies in the scene under
// a ray or the pointer, the cursor, menus and strings. The widgets hold a
// Renderer and never own it. Pixel positions have y up from the bottom-left
// corner of the view.
//
// The base counts references to textures and shared text icons (loading and
// destroying happen in UpdateResources), picks quads against a ray in
// software, and holds cursor changes during a pass over the widgets.
//
// Main thread only (the thread that paints the view).

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

#include <cstdint>
#include <map>
#include <string>

namespace Gyrant {

class DynamicIcon2D;
class PixelIcon2D;
class ResourceIcon2D;
class ResourceIcon3D;

// String id that stands for no text.
constexpr int NoStringId = 109;

class Renderer {
public:
    // The camera BeginRender and BeginPick set up.
    enum RenderMode : int32_t {
        Overlay2D = 0, // viewport pixels, origin at the viewport's bottom left
        Overlay3D = 1, // the widget's own perspective camera over the scene
        Scene = 2,     // the view's scene camera; no picking
    };
    // How one batch of geometry is rasterised.
    enum DrawMode : int32_t {
        Solid = 0,
        Wireframe = 1,
        SolidOnTop = 2,
        WireframeOnTop = 3,
        SolidNoDepthWrite = 4,
        SolidNoDepthTest = 5,
        Flat = 6, // 2-D icons: no culling, always on top
    };
    struct MaterialParams {
        float red = 1.0f;
        float green = 1.0f;
        float blue = 1.0f;
        float opacity = 1.0f;
        TextureID texture = NoTexture;
        DrawMode drawMode = Solid;
        float extra = 1.0f; // read by no renderer
    };

    virtual ~Renderer();

    // Acquire and release the device resources; Create before drawing.
    virtual bool Create() = 0;
    virtual bool Destroy() = 0;
    // Releases textures no longer referenced, destroys text icons no longer
    // referenced and loads textures newly referenced (a failed load is tried
    // again every time while referenced).
    virtual void UpdateResources();
    virtual bool LoadTexture(TextureID texture) = 0;
    virtual void ReleaseTexture(TextureID texture) = 0;

    // Drawing into a viewport box; a false BeginRender draws nothing and is
    // not followed by EndRender.
    virtual bool BeginRender(const Box2& viewport, const CameraParameters& camera, RenderMode mode) = 0;
    virtual bool EndRender() = 0;
    // `count` vertices as quads (four each), or one line for 2; texture
    // coordinates (two floats a vertex) may be null.
    virtual bool RenderGeometry(unsigned count, const float* positions, const float* texCoords,
                                const MaterialParams* material) = 0;

    // Which of a widget's parts lies under a pointer position: BeginPick,
    // PickGeometry with each part's quads, EndPick, GetPickedComponent.
    virtual bool BeginPick(const Vector2& point, const Box2& viewport, const CameraParameters& camera,
                           RenderMode mode);
    virtual bool EndPick();
    virtual bool PickGeometry(unsigned count, const float* positions, int component);
    // The nearest component hit since BeginPick; -1 for none.
    virtual int GetPickedComponent();

    virtual bool Render(ResourceIcon3D* icon) = 0;
    virtual bool Render(DynamicIcon2D* icon) = 0;
    virtual bool Render(ResourceIcon2D* icon) = 0;

    // The translated text of a string id; empty when there is none.
    virtual std::wstring LoadStringResource(int stringId) = 0;
    // A new pixel copy of a texture's image, owned by the caller.
    virtual PixelIcon2D* CreateImageData(TextureID texture) = 0;
    // A new icon showing the scene from that camera; null when it cannot.
    virtual DynamicIcon2D* CreateSceneScreenshot(int width, int height, const CameraParameters& camera) = 0;
    // Text images, owned by the caller (given back with DestroyIcon).
    virtual DynamicIcon2D* CreateTextLabel(const wchar_t* text, float pixelSize, int width, int height) = 0;
    virtual DynamicIcon2D* CreateTooltip(const wchar_t* text) = 0;
    virtual DynamicIcon2D* CreateTooltipHUD(const wchar_t* text) = 0;
    virtual DynamicIcon2D* CreateMessageHUD(const wchar_t* text) = 0;
    virtual DynamicIcon2D* CreatePivotLabel(const wchar_t* text) = 0;
    virtual DynamicIcon2D* CreateMiniWheelLabel(const wchar_t* text) = 0;
    virtual DynamicIcon2D* CreateUCSMenuLabel(const wchar_t* label, const wchar_t* tag, bool filledArrow,
                                              int width) = 0;
    // Destroys an icon this renderer made and nulls the pointer; false for
    // any other icon.
    virtual bool DestroyIcon(DynamicIcon2D*& icon) = 0;

    // The nearest scene point on a world ray.
    virtual bool QueryRaySceneIntersection(const Vector3& origin, const Vector3& direction, Vector3& hit) = 0;
    // The scene point under a pixel; by default the ray's.
    virtual bool QueryMouseRaySceneIntersection(int x, int y, const Vector3& origin, const Vector3& direction,
                                                Vector3& hit);
    // A scene point inside a pixel rectangle; none by default.
    virtual bool QueryRectSceneIntersection(int x0, int y0, int x1, int y1, Vector3& hit);
    // The scene surface under the pointer; none by default.
    virtual bool BeginMouseoverComponent(bool begin);
    virtual bool GetMouseoverComponent(const Vector2& point, Vector3& position, Vector3& normal);
    virtual bool EndMouseoverComponent();

    // Sets the pointer cursor, or only records it while the cursor is held.
    virtual bool SetCursor(CursorID cursor);
    virtual bool SetCursorPosition(int x, int y) = 0;
    virtual bool OpenMenu(MenuID menu) = 0;
    virtual bool OpenUCSMenu(int x, int y) = 0;
    // The pixel of a world point through the scene camera; false by default.
    virtual bool ProjectToScreen(const Vector3& world, Vector2& pixel);

    void AddTextureReference(TextureID texture);
    void ReleaseTextureReference(TextureID texture);
    // The shared text icon of a string id, made on first use (owned by the
    // renderer); null for ids without a text factory.
    DynamicIcon2D* AcquireIcon(int stringId);
    void ReleaseIcon(int stringId);

    // The string id's text through the label operation of the same name;
    // the icon belongs to the caller.
    DynamicIcon2D* CreateTooltip(int stringId);
    DynamicIcon2D* CreateTooltipHUD(int stringId);
    DynamicIcon2D* CreateMessageHUD(int stringId);
    DynamicIcon2D* CreatePivotLabel(int stringId);
    DynamicIcon2D* CreateMiniWheelLabel(int stringId);

    // While held, cursor requests are recorded and the last one is applied
    // when the hold ends.
    void HoldCursor(bool hold);

    // The ray against the quad (a, b, c, d): triangle (a, b, c), else
    // (c, d, a); both faces count.
    bool IntersectRayQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                          double& distance) const;
    // The distance along the ray is written whenever the ray is not parallel
    // to the plane, even when the triangle is missed.
    bool IntersectRayTriangle(const Vector3& a, const Vector3& b, const Vector3& c, double& distance) const;

    double pickDistance = 1.7976931348623157e308;
    int32_t pickedComponent = -1;
    Vector3 pickRayOrigin;
    Vector3 pickRayDirection;
    CursorID currentCursor = CursorArrow;
    bool cursorHeld = false;
    CursorID pendingCursor = CursorNone;
    std::map<int, uint64_t> textureRefCounts;
    std::map<int, bool> textureLoaded;
    std::map<int, DynamicIcon2D*> icons;
    std::map<int, uint64_t> iconRefCounts;

protected:
    Renderer() = default;
    Renderer(const Renderer&) = default;
    Renderer& operator=(const Renderer&) = default;

    // Puts a cursor image on the view; ids it does not know are ignored.
    virtual bool SetCursorIcon(CursorID cursor) = 0;
};

} // namespace Gyrant
