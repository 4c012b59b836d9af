#include "DesignGeometryMarkupGizmo.h"

#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <algorithm>
#include <cmath>

namespace kvon {

std::vector<Vec3d> DesignGeometryMarkupGizmo::TrimmedExtensionLine(const Vec3d& p0, const Vec3d& p1, const Vec3d& p2)
{
    const auto degrees = [](double a) {
        a *= 57.29577951308232;
        return a < 0.0 ? a + 360.0 : a;
    };
    const double a0 = degrees(std::atan2(p0.x - p1.x, p0.y - p1.y));
    const double a2 = degrees(std::atan2(p2.x - p1.x, p2.y - p1.y));
    double d = std::fabs(a0 - a2);
    if (d > 180.0)
        d = 360.0 - d;
    const double t = std::max(std::min((180.0 - d) * 0.005555555555555556, 0.8), 0.2);
    return {p1 + (p0 - p1) * t, p1, p1 + (p2 - p1) * t};
}

DesignGeometryMarkupGizmo::DesignGeometryMarkupGizmo(std::shared_ptr<const IDesignGeometryDef> geometry,
                                                     const ClassFeatureID& feature, DrawToolBase* tool,
                                                     const LocalCS* localCS, int viewVisibility)
    : Gizmos::PlaygroundSceneGraphicsGizmo(tool, localCS)
    , m_geometry(std::move(geometry))
    , m_feature(feature)
    , m_viewVisibility(viewVisibility)
{
    m_colors[ExtensionLineColor] = Color(0xA0, 0xA0, 0xA0, 0xFF);
    m_colors[LineColor] = Color(0, 140, 255, 255);
    m_colors[ArcColor] = Color(255, 140, 0, 255);
    m_colors[SpiralColor] = Color(170, 60, 220, 255);
}

DesignGeometryMarkupGizmo::~DesignGeometryMarkupGizmo()
{
    disconnectAll();
}

void DesignGeometryMarkupGizmo::Show()
{
    Gizmo3D::Show();
    m_hidden = false;
}

void DesignGeometryMarkupGizmo::Hide()
{
    Gizmo3D::Hide();
    m_hidden = true;
}

void DesignGeometryMarkupGizmo::disconnectAll()
{
    signals::disconnect_all(m_connections);
}

void DesignGeometryMarkupGizmo::connectGeometryInitializedSignal(
    signals::signal<void(std::shared_ptr<const IDesignGeometryDef>)>& signal)
{
    m_connections += signal.connect(
        [this](std::shared_ptr<const IDesignGeometryDef> geometry) { onGeometryInitialized(std::move(geometry)); });
}

void DesignGeometryMarkupGizmo::onGeometryInitialized(std::shared_ptr<const IDesignGeometryDef> geometry)
{
    m_geometry = std::move(geometry);
    clearGraphics();
    updatePermanentGraphics();
}

void DesignGeometryMarkupGizmo::clearGraphics()
{
    const UpdateBatch batch(*this);
    for (Level& level : m_levels)
        removeLevel(level);
    m_levels.clear();
    removeLevel(m_temporary);
}

void DesignGeometryMarkupGizmo::clearTempGraphics(const unsigned& element)
{
    const auto it = m_temporary.find(element);
    if (it == m_temporary.end())
        return;
    removeElement(it->second);
    m_temporary.erase(it);
}

void DesignGeometryMarkupGizmo::undoPermanentGraphics()
{
    if (m_levels.empty())
        return;
    const UpdateBatch batch(*this);
    removeLevel(m_levels.back());
    m_levels.pop_back();
    if (!m_levels.empty())
        showLevel(m_levels.back(), true);
}

std::vector<std::wstring> DesignGeometryMarkupGizmo::drawnElements() const
{
    std::vector<std::wstring> out;
    if (!m_levels.empty())
        for (const auto& entry : m_levels.back())
            out.push_back(entry.second);
    for (const auto& entry : m_temporary)
        out.push_back(entry.second);
    return out;
}

Color DesignGeometryMarkupGizmo::elementColor(int key) const
{
    const auto it = m_colors.find(key);
    return it == m_colors.end() ? Color(128, 128, 128, 255) : it->second;
}

void DesignGeometryMarkupGizmo::setColorOverrides(const std::map<std::wstring, Color>& overrides)
{
    static const std::map<std::wstring, int> keys{{L"Line", LineColor},
                                                  {L"Arc", ArcColor},
                                                  {L"Spiral", SpiralColor},
                                                  {L"GeometryExtentionLines", ExtensionLineColor}};
    for (const auto& entry : overrides) {
        const auto key = keys.find(entry.first);
        if (key != keys.end())
            m_colors[key->second] = entry.second;
    }
}

void DesignGeometryMarkupGizmo::drawElement(Level& level, const std::wstring& prefix, unsigned element,
                                            const std::vector<Vec3d>& points, int colorKey, float width)
{
    if (points.size() < 2)
        return;
    GeometryBuffer buffer(int(points.size()), GeometryBuffer::Dim_XYZ, false);
    buffer.SetGeometryType(GeometryBuffer::GT_LineString);
    for (std::size_t i = 0; i < points.size(); ++i)
        buffer.AddPoint(i == 0, points[i]);
    const std::wstring name = prefix + L"_" + std::to_wstring(element);
    updateLines(name, buffer, elementColor(colorKey), false, width);
    level[element] = name;
}

void DesignGeometryMarkupGizmo::connectMouseOverHorizontalElemSignal(
    signals::signal<void(DesignGeom::DesignGeomElementID)>& signal)
{
    m_connections += signal.connect([this](DesignGeom::DesignGeomElementID id) { onMouseOverHorizontalElem(id); });
}

void DesignGeometryMarkupGizmo::connectViewChangedSignal(
    signals::signal<void(DesignGeometryUI::ViewChangeInfo)>& signal)
{
    m_connections += signal.connect([this](DesignGeometryUI::ViewChangeInfo info) { onViewChanged(info); });
}

void DesignGeometryMarkupGizmo::onViewChanged(const DesignGeometryUI::ViewChangeInfo& info)
{
    if (!info.scaleChanged || !(info.screenScale > 0.0f))
        return;
    m_widthScale = info.screenScale;
    updatePermanentGraphics();
}

void DesignGeometryMarkupGizmo::onMouseOverHorizontalElem(const DesignGeom::DesignGeomElementID& id)
{
    setHighlightedElement(m_geometry && id.isValid() ? id.index : 0u);
}

void DesignGeometryMarkupGizmo::setHighlightedElement(unsigned element)
{
    // Every frame reports the element under the cursor: redraw on a change only.
    if (element != m_highlighted)
        mark(m_highlighted, element);
}

void DesignGeometryMarkupGizmo::setSelectedElement(unsigned element)
{
    mark(m_selected, element);
}

void DesignGeometryMarkupGizmo::mark(unsigned& slot, unsigned element)
{
    const unsigned previous = slot;
    slot = element;
    if (previous != 0)
        redrawPermanentElement(previous);
    if (element != 0)
        redrawPermanentElement(element);
}

void DesignGeometryMarkupGizmo::removeLevel(Level& level)
{
    const UpdateBatch batch(*this);
    for (const auto& entry : level)
        removeElement(entry.second);
    level.clear();
}

DesignGeometryMarkupGizmo::Level& DesignGeometryMarkupGizmo::restartCurrentLevel()
{
    const UpdateBatch batch(*this);
    removeLevel(m_temporary);
    if (!m_levels.empty())
        removeLevel(m_levels.back());
    else
        m_levels.emplace_back();
    return m_levels.back();
}

void DesignGeometryMarkupGizmo::showLevel(const Level& level, bool shown)
{
    const UpdateBatch batch(*this);
    for (const auto& entry : level) {
        if (shown)
            showElement(entry.second);
        else
            hideElement(entry.second);
    }
}

} // namespace kvon
