#pragma once

// Draws a render list with OpenGL 3.3 core into whatever framebuffer is
// bound in the current context: the colour image (lit per-vertex colours)
// or the id image (each triangle's feature as a colour, for rectangle
// selection), and the overlay of labels and icons on top. GL stays inside
// the source file; one renderer serves one OpenGL context and must be used,
// and destroyed, with that context current.

#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/RenderList.h>

#include <memory>
#include <vector>

class QImage;

namespace kvon {

class BrivoCamera;

class SceneRenderer {
public:
    // The part of a width x height view that the bound framebuffer shows,
    // its top-left pixel (x0, y0) and size; the whole view by default.
    struct Region {
        int width = 0, height = 0;
        int x0 = 0, y0 = 0, subWidth = 0, subHeight = 0;
        static Region whole(int width, int height) { return Region{width, height, 0, 0, width, height}; }
    };

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the shaders in the current context; false (and the reason
    // logged) where it offers no OpenGL 3.3 core functions.
    bool initialize();
    bool isValid() const;

    // Fits the camera's near and far planes around what is drawn, so the
    // depth buffer resolves the scene.
    static void fitClipRange(BrivoCamera& camera, const RenderList::Snapshot& entries);

    // Clears and draws the colour image.
    void drawColour(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                    const BrivoCamera& camera, const Region& region);
    // Clears and draws the id image: each pixel holds, in its red, green and
    // blue bytes, 1 + the index into `objects` (in drawing order) of the
    // feature drawn there; 0 where nothing is.
    void drawIds(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                 const BrivoCamera& camera, const Region& region, std::vector<ObjectInfo>& objects);
    // Blends a premultiplied image of the framebuffer's size over it.
    void drawOverlay(const QImage& overlay);

    // Frees the GPU copies of meshes no longer in any render list.
    void collectGarbage();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kvon
