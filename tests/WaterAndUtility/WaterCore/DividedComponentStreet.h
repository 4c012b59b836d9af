#pragma once

#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_RoadsApp/RoadAlignmentFeaturizer.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace water_test {

// A divided street due east from `origin`, 300 m, down 1 % to a sag at its
// middle and up again. A raised median: a 2 m sloped fill at the curbs'
// top, and either side of it a curb and gutter facing out to the lanes
// (each set on the other side's hand, so that its gutter lies outward);
// then per side a 3.5 m lane from 1.6 m, a curb and gutter and a sidewalk:
// the gutters' curb faces at 1.15 m and 5.55 m either side. Needs the road
// model factory registered and a cache session `ctx` on `db`.
inline std::shared_ptr<const kvon::ModelCore::IRoadModel> drawDividedStreet(
    kvon::Database& db, int64_t ctx, double& start, double& length,
    const kvon::Vec3d& origin = kvon::Vec3d(500100, 5500200, 0))
{
    const std::string references = R"([
        {"definition": "ComponentDefinition/Sloped Median", "side": "right", "offset": -1.0, "elevation": 0.12,
         "attributes": {"width": 2.0}, "name": "Median", "id": 0},
        {"definition": "ComponentDefinition/Curb & Gutter", "side": "right", "offset": -1.6, "elevation": 0.0,
         "name": "Median Left Curb", "id": 0},
        {"definition": "ComponentDefinition/Curb & Gutter", "side": "left", "offset": -1.6, "elevation": 0.0,
         "name": "Median Right Curb", "id": 0},
        {"definition": "ComponentDefinition/Lane", "side": "left", "offset": 1.6, "elevation": 0.0, "name": "Lane",
         "id": 0},
        {"definition": "ComponentDefinition/Curb & Gutter", "side": "left", "name": "Curb", "id": 0},
        {"definition": "ComponentDefinition/Sidewalk", "side": "left", "name": "Sidewalk", "id": 0},
        {"definition": "ComponentDefinition/Lane", "side": "right", "offset": 1.6, "elevation": 0.0, "name": "Lane",
         "id": 0},
        {"definition": "ComponentDefinition/Curb & Gutter", "side": "right", "name": "Curb", "id": 0},
        {"definition": "ComponentDefinition/Sidewalk", "side": "right", "name": "Sidewalk", "id": 0}])";
    bool ok = false;
    const kvon::Dom parsed = kvon::Dom::FromJson(references, &ok);
    EXPECT_TRUE(ok);
    auto featurizer = std::make_unique<kvon::RoadAlignmentFeaturizer>(&db);
    featurizer->setOverrideStyle(L"Component/Two Lane Urban");
    featurizer->setAssemblyReferences(parsed);
    featurizer->setName(L"Divided Street");
    kvon::DesignGeometry::DrawToolController controller(std::move(featurizer));
    if (!controller.initialize({origin, kvon::Vec3d()}, db.GetClassID(L"Road"))
        || !controller.addPoint(kvon::Vec3d(300, 0, 0)))
        return nullptr;
    const auto manager = controller.designGeometry()->getConstraintManager();
    start = manager->horizontal().startStation();
    length = manager->horizontal().length();
    manager->vertical() = kvon::DesignGeom::VProfile(
        {{start, 100.0, 0.0}, {start + 0.5 * length, 100.0 - 0.005 * length, 40.0}, {start + length, 100.0, 0.0}});
    const kvon::ClassFeatureID row = controller.commitDesignGeometry();
    if (!row.isValid())
        return nullptr;
    return kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IRoadModel>(
        ctx, kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(&db, row));
}

} // namespace water_test
