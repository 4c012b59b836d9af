#include "DesignGeometryHorizontalMarkupGizmo.h"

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
}

DesignGeometryHorizontalMarkupGizmo::~DesignGeometryHorizontalMarkupGizmo() = default;

void DesignGeometryHorizontalMarkupGizmo::updateTempGraphics(const std::set<unsigned>&, const std::set<unsigned>&,
                                                             const std::set<unsigned>&)
{
    const UpdateBatch batch(*this);
    removeLevel(m_temporary);
    if (m_geometry)
        drawAlignment(m_temporary, L"DGTemp", m_geometry->getConstraintManager()->horizontal());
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
    if (m_geometry)
        drawAlignment(level, L"DGLevel" + std::to_wstring(++m_levelSerial),
                      m_geometry->getConstraintManager()->horizontal());
}

void DesignGeometryHorizontalMarkupGizmo::drawPreview(const DesignGeom::HAlignment& preview)
{
    const UpdateBatch batch(*this);
    removeLevel(m_temporary);
    drawAlignment(m_temporary, L"DGTemp", preview);
}

void DesignGeometryHorizontalMarkupGizmo::drawAlignment(Level& level, const std::wstring& prefix,
                                                        const DesignGeom::HAlignment& alignment)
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
        drawElement(level, prefix, ++index, points, key);
    }
}

} // namespace kvon
