#pragma once

#include <Oriv_TileCache/TileCoords.h>
#include <Oriv_Visualization/AnnoAPI.h>
#include <Oriv_Visualization/Annotation.h>
#include <Oriv_TileCache/TileSetInfo.h>
#include <Oriv_TileCache/TileSetRegion.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/ContourLabels.h>
#include <Oriv_Visualization/ContourLinesConfig.h>
#include <Oriv_Visualization/TerrainShadingDrawing.h>
#include <Oriv_Visualization/GizmoLayer.h>
#include <Oriv_Visualization/GizmoManager.h>
#include <Oriv_Visualization/ICanvas.h>
#include <Oriv_Visualization/TerrainOverlayConfig.h>
#include <Oriv_Visualization/TerrainOverlayDrawing.h>
#include <Oriv_Visualization/ViewPoint.h>
#include <Oriv_Visualization/VisOptions.h>

#include <QImage>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QPainter;

namespace kvon {

class ITileMeshSource;
class OffscreenRenderer;
class RenderList;
class ViewSync;

// The graphics context behind a 3-D view's canvas. The view draws with the
// options it holds; whoever changes them copies the record, edits the copy
// and hands it back whole.
//
// The rendering pause count may be changed from any thread (long model
// updates pause rendering while they run), and so may the tile and overlay
// state (loaded tile caches, layer visibility, tile modifications, terrain
// overlays: generation reports its changes from the thread it runs on);
// everything else belongs to the view's thread.
class BrivoGraphicsContext : public ICanvas {
public:
    using TileSetList = std::vector<std::shared_ptr<const TileSetInfo>>;

    // Tiles changed by one update: the region; the tiles (all tiles of the
    // region when absent) and the layers (every layer when absent).
    struct TileModification {
        std::shared_ptr<TileSetRegion> region;
        std::optional<std::set<TileCoords>> tiles;
        std::optional<std::set<int64_t>> layers;
    };

    BrivoGraphicsContext();
    ~BrivoGraphicsContext() override;

    BrivoGraphicsContext(const BrivoGraphicsContext&) = delete;
    BrivoGraphicsContext& operator=(const BrivoGraphicsContext&) = delete;

    virtual const VisOptions& getVisOptions() const;
    // The camera takes the field of view at once; a change of what the
    // renderer draws with counts as a change of the scene, so the view
    // draws again.
    virtual void setVisOptions(const VisOptions& options);
    // The clouds a playing storyboard shows in place of the options' own:
    // its three sky values, cloudiness, cloud angle and cloud speed, as
    // given. They hold until the options are set again (setVisOptions),
    // which ends the override; getVisOptions keeps answering the options.
    void overrideDynamicSkySettings(float cloudiness, float cloudAngle, float cloudSpeed);
    bool dynamicSkyOverridden() const { return m_skyOverride.has_value(); }
    // What the view and its pictures draw with: the options, with the
    // storyboard's sky in place while it is overridden.
    VisOptions drawnVisOptions() const;
    // The time the moving effects (clouds, water) are drawn at, in seconds:
    // the live view's frame time, and a recording's frame time while it
    // draws its frames. Screenshots draw them at the last one set.
    void setEffectsTime(double seconds);
    double effectsTime() const { return m_effectsTime; }
    // The options' realistic-trees switch, for the tile generation threads
    // (any thread): off, trees stand as their model's simplest form.
    bool drawsRealisticTrees() const { return m_realisticTrees.load(); }

    // The GPU memory in use and the budget of the device that draws this
    // canvas, in bytes; false when the driver gives no such figures (most
    // give none) or nothing draws the canvas. The view that draws it sets
    // the probe (empty: none). Main thread.
    using GpuMemoryProbe = std::function<bool(long long& used, long long& budget)>;
    void setGpuMemoryProbe(GpuMemoryProbe probe);
    bool getGpuMemoryStats(long long& used, long long& budget) const;

    // --- ICanvas ---
    int width() const override;
    int height() const override;
    void pauseRendering() override;
    // Unmatched resumes are ignored: the count never goes below 0.
    void resumeRendering() override;
    bool renderingPaused() const override;
    bool containsOverlay(const ClassFeatureID& id) const override;
    void setTerrainOverlayOpacity(const ClassFeatureID& id, float opacity) override;
    void setTerrainOverlayVisible(const ClassFeatureID& id, bool visible) override;
    bool getTerrainOverlay(const ClassFeatureID& id, TerrainOverlayConfig& config) const override;
    // False for an overlay not drawn here or a placement that is not finite.
    bool setTerrainOverlayPlacement(const ClassFeatureID& id, const Vec<3, double>& position,
                                    const Mat<3, float>& matrix) override;
    void setTerrainOverlayRenderPriority(const ClassFeatureID& id, int priority) override;
    void setTerrainOverlayImage(const ClassFeatureID& id, const QImage& image) override;
    // The visible overlays with an image, the lowest render priority first
    // (then by id), as the renderer drapes them.
    std::vector<TerrainOverlayDrawing> terrainOverlayDrawings() const;
    // The ground's shading by a terrain theme; a change redraws.
    void setTerrainShading(const TerrainShadingDrawing& shading);
    const TerrainShadingDrawing& terrainShading() const;
    void addTerrainOverlay(const ClassFeatureID& id) override;
    void removeTerrainOverlay(const ClassFeatureID& id) override;
    std::vector<ClassFeatureID> terrainOverlays() const override;
    // Through the camera (BrivoCamera: 60 degrees across the canvas width).
    Vec3d world2Screen(const Vec3d& world) const override;
    ICamera* getCamera() const override;
    Ray screen2WorldRay(int x, int y) const override;
    // The nearest drawn triangle under the pixel's centre, in visible
    // layers: its world point and feature. Every filter finds the same:
    // what is drawn is both surface and object.
    bool hitTest(const Vec<2, int>& pixel, HitTestFilter filter, Vec<3, double>* world,
                 ObjectInfo* object) const override;
    // The features visible in the pixel box, read from an id image of it
    // (so hidden ones are not found). A ground layer's tile-set type is bit
    // 30 of the mask, every other layer's bit 0. False on an empty canvas
    // or without OpenGL.
    bool getIDsInRegion(const Vec<2, int>& min, const Vec<2, int>& max, uint32_t tileSetTypeMask,
                        std::vector<ObjectInfo>& ids) const override;
    // Drawn offscreen, tiled where the size exceeds what one framebuffer
    // holds, overlay painters last. Null without OpenGL (logged once), for
    // an empty size, or off the GUI thread.
    std::unique_ptr<IImage> screenShot(unsigned width, unsigned height, const ICamera* camera) const override;

    // ---- Video export (GUI thread) ----
    // While the mode is on, renderNextVideoFrame draws offscreen frames of
    // the frame's size; false when offscreen drawing is unavailable.
    bool startVideoExport();
    void stopVideoExport();
    bool isVideoExportActive() const { return m_videoExport; }
    // The same: whether a recording is drawing its frames.
    bool isRecording() const { return m_videoExport; }
    // The camera for a time of the recording (seconds from its start); the
    // player of what is recorded sets it. Without one, or when it answers
    // false, a frame shows the current camera.
    using VideoCameraPath = std::function<bool(double time, BrivoCamera& camera)>;
    void setVideoCameraPath(VideoCameraPath path);
    // Draws the picture for `time` into `frame` (RGBA or BGRA, drawn at the
    // frame's size), then hands it to every offline callback. False outside
    // the mode or when the drawing failed.
    bool renderNextVideoFrame(double time, IImage& frame, bool complete);
    // Called with each offline frame and its time, in the order added (the
    // framework wraps its ICanvasOfflineRenderCallback objects in these).
    // The dynamic sky baked into a picture of width x height (RGBA8): the
    // owner of the sky model sets the baker; null without one, when it has
    // no sky, or for a size that is not positive.
    using DynamicSkyBaker = std::function<QImage(int width, int height)>;
    void setDynamicSkyBaker(DynamicSkyBaker baker);
    std::unique_ptr<IImage> bakeDynamicSky(int width, int height) const;

    using OfflineRenderCallback = std::function<void(IImage& frame, double time)>;
    int addOfflineRenderCallback(OfflineRenderCallback callback);
    void removeOfflineRenderCallback(int id);
    // The scene's frame: a model's own coordinates (z up) unless whoever
    // builds the scene in earth-centred coordinates says so.
    void setGeocentric(bool geocentric);
    bool isGeocentric() const override;
    // The highest ground surface drawn on the point's vertical (the
    // direction from the earth's centre in a geocentric scene, else +z).
    bool findElevationECEF(Vec<3, double>& point) const override;
    // Changes when tiles are published, the drawn meshes change or the
    // options or contour lines change what is drawn.
    uint64_t getSceneTransactionNumber() const override;
    uint64_t getFeatureSceneRevision() const override;
    // The box of the drawn triangles of the features (parts included), in
    // `cs`. The preview's transform is not drawn: only the box is answered.
    bool beginEdit(const std::vector<ObjectInfo>& objects, const LocalCS* cs, BBox<3, float>* box) override;
    void endEdit() override;
    std::vector<Vec<3, float>> getEditScene(const std::vector<ObjectInfo>& objects, const LocalCS* cs) const override;
    // The context always has contour lines (hidden until switched on).
    bool getRenderingEffectConfig(ContourLinesConfig& config) const override;
    void setRenderingEffect(const ContourLinesConfig& config) override;
    const ContourLinesConfig& contourLines() const;
    // The highlights the view draws (any thread); a change changes the
    // scene transaction number.
    void setHighlights(const HighlightMap& highlights) override;
    std::shared_ptr<const HighlightMap> highlights() const;
    uint64_t highlightRevision() const;
    // What the live view draws (main thread): the highlights with the gizmo
    // layer's colours added; its revision counts both.
    std::shared_ptr<const HighlightMap> drawnHighlights() const;
    uint64_t drawnHighlightRevision() const;
    // The look of the elevation labels along the contour lines, painted
    // under the other overlays while contours and their labels are on.
    // The canvas's own style; the labels are painted with the text
    // renderer's style ContourLinesConfig::elevationTextStyle where the
    // canvas has a QtTextRenderer that holds it (drawnContourLabelStyle).
    const ContourLabelStyle& contourLabelStyle() const;
    void setContourLabelStyle(const ContourLabelStyle& style);
    ContourLabelStyle drawnContourLabelStyle() const;

    // The annotations of each layer (replaced whole; an empty list removes
    // the layer's), and those of the visible layers as the view's tooltips
    // look for points of interest. Main thread.
    using AnnotationList = std::shared_ptr<const std::vector<Annotation>>;
    void setAnnotations(int64_t layer, std::vector<Annotation> annotations);
    std::vector<AnnotationList> visibleAnnotationLists() const;

    // The camera the context draws with; the same object for its life.
    BrivoCamera* camera() const;
    // What the context draws, per tile and layer; the same object for its life.
    std::shared_ptr<RenderList> renderList() const;
    // Extends `box` by the box of everything drawn.
    void worldExtent(BBox<3, float>& box) const;

    // Labels, icons and messages: painted with QPainter over the finished
    // image, in the order added, given the camera and the image size.
    using OverlayPainter = std::function<void(QPainter& painter, const BrivoCamera& camera, int width, int height)>;
    int addOverlayPainter(OverlayPainter painter); // an id for removeOverlayPainter
    void removeOverlayPainter(int id);
    // The live view paints them (and the elevation labels) over each frame
    // it draws, the label layer (getAnnoAPI) last; without `withLabels` it
    // is left out (the live view draws it from its atlas).
    bool hasOverlayPainters(bool withLabels = true) const;
    void paintOverlays(QPainter& painter, const BrivoCamera& camera, int width, int height,
                       bool withLabels = true) const;
    // How often the elevation labels were placed anew (each placement picks
    // the ground): once per view, ground or contour settings, not per frame.
    uint64_t contourLabelPlacements() const;
    // True while a screenshot (a snapshot, a video frame, a thumbnail) paints
    // its overlays: a painter leaves out what is the view's own interface.
    bool isPaintingPicture() const { return m_paintingPicture; }
    // The offscreen drawing of screenShot and getIDsInRegion; made on first
    // use (GUI thread).
    OffscreenRenderer* offscreenRenderer() const;

    // --- Tiles ---
    // What the view shows, for the tile-cache updater; the same object for
    // the context's life.
    std::shared_ptr<ViewSync> getViewSync() const;
    // Loads a tile set's cache for drawing; the data path is where the
    // resources its tiles name lie. Loading a layer again replaces it.
    void LoadTileCache(const std::shared_ptr<const TileSetInfo>& tileSet, const std::wstring& dataPath);
    void UnloadAllTileCaches();
    TileSetList loadedTileSets() const; // in loading order
    std::wstring tileDataPath() const;
    // Layers are visible until hidden.
    void setLayerVisible(int64_t layer, bool visible);
    bool isLayerVisible(int64_t layer) const;
    // Level of detail per layer: adaptive (far tiles coarser) until switched
    // off, when the layer is drawn in full.
    void setLayerLODEnabled(int64_t layer, bool enabled);
    bool isLayerLODEnabled(int64_t layer) const;
    std::set<int64_t> fullDetailLayers() const;
    // Brackets a model update: tile modifications reported inside are
    // published together when the outermost bracket ends; outside a
    // bracket each is published at once. Unmatched ends are ignored.
    void modificationBegin();
    void modificationEnd();
    bool isModifying() const;
    void tilesModified(const std::shared_ptr<TileSetRegion>& region, const std::set<TileCoords>* tiles,
                       const std::set<int64_t>* layers);
    // Another proposal's caches of the same layers replace the loaded ones
    // (the data path stays).
    void proposalChanged(const TileSetList& tileSets);
    // The published modifications not yet drawn; taking them empties the list.
    std::vector<TileModification> takeTileModifications();
    // Counts publications, so a view sees that it must draw again.
    uint64_t tileRevision() const;

    // Where the meshes of the loaded tile sets come from (null: nowhere).
    // Loading a tile set, publishing tile modifications and changing the
    // proposal generate the tiles concerned on the task pool; each tile's
    // meshes replace the drawn ones on the context's own thread once they
    // are ready, so until then the previous tiles stay drawn. Setting a
    // source regenerates every loaded tile set; unloading, another source
    // and destruction wait for running generation to stop.
    void setTileMeshSource(std::shared_ptr<ITileMeshSource> source);
    std::shared_ptr<ITileMeshSource> tileMeshSource() const;
    // Expires when the context is destroyed: holders of a plain pointer to
    // it (the model's generation driver) can tell that it is gone.
    std::weak_ptr<const void> lifetime() const;
    // Tiles asked for and not yet swapped into the render list.
    int pendingTileMeshes() const;
    // A view's frame is drawn (`complete`: nothing left out for later).
    // The first complete frame after a large batch of tiles gives the memory
    // its uploads and the tile workers freed back to the system, with what
    // the tile source keeps for making more, a little after the frame is
    // shown; true when it does. Until a view calls this, the batch's end
    // gives back the workers' and the source's at once.
    bool returnMemoryAfterFrame(bool complete);
    // Of those, the ones not drawn yet at all: a tile is drawn as soon as
    // it is made, its coarser levels for drawing from afar follow.
    int undrawnTileMeshes() const;
    // Level of detail: tiles are made nearest the camera first, and those
    // of the non-ground layers are drawn in full while their triangles fit
    // the budget; the farther ones are drawn coarse (CoarseTileMesh), so a
    // large model in view holds a bounded number of triangles. A model that
    // fits is drawn in full everywhere.
    static constexpr size_t DefaultFullDetailTriangles = 500000;
    void setFullDetailBudget(size_t triangles);
    size_t fullDetailBudget() const;
    // Triangles of the tiles drawn in full, and how many tiles are coarse.
    size_t fullDetailTriangles() const;
    int coarseTiles() const;
    // A layer's coarse tiles nearest the camera are made of CoarseTileMesh's
    // default cells while their triangles fit this budget, the farther ones
    // of half as many along each side.
    static constexpr size_t DefaultCoarseTriangles = 30000;
    void setCoarseBudget(size_t triangles);
    // The ground's tiles nearest the camera are drawn in full while their
    // triangles fit this budget (per ground layer), the next (up to twice the budget again)
    // on every second node of the ground's lattice, the farther ones on
    // every fourth (ITileMeshSource::generateGroundTile). A ground that fits
    // is drawn in full everywhere.
    static constexpr size_t DefaultFullGroundTriangles = 60000;
    void setFullGroundBudget(size_t triangles);
    int coarseGroundTiles() const; // ground tiles drawn coarser than in full
    // The view calls it with the camera's eye before each frame: once the
    // eye has moved about half a tile, the tiles now nearest are made in
    // full and those beyond the budgets coarse again. Nothing is done while
    // no tile is coarse or tiles are still being made. Main thread.
    void refineTileDetail(const Vec3d& eye);

    // The view tells its context the size of its drawing surface.
    void setSize(int width, int height);

    // The mouse-over state of the gizmos drawn on this canvas; the same
    // object for the context's life.
    GizmoManager* getGizmoManager();
    // The 3-D gizmos drawn over the scene; the same object for the
    // context's life. hitTest finds them before the scene.
    std::shared_ptr<GizmoLayer> gizmoLayer() const override;
    // Its labels, painted over the other overlays; the same object for the
    // context's life.
    AnnoAPI* getAnnoAPI() const override;
    std::shared_ptr<TextRenderer> getTextRenderer() const override;
    void setTextRenderer(std::shared_ptr<TextRenderer> renderer) override;

    // The camera's current view point (that of camera()).
    const ViewPoint& viewPoint() const;
    void setViewPoint(const ViewPoint& viewPoint);

    // Display state of one overlay; opacity 1 and visible until set.
    float terrainOverlayOpacity(const ClassFeatureID& id) const;
    bool terrainOverlayVisible(const ClassFeatureID& id) const;

private:
    DynamicSkyBaker m_dynamicSkyBaker;
    struct TileGeneration;
    // What the loaded tile sets need regenerated: whole tile sets (no
    // tiles) or some of their tiles.
    void generateTileMeshes(const TileSetList& tileSets, const std::vector<TileModification>& changes, bool whole);
    void stopTileGeneration(bool dropDrawn);

    struct OverlayDisplay {
        TerrainOverlayConfig config;
        QImage image;
    };

    mutable std::mutex m_stateMutex; // tiles, layers, modifications, overlays
    std::shared_ptr<ViewSync> m_viewSync;
    TileSetList m_tileSets;
    std::wstring m_tileDataPath;
    std::map<int64_t, bool> m_layerVisible;
    std::set<int64_t> m_fullDetailLayers;
    int m_modificationDepth = 0;
    std::vector<TileModification> m_pendingModifications;   // inside the bracket
    std::vector<TileModification> m_publishedModifications; // for the next frame
    uint64_t m_tileRevision = 0;

    VisOptions m_visOptions;
    std::optional<std::array<float, 3>> m_skyOverride;
    double m_effectsTime = 0.0;
    std::atomic<bool> m_realisticTrees{true};
    ContourLinesConfig m_contourLines;
    TerrainShadingDrawing m_terrainShading;
    ContourLabelStyle m_contourLabelStyle;
    GpuMemoryProbe m_gpuMemoryProbe;
    std::shared_ptr<TextRenderer> m_textRenderer;
    uint64_t textStylesRevision() const;
    // The labels last placed and what they were placed for: placing samples
    // the ground, too slow for every frame of a still view.
    struct ContourLabelCache {
        bool valid = false;
        ViewPoint viewPoint;
        double fieldOfView = 0.0;
        int width = 0;
        int height = 0;
        uint64_t scene = 0;
        bool geocentric = false;
        std::vector<ContourLabel> labels;
        uint64_t placements = 0; // how often they were placed anew
    };
    mutable ContourLabelCache m_contourLabelCache;
    // The visible ground's picker, kept while neither the ground's tiles nor
    // what is shown changed: a drag drapes hundreds of grips on it a move.
    struct GroundPicks;
    std::shared_ptr<GroundPicks> m_groundPicks;
    struct GroundPicker;
    std::shared_ptr<const GroundPicker> visibleGroundPicker() const;
    std::map<int64_t, AnnotationList> m_annotations;
    std::atomic<uint64_t> m_displayRevision{0}; // changes of options and contour lines that change the picture
    std::shared_ptr<const HighlightMap> m_highlights = std::make_shared<const HighlightMap>();
    std::atomic<uint64_t> m_highlightRevision{0};
    mutable std::shared_ptr<const HighlightMap> m_drawnHighlights;
    mutable uint64_t m_drawnHighlightsOf = 0; // drawnHighlightRevision when made
    std::unique_ptr<BrivoCamera> m_camera;
    std::shared_ptr<RenderList> m_renderList;
    std::map<int, OverlayPainter> m_overlayPainters;
    mutable bool m_paintingPicture = false;
    int m_nextOverlayPainter = 1;
    mutable std::unique_ptr<OffscreenRenderer> m_offscreen;
    bool m_videoExport = false;
    VideoCameraPath m_videoCameraPath;
    std::map<int, OfflineRenderCallback> m_offlineCallbacks;
    int m_nextOfflineCallback = 1;
    int m_width = 0;
    int m_height = 0;
    bool m_geocentric = false;
    std::atomic<int> m_renderPauseCount{0};
    std::map<ClassFeatureID, OverlayDisplay> m_overlays;
    GizmoManager m_gizmoManager;
    std::shared_ptr<GizmoLayer> m_gizmoLayer = std::make_shared<GizmoLayer>();
    std::unique_ptr<AnnoAPI> m_annoAPI = std::make_unique<AnnoAPI>();
    std::shared_ptr<TileGeneration> m_generation;
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};

} // namespace kvon
