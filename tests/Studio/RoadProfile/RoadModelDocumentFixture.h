#pragma once

// A studio window with a model file holding one design road with a
// profile, opened and made the active road; the interaction context's
// design-geometry announcements are recorded.

#include "../StudioDocumentFixture.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Road.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_ModelCore/IProfileGeomManip.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>

#include <QSettings>

#include <memory>
#include <vector>

namespace roadprofiletest {

using kvon::ClassFeatureID;
using kvon::Vec3d;
using kvon::AppLayer::InteractionContext;

class RoadModelDocumentFixture : public studiodoctest::MainWindowDocumentFixture {
protected:
    void SetUp() override
    {
        MainWindowDocumentFixture::SetUp();
        if (HasFatalFailure())
            return;
        app->UserSettings()->remove(QStringLiteral("RoadProfile"));
        writeRoad();
        if (HasFatalFailure())
            return;
        const QString path = QString::fromStdWString(modelPath());
        StudioMainWindow::SetOpenFileQuestion([path](QWidget*, const QString&, const QString&, const QString&) {
            return path;
        });
        window->ShowFileOpen();
        ASSERT_TRUE(app->IsActiveDocument(path));
        view = app->ActiveDocumentView();
        ASSERT_NE(view, nullptr);
        context = view->Document()->GetInteractionContext();
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(context->activateRoadModel(view->Db(), definition, false));
        road = context->activeRoadModel().lock();
        ASSERT_TRUE(road && road->getProfileManip());
        events.add(context->DesignGeometryModified.connect(
            [this](InteractionContext::eSourceOfChange source, int type, ClassFeatureID id, bool commit) {
                modified.push_back({int(source), type, id, commit});
            }));
    }
    void TearDown() override
    {
        signals::disconnect_all(events, true);
        road.reset();
        MainWindowDocumentFixture::TearDown();
    }

    // A three-point road (two tangents joined by an arc) with PVIs at
    // stations 0, 100 (a 40 m curve) and 200.
    void writeRoad()
    {
        ASSERT_TRUE(roadModel.created) << roadModel.error.toStdString();
        QString error;
        // A model of its own in another coordinate system, else the sample.
        std::unique_ptr<kvon::Database> db = coordinateSystem.empty()
                                                 ? roadModel.open()
                                                 : kvon::Database::Create(modelPath(), coordinateSystem, &error);
        ASSERT_TRUE(db) << roadModel.error.toStdString() << error.toStdString();
        if (slope) {
            ASSERT_NO_FATAL_FAILURE(addSlope(*db));
        }
        db->AddClass(L"DesignRoad", 205,
                     {{kvon::CityObject::_Name(), fdo::DataType_String},
                      {kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                      {kvon::CityObject::_ParentTable(), fdo::DataType_String},
                      {kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                      {kvon::Road::_Function(), fdo::DataType_String}},
                     &error);
        kvon::DesignGeometry::DrawToolController controller(
            std::make_unique<kvon::DesignGeometryFeaturizerBase>(db.get()));
        ASSERT_TRUE(controller.initialize({Vec3d(500050, 5500050, 0), Vec3d()},
                                          static_cast<short>(db->GetClassID(L"DesignRoad"))));
        ASSERT_TRUE(controller.addPoint(Vec3d(150, 0, 0)));
        ASSERT_TRUE(controller.addPoint(Vec3d(150, 150, 0)));
        const auto manager = controller.designGeometry()->getConstraintManager();
        ASSERT_GE(manager->horizontal().length(), 200.0);
        manager->vertical() = kvon::DesignGeom::VProfile({{0, 10, 0}, {100, 14, 40}, {200, 12, 0}});
        const ClassFeatureID feature = controller.commitDesignGeometry();
        ASSERT_TRUE(feature.isValid());
        roadFeature = feature;
        kvon::CityObject rows(db.get(), feature.classID);
        ASSERT_TRUE(rows.queryID(feature.featureID));
        rows.set(kvon::CityObject::_Name(), fdo::Value(std::wstring(L"Ridge Road")));
        ASSERT_TRUE(rows.update());
        definition = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db.get(), feature);
        ASSERT_TRUE(definition.isValid());
    }

    // Rises 5 % northwards from 50 m, a node every 10 m over 400 m.
    static void addSlope(kvon::Database& db)
    {
        QString error;
        const kvon::ClassID grid = db.AddClass(L"Slope", kvon::TileMeshGenerator::ElevationGridType,
                                               {{L"Elevation", fdo::DataType_Double}}, &error);
        ASSERT_GE(grid, 0) << error.toStdString();
        kvon::CityObject nodes(&db, grid);
        for (int i = 0; i <= 40; ++i)
            for (int j = 0; j <= 40; ++j) {
                kvon::GeometryBuffer g(1, kvon::GeometryBuffer::Dim_XYZ, false);
                g.SetGeometryType(kvon::GeometryBuffer::GT_Point);
                g.MoveTo(500000.0 + 10.0 * i, 5500000.0 + 10.0 * j, 0.0);
                nodes.setGeometryBuffer(g);
                nodes.set(L"Elevation", 50.0 + 0.5 * j);
                ASSERT_GT(nodes.insert(), 0);
                nodes.clearPending();
            }
    }

    double pviElevation(unsigned index) const
    {
        double station = 0.0, elevation = 0.0;
        road->getProfileManip()->getPVIStationElevation(index, station, elevation);
        return elevation;
    }
    // The profile as the model file holds it.
    std::vector<kvon::DesignGeom::PVI> storedPvis() const
    {
        kvon::DesignGeometryFeaturizerBase reader(view->Db());
        EXPECT_TRUE(reader.initializeDesignGeometry(roadFeature));
        const auto geometry = reader.getDesignGeometry();
        return geometry ? geometry->getConstraintManager()->vertical().pvis() : std::vector<kvon::DesignGeom::PVI>();
    }
    struct Modified {
        int source, type;
        ClassFeatureID id;
        bool commit;
    };
    std::wstring modelPath() const
    {
        return coordinateSystem.empty() ? roadModel.dbPath : roadModel.dir.filePath(QStringLiteral("Own.sqlite")).toStdWString();
    }

    oriv::test::SampleModelDir roadModel;
    // Set before SetUp for a model in that system (its heights in its unit).
    std::wstring coordinateSystem;
    // Set before SetUp for a model whose ground is a sloped grid of points.
    bool slope = false;
    ClassFeatureID definition;
    ClassFeatureID roadFeature;
    kvon::KvonView* view = nullptr;
    InteractionContext* context = nullptr;
    std::shared_ptr<kvon::ModelCore::IRoadModel> road;
    signals::connections events;
    std::vector<Modified> modified;
};

} // namespace roadprofiletest
