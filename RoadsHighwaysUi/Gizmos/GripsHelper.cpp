/*
 * Owns the grip sets shown while a road is edited and passes mouse, menu, facet and drawing
 * requests to them. The constructor makes the sets that the featurizer and active road model
 * allow; the superelevation set is made once its facet is first needed. Mouse events go through
 * visibleSets, whose order decides which set is asked first. Facet changes mostly alter a set's
 * visibility rather than rebuild it, so grips persist between them. Hover is tracked for the
 * vertical grips alone.
 */
#include "GripsHelper.h"

#include "RoadGizmoSupport.h"
#include "SuperelevationGrips.h"

#include <RoadsHighwaysUi/CrossSectionView/ActiveCrossSectionGrip.h>

#include <Framework/Tools/DrawTools/DesignGeometry/ConstraintGripGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryVerticalGrips.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignSpeedGrips.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <Oriv_RoadsApp/CrossSectionViewModel.h>

#include <QCursor>
#include <QMenu>

namespace kvon {

namespace {

using GhContext = AppLayer::InteractionContext;

} // namespace

GripsHelper::GripsHelper(DrawToolBase* tool, const LocalCS* localCS, DesignGeometryFeaturizerBase* featurizer,
                         ViewChanged& viewChanged)
    : m_tool(tool), m_localCS(localCS), m_featurizer(featurizer), m_viewChanged(viewChanged)
{
    // Must exist before makeSuperelevationGrips runs, which hands it to the new set.
    m_crossSectionViewModel = roadgizmo::makeEditCrossSectionViewModel(tool);
    // Getters are passed instead of pointers because the sets do not exist yet and may stay null.
    // They capture `this`, so the destructor has to disconnect them.
    roadgizmo::followCrossSectionView(m_connections, {[this] { return m_superelevationGrips.get(); },
                                                      [this] { return m_activeCrossSectionGrip.get(); },
                                                      [this] { return m_crossSectionViewModel.get(); }});
    if (!featurizer)
        return;
    ICanvas* canvas = tool ? tool->canvas() : nullptr;
    m_verticalGrips = std::make_shared<DesignGeometryVerticalGrips>(
        canvas, tool, featurizer, localCS, DesignGeometryGrips::ColorOverrides(),
        roadgizmo::facetOn(GhContext::eFacetGeometry) ? DesignGeometryGrips::NonPlanViewOnly : DesignGeometryGrips::Never);
    m_verticalGrips->connectViewChangedSignal(viewChanged);

    // Not on the view-changed signal: a view change would show a slice the
    // closed cross-section view hid. Its scale comes with each update.
    m_activeCrossSectionGrip = std::make_shared<ActiveCrossSectionGrip>(tool, nullptr, localCS);
    if (GhContext* context = GhContext::GetInteractionContext())
        context->fireRoadSuperelevationGizmoVisiblityChanged(true);

    // Without an active road model there is no design-speed set, and changeFacetDisplay then
    // returns false for that facet.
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
    if (roadgizmo::facetOn(GhContext::eFacetSuperelevation))
        makeSuperelevationGrips();
}

// Called from the constructor and from each superelevation facet change; the early return keeps
// the first set, so its signal is connected only once.
void GripsHelper::makeSuperelevationGrips()
{
    if (m_superelevationGrips)
        return;
    m_superelevationGrips = std::make_shared<SuperelevationGrips>(
        m_tool ? m_tool->canvas() : nullptr, m_tool, nullptr, m_localCS, m_crossSectionViewModel,
        DesignGeometryGrips::ColorOverrides());
    m_superelevationGrips->setViewVisibility(roadgizmo::facetOn(GhContext::eFacetSuperelevation)
                                                 ? DesignGeometryGrips::Always
                                                 : DesignGeometryGrips::Never);
    m_superelevationGrips->connectViewChangedSignal(m_viewChanged);
}

// The connections hold getters on `this` and are cut before the members go. The hovered grip is
// shared, so its highlight is taken off in case something else still holds it.
GripsHelper::~GripsHelper()
{
    signals::disconnect_all(m_connections);
    if (m_hoveredGrip)
        m_hoveredGrip->setHover(false);
}

bool GripsHelper::visible(const std::shared_ptr<DesignGeometryGrips>& set)
{
    return set && !set->isHidden();
}

// The order is the priority for moves and releases: vertical, active cross section,
// superelevation, design speed. The result holds shared pointers, so a set stays alive while its
// handler runs.
std::vector<std::shared_ptr<DesignGeometryGrips>> GripsHelper::visibleSets() const
{
    std::vector<std::shared_ptr<DesignGeometryGrips>> out;
    // Converted to the base type first, since the braced list in the loop needs elements of one
    // type.
    const std::shared_ptr<DesignGeometryGrips> active = m_activeCrossSectionGrip;
    const std::shared_ptr<DesignGeometryGrips> superelevation = m_superelevationGrips;
    for (const auto& set : {m_verticalGrips, active, superelevation, m_designSpeedGrips})
        if (visible(set))
            out.push_back(set);
    return out;
}

bool GripsHelper::allGripsHidden() const
{
    return visibleSets().empty();
}

// Returns whether the facet is handled here; `forceUpdate` is raised only when a handled facet is
// switched on, so switching off returns true with it false.
bool GripsHelper::changeFacetDisplay(GhContext::eFacet facet, bool on, bool& forceUpdate)
{
    forceUpdate = false;
    if (facet == GhContext::eFacetGeometry) {
        if (m_verticalGrips)
            m_verticalGrips->setViewVisibility(on ? DesignGeometryGrips::NonPlanViewOnly : DesignGeometryGrips::Never);
        forceUpdate = on;
        return true;
    }
    if (facet == GhContext::eFacetSuperelevation) {
        // The set may not have been made yet if the facet was off at construction. After this call
        // the pointer can be used without a check.
        makeSuperelevationGrips();
        m_superelevationGrips->setViewVisibility(on ? DesignGeometryGrips::Always : DesignGeometryGrips::Never);
        forceUpdate = on;
        if (GhContext* context = GhContext::GetInteractionContext())
            context->fireRoadSuperelevationGizmoVisiblityChanged(on);
        return true;
    }
    if (facet == GhContext::eFacetDesignSpeed && m_designSpeedGrips) {
        m_designSpeedGrips->setViewVisibility(on ? DesignGeometryGrips::Always : DesignGeometryGrips::Never);
        forceUpdate = on;
        return true;
    }
    return false;
}

// Each visible set sees the press, even after one has taken it: the call stands left of `|| taken`
// so that it is not short-circuited. Moves and releases stop at the first taker instead.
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
            // Tells the caller which kind of set took the move; it stays false when a set other
            // than the vertical one did.
            verticalTookIt = set == m_verticalGrips;
            return true;
        }
    return false;
}

bool GripsHelper::onMouseButtonUp(const MouseEvent& event, bool& endActionDue)
{
    endActionDue = false;
    // The flag is raised before the set is asked, so it covers the sets reached, not only the one
    // that takes the release.
    for (const auto& set : visibleSets()) {
        // The profile and design-speed sets change the stored road: the gizmo ends the action.
        endActionDue = endActionDue || set == m_verticalGrips || set == m_designSpeedGrips;
        if (set->OnMouseButtonUp(event))
            return true;
    }
    return false;
}

bool GripsHelper::showGripContextMenu(const ObjectInfo& pick, const std::shared_ptr<Platform::Properties::Property>& endAction)
{
    // The grip under the pick offers its own entries; its edits end the action through the property.
    for (const auto& set : {m_verticalGrips, m_designSpeedGrips}) {
        if (!visible(set))
            continue;
        const std::shared_ptr<ConstraintGripGizmo> grip = set->getGrip(pick);
        // A fresh menu for each set, so entries from one that was passed over do not carry into
        // the next.
        QMenu menu;
        if (!grip || !grip->addContextMenuActions(&menu) || menu.isEmpty())
            continue;
        // Has to precede exec, which blocks until the menu closes: an entry's edit runs inside
        // that call and needs the property by then.
        grip->setEndActionProperty(endAction);
        menu.exec(QCursor::pos());
        return true;
    }
    return false;
}

// The result says whether vertical grips are on show, not whether the hover changed.
bool GripsHelper::updateHoveredGrip(float x, float y, Gizmo3D& gizmo)
{
    if (!visible(m_verticalGrips))
        return false;
    ObjectInfo pick;
    // The grips' own hit test runs only when the gizmo's finds nothing; either one fills `pick`.
    if (!gizmo.hitTest(Vec2f(x, y), -1, pick) && !m_verticalGrips->hitTest(Vec2f(x, y), -1, pick))
        return true;
    const std::shared_ptr<ConstraintGripGizmo> found = m_verticalGrips->getGrip(pick);
    if (found == m_hoveredGrip)
        return true;
    // The old highlight goes off before the new one comes on. `found` is null when the pick is no
    // vertical grip, which simply clears the hover.
    if (m_hoveredGrip)
        m_hoveredGrip->setHover(false);
    if (found)
        found->setHover(true);
    m_hoveredGrip = found;
    return true;
}

// The vertical and active cross-section sets are drawn from whenever they exist; the other two
// also need their facet on, as they can outlast its being switched off.
std::vector<Dom> GripsHelper::collectGripDoms(const Gizmo3D::GDCallback& callback) const
{
    std::vector<Dom> out;
    if (m_verticalGrips)
        out.push_back(m_verticalGrips->GetDom(callback, "VerticalGrips", false));
    if (m_activeCrossSectionGrip)
        out.push_back(m_activeCrossSectionGrip->GetDom(callback, "ActiveCrossSectionGrip", false));
    if (m_superelevationGrips && roadgizmo::facetOn(GhContext::eFacetSuperelevation))
        out.push_back(m_superelevationGrips->GetDom(callback, "SuperelevationGrips", false));
    if (m_designSpeedGrips && roadgizmo::facetOn(GhContext::eFacetDesignSpeed))
        out.push_back(m_designSpeedGrips->GetDom(callback, "DesignSpeedGrips", false));
    return out;
}

} // namespace kvon
