#include "BrivoGraphicsContext.h"

#include <Oriv_TileCache/ViewSync.h>

#include <algorithm>
#include <cmath>

namespace kvon {

BrivoGraphicsContext::BrivoGraphicsContext() : m_viewSync(std::make_shared<ViewSync>()) {}

const VisOptions& BrivoGraphicsContext::getVisOptions() const
{
    return m_visOptions;
}

void BrivoGraphicsContext::setVisOptions(const VisOptions& options)
{
    m_visOptions = options;
}

int BrivoGraphicsContext::width() const
{
    return m_width;
}

int BrivoGraphicsContext::height() const
{
    return m_height;
}

void BrivoGraphicsContext::setSize(int width, int height)
{
    m_width = std::max(0, width);
    m_height = std::max(0, height);
}

void BrivoGraphicsContext::pauseRendering()
{
    ++m_renderPauseCount;
}

void BrivoGraphicsContext::resumeRendering()
{
    int count = m_renderPauseCount.load();
    while (count > 0 && !m_renderPauseCount.compare_exchange_weak(count, count - 1)) {
    }
}

bool BrivoGraphicsContext::renderingPaused() const
{
    return m_renderPauseCount.load() > 0;
}

bool BrivoGraphicsContext::containsOverlay(const ClassFeatureID& id) const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_overlays.count(id) != 0;
}

void BrivoGraphicsContext::setTerrainOverlayOpacity(const ClassFeatureID& id, float opacity)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    if (!id.isValid())
        return;
    m_overlays[id].opacity = std::clamp(opacity, 0.0f, 1.0f);
}

void BrivoGraphicsContext::setTerrainOverlayVisible(const ClassFeatureID& id, bool visible)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    if (!id.isValid())
        return;
    m_overlays[id].visible = visible;
}

float BrivoGraphicsContext::terrainOverlayOpacity(const ClassFeatureID& id) const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    const auto it = m_overlays.find(id);
    return it == m_overlays.end() ? 1.0f : it->second.opacity;
}

bool BrivoGraphicsContext::terrainOverlayVisible(const ClassFeatureID& id) const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    const auto it = m_overlays.find(id);
    return it == m_overlays.end() || it->second.visible;
}

void BrivoGraphicsContext::addTerrainOverlay(const ClassFeatureID& id)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    if (id.isValid())
        m_overlays.emplace(id, OverlayDisplay());
}

void BrivoGraphicsContext::removeTerrainOverlay(const ClassFeatureID& id)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_overlays.erase(id);
}

std::vector<ClassFeatureID> BrivoGraphicsContext::terrainOverlays() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    std::vector<ClassFeatureID> ids;
    ids.reserve(m_overlays.size());
    for (const auto& entry : m_overlays)
        ids.push_back(entry.first);
    return ids;
}

std::shared_ptr<ViewSync> BrivoGraphicsContext::getViewSync() const
{
    return m_viewSync;
}

void BrivoGraphicsContext::LoadTileCache(const std::shared_ptr<const TileSetInfo>& tileSet,
                                         const std::wstring& dataPath)
{
    if (!tileSet)
        return;
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_tileDataPath = dataPath;
    const auto sameLayer = [&](const std::shared_ptr<const TileSetInfo>& loaded) {
        return loaded->layerId() == tileSet->layerId();
    };
    const auto it = std::find_if(m_tileSets.begin(), m_tileSets.end(), sameLayer);
    if (it != m_tileSets.end())
        *it = tileSet;
    else
        m_tileSets.push_back(tileSet);
}

void BrivoGraphicsContext::UnloadAllTileCaches()
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_tileSets.clear();
    m_tileDataPath.clear();
    // What was reported for the unloaded caches has nothing left to draw.
    m_pendingModifications.clear();
    m_publishedModifications.clear();
    ++m_tileRevision;
}

BrivoGraphicsContext::TileSetList BrivoGraphicsContext::loadedTileSets() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_tileSets;
}

std::wstring BrivoGraphicsContext::tileDataPath() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_tileDataPath;
}

void BrivoGraphicsContext::setLayerVisible(int64_t layer, bool visible)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_layerVisible[layer] = visible;
}

bool BrivoGraphicsContext::isLayerVisible(int64_t layer) const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    const auto it = m_layerVisible.find(layer);
    return it == m_layerVisible.end() || it->second;
}

void BrivoGraphicsContext::modificationBegin()
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    ++m_modificationDepth;
}

void BrivoGraphicsContext::modificationEnd()
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    if (m_modificationDepth == 0 || --m_modificationDepth > 0)
        return;
    if (m_pendingModifications.empty())
        return;
    for (TileModification& m : m_pendingModifications)
        m_publishedModifications.push_back(std::move(m));
    m_pendingModifications.clear();
    ++m_tileRevision;
}

bool BrivoGraphicsContext::isModifying() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_modificationDepth > 0;
}

void BrivoGraphicsContext::tilesModified(const std::shared_ptr<TileSetRegion>& region,
                                         const std::set<TileCoords>* tiles, const std::set<int64_t>* layers)
{
    TileModification m;
    m.region = region;
    if (tiles)
        m.tiles = *tiles;
    if (layers)
        m.layers = *layers;
    std::lock_guard<std::mutex> lock(m_stateMutex);
    if (m_modificationDepth > 0) {
        m_pendingModifications.push_back(std::move(m));
        return;
    }
    m_publishedModifications.push_back(std::move(m));
    ++m_tileRevision;
}

void BrivoGraphicsContext::proposalChanged(const TileSetList& tileSets)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_tileSets.clear();
    for (const auto& set : tileSets)
        if (set)
            m_tileSets.push_back(set);
    // Tiles reported for the previous proposal's caches are not drawn.
    m_pendingModifications.clear();
    m_publishedModifications.clear();
    ++m_tileRevision;
}

std::vector<BrivoGraphicsContext::TileModification> BrivoGraphicsContext::takeTileModifications()
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    std::vector<TileModification> taken;
    taken.swap(m_publishedModifications);
    return taken;
}

uint64_t BrivoGraphicsContext::tileRevision() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_tileRevision;
}

GizmoManager* BrivoGraphicsContext::getGizmoManager()
{
    return &m_gizmoManager;
}

Vec3d BrivoGraphicsContext::world2Screen(const Vec3d& world) const
{
    const Vec3d forward = (m_viewPoint.target - m_viewPoint.eye).normalized();
    const Vec3d right = m_viewPoint.right(true);
    const Vec3d up = cross(right, forward);
    const Vec3d d = world - m_viewPoint.eye;
    const double depth = dot(d, forward);
    if (!m_viewPoint.isValid() || depth <= 0.0)
        return Vec3d(0.0, 0.0, -1.0); // behind the camera (or no camera)
    const double focal = (m_width / 2.0) / std::tan(M_PI / 6.0);
    return Vec3d(m_width / 2.0 + focal * dot(d, right) / depth, m_height / 2.0 - focal * dot(d, up) / depth, depth);
}

uint64_t BrivoGraphicsContext::getSceneTransactionNumber() const
{
    return tileRevision();
}

const ViewPoint& BrivoGraphicsContext::viewPoint() const
{
    return m_viewPoint;
}

void BrivoGraphicsContext::setViewPoint(const ViewPoint& viewPoint)
{
    m_viewPoint = viewPoint;
}

} // namespace kvon
