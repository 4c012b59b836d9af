#include "DesignGeometryHorizontalMarkupGizmo.h"

#include <Framework/InteractionContext/InteractionContext.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/Kernel/HAlignment.h>
#include <Oriv_Platform/Geo/LocalCS.h>

namespace kvon {

namespace {
// Chord tolerance of the drawn elements, metres.
constexpr double kDgHorizontalMarkupChord = 0.05;
}

DesignGeometryHorizontalMarkupGizmo::DesignGeometryHorizontalMarkupGizmo(
    std::shared_ptr<const IDesignGeometryDef> geometry, const ClassFeatureID& feature, DrawToolBase* tool,
    const LocalCS* localCS, int viewVisibility, const std::map<std::wstring, Color>& overrides)
    : DesignGeometryMarkupGizmo(std::move(geometry), feature, tool, localCS, viewVisibility)
    , m_localCS(localCS)
{
    setColorOverrides(overrides);
    if (AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext())
        m_connections += context->getDesignGeometryState().CurrentHorizElementForEditChanged.connect(
            [this] { setSelectedElement(); });
}

DesignGeometryHorizontalMarkupGizmo::~DesignGeometryHorizontalMarkupGizmo() = default;

void DesignGeometryHorizontalMarkupGizmo::updateTempGraphics(const std::set<unsigned>&, const std::set<unsigned>&,
                                                             const std::set<unsigned>&)
{
    const UpdateBatch batch(*this);
    removeLevel(m_temporary);
    if (m_geometry)
        drawAlignment(m_temporary, L"DGTemp", m_geometry->getConstraintManager()->horizontal(), nullptr);
}

void DesignGeometryHorizontalMarkupGizmo::updatePermanentGraphics(const std::set<unsigned>&,
                                                                  const std::set<unsigned>&,
                                                                  const std::set<unsigned>&)
{
    updatePermanentGraphics();
}

void DesignGeometryHorizontalMarkupGizmo::updatePermanentGraphics()
{
    // A full rebuild replaces the current level: it already shows the
    // geometry as it is now, after an undo too.
    const UpdateBatch batch(*this);
    Level& level = restartCurrentLevel();
    m_drawn.clear();
    m_drawnPrefix = L"DGLevel" + std::to_wstring(++m_levelSerial);
    if (m_geometry)
        drawAlignment(level, m_drawnPrefix, m_geometry->getConstraintManager()->horizontal(), &m_drawn);
}

void DesignGeometryHorizontalMarkupGizmo::drawPreview(const DesignGeom::HAlignment& preview)
{
    const UpdateBatch batch(*this);
    removeLevel(m_temporary);
    drawAlignment(m_temporary, L"DGTemp", preview, nullptr);
}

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
    DesignGeometryMarkupGizmo::setSelectedElement(set && m_geometry && id.kind != -1 ? id.index : 0u);
}

bool DesignGeometryHorizontalMarkupGizmo::redrawPermanentElement(unsigned element)
{
    const auto it = m_drawn.find(element);
    if (m_levels.empty() || it == m_drawn.end())
        return false;
    drawElement(m_levels.back(), m_drawnPrefix, it->second.slot, it->second.points, it->second.colorKey,
                widthOf(element));
    return true;
}

void DesignGeometryHorizontalMarkupGizmo::drawAlignment(Level& level, const std::wstring& prefix,
                                                        const DesignGeom::HAlignment& alignment,
                                                        std::map<unsigned, Drawn>* record)
{
    if (!m_geometry || alignment.vertexCount() < 2)
        return;
    const UpdateBatch batch(*this);
    const Vec3d reference = m_geometry->getReferencePoint();
    unsigned index = 0;
    for (const DesignGeom::HCurve& element : alignment.elements()) {
        std::vector<Vec3d> points;
        for (const Vec2d& p : element.tessellate(kDgHorizontalMarkupChord)) {
            const Vec3d world(p.x + reference.x, p.y + reference.y, reference.z);
            points.push_back(m_localCS ? m_localCS->world2LocalPoint(world) : world);
        }
        const int key = element.getHCurveType() == DesignGeom::HCurveType::Arc      ? ArcColor
                        : element.getHCurveType() == DesignGeom::HCurveType::Spiral ? SpiralColor
                                                                                    : LineColor;
        ++index;
        if (record) {
            drawElement(level, prefix, index, points, key, widthOf(element.elementId));
            (*record)[element.elementId] = Drawn{index, std::move(points), key};
        } else {
            drawElement(level, prefix, index, points, key, widthOf(0));
        }
    }
    // The tangents through each inner PI, grey, cut round the PI.
    const auto local = [&](const Vec2d& p) {
        const Vec3d world(p.x + reference.x, p.y + reference.y, reference.z);
        return m_localCS ? m_localCS->world2LocalPoint(world) : world;
    };
    const auto& vertices = alignment.vertices();
    for (std::size_t i = 1; i + 1 < vertices.size(); ++i)
        drawElement(level, prefix + L"X", unsigned(ExtensionLineKey + i),
                    TrimmedExtensionLine(local(vertices[i - 1].point), local(vertices[i].point),
                                         local(vertices[i + 1].point)),
                    ExtensionLineColor, widthOf(0));
}

} // namespace kvon
