// What the end-to-end plug-ins that size a drainage network share: the
// shipped "Sample Village" opened from its tile, the street "Canal Road"
// found with its chain of pipes, selected in the edit tool and looked down
// on, and a choice from the street's Drainage menu. The plug-in points
// dsState().flow at its flow first. Inline, as E2eFlow.h.

#pragma once

#include "E2eDesignGeometry.h"
#include "E2eEditing.h"
#include "E2eFlow.h"
#include "E2eRoadMenu.h"
#include "E2eSampleTile.h"
#include "E2eView.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace oriv::e2e {

using kvon::ClassFeatureID;
using kvon::Vec3d;


// A pipe as the file holds it: diameter and the two inverts.
struct DsPipe {
    double diameter = 0.0, upInvert = 0.0, downInvert = 0.0;
    Vec3d start, end;
};

struct DsState : SharedStepState {
    int framesBefore = 0;
    oriv::e2e::SceneSettled settled;
    ClassFeatureID road;
    std::wstring roadGuid;
    Vec3d target;
    bool targetKnown = false;
    std::map<int64_t, DsPipe> before;
    int64_t outfallPipe = -1;
    int widthBefore = 0;
};

inline DsState& dsState()
{
    static DsState state;
    return state;
}

inline bool dsFail(const QString& message)
{
    return dsState().fail(message);
}

inline kvon::KvonDocument* dsDoc()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view ? view->Document() : nullptr;
}

inline std::shared_ptr<kvon::ModelCore::IRoadModel> dsActiveRoad()
{
    kvon::KvonDocument* doc = dsDoc();
    kvon::AppLayer::InteractionContext* context = doc ? doc->GetInteractionContext() : nullptr;
    return context ? context->activeRoadModel().lock() : nullptr;
}

inline bool dsFindStreet()
{
    kvon::Database* db = oriv::e2e::activeView()->Db();
    const kvon::ClassID roads = db->GetClassID(L"Road");
    kvon::DatabaseTable table(db, roads);
    for (int64_t id : table.isValid() ? table.queryIDs() : std::vector<int64_t>()) {
        kvon::CityObject row(db, roads);
        if (row.queryID(id) && row.get(kvon::CityObject::_Name()).AsString() == L"Canal Road") {
            dsState().road = ClassFeatureID(roads, id);
            // What is laid for a road names its design geometry as parent.
            dsState().roadGuid = row.get(kvon::CityObject::_ParentGuid()).AsString();
        }
    }
    if (!dsState().road.isValid())
        return dsFail(QStringLiteral("the sample has no Canal Road"));
    return true;
}

inline bool dsSelectStreet()
{
    dsDoc()->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {dsState().road});
    return true;
}

inline bool dsEditTool()
{
    QString error;
    if (!oriv::e2e::startEditTool(error))
        return !error.isEmpty() && dsFail(error);
    return oriv::e2e::designEditGizmo() && dsActiveRoad();
}

// Straight down on `target` from `height`, north up, as the view's cube
// and wheel would put the camera; the frames drawn so far are noted.
inline void dsLookDownAt(const Vec3d& target, double height)
{
    DsState& s = dsState();
    kvon::KvonView* view = oriv::e2e::activeView();
    s.framesBefore = view->renderedFrames();
    s.settled = oriv::e2e::SceneSettled();
    oriv::e2e::activeGC()->camera()->setViewPoint(
        kvon::ViewPoint(target + Vec3d(0.0, 0.0, height), target, Vec3d(0.0, 1.0, 0.0)));
    view->postUpdate();
}

inline bool dsDrawnSettled()
{
    DsState& s = dsState();
    oriv::e2e::activeView()->postUpdate();
    return oriv::e2e::activeView()->renderedFrames() > s.framesBefore && s.settled();
}

// Near the street's end, where the chain reaches its manhole.
inline bool dsLookAtStreet()
{
    DsState& s = dsState();
    const auto road = dsActiveRoad();
    const auto horizontal = road ? road->horizontalGeometry() : nullptr;
    if (!horizontal
        || !road->centrelinePoint(horizontal->getStartStation() + horizontal->getLength() * 0.9, s.target))
        return false;
    s.targetKnown = true;
    dsLookDownAt(s.target, 150.0);
    return true;
}

inline bool dsRightClickStreet()
{
    DsState& s = dsState();
    if (!s.targetKnown)
        return false;
    QPoint at;
    QString error;
    if (!oriv::e2e::roadPixel(s.target, at, error))
        return !error.isEmpty() && dsFail(error);
    oriv::e2e::clickViewLater(at, Qt::RightButton);
    return true;
}

inline bool dsChoose(const QString& text)
{
    QStringList shown;
    const int chosen = oriv::e2e::chooseMenuItem(text, shown);
    if (chosen != 0)
        dsState().flow->note(QStringLiteral("menu %1").arg(shown.join(QLatin1Char(','))));
    if (chosen < 0)
        return dsFail(text + QStringLiteral(" is not enabled"));
    return chosen > 0;
}

inline void appendMenuChoice(std::vector<Step>& steps, const QString& item)
{
    steps.push_back({QStringLiteral("right-click the street"), &dsRightClickStreet});
    steps.push_back({QStringLiteral("choose Drainage"), [] { return dsChoose(QStringLiteral("Drainage")); }});
    steps.push_back({QStringLiteral("the Drainage menu"), [] { return oriv::e2e::popupMenuOpen("Drainage_ContextMenu"); }});
    steps.push_back({QStringLiteral("choose ") + item, [item] { return dsChoose(item); }});
}

// The street's pipes as the file holds them.
inline std::map<int64_t, DsPipe> dsPipes()
{
    std::map<int64_t, DsPipe> pipes;
    kvon::Database* db = oriv::e2e::activeView()->Db();
    const fdo::Expression ours = fdo::Expression::CreateValueFilter(kvon::CityObject::_ParentGuid(),
                                                                    fdo::Expression::Op_Equal, dsState().roadGuid);
    kvon::DatabaseTable table(db, db->GetClassID(L"Pipeline"));
    for (int64_t id : table.isValid() ? table.queryIDs(ours) : std::vector<int64_t>()) {
        kvon::GeometryBuffer g;
        if (!table.queryID(id) || !table.getGeometryBuffer(g) || g.point_count() < 2)
            continue;
        DsPipe p;
        p.diameter = table.get(L"Diameter").AsReal();
        p.start = g.GetPoint(0);
        p.end = g.GetPoint(g.point_count() - 1);
        p.upInvert = p.start.z;
        p.downInvert = p.end.z;
        pipes[id] = p;
    }
    return pipes;
}

inline bool dsNetworkInFile()
{
    DsState& s = dsState();
    s.before = dsPipes();
    if (s.before.empty())
        return dsFail(QStringLiteral("Canal Road has no pipes"));
    QStringList sizes;
    for (const auto& [id, p] : s.before) {
        sizes << QString::number(p.diameter, 'f', 3);
        // The outfall pipe drains into no other pipe.
        bool drainsOn = false;
        for (const auto& [other, q] : s.before)
            drainsOn = drainsOn || (other != id && std::hypot(q.start.x - p.end.x, q.start.y - p.end.y) < 1.0);
        if (!drainsOn)
            s.outfallPipe = id;
    }
    dsState().flow->note(QStringLiteral("pipes %1 sizes %2").arg(s.before.size()).arg(sizes.join(QLatin1Char(','))));
    return s.outfallPipe >= 0 || dsFail(QStringLiteral("the chain has no outfall pipe"));
}

// The sample open and drawn, Canal Road and its pipes found (then `extra`),
// the street selected in the edit tool and drawn from above.
inline void appendSizingSetUp(std::vector<Step>& steps, const std::vector<Step>& extra = {})
{
    DsState& s = dsState();
    appendOpenSample(steps, QStringLiteral("Sample Village"));
    steps.push_back({QStringLiteral("the sample drawn"), [&s] { return s.settled(); }});
    steps.push_back({QStringLiteral("find Canal Road"), &dsFindStreet});
    steps.push_back({QStringLiteral("the network in the file"), &dsNetworkInFile});
    steps.insert(steps.end(), extra.begin(), extra.end());
    steps.push_back({QStringLiteral("select Canal Road"), &dsSelectStreet});
    steps.push_back({QStringLiteral("Tools.Edit"), &dsEditTool});
    steps.push_back({QStringLiteral("look down on the street"), &dsLookAtStreet});
    steps.push_back({QStringLiteral("the street drawn"), &dsDrawnSettled});
}

} // namespace oriv::e2e
