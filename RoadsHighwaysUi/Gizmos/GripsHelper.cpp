#include "GripsHelper.h"

#include "RoadGizmoSupport.h"

#include <Framework/Tools/DrawTools/DesignGeometry/ConstraintGripGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryVerticalGrips.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignSpeedGrips.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <QCursor>
#include <QMenu>

namespace kvon {

namespace {

using GhContext = AppLayer::InteractionContext;

} // namespace

GripsHelper::GripsHelper(DrawToolBase* tool, const LocalCS* localCS, DesignGeometryFeaturizerBase* featurizer,
                         ViewChanged& viewChanged)
    : m_tool(tool)
{
    if (!featurizer)
        return;
    ICanvas* canvas = tool ? tool->canvas() : nullptr;
    m_verticalGrips = std::make_shared<DesignGeometryVerticalGrips>(
        canvas, tool, featurizer, localCS, DesignGeometryGrips::ColorOverrides(),
        roadgizmo::facetOn(GhContext::eFacetGeometry) ? DesignGeometryGrips::NonPlanViewOnly : DesignGeometryGrips::Never);
    m_verticalGrips->connectViewChangedSignal(viewChanged);

    const GhContext* context = GhContext::GetInteractionContext();
    if (context && context->activeRoadModel().lock()) {
        const bool on = roadgizmo::facetOn(GhContext::eFacetDesignSpeed);
        m_designSpeedGrips = std::make_shared<DesignSpeedGrips>(
            canvas, tool, featurizer, localCS, on ? DesignGeometryGrips::Always : DesignGeometryGrips::Never);
        m_designSpeedGrips->connectViewChangedSignal(viewChanged);
        if (on)
            m_designSpeedGrips->Show();
        else
            m_designSpeedGrips->Hide();
    }
}

GripsHelper::~GripsHelper()
{
    if (m_hoveredGrip)
        m_hoveredGrip->setHover(false);
}

bool GripsHelper::visible(const std::shared_ptr<DesignGeometryGrips>& set)
{
    return set && !set->isHidden();
}

std::vector<std::shared_ptr<DesignGeometryGrips>> GripsHelper::visibleSets() const
{
    std::vector<std::shared_ptr<DesignGeometryGrips>> out;
    for (const auto& set : {m_verticalGrips, m_designSpeedGrips})
        if (visible(set))
            out.push_back(set);
    return out;
}

bool GripsHelper::allGripsHidden() const
{
    return visibleSets().empty();
}

bool GripsHelper::changeFacetDisplay(GhContext::eFacet facet, bool on, bool& forceUpdate)
{
    forceUpdate = false;
    if (facet == GhContext::eFacetGeometry) {
        if (m_verticalGrips)
            m_verticalGrips->setViewVisibility(on ? DesignGeometryGrips::NonPlanViewOnly : DesignGeometryGrips::Never);
        forceUpdate = on;
        return true;
    }
    if (facet == GhContext::eFacetDesignSpeed && m_designSpeedGrips) {
        m_designSpeedGrips->setViewVisibility(on ? DesignGeometryGrips::Always : DesignGeometryGrips::Never);
        forceUpdate = on;
        return true;
    }
    return false;
}

bool GripsHelper::onMouseButtonDown(const ObjectInfo& pick, const MouseEvent& event)
{
    bool taken = false;
    for (const auto& set : visibleSets())
        taken = set->OnMouseButtonDown(pick, event) || taken;
    return taken;
}

bool GripsHelper::onMousePosition(const MouseEvent& event, bool& verticalTookIt)
{
    verticalTookIt = false;
    for (const auto& set : visibleSets())
        if (set->OnMousePosition(event)) {
            verticalTookIt = set == m_verticalGrips;
            return true;
        }
    return false;
}

bool GripsHelper::onMouseButtonUp(const MouseEvent& event, bool& endActionDue)
{
    endActionDue = false;
    for (const auto& set : visibleSets()) {
        // Both sets change the stored road: the gizmo ends the action.
        endActionDue = true;
        if (set->OnMouseButtonUp(event))
            return true;
    }
    return false;
}

bool GripsHelper::showGripContextMenu(int x, int y)
{
    QMenu menu;
    for (const auto& set : visibleSets()) {
        DesignGeometryGrips::ElementPick chosen;
        if (set->addContextMenuActions(&menu, x, y, DesignGeometryGrips::ElementPick(), chosen) && !menu.isEmpty()) {
            menu.exec(QCursor::pos());
            return true;
        }
    }
    return false;
}

bool GripsHelper::updateHoveredGrip(float x, float y, Gizmo3D& gizmo)
{
    if (!visible(m_verticalGrips))
        return false;
    ObjectInfo pick;
    if (!gizmo.hitTest(Vec2f(x, y), -1, pick) && !m_verticalGrips->hitTest(Vec2f(x, y), -1, pick))
        return true;
    const std::shared_ptr<ConstraintGripGizmo> found = m_verticalGrips->getGrip(pick);
    if (found == m_hoveredGrip)
        return true;
    if (m_hoveredGrip)
        m_hoveredGrip->setHover(false);
    if (found)
        found->setHover(true);
    m_hoveredGrip = found;
    return true;
}

std::vector<Dom> GripsHelper::collectGripDoms(const Gizmo3D::GDCallback& callback) const
{
    std::vector<Dom> out;
    if (m_verticalGrips)
        out.push_back(m_verticalGrips->GetDom(callback, "VerticalGrips", false));
    if (m_designSpeedGrips && roadgizmo::facetOn(GhContext::eFacetDesignSpeed))
        out.push_back(m_designSpeedGrips->GetDom(callback, "DesignSpeedGrips", false));
    return out;
}

} // namespace kvon
