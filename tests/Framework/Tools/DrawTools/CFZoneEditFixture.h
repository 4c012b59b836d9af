/*
 * Builds the scene for zone-edit tests: a street is drawn into a level-ground model, its
 * definition is selected with the edit tool, and the tool's zone gizmo is handed to the test.
 * drawStreet() has to run first, since it fills street and definition, which select() and the
 * reading helpers depend on. Mouse events then pass through the tool to the gizmo, whose road
 * model carries the live state. What was stored is read apart from that, by loading the road
 * afresh. Undo steps and usage records are counted from the document's checkpoints and the
 * analytics log.
 */
#pragma once

#include "Framework/Tools/DesignGeometry/DesignGeometryEditFixture.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/CFGripGlyphCylinder.h>
#include <Framework/Tools/DrawTools/CFStationGripGizmo.h>
#include <Framework/Tools/DrawTools/CFTransitionValidator.h>
#include <Framework/Tools/DrawTools/CFZoneEditGizmo.h>
#include <Framework/Tools/DrawTools/ContextMenuCFZone.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Road.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IZoneEditor.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/StationMiniToolBarEdit.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <QAction>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <limits>

namespace cfzoneeditgizmotest {

using kvon::ClassFeatureID;
using kvon::Dom;
using kvon::Vec3d;
using Context = kvon::AppLayer::InteractionContext;
using Key = kvon::Transitions::TransitionKey;
using Grip = kvon::CFStationGripGizmo<Key>;

// A level-ground model file with a design street class, the edit tool on it
// and the road as its rows hold it.
class CFZoneEditFixture : public dgeditfixture::DesignGeometryEditFixture {
protected:
    void SetUp() override
    {
        DesignGeometryEditFixture::SetUp();
        // A fatal assertion in the base only leaves the base's SetUp, so it is asked for here
        // before anything uses the scene.
        if (HasFatalFailure())
            return;
        context = Context::GetInteractionContext();
        ASSERT_TRUE(context);
        // The record is static and outlives a test; without clearing it, usedWaypoints() would
        // also count what earlier tests left.
        kvon::Analytics::ClearRecorded();
    }
    void prepareDatabase(kvon::Database& db) override
    {
        LevelGroundFixture::prepareDatabase(db);
        QString error;
        // A result of 0 or more counts as success; on failure the text in error is printed with
        // the assertion.
        ASSERT_GE(db.AddClass(L"Street", kvon::ClassType_Road,
                              {{kvon::Road::_LanesForward(), fdo::DataType_Int32},
                               {kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                               {kvon::Road::_GradingData(), fdo::DataType_String},
                               {kvon::CityObject::_ParentTable(), fdo::DataType_String},
                               {kvon::CityObject::_ParentGuid(), fdo::DataType_String}},
                              &error),
                  0)
            << error.toStdString();
    }

    // A street from 40 m west of the centre 300 m eastwards, 2 lanes forward
    // with a transition to 3 at each of `splits`, stored as one step.
    // A street eastwards from 40 west of the ground's centre, 300 long, or
    // through `points` (from its start) with `curve` at each inner point.
    void drawStreet(std::initializer_list<double> splits, const std::vector<Vec3d>& points = {Vec3d(300, 0, 0)},
                    const kvon::DesignGeom::CurveValues& curve = kvon::DesignGeom::CurveValues())
    {
        kvon::Database* db = model->Db();
        kvon::DesignGeometry::DrawToolController controller(std::make_unique<kvon::DesignGeometryFeaturizerBase>(db));
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // Only the start is known here: the second point is passed as NaN and the real ones follow
        // through addPoint(). The start is 40 m west of the centre, so station s of a straight
        // street lies at x = kX - 40 + s; station 100 is at kX + 60.
        ASSERT_TRUE(controller.initialize(
            {Vec3d(dglevelground::kX - 40, dglevelground::kY, 0), Vec3d(nan, nan, nan)}, db->GetClassID(L"Street")));
        controller.setDefaultCurveValues(curve);
        for (const Vec3d& p : points)
            ASSERT_TRUE(controller.addPoint(p));
        const ClassFeatureID road = controller.commitDesignGeometry();
        ASSERT_TRUE(road.isValid());
        kvon::CityFeature row(db, road.classID);
        ASSERT_TRUE(row.queryID(road.featureID));
        // The row's own lane count is what a zone without a value falls back to, so the stretch
        // before the first split reads 2.
        row.set(kvon::Road::_LanesForward(), fdo::Value(2));
        ASSERT_TRUE(row.update());
        street = road;
        definition = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db, road);
        ASSERT_TRUE(definition.isValid());
        // Loaded after the row was updated. The same model takes the splits and is committed
        // below, so it has to stay alive until then.
        const auto loaded = roadFromFile();
        ASSERT_TRUE(loaded && loaded->zoneEditor());
        int64_t index = -1;
        // Each split puts 3 lanes from s onwards: {100} gives zone 0 from 0 to 100 with 2 lanes
        // and zone 1 from 100 to 300 with 3.
        for (const double s : splits)
            ASSERT_TRUE(loaded->zoneEditor()->splitZone(forward(), s, Dom(3), index));
        ASSERT_TRUE(loaded->getFeatureUpdate()->commit());
        // Closes the drawing as a step of its own, so that one Undo after an edit takes back the
        // edit and leaves the street. Its text differs from the one zoneSteps() counts.
        doc->UndoCheckpoint(QStringLiteral("New feature"), kvon::UndoType_Default);
    }
    // The view's ground, drawn level at `height` round the street (whose line
    // lies at 0): what a road without heights of its own is drawn on.
    void raiseGround(double height)
    {
        // A single quad of two triangles, 800 by 400 m round the centre, which covers the straight
        // street from kX - 40 to kX + 260. It only goes into the view's render list; the road's
        // stored line stays at 0.
        auto mesh = std::make_shared<kvon::SceneMesh>();
        const double x = dglevelground::kX, y = dglevelground::kY, z = height;
        mesh->addFeature(kvon::ObjectInfo(1, 1),
                         {{x - 400, y - 200, z}, {x + 400, y - 200, z}, {x + 400, y + 200, z}, {x - 400, y + 200, z}},
                         {0, 1, 2, 0, 2, 3}, kvon::Color(90, 140, 60));
        gc->renderList()->setTile(1, kvon::TileCoords(0, 0, 0), {mesh}, true);
    }
    static const std::wstring& forward() { return kvon::Road::_LanesForward(); }
    // The road as its definition row holds it now.
    std::shared_ptr<kvon::ModelCore::IRoadModel> roadFromFile() const
    {
        auto* cache = kvon::ModelCore::CacheManager::Instance();
        const int64_t session = doc->sessionHandler();
        // Dropped before loading, so the road comes from its row and not from a cached object, and
        // dropped again afterwards, so that later users of the cache do not share the instance
        // given to the test.
        cache->removeFeatureFromCache(session, definition);
        auto road = cache->getFeatureAs<kvon::ModelCore::IRoadModel>(session, definition);
        cache->removeFeatureFromCache(session, definition);
        return road;
    }
    std::vector<double> storedStations() const
    {
        std::vector<double> out;
        const auto road = roadFromFile();
        const auto reader = road ? road->zoneReader() : nullptr;
        // Without a road or a reader the list is empty, just as for a road without transitions.
        // The stations come in the order of the reader's keys.
        for (const Key& key : reader ? reader->transitionKeys(forward()) : std::vector<Key>()) {
            double s = 0;
            EXPECT_TRUE(reader->transitionStation(key, s));
            out.push_back(s);
        }
        return out;
    }
    // The street selected in the lanes-forward mode; the tool's zone gizmo.
    kvon::CFZoneEditGizmo* select(Context::eEditMode mode = Context::eEditLanesForward)
    {
        // The selection is settled before the mode is set, and the mode before the gizmo is
        // fetched, because either may make the tool replace its gizmo. The pointer belongs to the
        // tool: fetch it again after an edit that may rebuild it. It is null if the tool has no
        // zone gizmo.
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {definition});
        edittoolsupport::settle(doc, *tool);
        context->setEditMode(mode);
        edittoolsupport::settle(doc, *tool);
        return dynamic_cast<kvon::CFZoneEditGizmo*>(tool->FindEditGizmo());
    }
    static Grip* grip(kvon::CFZoneEditGizmo* gizmo, std::size_t i)
    {
        // Null for a null gizmo, an index past the end or a grip of another type, so tests can
        // assert on the result alone.
        return gizmo && i < gizmo->grips().items().size() ? dynamic_cast<Grip*>(gizmo->grips().items()[i].get())
                                                          : nullptr;
    }
    // The pixel of the grip's shape centre.
    static QPointF gripPixel(const Grip& g)
    {
        // Needs a grip whose shape exists, as the spot is looked up by the shape's id.
        const Vec3d screen = g.local2Screen(g.shapeHotSpot(g.shapeId()));
        return QPointF(screen.x, screen.y);
    }
    // The pixel of a point on the street's centreline, `station` from its start.
    QPointF stationPixel(double station) const { return pixel(station - 40, 0); }
    void mouse(QEvent::Type type, const QPointF& at) { edittoolsupport::mouse(*tool, type, at); }
    std::size_t zoneSteps() const
    {
        // Counts over the whole document, so tests take the number before an edit and compare it
        // with the number after.
        std::size_t n = 0;
        for (const auto& c : doc->checkpoints)
            n += c.text == QStringLiteral("Edit feature region");
        return n;
    }
    std::size_t usedWaypoints() const
    {
        std::size_t n = 0;
        // Besides counting, it checks the state name and the operation of the waypoints it counts,
        // so a wrongly filled record fails the calling test.
        for (const kvon::Analytics::Waypoint& w : kvon::Analytics::RecordedWaypoints())
            if (w.name() == L"Pravo.CFEditGizmoBaseUsed") {
                EXPECT_EQ(w.state(), L"Pravo.CFEditGizmoBaseUsed_State");
                const auto* op = w.attribute(L"Pravo.Operation");
                EXPECT_TRUE(op && std::get<std::wstring>(*op) == L"Edit");
                ++n;
            }
        return n;
    }

    Context* context = nullptr;
    // The row that holds the zones, looked up from street; select() selects this one and not the
    // road row.
    ClassFeatureID definition;
    // The street's road row.
    ClassFeatureID street;
};

} // namespace cfzoneeditgizmotest
