/*
 * Builds a database with a road class, draws and stores an L-shaped road, and then lets a test
 * edit that road as a user would. SetUp loads the plug-in, runs the base set-up and draws, leaving
 * the new row's ID in road for the helpers to use. A test then changes the row if it needs to,
 * opens the gizmo through edit() or editRoad(), and passes it to dragPI(), which plays mouse
 * events into the edit tool. storedPI() reads the result back from the database rather than from
 * the gizmo.
 */
#pragma once

// A design road drawn into a real model (a road class whose rows name their
// definition) under the level-ground view with the real edit tool pushed
// and the roads plug-in loaded as the program loads it.

#include "RoadsPluginTestSupport.h"

#include "Framework/Tools/DesignGeometry/DesignGeometryEditFixture.h"

#include <RoadsHighwaysUi/CrossSectionView/ActiveCrossSectionGrip.h>

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ConstraintGripGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmoBase.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryGrips.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/EditToolHandler.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Road.h>
#include <Framework/SelectionSet.h>
#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/FeaturePropertySystemCheckboxStateSerializer.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/FeatureToggles.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPointF>
#include <QString>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace roadeditfixture {

using kvon::Vec3d;
using Context = kvon::AppLayer::InteractionContext;
namespace dg = kvon::DesignGeometry;

// GoogleTest makes a new instance for each test, so road and handler start out unset every time.
class RoadEditFixture : public dgeditfixture::DesignGeometryEditFixture {
protected:
    // The standard classes and a road class whose rows name their definition.
    void prepareDatabase(kvon::Database& db) override
    {
        DesignGeometryEditFixture::prepareDatabase(db);
        QString error;
        // A failed ASSERT leaves only this function, not its caller, which is why SetUp asks
        // HasFatalFailure() before going on.
        ASSERT_TRUE(db.AddClass(L"DesignRoad", kvon::ClassType_Road,
                                {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                 {kvon::CityObject::_ParentTable(), fdo::DataType_String},
                                 {kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                                 {kvon::Road::_Function(), fdo::DataType_String}},
                                &error))
            << error.toStdString();
    }
    void SetUp() override
    {
        // Comes first because loading the plug-in registers the road handler that edit() later
        // looks up.
        roadsplugintest::loadRoadsPlugin();
        DesignGeometryEditFixture::SetUp();
        // Without this check a base set-up that failed part way would still reach drawRoad(),
        // which uses the model at once.
        if (HasFatalFailure())
            return;
        drawRoad();
    }
    void TearDown() override
    {
        // The toggles are one shared instance, so an override left in place would carry over to
        // later tests in the same process. This runs even for tests that never called setCdg().
        kvon::FeatureToggles::instance().clearOverride(kvon::FeatureToggles::featureName<kvon::FeatureToggles::CDG>(), 0);
        DesignGeometryEditFixture::TearDown();
        roadsplugintest::unloadRoadsPluginModules();
    }

    // (0, 0) - (150, 0) - (150, 150) with the default arc at the PI, a profile
    // and two design speeds.
    void drawRoad()
    {
        dg::DrawToolController controller(std::make_unique<kvon::DesignGeometryFeaturizerBase>(model->Db()));
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // kX and kY are added to the first point only; the next two are given as plain figures.
        // The point's second vector is all NaN, so it holds no usable value.
        ASSERT_TRUE(controller.initialize(
            dg::PointData{Vec3d(dglevelground::kX, dglevelground::kY, 0), Vec3d(nan, nan, nan)},
            model->Db()->GetClassID(L"DesignRoad")));
        ASSERT_TRUE(controller.addPoint(Vec3d(150, 0, 0)));
        ASSERT_TRUE(controller.addPoint(Vec3d(150, 150, 0)));
        const auto manager = controller.designGeometry()->getConstraintManager();
        // The profile and speeds are changed in place on the controller's geometry, so they have
        // to be set before the commit below writes the road.
        manager->vertical() = kvon::DesignGeom::VProfile({{0, 10, 0}, {60, 12, 10}, {250, 11, 0}});
        manager->designSpeeds().setSpeed(10, 50);
        manager->designSpeeds().setSpeed(70, 70);
        road = controller.commitDesignGeometry();
        ASSERT_TRUE(road.isValid());
        const auto loaded = drawtooltestsupport::loadSettings(
            model->Db(), modelDir.filePath("DesignRoad.json"),
            QByteArray(R"({"Tool": {"GeometryType": "LineString", "ConstraintBased": true,
                "MarkupStyle": {"BaseAssetType": "DesignRoad"}}})"));
        ASSERT_TRUE(loaded);
        // The class ID is narrowed to 16 bits to match the map's key, and appending keeps any
        // settings already listed for that class.
        settings[uint16_t(loaded->classID())].push_back(loaded);
        // Closes the drawing as its own undo step, so edits made by a test are not merged with the
        // road's creation.
        doc->UndoCheckpoint(QStringLiteral("New feature"), kvon::UndoType_Default);
    }

    // An instanced assembly style makes the road a component road.
    void makeComponentRoad()
    {
        // Call this before edit(), which reads the row afresh each time; a gizmo that is already
        // open was made from the earlier row.
        kvon::CityObject row(model->Db(), road.classID);
        ASSERT_TRUE(row.queryID(road.featureID));
        row.set(kvon::CityFeature::_ManualStyle(), fdo::Value(std::wstring(L"{5b0c2f1e-0000-4000-8000-00000000b001}")));
        ASSERT_TRUE(row.update());
    }

    // What the edit tool gets from the road class's handler for a row.
    kvon::EditGizmoBase* edit(const kvon::ClassFeatureID& id)
    {
        // Gizmos from an earlier call are finished first, so that FindEditGizmo() below does not
        // pick up an old one.
        tool->MarkGizmosDone();
        edittoolsupport::settle(doc, *tool);
        const auto creator = kvon::EditToolHandler::Creators.find(kvon::ClassType_Road);
        EXPECT_NE(creator, kvon::EditToolHandler::Creators.end()) << "registered when the plug-in loads";
        // EXPECT records the failure but carries on, and ASSERT cannot be used in a function that
        // returns a value, so this return keeps the end iterator from being dereferenced.
        if (creator == kvon::EditToolHandler::Creators.end())
            return nullptr;
        handler = creator->second(tool.get());
        kvon::CityObject row(model->Db(), id.classID);
        EXPECT_TRUE(row.queryID(id.featureID));
        if (!handler->addFeatureEditGizmos(row, tool->localEditCS(), kvon::ObjectInfo(id)))
            return nullptr;
        return tool->FindEditGizmo();
    }
    kvon::DesignGeometryEditGizmo* editRoad()
    {
        // Null both when edit() gave nothing and when the gizmo is of another type. Don't keep the
        // pointer past the next edit(), which finishes the current gizmos.
        return dynamic_cast<kvon::DesignGeometryEditGizmo*>(edit(road));
    }
    // The active cross-section grip (kind 0 too) is not one of these.
    static std::shared_ptr<kvon::DesignGeometryGrips> setOfKind(const kvon::DesignGeometryEditGizmo& gizmo, int kind)
    {
        // The first match wins, and null means there was none, so callers have to test the result.
        for (const auto& set : gizmo.gripSets())
            if (set->geometryKind() == kind && !std::dynamic_pointer_cast<kvon::ActiveCrossSectionGrip>(set))
                return set;
        return nullptr;
    }
    Context* context() const { return Context::GetInteractionContext(); }
    kvon::Vec3d local(double x, double y) const
    {
        // Takes distances from the road's start: local(150, 0) converts the world point (kX + 150,
        // kY, 0), the corner as drawn.
        return tool->world2LocalEditCS_D(Vec3d(dglevelground::kX + x, dglevelground::kY + y, 0));
    }
    Vec3d storedPI() const
    {
        // A new featurizer loads the road from the database, so edits still held only by an open
        // gizmo do not show here.
        kvon::DesignGeometryFeaturizerBase reader(model->Db());
        Vec3d pi;
        EXPECT_TRUE(reader.initializeDesignGeometry(road));
        if (const auto geometry = reader.getDesignGeometry())
            geometry->getControlPoint(kvon::CONTROL_POINT_ID(1, 3, true, 0.0), pi);
        return pi;
    }

    // Drags the gizmo's PI grip 20 px to the right with the mouse, as the
    // user does; false when the gizmo has no PI grip.
    bool dragPI(const kvon::DesignGeometryEditGizmo& gizmo)
    {
        const auto horizontal = setOfKind(gizmo, 1);
        std::shared_ptr<kvon::ConstraintGripGizmo> pi;
        // A missing grip set ends the loop at once and leaves pi null. The road has one corner, so
        // at most one grip is expected to match.
        for (unsigned i = 0; horizontal && i < horizontal->getGripCount(); ++i)
            if (horizontal->getGrip(i)->getGripType() == kvon::DesignGeom::eGripType::PointOfIntersection)
                pi = horizontal->getGrip(i);
        Vec3d p;
        if (!pi || !pi->getControlPoint(p))
            return false;
        // Projected once, before the press, because the grip may move during the drag. With a
        // press at x = 400 the moves go to 410 and 420, and the release is at 420 too, so letting
        // go adds no further movement.
        const Vec3d screen = tool->localEdit2Screen_D(Vec3d(p.x, p.y, pi->Elevation() + 0.5));
        const QPointF from(screen.x, screen.y);
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseMove, from + QPointF(10, 0));
        mouse(QEvent::MouseMove, from + QPointF(20, 0));
        mouse(QEvent::MouseButtonRelease, from + QPointF(20, 0));
        edittoolsupport::settle(doc, *tool);
        // True means that the events were sent, not that the PI moved; compare storedPI() before
        // and after to learn that.
        return true;
    }

    // Set by edit() and kept here so that the handler outlives that call while its gizmos are in
    // use.
    std::shared_ptr<kvon::EditToolHandler> handler;
    // The left button as the edit tool gets it from the view.
    void mouse(QEvent::Type type, const QPointF& at)
    {
        // Follows Qt's rules: a move names no button but lists the left one as held, while a
        // release names the left button and no longer lists it as held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, at, button, held, Qt::NoModifier);
        // The tool is called directly, not through Qt's event queue, so each event has been
        // handled when this returns. Any type other than press or release is treated as a move.
        if (type == QEvent::MouseButtonPress)
            tool->OnMouseButtonDown(&event);
        else if (type == QEvent::MouseButtonRelease)
            tool->OnMouseButtonUp(&event);
        else
            tool->OnMousePosition(&event);
    }
    void setCdg(bool on)
    {
        // Uses the same feature name and 0 as the clearing call in TearDown; the two must stay
        // alike or the override would remain.
        kvon::FeatureToggles::instance().setEnabled(kvon::FeatureToggles::featureName<kvon::FeatureToggles::CDG>(), 0,
                                                    on);
    }
    static std::string domText(const kvon::Gizmo3D& gizmo)
    {
        // Keeps only the name and type of an element and drops its position and object info, so
        // those two cannot make compared texts differ.
        const auto element = [](const kvon::Vec3f&, const std::string& name, const std::string& type,
                                const kvon::ObjectInfo*) {
            kvon::Dom out = kvon::Dom::Object();
            out["name"] = name;
            out["type"] = type;
            return out;
        };
        return gizmo.GetDom(element, "gizmo", false).ToJson();
    }

    // Set when drawRoad() commits; makeComponentRoad(), editRoad() and storedPI() all depend on
    // it.
    kvon::ClassFeatureID road;
};

} // namespace roadeditfixture
