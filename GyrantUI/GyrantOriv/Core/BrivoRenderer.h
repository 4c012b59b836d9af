#pragma once

// The navigation renderer on the view's graphics device (the view's
// graphics context): it keeps the scene camera and the local origin the
// widgets are drawn around, brackets their drawing after the world, and
// keeps the textures of dynamic icons (scene thumbnails, labels) by id.
//
// Main thread only.

#include <GyrantUI/GyrantOriv/Core/Renderer.h>

#include <map>

namespace kvon {
class BrivoCamera;
class BrivoGraphicsContext;
} // namespace kvon

namespace Gyrant {

class BrivoRenderer : public Renderer {
public:
    ~BrivoRenderer() override;

    // False without device; the icons' textures are kept from here on.
    bool Create() override;
    // Releases the dynamic textures; true.
    bool Destroy() override;
    bool DestroyIcon(DynamicIcon2D*& icon) override;
    // Through the scene camera at the device's size; false without either
    // or for a point behind the camera.
    bool ProjectToScreen(const Vector3& world, Vector2& pixel) override;

    // The camera the view draws the scene with; derived renderers read it.
    virtual void SetSceneCamera(kvon::BrivoCamera* camera);
    kvon::BrivoCamera* sceneCamera() const;
    // The origin of the local frame the navigation widgets are drawn in.
    virtual void setLocalOrigin(double x, double y, double z);
    const Vector3& localOrigin() const;

    // Bracket the widgets' drawing after the world; false without device,
    // before Create, or when already open (Begin) or not open (End).
    virtual bool BeginScene();
    virtual bool EndScene();
    bool inScene() const;

    // An icon over `texture`, sized to it, owned by the caller; null for a
    // null texture. `flip` shows the texture upside down.
    DynamicIcon2D* CreateDynamicIcon(const QImage& texture, bool flip);
    // The texture of a dynamic icon's id; null when none.
    QImage LookupDynamicTexture(int id) const;

    kvon::BrivoGraphicsContext* device() const;

protected:
    explicit BrivoRenderer(kvon::BrivoGraphicsContext* device);
    BrivoRenderer(const BrivoRenderer&) = default;
    BrivoRenderer& operator=(const BrivoRenderer&) = default;

private:
    kvon::BrivoGraphicsContext* m_device;
    kvon::BrivoCamera* m_sceneCamera = nullptr;
    Vector3 m_localOrigin;
    bool m_created = false;
    bool m_inScene = false;
    std::map<int, QImage> m_dynamicTextures;
    int m_nextDynamicId = 1;
};

} // namespace Gyrant
