/*
 * Draws a render list into the bound framebuffer through the Impl it holds: initialize compiles
 * the programs and looks up their uniforms, the setters store state for later frames, and
 * drawColour, drawOnTop, drawInSceneDepth and drawIds pass their own mix of flags to the one
 * Impl::draw. drawColour resets the upload count, draws, then darkens the result by ambient
 * occlusion from the depth just written. Drawing calls return without effect until isValid holds,
 * so initialize comes first, with the context current. That context is remembered, and the
 * destructor frees GL objects only while it is current again. Apart from the Impl, one
 * process-wide flag is shared by the renderers: whether a software driver has been met.
 */
#include "SceneRenderer.h"

#include <Oriv_Visualization/SceneRendererImpl.h>
#include <Oriv_Visualization/SceneRendererShaders.h>

#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/CloudLayer.h>
#include <Oriv_Visualization/ContourLinesConfig.h>
#include <Oriv_Visualization/VisOptions.h>
#include <Oriv_Visualization/WaterPass.h>
#include <Oriv_Visualization/AmbientOcclusionPass.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <thread>
#include <utility>

namespace kvon {

SceneRenderer::SceneRenderer() : d(std::make_unique<Impl>()) {}

SceneRenderer::~SceneRenderer()
{
    // Object names mean something only in the context that made them or in one sharing with it.
    // Deleting them with another context current could hit that context's own objects of the same
    // number, so the passes are told to abandon theirs instead. A null gl means initialize never
    // obtained its functions, so nothing was made.
    if (!d->gl || QOpenGLContext::currentContext() != d->context) {
        // The context went first and took its objects with it.
        if (d->shadowPass)
            d->shadowPass->abandon();
        if (d->occlusionPass)
            d->occlusionPass->abandon();
        return;
    }
    // The passes own GL objects, so they are destroyed here, while the context is known to be
    // current, rather than later with the Impl's other members.
    d->shadowPass.reset();
    d->occlusionPass.reset();
    for (auto& m : d->meshes)
        d->release(m.second);
    if (d->instanceDrawer)
        d->instanceDrawer->release();
    for (const Impl::ColourProgram& p : d->colour)
        if (p.program)
            d->gl->glDeleteProgram(p.program);
    // Name 0 is ignored by the glDelete calls, so programs that failed to compile and textures
    // never made need no test of their own.
    for (GLuint program : {d->idProgram, d->overlayProgram, d->backgroundProgram, d->drapeProgram})
        d->gl->glDeleteProgram(program);
    d->clouds.release(d->gl);
    d->water.release(d->gl);
    for (GLuint texture : {d->overlay.texture, d->background.texture, d->pieceImage.texture, d->shadingTexture})
        d->gl->glDeleteTextures(1, &texture);
    for (auto& texture : d->terrainOverlayTextures)
        d->gl->glDeleteTextures(1, &texture.second.texture);
    d->materialTextures.release(d->gl);
    d->gl->glDeleteBuffers(1, &d->overlayVbo);
    d->gl->glDeleteVertexArrays(1, &d->overlayVao);
    d->gl->glDeleteVertexArrays(1, &d->emptyVao);
}

namespace {
// Set once a renderer meets a software driver and not cleared again. Renderers may initialise on
// several threads, hence the atomic; relaxed order is enough because no other data is published
// through it.
std::atomic<bool> sceneRendererSoftware{false};
} // namespace

// Succeeds at once when the programs exist already, so repeated calls cost nothing. A failure of
// the context, the 3.3 functions or a required program gives false; a failed cloud or water effect
// does not.
bool SceneRenderer::initialize()
{
    if (isValid())
        return true;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context) {
        KVON_LOG(Log::Error, "renderer: no current OpenGL context");
        return false;
    }
    // Kept for the destructor, which compares it with the context current at that time.
    d->context = context;
    d->gl = context->versionFunctions<QOpenGLFunctions_3_3_Core>();
    if (!d->gl || !d->gl->initializeOpenGLFunctions()) {
        d->gl = nullptr;
        KVON_LOG(Log::Error, "renderer: the OpenGL context offers no 3.3 core profile");
        return false;
    }
    QOpenGLFunctions_3_3_Core* gl = d->gl;
    // The plain programs now; those with more features when first drawn.
    d->compileColour(d->colour[0], 0);
    // A colour program sits at the index equal to the feature value it is compiled with, so the
    // same constant picks both; index 0 is the one with no features.
    d->compileColour(d->colour[sceneRendererFlatColour], sceneRendererFlatColour);
    d->idProgram = d->compile(sceneRendererIdVertex, sceneRendererIdFragment);
    d->overlayProgram = d->compile(sceneRendererOverlayVertex, sceneRendererOverlayFragment);
    d->backgroundProgram = d->compile(sceneRendererBackgroundVertex, sceneRendererBackgroundFragment);
    d->drapeProgram = d->compile(sceneRendererDrapeVertex, sceneRendererDrapeFragment);
    if (!isValid())
        return false;
    d->drapeMvpLoc = gl->glGetUniformLocation(d->drapeProgram, "modelViewProjection");
    d->drapeOffsetLoc = gl->glGetUniformLocation(d->drapeProgram, "originOffset");
    d->drapeMatrixLoc = gl->glGetUniformLocation(d->drapeProgram, "planToImage");
    d->drapeImageLoc = gl->glGetUniformLocation(d->drapeProgram, "image");
    d->drapeOpacityLoc = gl->glGetUniformLocation(d->drapeProgram, "opacity");
    if (isSoftwareDriver(reinterpret_cast<const char*>(gl->glGetString(GL_RENDERER))))
        sceneRendererSoftware.store(true, std::memory_order_relaxed);
    d->idMvpLoc = gl->glGetUniformLocation(d->idProgram, "modelViewProjection");
    d->objectBaseLoc = gl->glGetUniformLocation(d->idProgram, "objectBase");
    d->overlaySizeLoc = gl->glGetUniformLocation(d->overlayProgram, "size");
    d->overlayLoc = gl->glGetUniformLocation(d->overlayProgram, "overlay");
    d->overlayImageSizeLoc = gl->glGetUniformLocation(d->overlayProgram, "imageSize");
    d->uvMinLoc = gl->glGetUniformLocation(d->backgroundProgram, "uvMin");
    d->uvMaxLoc = gl->glGetUniformLocation(d->backgroundProgram, "uvMax");
    d->backgroundLoc = gl->glGetUniformLocation(d->backgroundProgram, "background");
    // The effects are extras: where one does not compile (logged), the
    // scene is drawn without it.
    const auto compileEffect = [this](const char* vertex, const char* fragment) {
        return unsigned(d->compile(vertex, fragment));
    };
    d->clouds.initialize(gl, compileEffect);
    d->water.initialize(gl, compileEffect);
    gl->glGenVertexArrays(1, &d->emptyVao);
    gl->glGenVertexArrays(1, &d->overlayVao);
    gl->glGenBuffers(1, &d->overlayVbo);
    gl->glBindVertexArray(d->overlayVao);
    gl->glBindBuffer(GL_ARRAY_BUFFER, d->overlayVbo);
    gl->glEnableVertexAttribArray(0);
    // Overlay vertices are interleaved, four floats or 16 bytes each: attribute 0 is the pair at
    // byte 0, attribute 1 the pair at byte 8. Code that fills overlayVbo has to keep this order.
    gl->glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    gl->glEnableVertexAttribArray(1);
    gl->glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                              reinterpret_cast<const void*>(2 * sizeof(float)));
    gl->glBindVertexArray(0);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

bool SceneRenderer::isSoftwareDriver(const char* glRenderer)
{
    return glRenderer && std::strstr(glRenderer, "llvmpipe");
}

bool SceneRenderer::drawsInSoftware()
{
    return sceneRendererSoftware.load(std::memory_order_relaxed);
}

// An empty LP_NUM_THREADS counts as unset. Text that is no number gives 0 through atoi, and
// hardware_concurrency may itself report 0, so callers must expect 0. Unset on 24 cores, the
// result is 16.
int SceneRenderer::llvmpipeThreads()
{
    const char* given = std::getenv("LP_NUM_THREADS");
    return given && *given ? std::atoi(given) : llvmpipeDefaultThreads(int(std::thread::hardware_concurrency()));
}

// Draws one triangle eight times: two programs, each with culling off and on and polygon offset
// off and on. With the identity matrix the corners are clip coordinates already, and the 1 x 1
// viewport keeps the rasterising small, since only the driver's preparation matters. Its vertex
// array and buffers are temporary; blending, depth, viewport and provoking-vertex state stay as
// set here.
void SceneRenderer::warmUp()
{
    if (!isValid())
        return;
    QOpenGLFunctions_3_3_Core* gl = d->gl;
    const SceneRendererVertex corners[3] = {{{-0.5f, -0.5f, 0.5f}, {200, 60, 60, 255}, 0, 0},
                                            {{0.5f, -0.5f, 0.5f}, {60, 200, 60, 255}, 0, 0},
                                            {{0.0f, 0.5f, 0.5f}, {60, 60, 200, 255}, 0, 0}};
    const uint32_t indices[3] = {0, 1, 2};
    GLuint vao = 0, buffers[2] = {0, 0};
    gl->glGenVertexArrays(1, &vao);
    gl->glGenBuffers(2, buffers);
    gl->glBindVertexArray(vao);
    gl->glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    gl->glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
    d->bindVertexLayout(buffers[0], buffers[1]);
    gl->glViewport(0, 0, 1, 1);
    gl->glDisable(GL_BLEND);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthFunc(GL_LEQUAL);
    gl->glDepthMask(GL_TRUE);
    gl->glProvokingVertex(GL_LAST_VERTEX_CONVENTION);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The states the scene's meshes are drawn in: open and closed, on the
    // ground and lifted over it.
    for (const Impl::ColourProgram* program : {&d->colour[0], &d->colour[sceneRendererFlatColour]}) {
        gl->glUseProgram(program->program);
        gl->glUniformMatrix4fv(program->mvp, 1, GL_FALSE, identity);
        for (const bool cull : {false, true})
            for (const bool lift : {false, true}) {
                if (cull)
                    gl->glEnable(GL_CULL_FACE);
                else
                    gl->glDisable(GL_CULL_FACE);
                if (lift) {
                    gl->glEnable(GL_POLYGON_OFFSET_FILL);
                    gl->glPolygonOffset(-1.0f, -2.0f);
                } else {
                    gl->glDisable(GL_POLYGON_OFFSET_FILL);
                }
                gl->glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
            }
    }
    gl->glDisable(GL_CULL_FACE);
    gl->glDisable(GL_POLYGON_OFFSET_FILL);
    gl->glUseProgram(0);
    gl->glBindVertexArray(0);
    gl->glDeleteVertexArrays(1, &vao);
    gl->glDeleteBuffers(2, buffers);
    // Waits until the driver has carried out the draws, so their cost is paid here and not in the
    // first frame.
    gl->glFinish();
}

bool SceneRenderer::isValid() const
{
    return d->colour[0].program && d->colour[sceneRendererFlatColour].program && d->idProgram && d->overlayProgram && d->backgroundProgram
           && d->drapeProgram;
}

// Joins the boxes of all entries and measures the eight corners along the view direction. Depth
// rather than straight distance counts, because the clip planes stand at right angles to that
// direction. With nothing to draw or no view set, the camera keeps its range.
void SceneRenderer::fitClipRange(BrivoCamera& camera, const RenderList::Snapshot& entries)
{
    BBox3d box;
    for (const auto& entry : entries)
        box.extend(entry->bounds);
    if (box.isEmpty() || !camera.hasView())
        return;
    const Vec3d eye = camera.viewPoint().eye;
    double farthest = 0.0, nearest = std::numeric_limits<double>::max();
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the index choose max or min for x, y and z: corner 5 (binary 101)
        // takes max x, min y and max z.
        const Vec3d p((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                      (corner & 4) ? box.max.z : box.min.z);
        const double depth = dot(p - eye, camera.forward());
        farthest = std::max(farthest, depth);
        nearest = std::min(nearest, depth);
    }
    const double farDistance = std::max(farthest * 1.01, 1.0);
    // A 24-bit depth buffer resolves about 1 : 10^5 between near and far.
    const double nearDistance = std::max(nearest * 0.99, farDistance * 1e-5);
    camera.setClipRange(nearDistance, farDistance);
}

void SceneRenderer::setDrawSettings(const VisOptions& options, const ContourLinesConfig& contourLines,
                                    bool geocentric)
{
    d->options = options;
    d->contourLines = contourLines;
    d->geocentric = geocentric;
}

// Makes no GL call: the texture is only marked stale. An equal shading returns early, so setting
// it every frame does not make the texture anew.
void SceneRenderer::setTerrainShading(const TerrainShadingDrawing& shading)
{
    if (shading == d->terrainShading)
        return;
    d->terrainShading = shading;
    d->shadingTextureStale = true;
}

// Skips the work only when both the map pointer and the revision are unchanged: a map edited in
// place needs a new revision, and a new map is taken even under an old one.
void SceneRenderer::setHighlights(std::shared_ptr<const HighlightMap> highlights, uint64_t revision)
{
    if (highlights == d->highlights && revision == d->givenHighlightRevision)
        return;
    d->highlights = std::move(highlights);
    d->givenHighlightRevision = revision;
    ++d->highlightRevision; // its own count: another context may start again at 0
    // Collects the distinct colours in map order. The size test stops one short of
    // sceneRendererHighlightColours, so a limit of 4 would keep 3 colours; further ones do not
    // enter the palette.
    d->highlightPalette.clear();
    if (d->highlights)
        for (const auto& h : *d->highlights)
            if (std::find(d->highlightPalette.begin(), d->highlightPalette.end(), h.second) == d->highlightPalette.end()
                && d->highlightPalette.size() + 1 < size_t(sceneRendererHighlightColours))
                d->highlightPalette.push_back(h.second);
}

// An infinite or NaN time would spoil whatever is computed from it, so it becomes 0.
void SceneRenderer::setEffectsTime(double seconds)
{
    d->effectsTime = std::isfinite(seconds) ? seconds : 0.0;
}

// Tests the cheap conditions first and answers at the first effect found. The camera is copied
// because the viewport size has to be set on it before the frustum is taken.
bool SceneRenderer::effectsMove(const VisOptions& options, const RenderList::Snapshot& entries,
                                const BrivoCamera& camera, int width, int height, bool geocentric)
{
    if (!options.animation || !camera.hasView() || width <= 0 || height <= 0)
        return false;
    BrivoCamera view = camera;
    view.setViewportSize(width, height);
    if (CloudLayer::shows(options) && CloudLayer::drift(options, 1.0).lengthSquared() > 0.0) {
        // The clouds show where a corner of the view looks up.
        const Vec3d& eye = view.viewPoint().eye;
        const Vec3d up = ContourLinesConfig::verticalAt(eye, geocentric).up;
        // Takes clip coordinates back to space around the eye, which avoids losing precision to
        // large world coordinates. Only differences of unprojected points are used below.
        const Mat4d toEye = (view.projectionMatrix(width, height) * view.viewMatrix(eye)).inverted();
        for (const Vec2d corner : {Vec2d(-1.0, -1.0), Vec2d(1.0, -1.0), Vec2d(-1.0, 1.0), Vec2d(1.0, 1.0)}) {
            // Multiplies by the inverse matrix and divides by w; depth -1 is the near plane and 1
            // the far plane, so the two points of a corner span its ray.
            const auto unproject = [&](double depth) {
                const double p[4] = {corner.x, corner.y, depth, 1.0};
                double q[4] = {0.0, 0.0, 0.0, 0.0};
                for (int row = 0; row < 4; ++row)
                    for (int k = 0; k < 4; ++k)
                        q[row] += toEye(row, k) * p[k];
                return Vec3d(q[0], q[1], q[2]) * (1.0 / q[3]);
            };
            const Vec3d ray = unproject(1.0) - unproject(-1.0);
            // The dot product is the sine of the ray's angle over the horizontal, so 0.01 asks for
            // about 0.6 degrees; one such corner is enough.
            if (ray.length() > 0.0 && ray.normalized().dot(up) > 0.01)
                return true;
        }
    }
    if (!WaterPass::draws(options))
        return false;
    const Frustum frustum = view.frustum();
    // Only the tile's box is tested, not the water mesh's own. A tile partly in view can thus
    // answer true with its water outside, which costs extra frames but does not freeze visible
    // waves.
    for (const auto& entry : entries)
        if (frustum.intersects(entry->bounds))
            for (const auto& tree : entry->meshes)
                if (tree->mesh().water)
                    return true;
    return false;
}

void SceneRenderer::drawColour(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                               const BrivoCamera& camera, const Region& region)
{
    if (!isValid())
        return;
    // The upload budget is counted per colour image, so the count and the deferred flag start
    // afresh before draw.
    d->uploadedThisFrame = 0;
    d->uploadsDeferred = false;
    d->draw(entries, filter, camera, region, false, nullptr);
    drawAmbientOcclusion(camera, region);
    // Start on the scene now, while the caller paints its overlay.
    d->gl->glFlush();
}

// Needs the depth of the scene still in the bound framebuffer. Viewport and projection have to
// describe the same part of the view, which is why both branch on region.shifted.
void SceneRenderer::drawAmbientOcclusion(const BrivoCamera& camera, const Region& region)
{
    const int level = d->options.ambientOcclusion;
    if (!isValid() || AmbientOcclusionPass::Samples(level) == 0 || !camera.hasView() || region.width <= 0
        || region.height <= 0)
        return;
    // The viewport is as large as the whole view and moved so that the part lands on the
    // framebuffer. GL counts y from the bottom while y0 counts from the top: in a view 800 high, a
    // part with y0 100 and subHeight 200 starts 500 rows above the bottom, and 100 + 200 - 800
    // gives the -500 that brings it to row 0.
    if (region.shifted)
        d->gl->glViewport(-region.x0, region.y0 + region.subHeight - region.height, region.width, region.height);
    else
        d->gl->glViewport(0, 0, std::max(1, region.subWidth), std::max(1, region.subHeight));
    const Mat4d projection = region.shifted ? camera.projectionMatrix(region.width, region.height)
                                            : camera.projectionMatrix(region.width, region.height, region.x0,
                                                                      region.y0, region.subWidth, region.subHeight);
    // Made at first use, so a renderer drawn without occlusion does not hold its resources.
    if (!d->occlusionPass)
        d->occlusionPass = std::make_unique<AmbientOcclusionPass>(d->gl);
    d->occlusionPass->apply(projection, region.subWidth, region.subHeight, level);
}

void SceneRenderer::drawOnTop(const RenderList::Snapshot& entries, const BrivoCamera& camera, const Region& region)
{
    if (!isValid() || entries.empty())
        return;
    // The clip range is fitted on a copy, leaving the caller's camera alone. Depths drawn with it
    // cannot be compared with the scene's.
    BrivoCamera own = camera;
    fitClipRange(own, entries);
    d->draw(entries, nullptr, own, region, false, nullptr, true);
    d->gl->glFlush();
}

void SceneRenderer::drawInSceneDepth(const RenderList::Snapshot& entries, const BrivoCamera& camera,
                                     const Region& region)
{
    if (!isValid() || entries.empty())
        return;
    // The scene's own clip range: its depth values stay comparable.
    d->draw(entries, nullptr, camera, region, false, nullptr, true, true);
    d->gl->glFlush();
}

// On an invalid renderer nothing is drawn and objects stays as the caller passed it, so clear it
// beforehand if old entries would mislead.
void SceneRenderer::drawIds(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                            const BrivoCamera& camera, const Region& region, std::vector<ObjectInfo>& objects)
{
    if (isValid())
        d->draw(entries, filter, camera, region, true, &objects);
}

void SceneRenderer::setUploadBudget(size_t triangles)
{
    d->uploadBudget = triangles;
}

bool SceneRenderer::uploadsDeferred() const
{
    return d->uploadsDeferred;
}

SceneRenderer::DrawCounts SceneRenderer::lastDrawCounts() const
{
    return d->counts;
}

// A pixel count of zero, below zero or NaN falls back to the default. The levels are forgotten
// even when the values are the same, so this is not a call to make every frame.
void SceneRenderer::setLevelOfDetail(bool on, double pixels)
{
    d->levelOfDetail = on;
    d->levelPixels = pixels > 0.0 ? pixels : DefaultLevelPixels;
    d->forgetLevels();
}

void SceneRenderer::setCameraMoving(bool moving, double bias)
{
    // Stored before the early return, so the bias can change during a move. Values under 1, and
    // NaN, become 1: a moving frame never asks for finer detail than a still one.
    d->movingBias = bias >= 1.0 ? bias : 1.0;
    if (moving == d->cameraMoving)
        return;
    d->cameraMoving = moving;
    // The next move starts again from the still levels.
    d->movingLevels.clear();
}

bool SceneRenderer::cameraMoving() const
{
    return d->cameraMoving;
}

void SceneRenderer::setFullDetailLayers(const std::set<int64_t>& layers)
{
    // An unchanged set must not reach forgetLevels, or repeated calls would keep discarding the
    // levels chosen so far.
    if (layers == d->fullDetailLayers)
        return;
    d->fullDetailLayers = layers;
    // A layer switched back to adaptive detail starts from full detail.
    d->forgetLevels();
}

void SceneRenderer::setFrustumCulling(bool on)
{
    d->frustumCulling = on;
}

void SceneRenderer::setFacingCulling(bool on)
{
    d->facingCulling = on;
}

// Call with this renderer's context current, since it deletes GL objects. A mesh is held weakly
// here, so its entry expires once its last owner lets go.
void SceneRenderer::collectGarbage()
{
    if (!d->gl)
        return;
    for (auto it = d->meshes.begin(); it != d->meshes.end();) {
        if (it->second.mesh.expired()) {
            // Released before the erase, which would lose the names of the GL objects. The share
            // is asked only after this loop, when this renderer has given up its expired meshes.
            d->release(it->second);
            it = d->meshes.erase(it);
        } else {
            ++it;
        }
    }
    if (d->meshShare)
        d->meshShare->forgetReleased();
    if (d->instanceDrawer)
        d->instanceDrawer->collectGarbage();
}

// MeshShare is only declared in the header, so outside code cannot construct one and gets it from
// here.
std::shared_ptr<SceneRenderer::MeshShare> SceneRenderer::makeMeshShare()
{
    return std::make_shared<MeshShare>();
}

// Ownership is shared, so the share lives as long as any renderer using it.
void SceneRenderer::shareMeshes(std::shared_ptr<MeshShare> share)
{
    d->meshShare = std::move(share);
}

} // namespace kvon
