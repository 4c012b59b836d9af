// What the right-of-way end-to-end plug-ins share: Add Right of Way chosen
// in the centre-line menu of the sample's street "Harbour Avenue" as the user
// does, the one right of way in the model file over the street's edges, its
// undo step, Undo and Redo. Inline, as E2eFlow.h.

#pragma once

#include "E2eEditing.h"
#include "E2eFlow.h"
#include "E2eModelFile.h"
#include "E2eRoadMenu.h"
#include "E2eView.h"

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <cmath>
#include <vector>

namespace oriv::e2e {

// A point of the active road's centreline at its first third, and the
// road's side direction there in plan.
inline bool streetPointAndSide(kvon::Vec3d& target, kvon::Vec3d& side)
{
    const auto road = activeRoadModel();
    const auto horizontal = road ? road->horizontalGeometry() : nullptr;
    const double station = horizontal ? horizontal->getStartStation() + horizontal->getLength() / 3.0 : 0.0;
    kvon::Vec3d ahead;
    if (!horizontal || !road->centrelinePoint(station, target) || !road->centrelinePoint(station + 1.0, ahead))
        return false;
    const kvon::Vec3d along = ahead - target;
    const double length = std::hypot(along.x, along.y);
    if (!(length > 0.0))
        return false;
    side = kvon::Vec3d(-along.y / length, along.x / length, 0.0);
    return true;
}

// The rights of way in the file; 0 while the model has no class for them.
inline qint64 rightOfWayRows(const QString& model)
{
    const auto count = modelFileValue(model, "SELECT count(*) FROM \"RightOfWay\"");
    return count ? qint64(*count) : 0;
}

// One right of way over the street: the centreline point `target` inside,
// points 40 m to either side (along `side`) outside; noted as "row area ...".
// False while the file holds none or more; a wrong one ends the flow.
inline bool oneRightOfWayOverStreet(Flow& flow, const kvon::Vec3d& target, const kvon::Vec3d& side)
{
    if (rightOfWayRows(flow.model) != 1)
        return false;
    kvon::Database* db = activeView()->Db();
    const std::vector<kvon::ClassID> classes = db->GetClassIDs(kvon::ClassType_RightOfWay);
    if (classes.size() != 1) {
        flow.finish(false, QStringLiteral("the model has no right-of-way class"));
        return false;
    }
    kvon::DatabaseTable rows(db, classes.front());
    const std::vector<int64_t> ids = rows.queryIDs();
    kvon::GeometryBuffer site;
    if (ids.size() != 1 || !rows.queryID(ids.front()) || !rows.getGeometryBuffer(site)) {
        flow.finish(false, QStringLiteral("the right of way has no geometry"));
        return false;
    }
    const kvon::Vec3d left = target + side * 40.0, right = target - side * 40.0;
    const bool inside = site.PointInPolygon(target.x, target.y);
    const bool outside = !site.PointInPolygon(left.x, left.y) && !site.PointInPolygon(right.x, right.y);
    flow.note(QStringLiteral("row area %1 m2, centreline inside %2, 40 m off outside %3")
                  .arg(site.PolygonArea(0), 0, 'f', 1)
                  .arg(inside ? QStringLiteral("yes") : QStringLiteral("no"))
                  .arg(outside ? QStringLiteral("yes") : QStringLiteral("no")));
    if (!inside || !outside) {
        flow.finish(false, QStringLiteral("the right of way does not lie over the street's edges"));
        return false;
    }
    return true;
}

// The street a right of way is laid over: the road, and the point of its
// centreline right-clicked with the street's side direction there.
struct RightOfWayStreet {
    kvon::ClassFeatureID road;
    kvon::Vec3d target, side;
    bool known = false;
};

// The street's pixel at `street.target`; false until it is known, a pixel
// that shows something else ends the flow.
inline bool rightOfWayStreetPixel(Flow& flow, RightOfWayStreet& street, QPoint& at)
{
    if (!street.known && !(street.known = streetPointAndSide(street.target, street.side)))
        return false;
    QString error;
    if (roadPixel(street.target, at, error))
        return true;
    if (!error.isEmpty())
        flow.finish(false, error);
    return false;
}

// The steps from a model without rights of way to one over the street,
// undone and redone; `flow` and `street` outlive the steps.
inline void appendAddRightOfWaySteps(std::vector<Step>& steps, Flow& flow, RightOfWayStreet& street)
{
    steps.push_back({QStringLiteral("no right of way in the file"), [&flow] { return rightOfWayRows(flow.model) == 0; }});
    steps.push_back({QStringLiteral("select Harbour Avenue"),
                     [&flow, &street] { return selectRoadNamed(flow, L"Harbour Avenue", street.road); }});
    steps.push_back({QStringLiteral("Tools.Edit"), [&flow] { return editToolOnActiveRoad(flow); }});
    steps.push_back({QStringLiteral("the street's pixel"), [&flow, &street] {
                         QPoint at;
                         return rightOfWayStreetPixel(flow, street, at);
                     }});
    steps.push_back({QStringLiteral("right-click the street"), [&flow, &street] {
                         QPoint at;
                         if (!rightOfWayStreetPixel(flow, street, at))
                             return false;
                         clickViewLater(at, Qt::RightButton);
                         return true;
                     }});
    steps.push_back({QStringLiteral("choose Add Right of Way"),
                     [&flow] { return chooseMenuItemNoted(flow, QStringLiteral("Add Right of Way")); }});
    const auto overStreet = [&flow, &street] { return oneRightOfWayOverStreet(flow, street.target, street.side); };
    steps.push_back({QStringLiteral("one right of way over the street"), overStreet});
    // The centre-line menu's own spelling of the step.
    steps.push_back({QStringLiteral("Undo: Add ROW SIte"),
                     [] { return undoText() == QLatin1String("Undo: Add ROW SIte"); }});
    steps.push_back(triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("no right of way after Undo"), [&flow] { return rightOfWayRows(flow.model) == 0; }});
    steps.push_back(triggerStep("action_Redo"));
    steps.push_back({QStringLiteral("the right of way back after Redo"), overStreet});
}

} // namespace oriv::e2e
