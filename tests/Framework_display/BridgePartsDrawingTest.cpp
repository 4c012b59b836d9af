// A bridge made by the bridge services on a design road is drawn part by
// part in the 3-D view, and a pick on its pier or its deck answers that
// part's row. Needs an X server with OpenGL (label "display").

#include <Framework/Services/BridgeServicesImpl.h>

#include <Oriv_Data/Layer.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Generator/BridgePartMesher.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Image/IImage.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/OffscreenRenderer.h>

#include <common/BridgeStructuresModel.h>
#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace kvon;
using oriv::test::BridgeStructuresModel;

TEST(BridgePartsDrawing, APierAndTheDeckAreDrawnAndPickedAsTheirRows)
{
    oriv::test::app();
    BridgeStructuresModel model(true);
    ASSERT_TRUE(model.road.isValid()) << model.error.toStdString();
    model.addPartClasses();
    const auto road = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(model.ctx, model.road);
    ASSERT_TRUE(road && road->getDesignGeometry());
    // The road 40 m up, over ground at about 28 m under the pier.
    road->getDesignGeometry()->getConstraintManager()->vertical() = DesignGeom::VProfile({{0, 40, 0}, {100, 40, 0}});
    const BridgeServicesImpl service;
    const auto bridge = service.createBridge(model.road, model.ctx, nullptr, nullptr, 20, 90);
    ASSERT_TRUE(bridge);
    ASSERT_TRUE(model.db->CommitChanges("Create bridge", 0));
    ASSERT_EQ(bridge->piers().size(), 1u);
    const auto pier = bridge->piers()[0];
    const auto deck = bridge->deck();
    ASSERT_TRUE(deck);
    const Vec3d cap = pier->points().at(0);
    const double column = pier->dimension(L"Height");
    ASSERT_GT(column, 5.0);
    const double midColumn = cap.z - 2.0 - column / 2;

    BrivoGraphicsContext gc;
    ASSERT_TRUE(gc.offscreenRenderer()->isAvailable()) << "no OpenGL 3.3: run under xvfb-run";
    gc.setSize(800, 600);
    auto generator = std::make_shared<TileMeshGenerator>(model.db.get());
    generator->setPartMesher(std::make_shared<BridgePartMesher>());
    gc.setTileMeshSource(generator);
    for (const Layer& layer : Layer::GetLayers(model.db.get()))
        gc.LoadTileCache(std::make_shared<const TileSetInfo>(layer.getID(), layer.getName(), layer.getClassIDs(),
                                                             layer.isGround(), nullptr),
                         L"");
    const auto pickAt = [&](const Vec3d& eye, const Vec3d& target, const Vec3d& point) {
        gc.setViewPoint(ViewPoint(eye, target, Vec3d(0, 0, 1)));
        EXPECT_TRUE(oriv::test::waitFor([&] { return gc.pendingTileMeshes() == 0; }));
        const Vec3d s = gc.world2Screen(point);
        ObjectInfo object;
        Vec3d world;
        EXPECT_TRUE(gc.hitTest(Vec2i(int(std::floor(s.x)), int(std::floor(s.y))), -1, &world, &object));
        return std::make_pair(object, world);
    };

    // From the side, level with the middle of the column.
    const Vec3d columnMid(cap.x, cap.y, midColumn);
    const auto [pierHit, pierWorld] = pickAt(columnMid + Vec3d(0, -80, 0), columnMid, columnMid);
    EXPECT_EQ(pierHit, ObjectInfo(pier->id().classID, pier->id().featureID));
    EXPECT_EQ(model.db->GetClassType(pierHit.classID()), ClassType_Pier);
    EXPECT_NEAR(pierWorld.y, cap.y - 1.0, 0.05) << "on the round column's face";
    const auto picked = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeModelComponent>(
        model.ctx, ClassFeatureID(pierHit.classID(), pierHit.featureID()));
    ASSERT_TRUE(picked && picked->bridgeModel());
    EXPECT_EQ(picked->bridgeModel()->id(), bridge->id());

    // The deck's edge at its middle, as wide as the road and 2 % down, from
    // the side.
    const Vec3d deckMid = deck->points().at(deck->points().size() / 2);
    const double half = deck->dimension(L"Width") / 2;
    ASSERT_GT(half, 1.0);
    const Vec3d edge(deckMid.x, deckMid.y - half, deckMid.z - 0.02 * half - 0.15);
    const auto [deckHit, deckWorld] = pickAt(edge + Vec3d(0, -60, 0), edge, edge);
    EXPECT_EQ(deckHit, ObjectInfo(deck->id().classID, deck->id().featureID));
    EXPECT_NEAR(deckWorld.y, edge.y, 0.05);
}
