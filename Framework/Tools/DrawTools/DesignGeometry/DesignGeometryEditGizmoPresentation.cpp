// The edit gizmo's presentation records: the values of the selected
// element and of the elements at the selected grip, the stationing and the
// area, as the class's tool configuration asks for them.

#include "DesignGeometryEditGizmo.h"

#include "ConstraintGeometryGripGizmo.h"
#include "DesignGeometryToolUIComponentsManager.h"

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/KvonApplication.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryAssetProperties.h>
#include <Oriv_DesignGeometryCore/DesignGeometryConfigurator.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DesignGeometryPresentationProperties.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/IncrementProperties.h>
#include <Oriv_DesignGeometryCore/Kernel/HAlignment.h>
#include <Oriv_DesignGeometryCore/PresentationPlacement.h>
#include <Oriv_Visualization/ICanvas.h>

namespace kvon {

// Never returns null. Without a featurizer, an application or a non-negative class id, the caller
// gets a configurator that was never initialised, so users of m_configurator must still test what
// its lookups return. Otherwise the configuration is read from the ToolConfigs folder under the
// application's resource data path.
std::unique_ptr<IDesignGeometryConfigurator> DesignGeometryEditGizmo::createConfigurator() const
{
    auto configurator = std::make_unique<DesignGeometryConfigurator>();
    KvonApplication* app = KvonApplication::Instance();
    if (!m_featurizer || !app || m_featurizer->classID() < 0)
        return configurator;
    configurator->initialize((app->GetResourceDataPath() + QStringLiteral("ToolConfigs/")).toStdWString()
                             + getConfigFileName());
    return configurator;
}

// Takes a point of the edit frame through world coordinates to a canvas pixel. The fallbacks stay
// in the space reached so far: the local point without a tool, the world point without a canvas. A
// caller therefore can't tell from the result alone which space it is in.
Vec3d DesignGeometryEditGizmo::presentationScreenPoint(const Vec2d& local) const
{
    if (!m_tool)
        return Vec3d(local.x, local.y, 0.0);
    Vec3d world = m_tool->localEdit2World_D(Vec3d(local.x, local.y, 0.0));
    ICanvas* canvas = m_tool->canvas();
    if (!canvas)
        return world;
    // The local point went in with height 0, so its elevation is looked up before projecting. In a
    // tilted view the pixel would otherwise belong to a point above or below the ground.
    canvas->findElevationECEF(world);
    const Vec3d pixel = canvas->world2Screen(world);
    return Vec3d(pixel.x, pixel.y, 0.0);
}

double DesignGeometryEditGizmo::annotationOffset() const
{
    // Labels go outside the outline: right of a counter-clockwise one.
    const auto geometry = m_featurizer ? m_featurizer->getDesignGeometry() : nullptr;
    // Only the sign matters. A square run counter-clockwise with side 10 has area 100 and gives
    // -25; the same square run clockwise has -100 and gives 25. Missing geometry and an outline of
    // zero area both count as 0 and also give 25.
    const double area = geometry ? PresentationPlacement::signedArea(PresentationPlacement::outline(*geometry)) : 0.0;
    return area > 0.0 ? -25.0 : 25.0;
}

// Builds the records for the feature as a whole, and only those the configuration lists for it.
// The records are made even when a UI handler manager exists; just the on-screen components are
// left out then, so refreshPresentationRecords can keep the values current in both cases.
void DesignGeometryEditGizmo::makePresentationRecords()
{
    const auto geometry = m_featurizer ? m_featurizer->getDesignGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    IDesignGeometryConfigurator::OverrideInfo info;
    if (!m_configurator || !geometry || !manager
        || !m_configurator->getElementOverrideInfo(DesignGeometryPresentationProperties::WholeGeometry, info))
        return;
    // Entries are taken by reference because the area branch edits its entry in place, and the
    // same info is then handed on to addPresentationComponents.
    for (auto& entry : info.entries) {
        if (entry.first == IDesignGeometryConfigurator::StationIncrements) {
            m_incrementProperties = std::make_unique<IncrementProperties>(100.0, geometry.get());
            Vec3d start;
            manager->getPointAtStation(manager->horizontal().startStation(), start);
            const Vec3d at = presentationScreenPoint(Vec2d(start.x, start.y));
            const double location[3] = {at.x, at.y, 0.0};
            if (!m_uiHandlerManager)
                m_uiComponentsManager->addPresentationComponents(
                    m_tool, location, m_incrementProperties->getPresentationProperties(), info, false);
        } else if (entry.first == IDesignGeometryConfigurator::Area) {
            if (m_configurator->isAnnoAPIEnabled())
                entry.second.styleName = "Normal";
            else
                entry.second.flags = 1;
            m_assetProperties = std::make_unique<DesignGeometryAssetProperties>(std::vector<std::string>{"Area"},
                                                                                geometry.get());
            Vec2d area;
            m_assetProperties->getLocation("Area", area);
            const Vec3d at = presentationScreenPoint(area);
            const double location[3] = {at.x, at.y, 0.0};
            if (!m_uiHandlerManager)
                m_uiComponentsManager->addPresentationComponents(
                    m_tool, location, m_assetProperties->getPresentationProperties(), info, false);
        }
    }
}

// Brings the existing records up to date with the geometry; it creates none and removes none.
void DesignGeometryEditGizmo::refreshPresentationRecords()
{
    const auto geometry = m_featurizer ? m_featurizer->getDesignGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    if (m_elementProperties && m_currentElement && manager) {
        // Only the id of the stored element is used here. Its position in the list can shift when
        // the alignment changes, so the element is looked up afresh, and if it is gone the record
        // keeps its last values.
        const int index = manager->horizontal().elementIndex(m_currentElement->getElementId());
        if (index >= 0)
            m_elementProperties->update(manager->horizontal().elements()[std::size_t(index)], geometry.get());
    }
    updateAnnos();
    if (m_incrementProperties)
        m_incrementProperties->update(geometry.get());
    if (m_assetProperties)
        m_assetProperties->update(geometry.get());
}

// Follows the element that the interaction context holds as current for editing. It tells the UI
// handler manager first, if there is one, and then rebuilds the element's presentation record.
void DesignGeometryEditGizmo::onElementSelected()
{
    const auto geometry = m_featurizer ? m_featurizer->getDesignGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext();
    AppLayer::DesignGeometryState* state = context ? &context->getDesignGeometryState() : nullptr;
    if (!m_tool || !manager || !state)
        return;
    DesignGeom::DesignGeomElementID id;
    // -1 covers two cases, no current element and an id the alignment no longer holds. Both drop
    // the stored element, its record and its components.
    const int index = state->getCurrentHorizElementForEdit(id) ? manager->horizontal().elementIndex(id) : -1;
    if (index < 0) {
        m_currentElement.reset();
        m_elementProperties.reset();
        m_uiComponentsManager->removePresentationComponents(m_elementComponentsId);
        m_elementComponentsId = 0;
        return;
    }
    // A copy, not a pointer into the alignment's list, so it stays valid when that list is
    // rebuilt. Its values can go stale; later code uses its id or vertex to find the live data.
    m_currentElement = std::make_unique<DesignGeom::HCurve>(manager->horizontal().elements()[std::size_t(index)]);
    if (m_uiHandlerManager) {
        // The counterpart of onGripSelected, which suppresses with the same list before it
        // synchronises.
        m_uiHandlerManager->suppress(false, {"_xAssetPath"});
        std::vector<Dom> records;
        // An id of kind 0 gives one record without a SubId. Any other kind gives three records of
        // the same element that differ only in SubId. Each is built anew from the id.
        if (id.kind != 0) {
            for (const int sub : {273, 274, 275}) {
                Dom record = ElementIdDom(id);
                record["SubId"] = sub;
                records.push_back(record);
            }
        } else {
            records.push_back(ElementIdDom(id));
        }
        synchronizeUiManager(records);
    }
    selectElementPresentation(*m_currentElement);
}

// The caller must have made sure that the featurizer and its geometry exist, since neither is
// tested here.
void DesignGeometryEditGizmo::selectElementPresentation(const DesignGeom::HCurve& element)
{
    const auto geometry = m_featurizer->getDesignGeometry();
    IDesignGeometryConfigurator::OverrideInfo info;
    const int context = DesignGeometryPresentationProperties::GetDesignGeometryElementEditContext(element, geometry.get());
    if (!m_configurator || !m_configurator->getElementOverrideInfo(context, info) || info.entries.empty())
        return;
    m_uiComponentsManager->removePresentationComponents(m_elementComponentsId);
    double offset = 0.0;
    if (m_configurator->isAnnoAPIEnabled()) {
        offset = annotationOffset();
        // These changes touch only the local info, and must come before it is passed on to build
        // the components.
        for (auto& entry : info.entries) {
            entry.second.styleName = "Normal";
            entry.second.styled = true;
        }
    }
    m_elementProperties = std::make_unique<DesignGeometryPresentationProperties>(element, geometry.get(), offset);
    // The record is filled before its properties are handed to the components.
    m_elementProperties->update(element, geometry.get());
    if (!m_uiHandlerManager) {
        const Vec2d start = element.getStartPoint();
        const double location[3] = {start.x, start.y, 0.0};
        m_elementComponentsId = m_uiComponentsManager->addPresentationComponents(
            m_tool, location, m_elementProperties->getPresentationProperties(), info, false);
    }
    m_elementProperties->update(element, nullptr);
}

// Finds the elements that meet at the selected grip, in alignment order and at most three. The
// result is empty when the grip is of another class, has no geometry point or there is no
// constraint manager.
std::vector<DesignGeom::DesignGeomElementID> DesignGeometryEditGizmo::GetElementIdsAtCurrentGrip() const
{
    std::vector<DesignGeom::DesignGeomElementID> ids;
    const auto grip = std::dynamic_pointer_cast<ConstraintGeometryGripGizmo>(getCurrentGrip());
    const auto geometry = m_featurizer ? m_featurizer->getDesignGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    Vec3d at;
    if (!grip || !manager || !grip->geometryPoint(at))
        return ids;
    const auto& elements = manager->horizontal().elements();
    const auto near = [](const Vec2d& a, const Vec2d& b) {
        // Compares squared distances, so the tolerance is 1e-4 in the geometry's units: points
        // 0.00005 apart give 2.5e-9 and match, points 0.001 apart give 1e-6 and don't.
        return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) <= 1e-8;
    };
    using T = DesignGeom::eGripType;
    const T type = grip->getGripType();
    const Vec2d point(at.x, at.y);
    const DesignGeom::HCurve* own = nullptr;
    // A mid-point grip names its element by key. The ends of that element, not the grip's own
    // position, then decide which neighbours count. If the key matches nothing, own stays null and
    // no element is returned.
    if (type == T::MidPoint)
        for (const auto& e : elements)
            if (e.elementId == grip->PointId().key)
                own = &e;
    for (const auto& e : elements) {
        // Three is enough for a mid-point grip inside a chain: the element itself, which matches
        // its own ends, and one neighbour on each side.
        if (ids.size() == 3)
            break;
        bool counts = false;
        // These grips match elements that start or end at the grip. A pass-through point on a
        // curve can lie between the curve's ends, so that curve is also matched by its id.
        if (type == T::PointOfIntersection || type == T::LinePassThroughPoint || type == T::CurvePassThroughPoint)
            counts = near(point, e.getStartPoint()) || near(point, e.getEndPoint())
                     || (type == T::CurvePassThroughPoint && e.getElementId().kind == 0
                         && e.elementId == grip->PointId().key);
        else if (type == T::CurveStartPoint || type == T::CurveMidPoint || type == T::CurveEndPoint)
            counts = e.type != DesignGeom::HCurveType::Line && e.vertex == grip->PointId().key;
        else if (type == T::MidPoint && own)
            counts = near(own->getStartPoint(), e.getStartPoint()) || near(own->getStartPoint(), e.getEndPoint())
                     || near(own->getEndPoint(), e.getStartPoint()) || near(own->getEndPoint(), e.getEndPoint());
        if (counts)
            ids.push_back(e.getElementId());
    }
    return ids;
}

void DesignGeometryEditGizmo::onGripSelected()
{
    const std::vector<DesignGeom::DesignGeomElementID> ids = GetElementIdsAtCurrentGrip();
    if (m_uiHandlerManager) {
        m_uiHandlerManager->suppress(true, {"_xAssetPath"});
        std::vector<Dom> records;
        for (const auto& id : ids)
            records.push_back(ElementIdDom(id));
        synchronizeUiManager(records);
    }
    const auto geometry = m_featurizer ? m_featurizer->getDesignGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    // A press that found no element keeps the annotations of the last one.
    if (ids.empty() || !manager)
        return;
    // The old groups are removed while their ids are still at hand; clearing the list first would
    // leave the components on screen with nothing to remove them by.
    for (const GripAnnotation& annotation : m_gripAnnotations)
        m_uiComponentsManager->removePresentationComponents(annotation.group);
    m_gripAnnotations.clear();
    const double offset = annotationOffset();
    // Two elements, as where two lines meet, give context 0. One element, or the three of a
    // mid-point grip, give 1.
    const int gripContext = ids.size() == 2 ? 0 : 1;
    for (const auto& id : ids) {
        const int index = manager->horizontal().elementIndex(id);
        if (index < 0)
            continue;
        const DesignGeom::HCurve& element = manager->horizontal().elements()[std::size_t(index)];
        auto properties = std::make_unique<DesignGeometryPresentationProperties>(element, geometry.get(), offset);
        IDesignGeometryConfigurator::OverrideInfo info;
        const int editContext =
            DesignGeometryPresentationProperties::GetDesignGeometryElementEditContext(element, geometry.get());
        if (!m_configurator || !m_configurator->getGripsOverrideInfo(gripContext, editContext, info)
            || info.entries.empty())
            continue;
        properties->update(element, geometry.get());
        int group = 0;
        if (!m_uiHandlerManager) {
            const Vec2d start = element.getStartPoint();
            const double location[3] = {start.x, start.y, 0.0};
            group = m_uiComponentsManager->addPresentationComponents(m_tool, location,
                                                                     properties->getPresentationProperties(), info, false);
        }
        properties->update(element, nullptr);
        // Moving the pointer leaves the record at the same address. The id is stored rather than
        // the element so that updateAnnos can find the current one, and group stays 0 when the UI
        // handler manager is in use.
        m_gripAnnotations.push_back(GripAnnotation{group, std::move(properties), id});
    }
}

// Refreshes values only. An annotation whose element has vanished keeps its last values and stays
// in the list until a later grip selection replaces it.
void DesignGeometryEditGizmo::updateAnnos()
{
    const auto geometry = m_featurizer ? m_featurizer->getDesignGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    if (!manager)
        return;
    for (const GripAnnotation& annotation : m_gripAnnotations) {
        const int index = manager->horizontal().elementIndex(annotation.id);
        if (index >= 0)
            annotation.properties->update(manager->horizontal().elements()[std::size_t(index)], geometry.get());
    }
}

void DesignGeometryEditGizmo::onPropertyValueChanged(const PresentationProperty* property)
{
    const auto geometry = m_featurizer ? m_featurizer->getDesignGeometry() : nullptr;
    if (!property || !m_currentElement || !geometry)
        return;
    // The element's radius is its PI's curve.
    const CONTROL_POINT_ID pi(std::uint32_t(m_currentElement->vertex),
                              int32_t(DesignGeom::eGripType::PointOfIntersection), true, 0.0);
    IDesignGeometryDef::CurveValues values;
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // values. The curve's present values are read first, so that only the radius differs when they
    // are written back.
    if (!(property->value() > 0.0) || !geometry->getPICurveValues(pi, values))
        return;
    values.radius = property->value();
    // The feature update is ended only when the geometry accepts the new radius.
    if (geometry->setPICurveValues(pi, values))
        EndFeatureUpdate();
}

} // namespace kvon
