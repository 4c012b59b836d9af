#pragma once

// The state behind SceneRenderer, shared by the files that implement it: the vertex layouts,
// the buffers of uploaded meshes, the mesh share and the renderer's GL objects.

#include "SceneRenderer.h"

#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/CloudLayer.h>
#include <Oriv_Visualization/ContourLinesConfig.h>
#include <Oriv_Visualization/FacingGroups.h>
#include <Oriv_Visualization/InstanceDrawer.h>
#include <Oriv_Visualization/MaterialTextures.h>
#include <Oriv_Visualization/VisOptions.h>
#include <Oriv_Visualization/WaterPass.h>
#include <Oriv_Visualization/AmbientOcclusionPass.h>
#include <Oriv_Visualization/ShadowPass.h>

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QPointer>
#include <QRegion>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace kvon {

// Distinct highlight colours a frame draws (slot 0 is none); more than that
// share the last slot.
constexpr int sceneRendererHighlightColours = 16;

// What a colour program is compiled with (the colour shaders' switches).
enum SceneRendererColourFeature {
    sceneRendererFlatColour = 1,
    sceneRendererHighlight = 2,
    sceneRendererSurface = 4, // contours or terrain shading
    sceneRendererAdjust = 8,  // colourising, brightness or contrast
    sceneRendererShadow = 16, // the sun's shadow map
    sceneRendererTexture = 32, // material textures
    sceneRendererContourOverlay = 64, // the contour lines alone, over the ground's drapes (with Surface)
    sceneRendererColourPrograms = 128
};

// How far over the ground what lies on it may reach and still show contour
// lines drawn as an overlay (metres): areas lie 2 cm up, draped roads 5 cm.
constexpr float sceneRendererContourOverlayLift = 0.3f;

// How much of the light a surface in the sun's shadow loses, in every program.
constexpr float sceneRendererShadowStrength = 0.4f;

// Mesa's llvmpipe rasterises a frame's triangles only once they are
// flushed, and bins the next ones meanwhile: flushing every so many lets
// its threads draw while this thread prepares the rest (instead of binning
// the whole frame first and then waiting for all of it). Each flush starts
// a scene of its own, which costs more the more threads share it, while
// more threads keep up with larger ones: the more threads it draws with
// (SceneRenderer::llvmpipeThreads), the more triangles a flush. Flushes
// cost a hardware driver nothing that matters.
GLsizei sceneRendererFlushTriangles();

void sceneRendererToFloats(const Mat4d& m, float* out);

// Outside the anonymous namespace: the renderer keeps its working arrays of
// them between meshes. A vertex as the GPU reads it:
struct SceneRendererVertex {
    float position[3];
    uint8_t color[4];
    uint32_t normal; // signed 10:10:10:2
    uint32_t object; // index into the mesh's objects
};

// A textured mesh's second vertex buffer: the texture coordinate and, on a
// triangle's last vertex, its texture (0: none).
struct SceneRendererTextureVertex {
    float uv[2];
    uint32_t slot;
};

// A vertex as the mesh gives it: equal ones (bit for bit) are welded.
struct SceneRendererCorner {
    float position[3];
    uint8_t color[4];
    float uv[2]; // 0 in untextured meshes
    bool operator==(const SceneRendererCorner& o) const { return std::memcmp(this, &o, sizeof(*this)) == 0; }
};
static_assert(sizeof(SceneRendererCorner) == 24, "compared as bytes");

struct SceneRendererCornerHash {
    size_t operator()(const SceneRendererCorner& c) const
    {
        uint64_t w[3];
        std::memcpy(w, &c, sizeof(w));
        uint64_t h = w[0] * 0x9E3779B97F4A7C15ull ^ (w[1] + 0x7F4A7C159E3779B9ull + (w[0] >> 29));
        h ^= w[2] * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 32;
        return static_cast<size_t>(h * 0xD6E8FEB86659FD93ull);
    }
};

// The functions of the current context where it is of `group` (objects of
// a share group are deleted only there), else null.
inline QOpenGLFunctions_3_3_Core* sceneRendererGroupFunctions(const QPointer<QOpenGLContextGroup>& group)
{
    QOpenGLContext* current = QOpenGLContext::currentContext();
    if (!group || !current || current->shareGroup() != group)
        return nullptr;
    return current->versionFunctions<QOpenGLFunctions_3_3_Core>();
}

// A point in one renderer's commands: the buffers it made before it are
// whole for the other contexts of its share group once it is signalled.
struct SceneRendererFence {
    GLsync sync = nullptr;
    QPointer<QOpenGLContextGroup> group;

    SceneRendererFence() = default;
    SceneRendererFence(const SceneRendererFence&) = delete;
    SceneRendererFence& operator=(const SceneRendererFence&) = delete;
    ~SceneRendererFence()
    {
        if (auto* gl = sync ? sceneRendererGroupFunctions(group) : nullptr)
            gl->glDeleteSync(sync);
    }
};

// A mesh as it went up: its vertex and index buffers, which contexts
// sharing objects with the one that made them may bind, and what the
// upload learned of it. Deleted with a context of that share group
// current; once the group is gone they went with it.
struct SceneRendererMeshBuffers {
    GLuint vbo = 0, ibo = 0;
    GLuint textureVbo = 0; // SceneRendererTextureVertex, of textured meshes
    GLsizei indexCount = 0;
    bool flatColour = false; // each triangle in one colour
    // The triangles by facing (a closed mesh's; an open mesh's are one
    // group) and within that by place, so groups facing away and parts
    // outside the view are never handed over (none: drawn whole).
    std::vector<FacingGroup> facing;
    // For buffers made for a mesh share: the fence after which the other
    // contexts may read them, set by their maker under the share's lock
    // (none yet: ask through `fenceWanted`, the maker's flag).
    std::shared_ptr<const SceneRendererFence> ready;
    std::shared_ptr<std::atomic<bool>> fenceWanted;
    QPointer<QOpenGLContextGroup> group;

    SceneRendererMeshBuffers() = default;
    SceneRendererMeshBuffers(const SceneRendererMeshBuffers&) = delete;
    SceneRendererMeshBuffers& operator=(const SceneRendererMeshBuffers&) = delete;
    ~SceneRendererMeshBuffers()
    {
        if (auto* gl = sceneRendererGroupFunctions(group)) {
            gl->glDeleteBuffers(1, &vbo);
            gl->glDeleteBuffers(1, &ibo);
            if (textureVbo)
                gl->glDeleteBuffers(1, &textureVbo);
        }
    }
};

class SceneRenderer::MeshShare {
public:
    // The buffers of `mesh`: those one of the renderers made, or those
    // `make` makes now (`made` says which). A renderer asking while another
    // makes them waits for those.
    std::shared_ptr<const SceneRendererMeshBuffers> obtain(
        const std::shared_ptr<const SceneMesh>& mesh,
        const std::function<std::shared_ptr<SceneRendererMeshBuffers>()>& make, bool& made)
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            Slot& slot = slots[mesh.get()];
            if (slot.making) {
                changed.wait(lock);
                continue;
            }
            if (slot.mesh.lock() == mesh)
                if (auto buffers = slot.buffers.lock()) {
                    made = false;
                    return buffers;
                }
            slot.mesh = mesh;
            slot.making = true;
            break;
        }
        lock.unlock();
        std::shared_ptr<SceneRendererMeshBuffers> buffers = make();
        lock.lock();
        Slot& slot = slots[mesh.get()];
        slot.buffers = buffers;
        slot.making = false;
        changed.notify_all();
        made = true;
        return buffers;
    }
    // The fence after which `buffers`, made by another renderer, are whole.
    // Asks their maker for one and waits; meanwhile `serve` sets the asking
    // renderer's own fence if another asked for it, so two renderers that
    // wait for each other both go on.
    std::shared_ptr<const SceneRendererFence> awaitReady(const SceneRendererMeshBuffers& buffers,
                                                         const std::function<void()>& serve)
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!buffers.ready) {
            buffers.fenceWanted->store(true);
            lock.unlock();
            serve();
            lock.lock();
            if (!buffers.ready)
                changed.wait_for(lock, std::chrono::milliseconds(1));
        }
        return buffers.ready;
    }
    // `made` are whole after `fence`: those waiting for them go on.
    void setReady(std::vector<std::shared_ptr<SceneRendererMeshBuffers>>& made,
                  const std::shared_ptr<const SceneRendererFence>& fence)
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& buffers : made)
            buffers->ready = fence;
        made.clear();
        changed.notify_all();
    }
    // Forgets the meshes whose buffers every renderer let go.
    void forgetReleased()
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto it = slots.begin(); it != slots.end();)
            it = !it->second.making && it->second.buffers.expired() ? slots.erase(it) : std::next(it);
    }

private:
    struct Slot {
        std::weak_ptr<const SceneMesh> mesh;
        std::weak_ptr<const SceneRendererMeshBuffers> buffers;
        bool making = false;
    };
    std::mutex mutex;
    std::condition_variable changed;
    std::unordered_map<const SceneMesh*, Slot> slots;
};

struct SceneRenderer::Impl {
    struct GpuMesh {
        std::weak_ptr<const SceneMesh> mesh;
        std::shared_ptr<const SceneRendererMeshBuffers> buffers;
        GLuint vao = 0; // of this context: vertex arrays are not shared
        // The highlight slot of each of the mesh's objects, made when a
        // highlight of one of them first shows.
        GLuint highlightBuffer = 0, highlightTexture = 0;
        uint64_t highlightRevision = 0;
        bool highlighted = false; // some object of the mesh is highlighted
        // The material texture layer of each of the mesh's textures (-1: its
        // colour); empty when none of them has one.
        std::vector<GLint> textureLayers;
    };
    // A texture that follows a QImage, uploaded again only when it changed.
    struct ImageTexture {
        GLuint texture = 0;
        QSize size;
        GLenum glFormat = 0, glType = 0;
        qint64 key = 0;   // cacheKey of the image last uploaded
        QRegion uploaded; // what of that image the texture holds
    };

    // A colour program of some features and the places of its uniforms
    // (-1 for those it was compiled without).
    struct ColourProgram {
        GLuint program = 0;
        bool failed = false;     // does not compile: the plain one stands in
        uint64_t drawStamp = 0;  // the draw whose frame uniforms it holds
        GLint mvp = -1, viewAxis = -1, upAxis = -1, baseElevation = -1, lightScale = -1, brightness = -1,
              contrast = -1, colorize = -1, opacity = -1, contours = -1, intervals = -1, lineColor = -1,
              lineWidth = -1, shadowColor = -1, shadowWidth = -1, highlightSlots = -1,
              highlightColors = -1, shading = -1, shadingTable = -1, shadingRange = -1, shadingFlatSlope = -1,
              shadowMatrix = -1, shadowBias = -1, shadowTexel = -1, shadowStrength = -1, sunBelow = -1,
              textureLayers = -1, sunDirection = -1, sunColour = -1, eyeOffset = -1, overlayLift = -1;
    };

    QOpenGLContext* context = nullptr; // the one whose objects these are
    QOpenGLFunctions_3_3_Core* gl = nullptr;
    ColourProgram colour[sceneRendererColourPrograms]; // by SceneRendererColourFeature bits
    // What the colour programs' frame uniforms are set from in this draw.
    uint64_t drawStamp = 0;
    Vec3d frameViewBack;
    Vec3d frameSunDirection, frameSunColour; // ShadowPass::FrameLight
    Vec2d frameIntervals;
    GLuint idProgram = 0, overlayProgram = 0, backgroundProgram = 0, drapeProgram = 0;
    GLint idMvpLoc = -1, objectBaseLoc = -1;
    GLint drapeMvpLoc = -1, drapeOffsetLoc = -1, drapeMatrixLoc = -1, drapeImageLoc = -1, drapeOpacityLoc = -1;
    std::vector<SceneRenderer::TerrainOverlay> terrainOverlays;
    std::unordered_map<uint64_t, ImageTexture> terrainOverlayTextures;
    GLint overlaySizeLoc = -1, overlayLoc = -1, overlayImageSizeLoc = -1;
    GLint uvMinLoc = -1, uvMaxLoc = -1, backgroundLoc = -1;
    GLuint emptyVao = 0, overlayVao = 0, overlayVbo = 0;
    ImageTexture overlay, background, pieceImage;
    QImage backgroundImage;
    std::unordered_map<const SceneMesh*, GpuMesh> meshes;
    std::vector<float> overlayQuads;
    VisOptions options;
    ContourLinesConfig contourLines;
    TerrainShadingDrawing terrainShading;
    GLuint shadingTexture = 0;
    bool shadingTextureStale = true;
    bool geocentric = false;
    std::shared_ptr<const HighlightMap> highlights;
    uint64_t highlightRevision = 1; // the meshes' 0 means not looked up yet
    uint64_t givenHighlightRevision = 0;
    std::vector<Color> highlightPalette; // slot - 1 -> colour
    // The effects of the colour image and the time they are drawn at.
    CloudLayer clouds;
    WaterPass water;
    double effectsTime = 0.0;
    // Placed models (RenderList::Entry::instances), made at their first draw.
    std::unique_ptr<SceneInstanceDrawer> instanceDrawer;
    SceneInstanceDrawer& instanceDrawerMade();
    void drawInstances(const RenderList::Entry& entry, const BrivoCamera& camera, const Mat4d& projection,
                       const Frustum* frustum, bool idPass, uint32_t& objectBase, std::vector<ObjectInfo>* objects);
    // The sun's shadows of this colour frame: on, the map fitted, or the sun
    // below the horizon (all in shade).
    std::unique_ptr<ShadowPass> shadowPass;
    std::unique_ptr<AmbientOcclusionPass> occlusionPass;
    bool shadowsThisFrame = false, sunBelow = false;
    Mat4d lightViewProjection;
    Vec3d lightOrigin;
    float shadowBias = 0.0f, shadowTexel = 0.0f;
    // What the map holds: drawn again only when a caster, the light's
    // volume or the size changed (an orbit under a still sun draws it once).
    // The meshes are held so that their addresses stay theirs.
    std::vector<std::shared_ptr<const SceneMesh>> shadowCasters;
    Mat4d shadowMapMatrix;
    Vec3d shadowMapOrigin;
    int shadowMapSize = 0;
    bool shadowMapWhole = false;
    // The placed models the map holds, and the eye their levels were
    // chosen for.
    std::vector<std::shared_ptr<const ModelInstances>> shadowPlaced;
    Vec3d shadowPlacedEye;
    // Draws the places of `placed` into the bound map, each at the level
    // the colour image draws it at (a coarser one would shade its own
    // finer form).
    void castPlacedShadows(const std::vector<std::shared_ptr<const ModelInstances>>& placed, const Vec3d& eye);
    // Draws the shadow map of this frame where the options ask for shadows.
    void prepareShadows(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                        const BrivoCamera& camera, const Region& region);
    // Another renderer's map of this frame in place of this one's own
    // (SceneRenderer::useShadowMap), and what its drawing counted, added to
    // the colour draw that follows it.
    const SceneRenderer::ShadowMap* givenShadowMap = nullptr;
    void applyShadowMap(const SceneRenderer::ShadowMap& map);
    size_t carriedShadowMaps = 0, carriedUploads = 0;
    MaterialTextures materialTextures;
    bool materialTexturesBound = false; // in this draw

    GLuint compile(const char* vertex, const char* fragment);
    bool compileColour(ColourProgram& target, int features);
    // The program of these features, compiled on first use and holding
    // this draw's frame uniforms; `rebound` says it was made current.
    const ColourProgram& colourProgramFor(int features, bool& rebound);
    // Whether the options change the lit colour (the ADJUST switch).
    bool adjustsColours() const;
    void setFrameUniforms(const ColourProgram& p);
    // The mesh's buffers and vertex array in this context; `made` says its
    // buffers were made for it now.
    GpuMesh& upload(const std::shared_ptr<const SceneMesh>& mesh, bool& made);
    void bindVertexLayout(GLuint vbo, GLuint ibo, GLuint textureVbo = 0);
    std::shared_ptr<SceneRendererMeshBuffers> makeBuffers(const SceneMesh& mesh);
    // makeBuffers' working arrays, kept from mesh to mesh: fresh large
    // blocks each time cost page faults, and on the strips' threads at once
    // they queue for the process's memory map.
    struct UploadScratch {
        std::vector<SceneRendererVertex> vertices;
        std::vector<SceneRendererTextureVertex> textureVertices;
        std::vector<uint32_t> welded, indices, order;
        std::vector<uint8_t> provoking;
        std::unordered_map<SceneRendererCorner, uint32_t, SceneRendererCornerHash> seen;
    } scratch;
    std::shared_ptr<SceneRenderer::MeshShare> meshShare;
    // Buffers made for the share and not yet fenced, and whether another
    // renderer waits for them. A fence costs a flush, which in llvmpipe
    // rasterises all drawn so far: one for each mesh made slowed the
    // strips' first frames by tens of milliseconds a mesh.
    std::vector<std::shared_ptr<SceneRendererMeshBuffers>> unfenced;
    std::shared_ptr<std::atomic<bool>> fenceWanted = std::make_shared<std::atomic<bool>>(false);
    // Fences the unfenced buffers: when asked (`onlyIfAsked`) or always.
    void fenceMade(bool onlyIfAsked);
    bool isUploaded(const std::shared_ptr<const SceneMesh>& mesh) const;
    void release(GpuMesh& m);
    // The live view's limit on the triangles brought up in one colour
    // frame (0: none), what this frame brought up so far, and whether it
    // left meshes out over the limit.
    size_t uploadBudget = 0;
    size_t uploadedThisFrame = 0;
    bool uploadsDeferred = false;
    bool frustumCulling = true;
    bool facingCulling = true;
    // The level each tile has at rest and while the camera moves (0: in
    // full), kept so a level changes only once its error has clearly crossed
    // the threshold, and the level it was last drawn at, kept on screen
    // while the next one waits for the upload budget.
    bool levelOfDetail = true;
    double levelPixels = SceneRenderer::DefaultLevelPixels;
    bool cameraMoving = false;
    double movingBias = SceneRenderer::MovingLevelBias;
    std::set<int64_t> fullDetailLayers;
    using LevelKey = std::tuple<bool, int64_t, TileCoords>;
    std::map<LevelKey, int> stillLevels, movingLevels, drawnLevels;
    void forgetLevels()
    {
        stillLevels.clear();
        movingLevels.clear();
        drawnLevels.clear();
    }
    int chooseLevel(const RenderList::Entry& entry, const Vec3d& eye, double pixelsPerUnit, bool remember);
    SceneRenderer::DrawCounts counts;
    // Whether the mesh shows a highlight; brings its slots up to date.
    bool prepareHighlight(GpuMesh& gpu, const SceneMesh& mesh);
    uint8_t highlightSlot(const ObjectInfo& object) const;
    void draw(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter, const BrivoCamera& camera,
              const Region& region, bool idPass, std::vector<ObjectInfo>* objects, bool onTop = false,
              bool keepDepth = false);
    void drawBackground(const Region& region);
    // The material textures on texture unit 4, once a draw; false while
    // there are none (unit 3 holds the shadow map, 5 the water's sky).
    bool bindMaterialTextures()
    {
        // A mesh uploaded after the frame's first bind may have read a new
        // image: its layer goes up before that mesh is drawn, else it samples
        // an empty layer (black) until something else redraws the view.
        if (!materialTexturesBound || materialTextures.hasLayersToUpload())
            materialTexturesBound = materialTextures.bind(gl, GL_TEXTURE4);
        return materialTexturesBound;
    }
    // The terrain shading's colour table on texture unit 2, brought up to date.
    void bindShadingTable();
    void drawTerrainOverlays(const RenderList::Snapshot& entries, const RenderList::LayerFilter& filter,
                             const BrivoCamera& camera, const Mat4d& projection, const Frustum& frustum);
    // A ground mesh as the frame drew it: the runs of its indices (first, count).
    struct ContourOverlayMesh {
        std::shared_ptr<const SceneMesh> mesh;
        std::vector<std::pair<GLsizei, GLsizei>> runs;
    };
    // The contour lines alone over those meshes, after what is draped on them.
    void drawContourOverlay(const std::vector<ContourOverlayMesh>& ground, const BrivoCamera& camera,
                            const Mat4d& projection, int adjust);
    // Blending over the ground and what is draped on it, depth kept:
    // `premultiplied` colours or straight ones; endDrape undoes it.
    void beginDrape(bool premultiplied);
    void endDrape();
    // Brings the rectangles `rects` of `image` into the texture; `smooth`
    // filters linearly.
    void uploadImage(ImageTexture& target, const QImage& image, const QRegion& rects, bool smooth);
    void drawOverlay(const QImage& image, const QRegion& painted);
    // overlayQuads (view pixel, image pixel) with the bound texture.
    void drawOverlayQuads(const QSize& imageSize, int width, int height);
    void drawImagePieces(const QImage& image, const std::vector<std::pair<QRect, QRect>>& pieces, int width,
                         int height);
};

} // namespace kvon
