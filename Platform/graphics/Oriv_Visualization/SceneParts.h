#pragma once

// The colour image drawn as vertical strips at once, each strip by a scene
// renderer of its own OpenGL context on its own thread, then put together
// (colour and depth) into a framebuffer of the calling context. Software
// OpenGL (llvmpipe) shades vertices, sets up and bins triangles on the one
// thread that draws into a context, so one context leaves its rasterising
// threads waiting for that thread; strips drawn at once spread it. Each
// strip culls by its own narrower volume. The strips' contexts share
// textures with the calling one, and their renderers one copy of each mesh
// on the GPU. Made, used and destroyed on the GUI thread with the sharing
// context current.

#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneRenderer.h>

#include <functional>
#include <memory>
#include <vector>

namespace kvon {

class BrivoCamera;

class SceneParts {
public:
    // Run on a strip's thread before it draws: the settings its renderer
    // draws with (SceneRenderer's setters); called with that strip's
    // context current.
    using Configure = std::function<void(SceneRenderer& renderer)>;

    // The strips worth drawing a frame in, for a context of `renderer`
    // (its GL_RENDERER) on a machine of `cores`: llvmpipe rasterising with
    // `llvmpipeThreads` (0: its default, one a core) leaves its drawing
    // thread the limit from 4 threads on, and 3 strips spread that thread's
    // work, on 4 cores or more. 1 (the frame in one) elsewhere: a graphics
    // card gains nothing from them, below 4 threads the rasterising is the
    // limit, and below 4 cores the strips would wait on one another.
    static int countFor(const char* renderer, int cores, int llvmpipeThreads);

    // `count` strips (at least 2 to be of use); their contexts share with
    // the current one.
    explicit SceneParts(int count);
    ~SceneParts();
    SceneParts(const SceneParts&) = delete;
    SceneParts& operator=(const SceneParts&) = delete;

    // Every strip has a context and a renderer.
    bool isValid() const;
    int count() const;

    // As SceneRenderer::drawColour of the whole view `width` x `height`,
    // into the framebuffer `target` of the current context (its colour and
    // depth; the depth in the layout of a combined depth-stencil
    // attachment): the same picture, so meshes drawn after it in the
    // scene's depth hide as they would. The strips' widths follow what
    // each drew last, so they keep about equal shares of the triangles.
    // Ambient occlusion of `occlusionLevel` (AmbientOcclusionPass's; 0
    // none) goes over the picture put together, each strip darkening its
    // own columns from the whole view's depth, all at once: the picture
    // one renderer draws with it. `configure` leaves the strips' own
    // occlusion off.
    void drawColour(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                    const BrivoCamera& camera, int width, int height, unsigned int target,
                    const Configure& configure, int occlusionLevel = 0);

    // Some strip left meshes out over its upload budget: draw again.
    bool uploadsDeferred() const;
    // The strips' counts of the last drawColour, added up (a mesh drawn in
    // two strips counts twice).
    SceneRenderer::DrawCounts lastDrawCounts() const;
    // Where each strip starts and how wide it is, after the last drawColour.
    std::vector<std::pair<int, int>> strips() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kvon
