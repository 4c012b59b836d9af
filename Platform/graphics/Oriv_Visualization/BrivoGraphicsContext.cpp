#include "BrivoGraphicsContext.h"

#include <algorithm>

namespace kvon {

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
    return m_overlays.count(id) != 0;
}

void BrivoGraphicsContext::setTerrainOverlayOpacity(const ClassFeatureID& id, float opacity)
{
    if (!id.isValid())
        return;
    m_overlays[id].opacity = std::clamp(opacity, 0.0f, 1.0f);
}

void BrivoGraphicsContext::setTerrainOverlayVisible(const ClassFeatureID& id, bool visible)
{
    if (!id.isValid())
        return;
    m_overlays[id].visible = visible;
}

float BrivoGraphicsContext::terrainOverlayOpacity(const ClassFeatureID& id) const
{
    const auto it = m_overlays.find(id);
    return it == m_overlays.end() ? 1.0f : it->second.opacity;
}

bool BrivoGraphicsContext::terrainOverlayVisible(const ClassFeatureID& id) const
{
    const auto it = m_overlays.find(id);
    return it == m_overlays.end() || it->second.visible;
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
