#pragma once

// What the navigation widgets draw and query through: the view's camera,
// what lies in the scene under a ray or the pointer, the world's extent,
// the cursor, menus, images and strings. The widgets hold a Renderer and
// never own it. Pixel positions have y up from the bottom-left corner.
//
// Main thread only (the thread that paints the view).

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

#include <Oriv_Platform/Math/BBox.h>

#include <QImage>
#include <QList>

#include <string>

namespace Gyrant {

class DynamicIcon2D;

class Renderer {
public:
    virtual ~Renderer();

    // Acquire and release the device resources; Create before drawing.
    virtual bool Create() = 0;
    virtual bool Destroy() = 0;

    // The translated text of a string id; empty when there is none.
    virtual std::wstring LoadStringResource(int stringId) = 0;
    // A new icon showing the scene from that camera; null when it cannot.
    virtual DynamicIcon2D* CreateSceneScreenshot(int width, int height, const CameraParameters& camera) = 0;
    // Destroys an icon this renderer made and nulls the pointer; false for
    // any other icon.
    virtual bool DestroyIcon(DynamicIcon2D*& icon) = 0;

    // The nearest scene point on a world ray.
    virtual bool QueryRaySceneIntersection(const Vector3& origin, const Vector3& direction, Vector3& hit) = 0;
    // The scene point under a pixel; by default the ray's.
    virtual bool QueryMouseRaySceneIntersection(int x, int y, const Vector3& origin, const Vector3& direction,
                                                Vector3& hit);
    // The scene surface under the pointer; none by default.
    virtual bool BeginMouseoverComponent(bool begin);
    virtual bool GetMouseoverComponent(const Vector2& point, Vector3& position, Vector3& normal);
    virtual bool EndMouseoverComponent();

    virtual bool SetCursorPosition(int x, int y) = 0;
    virtual bool OpenMenu(MenuID menu) = 0;
    virtual bool OpenUCSMenu(int x, int y) = 0;
    // The pixel of a world point through the scene camera; false by default.
    virtual bool ProjectToScreen(const Vector3& world, Vector2& pixel);

    // The application's side of the camera and the scene.
    virtual void postUpdate() = 0;
    virtual void suspendAnimation(bool suspend) = 0;
    virtual void worldExtent(kvon::BBox<3, float>& box) = 0;
    virtual void ApplyCamera(const CameraParameters& camera) = 0;
    virtual void QueryCamera(CameraParameters& camera) = 0;
    // The images of a navigation texture; empty when unavailable.
    virtual QList<QImage> AcquireImages(TextureID texture) = 0;

protected:
    // Puts a cursor image on the view; ids it does not know are ignored.
    virtual bool SetCursorIcon(CursorID cursor) = 0;
};

} // namespace Gyrant
