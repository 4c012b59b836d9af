#pragma once

// The OpenGL 3.3 core side of the navigation renderer, for one context:
// its shader, buffers and built-in meshes, the textures uploaded there, and
// the device states the renderer switches (saved by BeginRender and
// restored by EndRender, so the view's own drawing is undisturbed). GL
// stays inside the source file. Textures released while their context is
// not current are deleted the next time it is.
//
// Main thread only.

#include <QMatrix4x4>

#include <cstdint>
#include <memory>
#include <vector>

class QOpenGLContext;

namespace Gyrant {

class NavigationTexture;

class NavigationGL : public std::enable_shared_from_this<NavigationGL> {
public:
    enum Primitive { Lines = 2, Triangles = 4 };
    enum Depth { DepthLessEqual, DepthAlways, DepthLessEqualNoWrite, DepthOff };
    enum Blend { BlendOff, BlendOver, BlendMultOver };

    // The state of the current context: `previous` when it belongs to it,
    // else a new one; null without a current context offering OpenGL 3.3
    // core (or when its shader does not build).
    static std::shared_ptr<NavigationGL> ForCurrentContext(const std::shared_ptr<NavigationGL>& previous);
    ~NavigationGL();
    NavigationGL(const NavigationGL&) = delete;
    NavigationGL& operator=(const NavigationGL&) = delete;

    bool IsCurrent() const;
    // The size of the viewport the view set for its frame: the target drawn
    // into.
    void TargetSize(int& width, int& height) const;

    void SaveState();
    void RestoreState();
    // Pixels from the target's bottom-left corner.
    void SetViewport(int x, int y, int width, int height);
    void ClearDepth();
    void SetCulling(bool cullBackFaces);
    void SetDepth(Depth depth);
    void SetBlend(Blend blend);

    // `count` vertices (three floats each; two texture coordinates each when
    // given) drawn as lines or triangles through `indices`; with a texture,
    // its level `level` is multiplied by `colour`.
    void Draw(Primitive primitive, const float* positions, unsigned count, const float* texCoords,
              const uint32_t* indices, unsigned indexCount, const QMatrix4x4& mvp, const float colour[4],
              NavigationTexture* texture, int level);
    // A built-in mesh (0 sphere, 1 rings) in one colour.
    void DrawMesh(int mesh, const QMatrix4x4& mvp, const float colour[4]);

    // Deletes an uploaded texture now when the context is current, else the
    // next time it is.
    void DeleteTexture(uint32_t name);

private:
    struct Impl;
    NavigationGL();
    std::unique_ptr<Impl> d;
};

} // namespace Gyrant
