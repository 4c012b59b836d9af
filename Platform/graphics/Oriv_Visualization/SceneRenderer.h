#pragma once

// Draws a render list with OpenGL 3.3 core into whatever framebuffer is
// bound in the current context: the colour image (lit per-vertex colours,
// over an optional background image) or the id image (each triangle's
// feature as an unsigned integer, for rectangle selection), and the overlay
// of labels and icons on top. Every pass leaves out the tiles, and the
// meshes within drawn tiles, whose boxes lie outside the camera's view, and
// culls the back faces of closed meshes (whole groups of like facing that
// face away are not even handed over). GL stays inside the source file; one renderer
// serves one OpenGL context and must be used, and destroyed, with that
// context current.

#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/ICanvas.h>
#include <Oriv_Visualization/TerrainOverlayDrawing.h>
#include <Oriv_Visualization/TerrainShadingDrawing.h>
#include <Oriv_Visualization/RenderList.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class QImage;
class QRect;
class QRegion;

namespace kvon {

class BrivoCamera;
class ContourLinesConfig;
struct VisOptions;

class SceneRenderer {
public:
    // The part of a width x height view that the bound framebuffer shows,
    // its top-left pixel (x0, y0) and size; the whole view by default.
    struct Region {
        int width = 0, height = 0;
        int x0 = 0, y0 = 0, subWidth = 0, subHeight = 0;
        // The part drawn through the whole view's projection and a viewport
        // shifted onto the framebuffer (at most GL_MAX_VIEWPORT_DIMS wide and
        // high), so each of its pixels is the one the whole view gets: parts
        // of one frame drawn apart meet without a seam.
        bool shifted = false;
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
    // llvmpipe's rasterising threads: LP_NUM_THREADS where it is set, else
    // llvmpipe's own default for `cores` (one a core, at most 16).
    static int llvmpipeDefaultThreads(int cores) { return std::min(cores, 16); }
    static int llvmpipeThreads();
    // Whether the driver named by GL_RENDERER draws in software (llvmpipe).
    static bool isSoftwareDriver(const char* glRenderer);
    // Whether a renderer of this process was initialised on such a driver:
    // its rasterising threads then share the processor with all else.
    static bool drawsInSoftware();
    // Draws a triangle into the bound framebuffer with each plain program in
    // the states the scene uses, so a driver that builds its code for them
    // at their first draw (llvmpipe) does so now rather than in a model's
    // first frame; the framebuffer's content is left undefined.
    void warmUp();

    // Fits the camera's near and far planes around what is drawn, so the
    // depth buffer resolves the scene.
    static void fitClipRange(BrivoCamera& camera, const RenderList::Snapshot& entries);

    // How drawColour draws from now on: the options' light intensity,
    // brightness, contrast, colourising, wireframe and ground opacity (the
    // ground layers drawn last, blended over what lies beneath them), the
    // sun's shadows (ShadowPass) and ambient occlusion, and
    // the contour lines over the ground layers; `geocentric` says the scene
    // is earth-centred, where elevations are heights over the ellipsoid.
    // The defaults draw the lit colours as they are, without contours.
    void setDrawSettings(const VisOptions& options, const ContourLinesConfig& contourLines, bool geocentric);

    // The time the effects are drawn at (seconds): the clouds' drift and
    // the water's waves (CloudLayer, WaterPass), both of the options.
    // While the options' animation is off they stand as at time 0.
    void setEffectsTime(double seconds);
    // Whether the options draw an effect that moves with that time in the
    // camera's width x height view of these entries (the animation on, and
    // drifting clouds where the view looks up, or realistic water on water
    // meshes in view): a view keeps drawing frames for it.
    static bool effectsMove(const VisOptions& options, const RenderList::Snapshot& entries, const BrivoCamera& camera,
                            int width, int height, bool geocentric);

    // Drawn first across the whole view by drawColour, stretched to it, with
    // depth writes off: a sky gradient behind the scene. A null image (the
    // default) clears to the plain background colour instead.
    void setBackgroundImage(const QImage& image);

    // A terrain overlay's image draped over the ground layers, projected in
    // plan: the image point (u, v) (0 to 1 across it, v growing north) lies
    // at position + (u, v, 1) * matrix (TerrainOverlayConfig's form).
    using TerrainOverlay = TerrainOverlayDrawing;
    // What drawColour drapes from now on, the lowest first (each over the
    // ones before it). Not drawn in earth-centred scenes, whose world x and
    // y are not a plan.
    void setTerrainOverlays(std::vector<TerrainOverlay> overlays);
    // Shading of the ground layers by a terrain theme (none by default).
    void setTerrainShading(const TerrainShadingDrawing& shading);

    // What drawColour highlights from now on (null: nothing): a triangle
    // whose object (its part, else its whole feature) is listed gets the
    // colour blended over its lit colour. `revision` says when the map
    // changed: each mesh looks its objects up again only then, so a still
    // highlight costs a frame nothing and no tile is made again.
    void setHighlights(std::shared_ptr<const HighlightMap> highlights, uint64_t revision);

    // Clears and draws the colour image.
    void drawColour(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                    const BrivoCamera& camera, const Region& region);
    // Darkens the colour image in the bound framebuffer by the options'
    // ambient-occlusion level (none at 0), from its depth: drawColour does
    // so itself; for an image put together from parts drawn apart (whose
    // renderers drew with the level 0), once over the whole.
    void drawAmbientOcclusion(const BrivoCamera& camera, const Region& region);
    // Draws over what is in the framebuffer (the scene drawColour drew),
    // clearing only the depth buffer first: the gizmo layer, whose meshes
    // hide one another by depth and are never hidden by the scene. The
    // clip range is fitted to these meshes alone.
    void drawOnTop(const RenderList::Snapshot& entries, const BrivoCamera& camera, const Region& region);
    // Draws meshes over the scene drawn last, in its depth (the camera as it
    // drew the scene): what of the scene lies in front hides them.
    void drawInSceneDepth(const RenderList::Snapshot& entries, const BrivoCamera& camera, const Region& region);
    // Clears and draws the id image into a framebuffer whose colour
    // attachment is unsigned integer (GL_R32UI): each pixel holds 1 + the
    // index into `objects` (in drawing order) of the feature drawn there; 0
    // where nothing is.
    void drawIds(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                 const BrivoCamera& camera, const Region& region, std::vector<ObjectInfo>& objects);
    // Blends a premultiplied image of the framebuffer's size over it.
    // ARGB32_Premultiplied and RGBA8888_Premultiplied go up as they are;
    // the texture is uploaded again only when the image changed (its
    // cacheKey). With `painted`, only those pixels count: the rest of the
    // image is taken as transparent, neither uploaded nor blended.
    void drawOverlay(const QImage& overlay);
    void drawOverlay(const QImage& overlay, const QRegion& painted);
    // Pieces of `image` blended over a width x height framebuffer in order:
    // each (source rectangle in the image's pixels, target in the
    // framebuffer's, y downwards). The image goes up once per cacheKey, so
    // pieces of one kept image (labels' pictures) cost only their quads.
    void drawImagePieces(const QImage& image, const std::vector<std::pair<QRect, QRect>>& pieces, int width,
                         int height);

    // At most about this many triangles of meshes not drawn before go up to
    // the GPU in one drawColour (0, the default: no limit); the others are
    // left out of that frame and drawn in later ones. drawIds draws all.
    void setUploadBudget(size_t triangles);
    // The last drawColour left meshes out over the budget: draw again.
    bool uploadsDeferred() const;

    // Frees the GPU copies of meshes no longer in any render list.
    void collectGarbage();

    // The GPU copies of meshes kept once for renderers whose contexts share
    // objects and draw at the same time, each on its own thread (the strips
    // of one frame): the first to draw a mesh brings it up, the others bind
    // its buffers.
    class MeshShare;
    static std::shared_ptr<MeshShare> makeMeshShare();
    // Before the first draw (null: copies of this renderer's own).
    void shareMeshes(std::shared_ptr<MeshShare> share);

    // The sun's shadows of one frame as drawColour prepares them: one
    // renderer draws the map (drawShadowMap) and renderers whose contexts
    // share its textures draw their parts of the same view with it
    // (useShadowMap), so the strips of a frame hold and draw one map.
    struct ShadowMap {
        bool prepared = false; // drawShadowMap ran for this frame
        bool on = false;       // the colour image is shaded by the sun
        bool sunBelow = false; // everything in shade
        unsigned int texture = 0; // the map, 0 where none was drawn
        Mat4d lightViewProjection;
        Vec3d lightOrigin;
        float bias = 0.0f, texel = 0.0f;
        bool deferred = false; // casters left out over the upload budget
        bool redrawn = false;  // drawn in this call, not kept from the frame before
    };
    // Draws the shadow map drawColour of this whole view would draw, into
    // this renderer's own map, and says what the colour image needs of it.
    // A map redrawn is whole for other contexts once this context's work on
    // it is done (a fence or glFinish) and they bind it again.
    ShadowMap drawShadowMap(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                            const BrivoCamera& camera, const Region& region);
    // The colour images drawn from now on take their shadows from `map`
    // (drawn by drawShadowMap of the same view) instead of drawing a map
    // of their own; null: their own again. The map must outlive its use.
    void useShadowMap(const ShadowMap* map);

    // What the last draw call met: tiles and meshes (of the layers the
    // filter let through) drawn, and those left out as lying outside the
    // camera's view; the triangles handed to the GPU, those of closed
    // meshes left out as facing away in whole groups, the GL draw calls and
    // the meshes brought up to the GPU.
    struct DrawCounts {
        size_t tiles = 0, tilesCulled = 0;
        size_t meshes = 0, meshesCulled = 0;
        size_t triangles = 0, trianglesFacingAway = 0;
        size_t drawCalls = 0;
        size_t coarseTiles = 0; // of the tiles drawn, those at a coarser level
        size_t meshesUploaded = 0; // meshes whose buffers went up in this draw
        size_t instances = 0, instancesCulled = 0; // places of placed models drawn, and out of view
        size_t shadowMaps = 0; // shadow maps drawn (not those kept from the frame before)
    };
    DrawCounts lastDrawCounts() const;
    // Whether tiles and meshes outside the view are left out (the default);
    // off, everything is drawn, so a benchmark or a test can compare.
    void setFrustumCulling(bool on);
    // Whether groups of a closed mesh's triangles that face away from the
    // eye are left out before the GPU sees them (the default); off, the GPU
    // culls each of their triangles itself. The picture is the same.
    void setFacingCulling(bool on);
    // Level of detail: a tile with coarser levels (RenderList::Entry) is
    // drawn at the coarsest whose error, seen at the tile's nearest point,
    // covers at most `pixels` on screen. A tile goes finer as soon as its
    // level's error exceeds that, coarser only when the next one's lies
    // well below it, so a still camera keeps every tile's level. The id
    // image draws the levels the colour image drew, and a tile this renderer
    // has not drawn at the coarsest level within `pixels`. On by default; off,
    // every tile is drawn in full.
    static constexpr double DefaultLevelPixels = 1.0;
    void setLevelOfDetail(bool on, double pixels = DefaultLevelPixels);
    // While the camera moves, a tile's error may cover this many times the
    // pixels a still frame allows: fewer triangles a frame, and the motion
    // hides the coarser shapes. The still levels keep following the camera
    // meanwhile, so the first still frame draws what it would have drawn
    // had every frame been still. The id image never draws moving levels.
    static constexpr double MovingLevelBias = 5.0;
    void setCameraMoving(bool moving, double bias = MovingLevelBias);
    bool cameraMoving() const;
    // Layers whose tiles are always drawn in full, however far: the user
    // asked for their maximum detail. Empty by default.
    void setFullDetailLayers(const std::set<int64_t>& layers);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kvon
