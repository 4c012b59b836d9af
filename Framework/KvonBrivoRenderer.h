#pragma once

// The renderer through which the camera-navigation library reaches a 3-D
// view: the view's camera, picks in the view's scene, the world's extent,
// the view's cursor and menus, and thumbnails of the scene seen from
// another camera. Drawing of the navigation widgets stays the base's.
//
// Made and owned by the view. The navigation manager is not owned; the
// navigation UI's images, strings and cursors come from the navigation
// resources in the application's language, made by Create and dropped by
// Destroy. While the manager is missing, what needs it gives its neutral
// answer (false, empty). Menus and cursor moves go through the manager.
//
// Main thread only.

#include <GyrantUI/GyrantOriv/Core/QtBrivoRenderer.h>

#include <memory>

namespace kvon {

class BrivoGraphicsContext;
class BrivoView;
class ICamera;
class KvonGyrantManager;
class KvonResources;

class KvonBrivoRenderer : public Gyrant::QtBrivoRenderer {
public:
    KvonBrivoRenderer(KvonGyrantManager* manager, BrivoView* view, BrivoGraphicsContext* device);
    // The pointers are shared, not duplicated.
    KvonBrivoRenderer(const KvonBrivoRenderer& other);
    KvonBrivoRenderer& operator=(const KvonBrivoRenderer& other);
    ~KvonBrivoRenderer() override;

    // False without navigation manager; makes the navigation resources.
    bool Create() override;
    bool Destroy() override;

    // Empty without the navigation resources (before Create).
    std::wstring LoadStringResource(int stringId) override;
    QList<QImage> AcquireImages(Gyrant::TextureID texture) override;

    // (x, y) from the bottom left; the cursor goes to widget point
    // (x, height - y + 1). False without navigation manager.
    bool SetCursorPosition(int x, int y) override;
    bool OpenMenu(Gyrant::MenuID menu) override;
    // The view has no coordinate-system menu: false.
    bool OpenUCSMenu(int x, int y) override;

    // True while the view has a graphics context.
    bool BeginMouseoverComponent(bool begin) override;
    // The scene point under the mouse (pixels from the bottom left) and the
    // unit direction from it towards the camera's eye; false without
    // navigation manager or its camera operations, or on a miss.
    bool GetMouseoverComponent(const Gyrant::Vector2& point, Gyrant::Vector3& position,
                               Gyrant::Vector3& normal) override;
    bool EndMouseoverComponent() override;

    // What the view shows at pixel (x, height - y - 1); the ray is not used.
    bool QueryMouseRaySceneIntersection(int x, int y, const Gyrant::Vector3& origin,
                                       const Gyrant::Vector3& direction, Gyrant::Vector3& hit) override;
    // The nearest point of the view's visible scene on the ray.
    bool QueryRaySceneIntersection(const Gyrant::Vector3& origin, const Gyrant::Vector3& direction,
                                   Gyrant::Vector3& hit) override;
    // The same with the unit normal of the triangle hit; outputs untouched
    // on a miss.
    bool queryRay(const Gyrant::Vector3& origin, const Gyrant::Vector3& direction, Gyrant::Vector3& hit,
                  Gyrant::Vector3& normal) const;

    // The view's current navigation tool takes over the camera.
    void postUpdate() override;
    // Suspends or resumes the view's current tool (an animated shot).
    void suspendAnimation(bool suspend) override;
    // A document view's city extent (the empty box without one), else what
    // the graphics context draws.
    void worldExtent(BBox<3, float>& box) override;
    // What the document view draws of its selected features.
    void selectionExtent(BBox<3, float>& box) override;

    // Eye, target and up onto the canvas camera.
    void ApplyCamera(const Gyrant::CameraParameters& camera) override;
    // The canvas camera: eye, target, up, pivot = target, both horizontal
    // and both vertical angles (degrees), projectionBlend 0.
    void QueryCamera(Gyrant::CameraParameters& camera) override;

    // An icon of the scene seen from `camera`; null when no thumbnail.
    Gyrant::DynamicIcon2D* CreateSceneScreenshot(int width, int height,
                                                 const Gyrant::CameraParameters& camera) override;
    // The scene from `camera` in a width x height opaque image; null without
    // graphics context or camera, or larger than the canvas.
    QImage createSceneThumbnail(const Gyrant::CameraParameters* camera, int width, int height) const;
    // Eye, target and up onto `camera`; nothing without canvas or argument.
    void setCameraParameters(ICamera* camera, const Gyrant::CameraParameters* parameters) const;

    KvonGyrantManager* gyrantManager() const;
    BrivoView* view() const;

protected:
    // On the view; false without view or navigation resources.
    bool SetCursorIcon(Gyrant::CursorID cursor) override;

private:
    BrivoGraphicsContext* graphicsContext() const;

    KvonGyrantManager* m_manager;
    BrivoView* m_view;
    std::shared_ptr<KvonResources> m_resources;
};

} // namespace kvon
