/*
 * Draws a horizontal alignment's lines, arcs and spirals in their own colours, with grey tangent
 * extensions at the inner PIs. Finished edits are kept as a stack of levels, each mapping a key to
 * a drawn shape, while an edit in progress goes into a separate temporary level that hides the
 * shapes it replaces. The update methods choose which elements to draw and into which level, and
 * drawAlignment does the drawing. The element being edited is held in the interaction context's
 * state, and a signal from there drives the selection.
 */
#include "DesignGeometryHorizontalMarkupGizmo.h"

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/InteractionContext/InteractionContext.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/ElemIdDom.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/Kernel/HAlignment.h>
#include <Oriv_Platform/Geo/LocalCS.h>

#include <cmath>

namespace kvon {

namespace {
// Chord tolerance of the drawn elements, metres.
constexpr double kDgHorizontalMarkupChord = 0.05;
}

// The local coordinate system is kept as a plain pointer and used at each drawing, so it must
// outlive the gizmo. A null one means that points are drawn in world coordinates.
DesignGeometryHorizontalMarkupGizmo::DesignGeometryHorizontalMarkupGizmo(
    std::shared_ptr<const IDesignGeometryDef> geometry, const ClassFeatureID& feature, DrawToolBase* tool,
    const LocalCS* localCS, int viewVisibility, const std::map<std::wstring, Color>& overrides,
    std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr> uiManager, const MarkupStyle* style)
    : DesignGeometryMarkupGizmo(std::move(geometry), feature, tool, localCS, viewVisibility)
    , m_localCS(localCS)
    , m_uiManager(std::move(uiManager))
{
    // Styles are set up from this constructor, so the overrides of initColors and initMarkupStyle
    // can take part; a call from the base constructor would not reach them.
    initStyles(style, overrides);
    if (AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext())
        m_connections += context->getDesignGeometryState().CurrentHorizElementForEditChanged.connect(
            [this] { setSelectedElement(); });
}

DesignGeometryHorizontalMarkupGizmo::~DesignGeometryHorizontalMarkupGizmo() = default;

void DesignGeometryHorizontalMarkupGizmo::initColors(const std::map<std::wstring, Color>& overrides)
{
    DesignGeometryMarkupGizmo::initColors(overrides);
    m_colors[ExtensionLineColor] = Color(0xA0, 0xA0, 0xA0, 0xFF);
    m_colors[LineColor] = Color(0x1C, 0x32, 0x4A, 0xFF);
    m_colors[ArcColor] = Color(0x01, 0x75, 0x39, 0xFF);
    m_colors[SpiralColor] = Color(0x9D, 0x05, 0xC3, 0xFF);
    // Overrides are applied last so that a caller's colour replaces the default assigned above.
    applyColorOverrides(overrides, {{L"UnselectedHorizontalLine", LineColor},
                                    {L"UnselectedHorizontalArc", ArcColor},
                                    {L"UnselectedHorizontalSpiral", SpiralColor},
                                    {L"GeometryExtentionLines", ExtensionLineColor}});
}

void DesignGeometryHorizontalMarkupGizmo::initMarkupStyle(const MarkupStyle* style)
{
    if (!style)
        return;
    m_markupStyle = *style;
    // A zero, negative or non-finite scale is ignored and the previous width scale stays, although
    // the rest of the style is taken over.
    if (std::isfinite(style->scaleX) && style->scaleX > 0.0)
        m_elementWidthScale = float(style->scaleX);
}

void DesignGeometryHorizontalMarkupGizmo::Hide()
{
    DesignGeometryMarkupGizmo::Hide();
    // What cannot be seen is not edited.
    if (AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext())
        context->getDesignGeometryState().clearCurrentHorizElementForEdit();
}

std::wstring DesignGeometryHorizontalMarkupGizmo::nextPrefix(const wchar_t* kind)
{
    // The serial only goes up, so a new level's shape names do not clash with those of older
    // levels still on the stack: DGTemp1 may be followed by DGLevel2.
    return kind + std::to_wstring(++m_levelSerial);
}

void DesignGeometryHorizontalMarkupGizmo::showHiddenShapes()
{
    for (const std::wstring& name : m_hiddenShapes)
        showElement(name);
    m_hiddenShapes.clear();
}

// Shows an edit in progress without touching the level stack. Modified elements have their
// permanent shapes hidden and are redrawn in the temporary level along with the added ones; the
// shapes come back when a later call no longer lists them.
void DesignGeometryHorizontalMarkupGizmo::updateTempGraphics(const std::set<unsigned>& added,
                                                             const std::set<unsigned>& modified,
                                                             const std::set<unsigned>&)
{
    if (!m_geometry)
        return;
    const UpdateBatch batch(*this);
    removeLevel(m_temporary);
    // Shapes of elements no longer being edited come back.
    std::set<std::wstring> stillHidden;
    if (!m_levels.empty())
        for (const unsigned id : modified) {
            const auto it = m_levels.back().find(id);
            // Still hidden means that the element is modified in this call too, so its shape is
            // not shown just to be hidden again.
            if (it != m_levels.back().end())
                stillHidden.insert(it->second.name);
        }
    for (const std::wstring& name : m_hiddenShapes)
        if (!stillHidden.count(name))
            showElement(name);
    m_hiddenShapes.clear();
    std::set<unsigned> drawn = added;
    if (!m_levels.empty()) {
        replaceCurrentShapesIfScaleHasChanged(false);
        for (const unsigned id : modified) {
            const auto it = m_levels.back().find(id);
            if (it != m_levels.back().end()) {
                hideElement(it->second.name);
                m_hiddenShapes.insert(it->second.name);
            }
            drawn.insert(id);
        }
    }
    drawAlignment(m_temporary, nextPrefix(L"DGTemp"), m_geometry->getConstraintManager()->horizontal(),
                  ComputeScreenScale(), &drawn);
}

// Commits an edit as a new level on top of the stack. The level starts as a copy of the current
// one, so unchanged elements share their shapes, and the added and modified ones are drawn afresh.
void DesignGeometryHorizontalMarkupGizmo::updatePermanentGraphics(const std::set<unsigned>& added,
                                                                  const std::set<unsigned>& modified,
                                                                  const std::set<unsigned>&)
{
    if (!m_geometry)
        return;
    const UpdateBatch batch(*this);
    removeLevel(m_temporary);
    showHiddenShapes();
    // The new level shares the current one's shapes: bring them to the
    // view's scale first.
    replaceCurrentShapesIfScaleHasChanged(false);
    Level level = m_levels.empty() ? Level() : m_levels.back();
    std::set<unsigned> drawn = added;
    for (const unsigned id : modified) {
        const auto it = level.find(id);
        if (it != level.end()) {
            // The level below keeps it for an undo.
            hideElement(it->second.name);
            // Erased from the copy only, so that the new shape can take the key.
            level.erase(it);
        }
        drawn.insert(id);
    }
    drawAlignment(level, nextPrefix(L"DGLevel"), m_geometry->getConstraintManager()->horizontal(),
                  ComputeScreenScale(), &drawn);
    if (!level.empty())
        m_levels.push_back(std::move(level));
}

void DesignGeometryHorizontalMarkupGizmo::updatePermanentGraphics()
{
    // A whole rebuild replaces every level: it shows the geometry as it is
    // now. It runs on every move of a drag: what did not change keeps its
    // shape.
    const UpdateBatch batch(*this);
    // The old shapes are offered to drawAlignment for reuse.
    Level reuse = takeLevelsForRebuild();
    if (m_geometry) {
        Level level;
        level.scale = ComputeScreenScale();
        drawAlignment(level, nextPrefix(L"DGLevel"), m_geometry->getConstraintManager()->horizontal(), level.scale,
                      nullptr, &reuse);
        if (!level.empty())
            m_levels.push_back(std::move(level));
    }
    // Removes what the new level did not take over. With no geometry nothing is taken, so the old
    // drawing goes entirely.
    removeUnused(reuse);
}

// Draws an alignment that is not the geometry's own into the temporary level, replacing the
// previous preview and leaving the permanent levels alone.
void DesignGeometryHorizontalMarkupGizmo::drawPreview(const DesignGeom::HAlignment& preview)
{
    const UpdateBatch batch(*this);
    removeLevel(m_temporary);
    drawAlignment(m_temporary, nextPrefix(L"DGTemp"), preview, ComputeScreenScale());
}

// Records the pick in the shared state and does not restyle anything itself; the signal connected
// in the constructor does that through setSelectedElement. An invalid pick, or a hidden gizmo,
// clears the current element and returns false.
bool DesignGeometryHorizontalMarkupGizmo::setCurrentElement(const ElementPick& pick)
{
    AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext();
    if (!context)
        return false;
    if (isHidden() || !pick.first.isValid()) {
        context->getDesignGeometryState().clearCurrentHorizElementForEdit();
        return false;
    }
    context->getDesignGeometryState().setCurrentHorizElementForEdit(pick.first);
    return true;
}

void DesignGeometryHorizontalMarkupGizmo::setSelectedElement()
{
    AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext();
    DesignGeom::DesignGeomElementID id;
    const bool set = context && context->getDesignGeometryState().getCurrentHorizElementForEdit(id);
    // Index 0 stands for no selection, and is passed when there is no context, no current element,
    // no geometry or a kind of -1.
    DesignGeometryMarkupGizmo::setSelectedElement(set && m_geometry && id.kind != -1 ? id.index : 0u);
}

bool DesignGeometryHorizontalMarkupGizmo::isElementWarned(const DesignGeom::HCurve& element) const
{
    return m_uiManager && m_uiManager->isElementWarningStatus(DesignGeometry::GetElemIdDom(element.getElementId()));
}

// Draws into the level the elements listed in `only`, or the whole alignment when it is null,
// followed by the extension lines at the PIs they touch. Fewer than two vertices draw nothing.
void DesignGeometryHorizontalMarkupGizmo::drawAlignment(Level& level, const std::wstring& prefix,
                                                        const DesignGeom::HAlignment& alignment, float scale,
                                                        const std::set<unsigned>* only, Level* reuse)
{
    if (!m_geometry || alignment.vertexCount() < 2)
        return;
    const UpdateBatch batch(*this);
    const Vec3d reference = m_geometry->getReferencePoint();
    // The plan keeps no heights: with a profile the alignment is drawn at the
    // profile's height, where the road is, not at the reference point's.
    const std::shared_ptr<ConstraintManager> manager = m_geometry->getConstraintManager();
    const bool profiled = manager && manager->hasProfile();
    const auto local = [&](const Vec2d& p) {
        double z = reference.z, station = 0.0, offset = 0.0, elevation = 0.0;
        // A point that has no station on the alignment, or a station without an elevation, falls
        // back to the reference point's height.
        if (profiled && alignment.getStationOffset(p, station, offset) && manager->getElevationAtStation(station, elevation))
            z = elevation;
        // Alignment points are relative to the reference point, so it is added before the change
        // to local coordinates.
        const Vec3d world(p.x + reference.x, p.y + reference.y, z);
        return m_localCS ? m_localCS->world2LocalPoint(world) : world;
    };
    const auto& vertices = alignment.vertices();
    std::set<std::size_t> pis;
    for (const DesignGeom::HCurve& element : alignment.elements()) {
        if (only && !only->count(element.elementId))
            continue;
        std::vector<Vec3d> points;
        for (const Vec2d& p : element.tessellate(kDgHorizontalMarkupChord))
            points.push_back(local(p));
        const int key = element.getHCurveType() == DesignGeom::HCurveType::Arc      ? ArcColor
                        : element.getHCurveType() == DesignGeom::HCurveType::Spiral ? SpiralColor
                                                                                    : LineColor;
        const bool warned = isElementWarned(element);
        drawElement(level, prefix, element.elementId, points, key, drawWidth(element.elementId, warned, scale), warned,
                    reuse);
        // A curve sits at its PI; a line runs from its vertex to the next.
        pis.insert(element.vertex);
        // A line at vertex 2 therefore marks PIs 2 and 3, and both get their extensions redrawn.
        if (element.getHCurveType() == DesignGeom::HCurveType::Line)
            pis.insert(element.vertex + 1);
    }
    // The tangents through each inner PI, grey, cut round the PI.
    for (std::size_t i = 1; i + 1 < vertices.size(); ++i) {
        // The first and last vertices have no tangent on one side and are left out by the loop:
        // four vertices give PIs 1 and 2.
        if (only && !pis.count(i))
            continue;
        // Extension lines share the level's map with the elements, under keys offset by
        // ExtensionLineKey.
        const unsigned key = unsigned(ExtensionLineKey + i);
        if (level.count(key)) {
            // The entry may be copied from the level below, which still needs the shape, so it is
            // hidden and not deleted.
            hideElement(level.at(key).name);
            level.erase(key);
        }
        drawElement(level, prefix + L"X", key,
                    TrimmedExtensionLine(local(vertices[i - 1].point), local(vertices[i].point),
                                         local(vertices[i + 1].point)),
                    ExtensionLineColor, widthFor(false, false, scale), false, reuse);
    }
}

} // namespace kvon
