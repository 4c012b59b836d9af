/*
 * Publishes the alignment properties of a road under edit, adds the clues at its two ends, and
 * passes the controller's edit events on as signals of its own. The values cannot be changed until
 * enableChangingValues has built the two binding handlers and connected those events;
 * editBindingHandlers then picks a handler by binding name. The controller is kept through a weak
 * pointer, so each use locks it and copes with its being gone. Points leave through publishedPoint
 * in the edit tool's frame, and dragged grips come back through the opposite conversion.
 */
#include "RoadFeaturePropertyProvider.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/CreationElementValueBindingHandler.h>
#include <Oriv_DesignGeometryCore/PIGripEditBindingHandler.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Platform/Geo/LocalCS.h>

#include <algorithm>

namespace kvon::DesignGeometry {

RoadFeaturePropertyProvider::RoadFeaturePropertyProvider(Database* db, const ClassFeatureID& definition,
                                                         const std::shared_ptr<DrawToolController>& controller,
                                                         const LocalCS* localCS, std::vector<int> clueTypes,
                                                         bool crossReferenced)
    : DesignGeometryCreationFeaturePropertyProvider(controller),
      m_db(db),
      m_definition(definition),
      m_controller(controller),
      m_localCS(localCS),
      m_clueTypes(std::move(clueTypes)),
      m_crossReferenced(crossReferenced)
{
}

RoadFeaturePropertyProvider::~RoadFeaturePropertyProvider()
{
    signals::disconnect_all(m_editConnections);
}

void RoadFeaturePropertyProvider::enableChangingValues()
{
    // A second call would connect the events twice, and each edit would then be reported twice.
    if (m_changingValues)
        return;
    m_changingValues = true;
    const auto controller = m_controller.lock();
    if (!controller)
        return;
    m_typedValues = std::make_shared<CreationElementValueBindingHandler>(controller);
    const std::weak_ptr<DrawToolController> weak = controller;
    const LocalCS* cs = m_localCS;
    // The callback captures the controller weakly, so the handler does not keep it alive through
    // this capture. The frame is a plain pointer and must outlive the handler.
    m_piGrips = std::make_shared<PIGripEditBindingHandler>(controller, [weak, cs](const Vec3d& local) {
        // The grips stand in the edit tool's frame; the geometry's plan
        // points are offsets from its reference point.
        const auto geometry = weak.lock() ? weak.lock()->designGeometry() : nullptr;
        const Vec3d reference = geometry ? geometry->getReferencePoint() : Vec3d();
        // A grip at model (105, 220) with the reference point at (100, 200) gives the plan point
        // (5, 20).
        const Vec3d model = cs ? cs->local2WorldPoint(local) : local;
        return Vec2d(model.x - reference.x, model.y - reference.y);
    });
    // The modification goes out before the end of the edit, so a listener has seen the last change
    // by the time it hears editEnded.
    m_editConnections += controller->horizontalEdited.connect([this](bool final) {
        alignmentModified.emit(true);
        if (final)
            editEnded.emit(true);
    });
    m_editConnections += controller->horizontalMoveEnded.connect([this](bool kept) {
        if (kept)
            editEnded.emit(true);
        else
            alignmentReverted.emit(true);
    });
}

std::vector<std::shared_ptr<Platform::Properties::IPropertyBindingHandler>>
RoadFeaturePropertyProvider::editBindingHandlers(const FeatureProperty& property) const
{
    if (!m_changingValues)
        return {};
    if (property.bindingName == "PIGrip" && m_piGrips)
        return {m_piGrips};
    if ((property.bindingName == "RadiusAnnotation" || property.bindingName == "LengthAnnotation") && m_typedValues)
        return {m_typedValues};
    return {};
}

std::vector<FeatureProperty> RoadFeaturePropertyProvider::getFeatureProperties() const
{
    std::vector<FeatureProperty> out = DesignGeometryCreationFeaturePropertyProvider::getFeatureProperties();
    // Without the clue kind the base class's list goes out unchanged.
    if (std::find(m_clueTypes.begin(), m_clueTypes.end(), int(HT_Clue)) == m_clueTypes.end())
        return out;
    // The vertices are read from the data points the base class has just published, so the clues
    // stand in the same frame as those points.
    const auto data = std::find_if(out.begin(), out.end(), [](const FeatureProperty& p) { return p.name == "DataPoints"; });
    if (data == out.end())
        return out;
    const Dom points = data->value["Points"];
    const std::size_t count = points.isArray() ? points.size() : 0;
    // With no vertices the path stays empty and the vertex index is never used. With a single
    // vertex both clues share it and carry a blank icon.
    const auto clue = [&](const char* name, const char* binding, const char* icon, std::size_t vertex) {
        Dom path = Dom::Array();
        if (count > 0) {
            path.append(points[vertex]);
            path.append(points[vertex]);
        }
        Dom value = Dom::Object();
        value["Icon"] = std::string(count >= 2 ? icon : "");
        value["_annoPts"] = path;
        FeatureProperty p;
        p.name = name;
        p.bindingName = binding;
        p.kind = HT_Clue;
        p.value = value;
        return p;
    };
    out.push_back(clue("StartClue", "_typeOfClueAtStartDom", "RoadStart", 0));
    out.push_back(clue("EndClue", "_typeOfClueAtEndDom", "RoadEnd", count > 0 ? count - 1 : 0));
    return out;
}

Vec3d RoadFeaturePropertyProvider::publishedPoint(const Vec3d& point, const Vec3d& reference) const
{
    // Only x and y are offsets from the reference point; z passes through as it is.
    const Vec3d model(reference.x + point.x, reference.y + point.y, point.z);
    return m_localCS ? m_localCS->world2LocalPoint(model) : model;
}

std::shared_ptr<const DesignGeom::HAlignment> RoadFeaturePropertyProvider::getAlignment() const
{
    // Each link may be missing, and a missing one makes the result null.
    const auto controller = m_controller.lock();
    const auto geometry = controller ? controller->designGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    if (!manager)
        return nullptr;
    // Shares the manager's lifetime: the alignment lives inside it.
    return std::shared_ptr<const DesignGeom::HAlignment>(manager, &manager->horizontal());
}

} // namespace kvon::DesignGeometry
