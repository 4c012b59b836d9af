/*
 * Links a right-click on a road to the application and to the edited alignment. Screen and local
 * points become points relative to the geometry's reference point, and element ids become vertex
 * indices or curve types by searching the alignment passed in. Nothing is cached here: the
 * application, the active road and the interaction context are looked up at each call.
 */
#include "RoadMenuSupport.h"

#include <Framework/ActionManager.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/Tools/NavToolBase.h>

#include <Oriv_CoreAPI/UserNotificationDispatcher.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <RoadsHighwaysUi/RoadsHighwaysUiConstants.h>

#include <QAction>
#include <QString>

#include <cctype>

namespace kvon::roadmenu {

using DesignGeom::HAlignment;
using DesignGeom::HCurveType;

void refuse(const std::string& text)
{
    // Timed and forced: the same refusal made again is shown again.
    UserNotification note(4, "kvon::RoadContextMenu", text);
    note.timed = true;
    note.duration = 10000;
    UserNotificationDispatcher::Instance().forceShowNotification(note);
}

void triggerAction(const QString& objectName)
{
    KvonApplication* app = KvonApplication::Instance();
    // Without an application or a matching action this does nothing, and the caller isn't told.
    if (QAction* action = app ? app->GetActionManager().FindActionByObjectName(objectName) : nullptr)
        action->trigger();
}

std::function<bool(const Dom&)> triggering(const QString& objectName)
{
    // Holds its own copy of the name, and looks the action up when the item is chosen, not when
    // the menu is built.
    return [objectName](const Dom&) {
        triggerAction(objectName);
        return true;
    };
}

std::shared_ptr<ModelCore::IRoadModel> activeRoad()
{
    // The returned pointer keeps the road alive for as long as the caller holds it.
    return AppLayer::InteractionContext::ActiveRoadModel().lock();
}

void rebuildHorizontalStationing()
{
    AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext();
    if (!context)
        return;
    for (const auto& manager : context->GetUiComponentManagers()) {
        if (!manager)
            continue;
        manager->clearContainers({HAStationingLevel}, false);
        // Made inside the loop, so no two managers share one overrides object.
        auto overrides = std::make_shared<DesignGeometry::FeaturePropertyUiHandlerMgr::Overrides>();
        (*overrides)["_viewDirection"] = Dom(std::string());
        manager->refreshContainers({HAStationingLevel}, overrides);
    }
}

Vec3d toGeometry(const NavToolBase* tool, const IDesignGeometryDef* geometry, const Vec3d& local)
{
    // A tool without a local edit frame also returns the point unchanged.
    if (!tool || !geometry || !tool->localEditCS())
        return local;
    const Vec3d world = tool->localEdit2World_D(local);
    const Vec3d reference = geometry->getReferencePoint();
    // Only x and y are made relative; z stays the world height. World (1050, 2020, 12) with
    // reference (1000, 2000, 5) gives (50, 20, 12).
    return Vec3d(world.x - reference.x, world.y - reference.y, world.z);
}

bool screenToGeometry(NavToolBase* tool, const IDesignGeometryDef* geometry, double x, double y, Vec3d& point)
{
    Vec3d hit;
    // On a miss the caller's point is left as it was.
    if (!tool || !geometry || !tool->HitTestTerrain(float(x), float(y), hit))
        return false;
    const Vec3d reference = geometry->getReferencePoint();
    point = Vec3d(hit.x - reference.x, hit.y - reference.y, hit.z);
    return true;
}

Vec3d clickPoint(const Dom& click)
{
    const Dom& pt = click["_pt"];
    // Exactly three numbers are needed. A caller can't tell a malformed point from a real one at
    // (0, 0, 0).
    if (!pt.isArray() || pt.size() != 3 || !pt[0].isNumber() || !pt[1].isNumber() || !pt[2].isNumber())
        return Vec3d(0, 0, 0);
    return Vec3d(pt[0].asDouble(), pt[1].asDouble(), pt[2].asDouble());
}

int piVertex(const HAlignment& h, const std::string& id)
{
    // Must come first: an empty id would equal any empty guid of a vertex, and would pass the
    // digit test below only to make stoi throw.
    if (id.empty())
        return -1;
    for (std::size_t i = 0; i < h.vertexCount(); ++i) {
        const DesignGeom::HVertex& v = h.vertex(i);
        if (v.type != DesignGeom::HPIType::None && (v.arcGuid == id || v.spiralInGuid == id || v.spiralOutGuid == id))
            return int(i);
    }
    for (const char c : id)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return -1;
    // Six digits at most, 999999, fit an int, so stoi can't overflow; a longer number names no
    // vertex.
    if (id.size() > 6)
        return -1;
    const int vertex = std::stoi(id);
    // The two end vertices are no PI: with 5 vertices "1" to "3" are accepted, "0" and "4" give
    // -1.
    return vertex > 0 && vertex + 1 < int(h.vertexCount()) ? vertex : -1;
}

int tangentVertex(const HAlignment& h, const std::string& id)
{
    // The last vertex is skipped, as no tangent leaves it. Adding to i instead of subtracting from
    // the unsigned count keeps an empty alignment from wrapping round.
    for (std::size_t i = 0; !id.empty() && i + 1 < h.vertexCount(); ++i)
        if (h.vertex(i).lineGuid == id)
            return int(i);
    return -1;
}

namespace {

// Null outside the range, so callers may ask for the neighbours of the first and last element
// unchecked.
const DesignGeom::HCurve* rmsElement(const HAlignment& h, int index)
{
    return index >= 0 && index < int(h.elements().size()) ? &h.elements()[std::size_t(index)] : nullptr;
}

bool rmsIs(const DesignGeom::HCurve* curve, HCurveType type)
{
    return curve && curve->getHCurveType() == type;
}

} // namespace

int geometryType(const HAlignment& h, const std::string& id)
{
    const int index = h.elementIndex(id);
    const DesignGeom::HCurve* curve = rmsElement(h, index);
    if (rmsIs(curve, HCurveType::Spiral))
        return 3;
    // An index that names no element ends here with 0, before its neighbours are looked at.
    if (!rmsIs(curve, HCurveType::Arc))
        return 0;
    // In line, spiral, arc, line the arc gives 3; in line, arc, line it gives 2.
    const bool spiralBeside = rmsIs(rmsElement(h, index - 1), HCurveType::Spiral)
                              || rmsIs(rmsElement(h, index + 1), HCurveType::Spiral);
    return spiralBeside ? 3 : 2;
}

bool arcBesideArc(const HAlignment& h, const std::string& id)
{
    const int index = h.elementIndex(id);
    // Only direct neighbours count: in arc, spiral, arc neither arc qualifies.
    return rmsIs(rmsElement(h, index), HCurveType::Arc)
           && (rmsIs(rmsElement(h, index - 1), HCurveType::Arc) || rmsIs(rmsElement(h, index + 1), HCurveType::Arc));
}

} // namespace kvon::roadmenu
