#include "RoadCenterlineEditGizmo.h"

#include <RoadsHighwaysUi/Tools/RoadCenterlineContextMenu.h>

#include "RoadGizmoSupport.h"
#include "SuperelevationGrips.h"

#include <Framework/Tools/DrawTools/DesignGeometry/ActiveRoadModelFeaturizer.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryVerticalGrips.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignSpeedGrips.h>
#include <Framework/Tools/DrawTools/DesignGeometryVerticalMarkupGizmo.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/Kernel/HAlignment.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <QObject>
#include <QString>

namespace kvon {

namespace {

using ClContext = AppLayer::InteractionContext;

} // namespace

RoadCenterlineEditGizmo::RoadCenterlineEditGizmo(DrawToolBase* tool, const LocalCS* localCS, const ObjectInfo& info)
    : DesignGeometryEditGizmo(tool, localCS, info)
{
}

RoadCenterlineEditGizmo::~RoadCenterlineEditGizmo()
{
    if (m_verticalMarkup)
        m_verticalMarkup->disconnectAll();
}

void RoadCenterlineEditGizmo::initialize()
{
    m_roadModelFeaturizer = roadgizmo::activateEditedRoad(m_tool, m_featureId);
    m_crossSectionViewModel = roadgizmo::makeEditCrossSectionViewModel(m_tool);
    roadgizmo::followCrossSectionView(m_connections, [this] { return m_superelevationGrips.get(); });
    DesignGeometryEditGizmo::initialize();
    if (!m_featurizer)
        return;
    makeVerticalMarkup();
    if (ClContext* context = ClContext::GetInteractionContext())
        context->startFacetWaypointTracking();
}

void RoadCenterlineEditGizmo::makeVerticalMarkup()
{
    const auto geometry = m_featurizer->getDesignGeometry();
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    if (m_verticalMarkup || !m_tool || !manager || !manager->hasProfile())
        return;
    // Drawn in the 3-D view only (2): the plan shows the alignment.
    m_verticalMarkup = std::make_shared<DesignGeometryVerticalMarkupGizmo>(geometry, m_featurizer->id(), m_tool,
                                                                           localCS(), 2, m_colorOverrides);
    m_verticalMarkup->connectViewChangedSignal(viewChangedSignal);
    m_verticalMarkup->Show();
    m_verticalMarkup->updatePermanentGraphics();
}

// ---------------------------------------------------------------- grips

void RoadCenterlineEditGizmo::makeGrips()
{
    // The base makes the horizontal grips while facet 1 is on.
    DesignGeometryEditGizmo::makeGrips();
    if (roadgizmo::facetOn(ClContext::eFacetGeometry))
        makeVerticalGrips();
    if (roadgizmo::facetOn(ClContext::eFacetDesignSpeed))
        makeDesignSpeedGrips();
    if (roadgizmo::facetOn(ClContext::eFacetSuperelevation))
        makeSuperelevationGrips();
}

void RoadCenterlineEditGizmo::makeSuperelevationGrips()
{
    if (m_superelevationGrips || !m_featurizer)
        return;
    m_superelevationGrips =
        std::make_shared<SuperelevationGrips>(m_tool ? m_tool->canvas() : nullptr, m_tool, m_featurizer.get(),
                                              localCS(), m_crossSectionViewModel, m_colorOverrides);
    m_superelevationGrips->connectViewChangedSignal(viewChangedSignal);
    // The slices keep their screen size as the view zooms.
    m_connections += viewChangedSignal.connect(
        [set = std::weak_ptr<SuperelevationGrips>(m_superelevationGrips)](DesignGeometryUI::ViewChangeInfo info) {
            if (const auto grips = set.lock())
                grips->updateSliceScale(info);
        });
    m_gripSets.push_back(m_superelevationGrips);
}

void RoadCenterlineEditGizmo::makeVerticalGrips()
{
    if (m_verticalGrips || !m_featurizer)
        return;
    m_verticalGrips = std::make_shared<DesignGeometryVerticalGrips>(m_tool ? m_tool->canvas() : nullptr, m_tool,
                                                                    m_featurizer.get(), localCS(), m_colorOverrides,
                                                                    DesignGeometryGrips::NonPlanViewOnly);
    m_verticalGrips->connectViewChangedSignal(viewChangedSignal);
    m_gripSets.push_back(m_verticalGrips);
}

void RoadCenterlineEditGizmo::makeDesignSpeedGrips()
{
    // Design speeds belong to a road the model core knows.
    if (m_designSpeedGrips || !m_featurizer || !m_roadModelFeaturizer || !m_roadModelFeaturizer->getMyRoadModel())
        return;
    m_designSpeedGrips = std::make_shared<DesignSpeedGrips>(m_tool ? m_tool->canvas() : nullptr, m_tool,
                                                            m_featurizer.get(), localCS(), DesignGeometryGrips::Always);
    m_designSpeedGrips->connectViewChangedSignal(viewChangedSignal);
    m_gripSets.push_back(m_designSpeedGrips);
}

bool RoadCenterlineEditGizmo::changeFacetDisplay(ClContext::eFacet facet, bool on, bool& created)
{
    created = false;
    const bool handledByBase = DesignGeometryEditGizmo::changeFacetDisplay(facet, on, created);
    // A set is made when its facet is first shown, later only shown or hidden.
    auto show = [&](std::shared_ptr<DesignGeometryGrips>& set, void (RoadCenterlineEditGizmo::*make)(),
                    DesignGeometryGrips::eViewVisibility shown) {
        if (on && !set) {
            (this->*make)();
            created = true;
        }
        if (set)
            set->setViewVisibility(on ? shown : DesignGeometryGrips::Never);
        return true;
    };
    if (facet == ClContext::eFacetGeometry)
        return show(m_verticalGrips, &RoadCenterlineEditGizmo::makeVerticalGrips, DesignGeometryGrips::NonPlanViewOnly);
    if (facet == ClContext::eFacetDesignSpeed)
        return show(m_designSpeedGrips, &RoadCenterlineEditGizmo::makeDesignSpeedGrips, DesignGeometryGrips::Always);
    if (facet == ClContext::eFacetSuperelevation) {
        std::shared_ptr<DesignGeometryGrips> set = m_superelevationGrips;
        if (on && !set) {
            makeSuperelevationGrips();
            set = m_superelevationGrips;
            created = true;
        }
        if (set)
            set->setViewVisibility(on ? DesignGeometryGrips::Always : DesignGeometryGrips::Never);
        if (ClContext* context = ClContext::GetInteractionContext())
            context->fireRoadSuperelevationGizmoVisiblityChanged(on);
        return true;
    }
    return handledByBase;
}

bool RoadCenterlineEditGizmo::postDesignGeometryModified(Source source, int kind, const ClassFeatureID&, bool final)
{
    if (!final && m_verticalMarkup)
        m_verticalMarkup->updatePermanentGraphics();
    // A profile change made elsewhere reaches the profile's other views.
    if ((kind & 2) && source != ClContext::eSourceCanvas)
        if (ClContext* context = ClContext::GetInteractionContext())
            context->fireConstraintsModified(true, false);
    return true;
}

std::unique_ptr<ContextMenuDesignGeomEdit> RoadCenterlineEditGizmo::createContextMenu(const MouseEvent& event)
{
    return std::make_unique<RoadCenterlineContextMenu>(
        m_tool, m_featurizer, &event,
        m_roadModelFeaturizer ? m_roadModelFeaturizer->getMyRoadModel() : std::shared_ptr<ModelCore::IRoadModel>());
}

// ---------------------------------------------------------------- status line

bool RoadCenterlineEditGizmo::GetStatusLine(const Vec3d& local, const Unit& unit, std::string& text) const
{
    const auto geometry = m_featurizer ? m_featurizer->getDesignGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    if (!manager || !m_tool)
        return false;
    const Vec3d world = m_tool->localEdit2World_D(local);
    const Vec3d reference = geometry->getReferencePoint();
    const DesignGeom::HAlignment& alignment = manager->horizontal();
    DesignGeom::HLocation location;
    if (!alignment.locate(Vec2d(world.x - reference.x, world.y - reference.y), location, 0.0001))
        return false;

    QString line = QObject::tr("Station: ")
                   + PropertyFormatStringUtils::getConvertedAndFormattedStation(location.station, true, false)
                   + QObject::tr(" Offset: ")
                   + PropertyFormatStringUtils::getFormattedDistance(UnitConverter::MetersToUnit(unit, location.offset),
                                                                     true, true);
    const auto& elements = alignment.elements();
    if (location.element >= 0 && std::size_t(location.element) < elements.size()) {
        const DesignGeom::HCurve& element = elements[std::size_t(location.element)];
        const QString radius = PropertyFormatStringUtils::getFormattedDistance(
            UnitConverter::MetersToUnit(unit, element.getRadius()), true, true);
        if (element.getHCurveType() == DesignGeom::HCurveType::Arc)
            line += QObject::tr(" Radius: ") + radius + QObject::tr(" (arc)");
        else if (element.getHCurveType() == DesignGeom::HCurveType::Spiral)
            line += QObject::tr(" Radius: ") + radius + QObject::tr(" (Spiral)");
    }
    text = line.toStdString();
    return true;
}

} // namespace kvon
