#pragma once

// The navigation renderer on the view's graphics device: it draws the
// widgets' quads, lines, 2-D icons and built-in meshes with OpenGL 3.3 core
// into the framebuffer bound in the current context, over the scene that
// the view drew before (its render callbacks run after the world with the
// view's context current). Each BeginRender ... EndRender pair saves and
// restores the device states it changes. It keeps the textures of texture
// ids (their images come from AcquireTexture) and of dynamic icons, and
// projects world points with the scene camera. Picking stays the base's,
// in software.
//
// The device is the view's graphics context (its size, its camera); the
// render target is the viewport the view set for its frame.
//
// Main thread only.

#include <GyrantUI/GyrantOriv/Core/Renderer.h>

#include <Oriv_Platform/Math/BBox.h>

#include <QImage>
#include <QMatrix4x4>

#include <map>
#include <memory>

namespace kvon {
class BrivoCamera;
class BrivoGraphicsContext;
} // namespace kvon

namespace Gyrant {

class Icon2D;
class NavigationGL;
class NavigationTexture;

class BrivoRenderer : public Renderer {
public:
    // Pixels of a viewport counted from its top-left corner; empty when a
    // maximum is below its minimum.
    struct ClipBox {
        int minX = 2147483647, minY = 2147483647;
        int maxX = -2147483647 - 1, maxY = -2147483647 - 1;
        bool IsValid() const { return maxX >= minX && maxY >= minY; }
    };
    // Where a viewport box lands on a render target of width x height:
    // the rectangle drawn into (left, top, right, bottom; rows counted down
    // from the target's top), the viewport's own size, and the part of it
    // that is visible when it reaches over the target's edge.
    struct ViewportPlacement {
        float drawRect[4] = {0, 0, 0, 0};
        int width = 0, height = 0;
        ClipBox clip;
    };
    static ViewportPlacement PlaceViewport(const Box2& viewport, float targetWidth, float targetHeight);

    // The matrices and viewport of the drawing between BeginRender and
    // EndRender (column vectors).
    struct DrawContext {
        QMatrix4x4 view, projection, world;
        int viewportWidth = 0, viewportHeight = 0;
        int textureLOD = 15;
    };
    // What a material draws with: its colour (premultiplied by its opacity
    // where textures are), its texture, and whether it blends.
    struct Effect {
        float colour[4] = {1, 1, 1, 1};
        NavigationTexture* texture = nullptr;
        bool blends = false;
    };

    ~BrivoRenderer() override;

    // Builds the built-in meshes; false without device.
    bool Create() override;
    // Releases the meshes and every texture; true when a device is set.
    bool Destroy() override;
    // False for 193; a failed load is remembered (not tried again) until
    // ReleaseTexture of the id.
    bool LoadTexture(TextureID texture) override;
    void ReleaseTexture(TextureID texture) override;

    // False when already rendering, without device or current OpenGL
    // context, in Scene mode without scene camera, for a viewport box less
    // than 2 pixels wide or high, or one that lies off the target.
    bool BeginRender(const Box2& viewport, const CameraParameters& camera, RenderMode mode) override;
    bool EndRender() override;
    bool RenderGeometry(unsigned count, const float* positions, const float* texCoords,
                        const MaterialParams* material) override;
    bool RenderGeometry(unsigned count, const float* positions, const float* texCoords,
                        const MaterialParams* material, NavigationTexture* texture);
    bool Render(ResourceIcon3D* icon) override;
    bool Render(DynamicIcon2D* icon) override;
    bool Render(ResourceIcon2D* icon) override;
    // The icon's box snapped to whole pixels; its opacity above 1 draws it
    // again (1.5: once at 1, once at 0.5); false when nothing was drawn.
    bool RenderIcon2D(Icon2D* icon, NavigationTexture* texture, bool flip);
    bool DestroyIcon(DynamicIcon2D*& icon) override;
    // Through the scene camera at the device's size; false without either
    // or for a point behind the camera.
    bool ProjectToScreen(const Vector3& world, Vector2& pixel) override;

    // The camera the view draws the scene with (Scene mode draws with it).
    virtual void SetSceneCamera(kvon::BrivoCamera* camera);
    kvon::BrivoCamera* GetSceneCamera() const { return m_sceneCamera; }
    kvon::BrivoCamera* sceneCamera() const { return m_sceneCamera; }
    // Subtracted from 3-D icon positions.
    virtual void setLocalOrigin(double x, double y, double z);
    const Vector3& localOrigin() const { return m_localOrigin; }

    // Bracket the widgets' drawing after the world; false without device,
    // before Create, or when already open (Begin) or not open (End).
    virtual bool BeginScene();
    virtual bool EndScene();
    bool inScene() const { return m_inScene; }

    // The application's side: a redraw, the view's own camera updates, the
    // world's extent and the view camera. Nothing here.
    virtual void postUpdate();
    virtual void suspendAnimation(bool suspend);
    virtual void worldExtent(kvon::BBox<3, float>& box);
    // The box of what the application has selected; left empty for none.
    virtual void selectionExtent(kvon::BBox<3, float>& box);
    virtual void ApplyCamera(const CameraParameters& camera);
    virtual void QueryCamera(CameraParameters& camera);

    NavigationTexture* LookupResourceTexture(TextureID texture) const;
    NavigationTexture* DynamicTexture(int id) const;
    // The full-size image of a dynamic icon's texture; null when none.
    QImage LookupDynamicTexture(int id) const;
    // An icon over the texture (which gains a reference), sized to it and
    // owned by the caller; null for a null texture.
    DynamicIcon2D* CreateDynamicIcon(NavigationTexture* texture, bool flip);
    DynamicIcon2D* CreateDynamicIcon(const QImage& image, bool flip);

    // Null without device or material.
    bool GetEffectFromMaterial(const MaterialParams* material, NavigationTexture* texture, Effect& effect) const;
    // Sets the device states of a draw mode and blend; true when any state
    // differed from the one set before in this BeginRender pair.
    bool SetRenderStates(DrawMode mode, const Effect* effect);
    // View and projection of the current drawing from a camera; false
    // outside BeginRender ... EndRender.
    bool SetMatrices(const CameraParameters& camera, const ClipBox& clip, int width, int height);
    // The projection of a camera for a viewport of width x height, narrowed
    // to the clip box when it is valid (perspective only).
    static QMatrix4x4 ProjectionMatrix(const CameraParameters& camera, const ClipBox& clip, int width, int height);
    const DrawContext* GetDrawContext() const { return m_drawContext.get(); }
    bool IsRendering() const { return m_rendering; }

    // A triangle faces the eye of the current drawing when (a - eye) .
    // ((c - b) x (b - a)) < 0.
    bool IsFrontFacingTriangle(const Vector3& a, const Vector3& b, const Vector3& c) const;
    bool IsFrontFacingTriangle(const float* nineFloats) const;
    bool IsFrontFacingTriangle(const float* a, const float* b, const float* c) const;

    // The outlines of front-facing quads as screen-facing strips of `width`
    // (four vertices an edge); the output arrays hold 12 and 8 floats an
    // edge. The number of vertices written.
    unsigned CalculateLineQuads(const DrawContext* context, unsigned count, const float* positions,
                                const float* texCoords, float width, float* outPositions, float* outTexCoords) const;

    bool InitGeometry();
    void FreeGeometry();
    void ReleaseResourceTextures();
    void ReleaseDynamicTextures();

    kvon::BrivoGraphicsContext* device() const { return m_device; }

    // Names of the device states last set in this pair (null: none yet).
    const char* currentRasterizerState = nullptr;
    const char* currentDepthState = nullptr;
    const char* currentBlendState = nullptr;

protected:
    BrivoRenderer(kvon::BrivoGraphicsContext* device, bool premultipliedAlpha);
    explicit BrivoRenderer(kvon::BrivoGraphicsContext* device);
    BrivoRenderer(const BrivoRenderer& other);
    BrivoRenderer& operator=(const BrivoRenderer& other);

    // A new texture of a texture id's images, or null.
    virtual NavigationTexture* AcquireTexture(TextureID texture) = 0;
    virtual void OnDeviceLost();
    virtual void OnDeviceRestored();

private:
    kvon::BrivoGraphicsContext* m_device;
    bool m_premultipliedAlpha;
    kvon::BrivoCamera* m_sceneCamera = nullptr;
    bool m_rendering = false;
    float m_savedDrawRect[4] = {2e30f, 2e30f, -2e30f, -2e30f};
    std::unique_ptr<DrawContext> m_drawContext;
    Vector3 m_eye;
    Vector3 m_localOrigin;
    int m_nextDynamicId = 1;
    bool m_meshesBuilt = false;
    bool m_created = false;
    bool m_inScene = false;
    std::map<int, NavigationTexture*> m_resourceTextures;
    std::map<int, NavigationTexture*> m_dynamicTextures;
    std::shared_ptr<NavigationGL> m_gl;
};

} // namespace Gyrant
