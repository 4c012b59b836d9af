/*
 * Keeps the drawn lines of a design geometry as maps from element number to shape, and draws,
 * redraws, hides or removes them on the canvas by name. Derived gizmos turn the geometry into
 * point lists and pass them to drawElement, which stores a shape and sends it through redrawShape;
 * later changes of scale, highlight or selection run the stored points through redrawShape again
 * without touching the geometry. Signal slots feed geometry, pointer and view changes into those
 * same paths. Shapes can be shared between levels, so removal has to go by name, and initStyles
 * has to run before the first drawing for the styled stroke to be used.
 */
#include "DesignGeometryMarkupGizmo.h"

#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/GizmoLocks.h>

#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace kvon {

// The angle comes from the plan directions only, while the cut is applied to z as well. With p0
// (0,-10), p1 (0,0) and p2 (10,0) the directions are 180 and 90 degrees, d is 90, t is 0.5, and
// the result runs (0,-5), (0,0), (5,0).
std::vector<Vec3d> DesignGeometryMarkupGizmo::TrimmedExtensionLine(const Vec3d& p0, const Vec3d& p1, const Vec3d& p2)
{
    const auto degrees = [](double a) {
        a *= 57.29577951308232;
        return a < 0.0 ? a + 360.0 : a;
    };
    const double a0 = degrees(std::atan2(p0.x - p1.x, p0.y - p1.y));
    const double a2 = degrees(std::atan2(p2.x - p1.x, p2.y - p1.y));
    // Directions on both sides of north differ by too much at first: 350 and 10 give 340, which
    // folds to the true angle of 20.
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
    // The defaults are set directly because a virtual call from here would not reach a derived
    // initColors; derived constructors run initStyles themselves.
    initDefaultColors();
}

void DesignGeometryMarkupGizmo::initDefaultColors()
{
    m_colors[ExtensionLineColor] = Color(0xFF, 0xFF, 0x00, 0xFF);
    m_colors[LineColor] = Color(0x00, 0x00, 0x00, 0xFF);
    m_colors[ArcColor] = Color(0x02, 0x67, 0xFF, 0xFF);
    m_colors[SpiralColor] = Color(0xFC, 0x69, 0x06, 0xFF);
}

void DesignGeometryMarkupGizmo::initColors(const std::map<std::wstring, Color>&)
{
    initDefaultColors();
}

void DesignGeometryMarkupGizmo::initStyles(const MarkupStyle* style, const std::map<std::wstring, Color>& overrides)
{
    // Held while the virtual initColors and initMarkupStyle run, so an override of either must not
    // take this lock again: a std::mutex cannot be locked twice by one thread.
    const std::lock_guard<std::mutex> lock(DesignGeometryMarkupStyleLock());
    initColors(overrides);
    initMarkupStyle(style);
    auto lines = std::make_unique<MarkupStyle>(style ? *style : MarkupStyle());
    lines->drawControlPolyline = false;
    // NaN or infinity would survive the addition below and reach every line drawn, so the default
    // offset takes its place.
    if (!std::isfinite(lines->heightOffset))
        lines->heightOffset = MarkupStyle().heightOffset;
    lines->heightOffset += 0.01;
    lines->strokeFile = L"styles/symboldef/Solid_Centerline.sd";
    // Only a starting value, as redrawShape puts each shape's own colour into its copy of the
    // style. It still has to follow initColors to pick up an override.
    lines->color = elementColor(ExtensionLineColor);
    m_lineStyle = std::move(lines);
}

DesignGeometryMarkupGizmo::~DesignGeometryMarkupGizmo()
{
    // The connected slots capture this, so they are cut before the members they use are destroyed.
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

// Clearing first also drops the levels kept for undo, since they show the former geometry; the
// redraw then starts from an empty stack.
void DesignGeometryMarkupGizmo::onGeometryInitialized(std::shared_ptr<const IDesignGeometryDef> geometry)
{
    m_geometry = std::move(geometry);
    clearGraphics();
    updatePermanentGraphics();
}

void DesignGeometryMarkupGizmo::clearGraphics()
{
    const UpdateBatch batch(*this);
    for (const Level& level : m_levels)
        for (const auto& entry : level)
            removeElement(entry.second.name);
    // Cleared before the temporary level is removed: removeLevel spares names that a permanent
    // level still holds, and with none left every temporary shape goes.
    m_levels.clear();
    removeLevel(m_temporary);
    m_hiddenShapes.clear();
}

void DesignGeometryMarkupGizmo::clearTempGraphics(const unsigned& element)
{
    const auto it = m_temporary.find(element);
    if (it == m_temporary.end())
        return;
    removeElement(it->second.name);
    m_temporary.erase(it);
}

void DesignGeometryMarkupGizmo::undoPermanentGraphics()
{
    const UpdateBatch batch(*this);
    removeLevel(m_temporary);
    // The level below shows its own shapes again.
    m_hiddenShapes.clear();
    replaceCurrentShapesIfScaleHasChanged(false);
    if (m_levels.empty())
        return;
    // Taken off the stack before removal, so that its names are compared with the remaining levels
    // only and a shape shared with the level below stays on the canvas.
    Level dropped = std::move(m_levels.back());
    m_levels.pop_back();
    removeLevel(dropped);
    if (!m_levels.empty()) {
        // Drawn at the scale of its day; the view may have zoomed since.
        replaceCurrentShapesIfScaleHasChanged(false);
        // Shapes that the dropped level had replaced may be hidden, so all of the uncovered level
        // is shown.
        showLevel(m_levels.back(), true);
    }
}

// The names come from the level maps alone, so a permanent shape that is hidden behind a temporary
// one is listed too.
std::vector<std::wstring> DesignGeometryMarkupGizmo::drawnElements() const
{
    std::vector<std::wstring> out;
    if (!m_levels.empty())
        for (const auto& entry : m_levels.back())
            out.push_back(entry.second.name);
    for (const auto& entry : m_temporary)
        out.push_back(entry.second.name);
    return out;
}

Color DesignGeometryMarkupGizmo::elementColor(int key) const
{
    const auto it = m_colors.find(key);
    return it == m_colors.end() ? Color(128, 128, 128, 255) : it->second;
}

// Entries whose name is not in the table are ignored, so one override map can serve several kinds
// of markup.
void DesignGeometryMarkupGizmo::applyColorOverrides(const std::map<std::wstring, Color>& overrides,
                                                    const std::map<std::wstring, int>& names)
{
    for (const auto& entry : overrides) {
        const auto key = names.find(entry.first);
        if (key != names.end())
            m_colors[key->second] = entry.second;
    }
}

void DesignGeometryMarkupGizmo::drawElement(Level& level, const std::wstring& prefix, unsigned element,
                                            const std::vector<Vec3d>& points, int colorKey, float width, bool warned,
                                            Level* reuse)
{
    // A single point makes no line. The element then gets no entry in the level, and an older
    // shape of it in reuse stays there for removeUnused.
    if (points.size() < 2)
        return;
    if (reuse) {
        const auto it = reuse->find(element);
        // Width is compared exactly, so a changed scale, selection or highlight leads to a new
        // drawing even when the points are the same.
        if (it != reuse->end() && it->second.colorKey == colorKey && it->second.warned == warned
            && it->second.width == width && it->second.points == points) {
            // The shape keeps the name it was first drawn under, so a level can hold names with
            // different prefixes.
            level[element] = std::move(it->second);
            reuse->erase(it);
            return;
        }
    }
    Shape shape{prefix + L"_" + std::to_wstring(element), points, colorKey, warned};
    redrawShape(shape, width);
    level[element] = std::move(shape);
}

// The caller owns what comes back and has to pass it to removeUnused after drawing; otherwise
// shapes that were not reused stay on the canvas with no level to remove them.
DesignGeometryMarkupGizmo::Level DesignGeometryMarkupGizmo::takeLevelsForRebuild()
{
    const UpdateBatch batch(*this);
    Level current;
    if (!m_levels.empty()) {
        current = std::move(m_levels.back());
        m_levels.pop_back();
    }
    // A rebuild shows everything it draws or keeps.
    for (const std::wstring& name : m_hiddenShapes)
        showElement(name);
    m_hiddenShapes.clear();
    // Lower levels may share shapes with the current one. Their names are spared here because
    // drawElement may still move those shapes into the new level.
    std::set<std::wstring> kept;
    for (const auto& entry : current)
        kept.insert(entry.second.name);
    for (const Level& level : m_levels)
        for (const auto& entry : level)
            if (!kept.count(entry.second.name))
                removeElement(entry.second.name);
    m_levels.clear();
    removeLevel(m_temporary);
    return current;
}

void DesignGeometryMarkupGizmo::removeUnused(Level& reuse)
{
    const UpdateBatch batch(*this);
    for (const auto& entry : reuse)
        removeElement(entry.second.name);
    reuse.clear();
}

bool DesignGeometryMarkupGizmo::redrawPermanentElement(unsigned element)
{
    if (m_levels.empty())
        return false;
    const auto it = m_levels.back().find(element);
    if (it == m_levels.back().end())
        return false;
    // Uses the scale of now but leaves the level's own scale alone, which keeps describing the
    // last redraw of the whole level.
    redrawShape(it->second, redrawWidth(element, it->second.warned, ComputeScreenScale()));
    return true;
}

float DesignGeometryMarkupGizmo::ComputeScreenScale() const
{
    if (m_screenScaleOverride != 0.0f)
        return m_screenScaleOverride;
    const float scale = computeScreenScale();
    // No camera or nothing on screen: widths as without a tool.
    return scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

// The comparison is with the scale of the last redraw, so small steps add up: from 1.0 a zoom to
// 1.06 changes nothing, a further one to 1.12 redraws. Levels below are not touched;
// undoPermanentGraphics checks them when they come up.
void DesignGeometryMarkupGizmo::replaceCurrentShapesIfScaleHasChanged(bool force)
{
    if (!playgroundTool() || !playgroundTool()->Gen() || m_levels.empty())
        return;
    const float scale = ComputeScreenScale();
    Level& level = m_levels.back();
    const float drawn = level.scale;
    // A level never drawn at a scale (0) is redrawn, not divided by.
    if (!force && drawn != 0.0f && !(std::fabs(scale - drawn) / drawn > 0.1f))
        return;
    level.scale = scale;
    const UpdateBatch batch(*this);
    for (auto& entry : level)
        redrawShape(entry.second, redrawWidth(entry.first, entry.second.warned, scale));
}

void DesignGeometryMarkupGizmo::redrawShape(Shape& shape, float width)
{
    // Stored so that drawElement can later tell whether the shape may be reused.
    shape.width = width;
    GeometryBuffer buffer(int(shape.points.size()), GeometryBuffer::Dim_XYZ, false);
    buffer.SetGeometryType(GeometryBuffer::GT_LineString);
    for (std::size_t i = 0; i < shape.points.size(); ++i)
        buffer.AddPoint(i == 0, shape.points[i]);
    const Color color = shape.warned ? WarningColor() : elementColor(shape.colorKey);
    if (!m_lineStyle) {
        updateLines(shape.name, buffer, color, false, width, true);
        return;
    }
    // A copy, because the colour differs per shape while m_lineStyle is shared by all of them.
    MarkupStyle style = *m_lineStyle;
    style.color = color;
    // A stroke is PlainWidth of the scale it is drawn at wide: scaled so that
    // the widths keep their ratios.
    updateStyledLines(shape.name, buffer, style, width / PlainWidth, false);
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

// A visibility other than 0, 1 or 2 matches no case and keeps the markup hidden.
void DesignGeometryMarkupGizmo::onViewChanged(const DesignGeometryUI::ViewChangeInfo& info)
{
    const bool shown = m_viewVisibility == 0 || (m_viewVisibility == 1 && info.planView)
                       || (m_viewVisibility == 2 && !info.planView);
    // Returns before the reported scale is stored, so a report that leaves the markup hidden does
    // not alter its widths.
    if (!shown) {
        if (!isHidden())
            Hide();
        return;
    }
    if (isHidden())
        Show();
    if (!info.scaleChanged && !info.planViewChanged)
        return;
    // Zero, negative or non-finite scales are ignored and the last good one stays in force; 0 is
    // also the mark for no override.
    if (info.screenScale > 0.0f && std::isfinite(info.screenScale))
        m_screenScaleOverride = info.screenScale;
    // In place: the levels below stay for the draw tool's undo.
    replaceCurrentShapesIfScaleHasChanged(true);
}

void DesignGeometryMarkupGizmo::connectMouseOverVerticalElemSignal(signals::signal<void(std::uint32_t)>& signal)
{
    m_connections += signal.connect([this](std::uint32_t element) { setHighlightedElement(m_geometry ? element : 0u); });
}

void DesignGeometryMarkupGizmo::onMouseOverHorizontalElem(const DesignGeom::DesignGeomElementID& id)
{
    // Element 0 stands for none, so an invalid id or a missing geometry clears the highlight.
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

// The slot is m_highlighted or m_selected and is set before the redraws, because redrawWidth reads
// both. If 3 is selected and the highlight moves from 3 to 5, 3 is redrawn still wide and 5
// becomes wide.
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
    for (const auto& entry : level) {
        // The level itself is left out by address, so it may be an entry of m_levels, the
        // temporary level or one already taken off the stack.
        const bool shared = std::any_of(m_levels.begin(), m_levels.end(), [&](const Level& other) {
            return &other != &level && std::any_of(other.begin(), other.end(), [&](const auto& o) {
                       return o.second.name == entry.second.name;
                   });
        });
        if (!shared)
            removeElement(entry.second.name);
    }
    level.clear();
}

// The current level is emptied rather than a new one pushed, so the undo depth stays the same. Its
// old scale survives the clearing, so the caller sets it anew. The reference holds only until
// m_levels changes size.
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
            showElement(entry.second.name);
        else
            hideElement(entry.second.name);
    }
}

} // namespace kvon
