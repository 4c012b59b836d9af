#include "BrivoGraphicsContext.h"

#include <Oriv_TileCache/ViewSync.h>
#include <Oriv_Image/IImage.h>
#include <Oriv_Image/ImageUtil.h>
#include <Oriv_Visualization/OffscreenRenderer.h>
#include <Oriv_Visualization/RenderList.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kvon {

BrivoGraphicsContext::BrivoGraphicsContext()
    : m_viewSync(std::make_shared<ViewSync>()), m_camera(std::make_unique<BrivoCamera>()),
      m_renderList(std::make_shared<RenderList>())
{
}

BrivoGraphicsContext::~BrivoGraphicsContext() = default;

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
    m_camera->setViewportSize(m_width, m_height);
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
    return m_camera->world2Screen(world, m_width, m_height);
}

ICamera* BrivoGraphicsContext::getCamera() const
{
    return m_camera.get();
}

BrivoCamera* BrivoGraphicsContext::camera() const
{
    return m_camera.get();
}

Ray BrivoGraphicsContext::screen2WorldRay(int x, int y) const
{
    return m_camera->screen2WorldRay(x + 0.5, y + 0.5, m_width, m_height);
}

std::shared_ptr<RenderList> BrivoGraphicsContext::renderList() const
{
    return m_renderList;
}

bool BrivoGraphicsContext::hitTest(const Vec<2, int>& pixel, HitTestFilter, Vec<3, double>* world,
                                   ObjectInfo* object) const
{
    if (pixel.x < 0 || pixel.y < 0 || pixel.x >= m_width || pixel.y >= m_height)
        return false; // also every pixel of an empty canvas
    const Ray ray = screen2WorldRay(pixel.x, pixel.y);
    ScenePick pick;
    const auto visible = [this](int64_t layer, bool) { return isLayerVisible(layer); };
    if (!m_renderList->pick(ray, visible, pick))
        return false;
    if (world)
        *world = pick.point;
    if (object)
        *object = pick.object;
    return true;
}

bool BrivoGraphicsContext::findElevationECEF(Vec<3, double>& point) const
{
    // Points further out than this are geocentric; nearer ones belong to a
    // model in its own coordinates, whose up is +z.
    constexpr double geocentricRadius = 1.0e6;
    constexpr double reach = 1.0e5; // metres above and below the point
    const Vec3d up = point.length() > geocentricRadius ? point.normalized() : Vec3d(0.0, 0.0, 1.0);
    const Ray ray(point + up * reach, -up);
    ScenePick pick;
    const auto ground = [this](int64_t layer, bool isGround) { return isGround && isLayerVisible(layer); };
    if (!m_renderList->pick(ray, ground, pick) || pick.distance > 2.0 * reach)
        return false;
    point = pick.point;
    return true;
}

void BrivoGraphicsContext::worldExtent(BBox<3, float>& box) const
{
    const BBox3d drawn = m_renderList->bounds();
    if (!drawn.isEmpty())
        box.extend(BBox<3, float>(Vec3f(drawn.min), Vec3f(drawn.max)));
}

OffscreenRenderer* BrivoGraphicsContext::offscreenRenderer() const
{
    if (!m_offscreen)
        m_offscreen = std::make_unique<OffscreenRenderer>();
    return m_offscreen.get();
}

bool BrivoGraphicsContext::getIDsInRegion(const Vec<2, int>& min, const Vec<2, int>& max, uint32_t tileSetTypeMask,
                                          std::vector<ObjectInfo>& ids) const
{
    if (m_width <= 0 || m_height <= 0 || max.x < min.x || max.y < min.y)
        return false;
    const auto selectable = [this, tileSetTypeMask](int64_t layer, bool ground) {
        const uint32_t typeBit = ground ? 1u << 30 : 1u;
        return (tileSetTypeMask & typeBit) != 0 && isLayerVisible(layer);
    };
    // Both corners belong to the box; in 64 bits, as a box may span the
    // whole int range.
    const int64_t left = std::max<int64_t>(min.x, 0), top = std::max<int64_t>(min.y, 0);
    const int64_t right = std::min<int64_t>(int64_t(max.x) + 1, m_width);
    const int64_t bottom = std::min<int64_t>(int64_t(max.y) + 1, m_height);
    if (right <= left || bottom <= top)
        return true; // outside the canvas: nothing drawn there
    return offscreenRenderer()->idsInRegion(m_renderList->snapshot(), selectable, *m_camera, m_width, m_height,
                                            int(left), int(top), int(right - left), int(bottom - top), ids);
}

std::unique_ptr<IImage> BrivoGraphicsContext::screenShot(unsigned width, unsigned height, const ICamera* camera) const
{
    constexpr unsigned largest = 1u << 15; // a side no framebuffer tiling should be asked for
    if (width == 0 || height == 0 || width > largest || height > largest)
        return nullptr;
    BrivoCamera view;
    view.setViewPoint(camera ? camera->viewPoint() : m_camera->viewPoint());
    const auto visible = [this](int64_t layer, bool) { return isLayerVisible(layer); };
    const auto overlay = [this](QPainter& painter, const BrivoCamera& cam, int w, int h) {
        for (const auto& p : m_overlayPainters) {
            painter.save();
            p.second(painter, cam, w, h);
            painter.restore();
        }
    };
    const QImage image = offscreenRenderer()->screenShot(m_renderList->snapshot(), visible, view, int(width),
                                                         int(height), overlay);
    if (image.isNull())
        return nullptr;
    std::unique_ptr<IImage> out = ImageUtil::CreateImage(width, height, IImage::RGBA8);
    if (!out)
        return nullptr;
    for (unsigned row = 0; row < height; ++row)
        std::memcpy(out->lineData(row), image.constScanLine(int(row)), size_t(width) * 4);
    return out;
}

int BrivoGraphicsContext::addOverlayPainter(OverlayPainter painter)
{
    const int id = m_nextOverlayPainter++;
    if (painter)
        m_overlayPainters.emplace(id, std::move(painter));
    return id;
}

void BrivoGraphicsContext::removeOverlayPainter(int id)
{
    m_overlayPainters.erase(id);
}

uint64_t BrivoGraphicsContext::getSceneTransactionNumber() const
{
    return tileRevision() + m_renderList->revision();
}

const ViewPoint& BrivoGraphicsContext::viewPoint() const
{
    return m_camera->viewPoint();
}

void BrivoGraphicsContext::setViewPoint(const ViewPoint& viewPoint)
{
    m_camera->setViewPoint(viewPoint);
}

} // namespace kvon
