#pragma once

// A component road drawn into a model as the road tool draws one: the
// shipped "Two Lane Urban" assembly (3.5 m lanes at 2 %, a curb and gutter
// whose gutter drops 0.03 m over 0.45 m to the curb face, 1.8 m sidewalks)
// east 400 m from (500100, 5500200) and then north, round a 200 m curve
// turning left at 80 km/h, with its superelevation applied; up 2 % to a
// crest at 0.3 of its length, down 2 % to a sag at 0.67, up again.

#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/Superelevation.h>
#include <Oriv_RoadsApp/RoadAlignmentFeaturizer.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace water_test {

constexpr double CurvedStreetRadius = 200.0;

struct CurvedComponentStreet {
    kvon::ClassFeatureID definition; // the road's constrained definition
    double start = 0.0;              // its first station
};

// Needs the road model factory registered and a cache session `ctx` on `db`.
inline void drawCurvedComponentStreet(kvon::Database& db, int64_t ctx, CurvedComponentStreet& street)
{
    QFile file(QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY "/Styles/Component/Two Lane Urban.PraxItem"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    bool ok = false;
    const kvon::Dom item = kvon::Dom::FromJson(file.readAll().toStdString(), &ok);
    ASSERT_TRUE(ok);
    const kvon::ClassID roads = db.GetClassID(L"Road");
    ASSERT_GE(roads, 0);
    auto featurizer = std::make_unique<kvon::RoadAlignmentFeaturizer>(&db);
    featurizer->setOverrideStyle(L"Component/Two Lane Urban");
    featurizer->setAssemblyReferences(item["EmbeddedData"]["references"]);
    featurizer->setName(L"Curve Street");
    kvon::DesignGeometry::DrawToolController controller(std::move(featurizer));
    ASSERT_TRUE(controller.initialize({kvon::Vec3d(500100, 5500200, 0), kvon::Vec3d()}, roads));
    ASSERT_TRUE(controller.addPoint(kvon::Vec3d(400, 0, 0)));
    ASSERT_TRUE(controller.addPoint(kvon::Vec3d(400, 400, 0)));
    const auto manager = controller.designGeometry()->getConstraintManager();
    kvon::DesignGeom::CurveValues curve = manager->horizontal().curveValues(1);
    curve.radius = CurvedStreetRadius;
    ASSERT_EQ(manager->horizontal().setPICurveValues(1, curve), kvon::DesignGeom::StatusCode::Ok);
    manager->designSpeeds().setSpeed(0, 80);
    const double start = manager->horizontal().startStation(), length = manager->horizontal().length();
    const double crest = 0.3 * length, sag = 0.67 * length;
    manager->vertical() =
        kvon::DesignGeom::VProfile({{start, 100.0, 0.0},
                                    {start + crest, 100.0 + 0.02 * crest, 40.0},
                                    {start + sag, 100.0 + 0.02 * (2 * crest - sag), 40.0},
                                    {start + length, 100.0 + 0.02 * (2 * crest - 2 * sag + length), 0.0}});
    const kvon::ClassFeatureID row = controller.commitDesignGeometry();
    ASSERT_TRUE(row.isValid());
    street.definition = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(&db, row);
    street.start = start;
    const auto road = kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IRoadModel>(
        ctx, street.definition);
    ASSERT_TRUE(road && road->isComponentRoad());
    const auto superelevation = road->superelevation();
    ASSERT_TRUE(superelevation && superelevation->apply());
    ASSERT_TRUE(road->getFeatureUpdate()->commit());
}

} // namespace water_test
