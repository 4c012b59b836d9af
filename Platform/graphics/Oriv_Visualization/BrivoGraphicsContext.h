#pragma once

#include <Oriv_TileCache/TileCoords.h>
#include <Oriv_TileCache/TileSetInfo.h>
#include <Oriv_TileCache/TileSetRegion.h>
#include <Oriv_Visualization/GizmoManager.h>
#include <Oriv_Visualization/ICanvas.h>
#include <Oriv_Visualization/ViewPoint.h>
#include <Oriv_Visualization/VisOptions.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kvon {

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
    ~BrivoGraphicsContext() override = default;

    BrivoGraphicsContext(const BrivoGraphicsContext&) = delete;
    BrivoGraphicsContext& operator=(const BrivoGraphicsContext&) = delete;

    virtual const VisOptions& getVisOptions() const;
    virtual void setVisOptions(const VisOptions& options);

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
    void addTerrainOverlay(const ClassFeatureID& id) override;
    void removeTerrainOverlay(const ClassFeatureID& id) override;
    std::vector<ClassFeatureID> terrainOverlays() const override;
    // A pinhole camera at the view point with a horizontal field of view of
    // 60 degrees over the canvas width.
    Vec3d world2Screen(const Vec3d& world) const override;
    // The tile revision: the scene changes when tiles are published.
    uint64_t getSceneTransactionNumber() const override;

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

    // The view tells its context the size of its drawing surface.
    void setSize(int width, int height);

    // The mouse-over state of the gizmos drawn on this canvas; the same
    // object for the context's life.
    GizmoManager* getGizmoManager();

    // The camera's current view point.
    const ViewPoint& viewPoint() const;
    void setViewPoint(const ViewPoint& viewPoint);

    // Display state of one overlay; opacity 1 and visible until set.
    float terrainOverlayOpacity(const ClassFeatureID& id) const;
    bool terrainOverlayVisible(const ClassFeatureID& id) const;

private:
    struct OverlayDisplay {
        float opacity = 1.0f;
        bool visible = true;
    };

    mutable std::mutex m_stateMutex; // tiles, layers, modifications, overlays
    std::shared_ptr<ViewSync> m_viewSync;
    TileSetList m_tileSets;
    std::wstring m_tileDataPath;
    std::map<int64_t, bool> m_layerVisible;
    int m_modificationDepth = 0;
    std::vector<TileModification> m_pendingModifications;   // inside the bracket
    std::vector<TileModification> m_publishedModifications; // for the next frame
    uint64_t m_tileRevision = 0;

    VisOptions m_visOptions;
    ViewPoint m_viewPoint;
    int m_width = 0;
    int m_height = 0;
    std::atomic<int> m_renderPauseCount{0};
    std::map<ClassFeatureID, OverlayDisplay> m_overlays;
    GizmoManager m_gizmoManager;
};

} // namespace kvon
