// The grading and lane rows of the road stack's view model on a stored
// design road 5 m over flat ground (both sides in fill): what the rows
// show and refuse, what they write into the road's grading and lane zones,
// and, once the road is stored, the ground its gradings lay.

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Road.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IZoneReader.h>
#include <Oriv_ModelCore/RoadGradingZones.h>
#include <Oriv_Platform/RoadComponentFeaturePartID.h>
#include <Oriv_RoadsApp/RoadViewModels/RoadAttributesViewModel.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>
#include <Oriv_TransportationModel/RoadSideGradings.h>

#include "common/TileMeshModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace roadgradingrowstest {

using kvon::Dom;
using kvon::Vec3d;
using VM = kvon::RoadViewModels::RoadAttributesViewModel;
using oriv::test::TileMeshModel;
namespace MC = kvon::ModelCore;

class RoadGradingRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m.db) << m.error.toStdString();
        m.addElevationGrid([](double, double) { return 20.0; });
        roads = m.addClass(L"Road", kvon::ClassType_Road,
                           {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                            {kvon::CityObject::_ParentTable(), fdo::DataType_String}});
        ASSERT_GE(roads, 0) << m.error.toStdString();
        ASSERT_TRUE(m.db->CommitChanges("Survey", 0));
        kvon::DesignRoadModel::RegisterRoadModelFactory();
        ctx = MC::CacheManager::GenerateContext(m.db.get());
        MC::CacheManager::Instance()->registerSession(ctx, m.db.get());
        // Along y = 50 from x = 10 to 90, 5 m over the ground.
        kvon::DesignGeometry::DrawToolController controller(
            std::make_unique<kvon::DesignGeometryFeaturizerBase>(m.db.get()));
        ASSERT_TRUE(controller.initialize({Vec3d(TileMeshModel::X0 + 10, TileMeshModel::Y0 + 50, 0), Vec3d()}, roads));
        ASSERT_TRUE(controller.addPoint(Vec3d(80, 0, 0)));
        controller.featurizer()->designGeometry()->getConstraintManager()->vertical() =
            kvon::DesignGeom::VProfile({{0.0, 25.0, 0.0}, {80.0, 25.0, 0.0}});
        roadRow = controller.commitDesignGeometry();
        ASSERT_TRUE(roadRow.isValid());
        ASSERT_TRUE(m.db->CommitChanges("New feature", 0));
        definition = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(m.db.get(), roadRow);
        ASSERT_TRUE(definition.isValid());
        road = MC::CacheManager::Instance()->getFeatureAs<MC::IRoadModel>(ctx, definition);
        ASSERT_TRUE(road && road->zoneReader());
    }
    void TearDown() override
    {
        road.reset();
        MC::CacheManager::Instance()->unregisterSession(ctx);
        kvon::DesignRoadModel::UnregisterRoadModelFactory();
    }

    std::unique_ptr<VM> viewModel(const std::wstring& mode, int64_t zone)
    {
        auto vm = std::make_unique<VM>(ctx, definition, mode, 0, zone);
        vm->useRoadModel(road);
        vm->refreshProperties();
        vm->propertyEdited.connect([this](const auto&, const std::string& key, const Dom&, bool commit) {
            edits.push_back(key + (commit ? " commit" : ""));
        });
        return vm;
    }
    // The grading component stored for a side's first zone.
    Dom stored(int side) const
    {
        Dom value;
        road->zoneReader()->zoneValue(MC::roadGradingSideProperty(side), 0, value);
        return value;
    }
    int64_t sidePart(int side) const
    {
        return MC::roadGradingPartOfKey(side, {MC::roadGradingSideProperty(side), L"0"});
    }
    // The road stored as a tool stores it, and the ground it grades.
    void store()
    {
        ASSERT_TRUE(road->getFeatureUpdate() && road->getFeatureUpdate()->commit());
        ASSERT_TRUE(m.db->CommitChanges("Edit road", 0));
    }
    double graded(double x, double y) const
    {
        const kvon::TerrainAPI terrain(m.db.get());
        Vec3d p(TileMeshModel::X0 + x, TileMeshModel::Y0 + y, -999.0);
        return terrain.fitElevation(p, kvon::TerrainType_Graded) ? p.z : NAN;
    }

    TileMeshModel m;
    kvon::ClassID roads = -1;
    int64_t ctx = 0;
    kvon::ClassFeatureID roadRow, definition;
    std::shared_ptr<MC::IRoadModel> road;
    std::vector<std::string> edits;
};

// Grading mode with no zone picked edits the road's grading as a whole:
// both sides. Edge 24.93 (the crossfall over 3.5 m); the fill slope from it
// meets the ground 20 where 4.93 / slope out, within the limit.
TEST_F(RoadGradingRowsTest, TheRoadsGradingRowsSetBothSidesAndTheStoredRoadGradesByThem)
{
    const auto vm = viewModel(kvon::Road::_GradingData(), 0);
    EXPECT_EQ(vm->getPropertyValue(VM::GradingMethod).asString(), VM::GradingMethodWidth);
    EXPECT_DOUBLE_EQ(vm->getPropertyValue(VM::GradingLimit).asDouble(), 10.0);
    EXPECT_FALSE(vm->getProperty(VM::GradingFillSlope)) << "a fixed width has no slopes";
    EXPECT_TRUE(vm->isFixedWidthGrading());
    EXPECT_FALSE(vm->getProperty(VM::WallThickness)) << "no wall";
    EXPECT_EQ(vm->toGradingSide(0), 2) << "the road as a whole";
    EXPECT_TRUE(vm->variousValueWithRoad().empty());

    ASSERT_TRUE(vm->setPropertyValue(VM::GradingMethod, Dom(std::string(VM::GradingMethodSlope))));
    EXPECT_NEAR(vm->getPropertyValue(VM::GradingFillSlope).asDouble(), 1.0 / 3.0, 1e-12);
    EXPECT_FALSE(vm->isFixedWidthGrading());
    vm->setPropertyValue(VM::GradingFillSlope, Dom(1.0));
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        EXPECT_EQ(stored(side)["gradingComponent"]["type"].asInt(0), 3);
        EXPECT_DOUBLE_EQ(stored(side)["gradingComponent"]["fillSlope"].asDouble(), 1.0);
        EXPECT_NEAR(stored(side)["gradingComponent"]["cutSlope"].asDouble(), 1.0 / 3.0, 1e-12);
    }
    EXPECT_EQ(edits, (std::vector<std::string>{"GradingMethod commit", "GradingFillSlope commit"}));

    // Refused: what the rows would not take stores nothing and shows the road's own.
    const struct {
        const char* key;
        Dom value;
    } refused[] = {
        {VM::GradingFillSlope, Dom(0.0)},      {VM::GradingCutSlope, Dom(-1.0)},
        {VM::GradingLimit, Dom(100.5)},        {VM::GradingMethod, Dom(std::string("Steep"))},
        {VM::GradingBenchingNumber, Dom(6)},   {VM::GradingBenchingNumber, Dom(1.5)},
        {VM::SublayersDepth, Dom(0.05)},       {VM::SublayersWidth, Dom(10.5)},
        {VM::GradingBenchingDirection, Dom(std::string("Up"))},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.key);
        const Dom before = vm->getPropertyValue(r.key);
        vm->setPropertyValue(r.key, r.value);
        EXPECT_EQ(vm->getPropertyValue(r.key).ToJson(), before.ToJson());
    }
    EXPECT_EQ(edits.size(), 2u);
    EXPECT_DOUBLE_EQ(stored(1)["gradingComponent"]["fillSlope"].asDouble(), 1.0);

    ASSERT_NO_FATAL_FAILURE(store());
    const double edge = 25.0 - kvon::RoadSideGradings::NormalCrossSlope * 3.5;
    for (double y : {50.0 - 3.5 - 2.0, 50.0 + 3.5 + 2.0})
        EXPECT_NEAR(graded(50, y), edge - 2.0, 1e-3) << "2 m down the 1:1 fill at y " << y;
    EXPECT_NEAR(graded(50, 50 - 3.5 - 6.0), 20.0, 1e-6) << "beyond the daylight 4.93 m out";
}

// A picked zone is edited alone: the right side steepened, the left kept.
// Its benching and sublayer values are kept with it; the lanes of the
// active lane zone widen the road.
TEST_F(RoadGradingRowsTest, APickedZoneAndTheActiveLaneZoneAreEditedAlone)
{
    {
        const auto whole = viewModel(kvon::Road::_GradingData(), 0);
        whole->setPropertyValue(VM::GradingMethod, Dom(std::string(VM::GradingMethodSlope)));
        whole->setPropertyValue(VM::GradingFillSlope, Dom(0.5));
    }
    const auto vm = viewModel(kvon::Road::_GradingData(), sidePart(1));
    EXPECT_DOUBLE_EQ(vm->getPropertyValue(VM::GradingFillSlope).asDouble(), 0.5);
    EXPECT_EQ(vm->getPropertyValue(VM::GradingBenchingNumber).asInt(-1), 0);
    vm->setPropertyValue(VM::GradingFillSlope, Dom(1.0));
    vm->setPropertyValue(VM::GradingBenchingNumber, Dom(2));
    vm->setPropertyValue(VM::GradingBenchingDirection, Dom(std::string(VM::GradingDirectionFill)));
    vm->setPropertyValue(VM::SublayersDepth, Dom(0.4));
    vm->setPropertyValue(VM::GradingCutMaterial, Dom(std::string("Material/Gravel")));
    EXPECT_DOUBLE_EQ(stored(0)["gradingComponent"]["fillSlope"].asDouble(), 0.5) << "the left side kept";
    const Dom right = stored(1);
    EXPECT_DOUBLE_EQ(right["gradingComponent"]["fillSlope"].asDouble(), 1.0);
    EXPECT_EQ(right["gradingComponent"]["cutMaterial"].asString(), "Material/Gravel");
    EXPECT_EQ(right["benching"]["number"].asInt(0), 2);
    EXPECT_EQ(right["benching"]["direction"].asString(), "Fill");
    EXPECT_DOUBLE_EQ(right["sublayers"]["depth"].asDouble(), 0.4);
    EXPECT_EQ(vm->toGradingSide(sidePart(1)), 1);
    EXPECT_EQ(vm->variousValueWithRoad(),
              (std::set<std::string>{VM::GradingCutMaterial, VM::GradingFillSlope}));
    // Shown again as stored, by a view model made anew.
    const auto again = viewModel(kvon::Road::_GradingData(), sidePart(1));
    EXPECT_EQ(again->getPropertyValue(VM::GradingBenchingNumber).asInt(0), 2);
    EXPECT_EQ(again->getPropertyValue(VM::GradingCutMaterial).asString(), "Material/Gravel");

    // A zone the road does not have shows and edits nothing, not the whole road.
    const auto gone = viewModel(kvon::Road::_GradingData(),
                                kvon::roadSideGradingFeaturePartID(2, L"GradingSideB/99", 0));
    EXPECT_FALSE(gone->getProperty(VM::GradingMethod));
    EXPECT_EQ(gone->toGradingSide(gone->getZoneIndex()), 0);

    // The lanes forward of the road's one lane zone: two.
    const auto lanes = viewModel(kvon::Road::_LanesForward(), 0);
    ASSERT_TRUE(lanes->getProperty(VM::ZoneValue));
    EXPECT_FALSE(lanes->getProperty(VM::ZoneValue)->isReadOnly());
    EXPECT_EQ(lanes->getPropertyValue(VM::ZoneValue).asInt(0), 1);
    lanes->setPropertyValue(VM::ZoneValue, Dom(17));
    EXPECT_EQ(lanes->getPropertyValue(VM::ZoneValue).asInt(0), 1) << "17 lanes refused";
    lanes->setPropertyValue(VM::ZoneValue, Dom(2));
    EXPECT_EQ(edits.back(), "ZoneValue commit");

    ASSERT_NO_FATAL_FAILURE(store());
    const double slope = kvon::RoadSideGradings::NormalCrossSlope;
    EXPECT_NEAR(graded(50, 50 - 5.0), 25.0 - slope * 5.0, 1e-3) << "on the road widened to its right";
    const double rightEdge = 25.0 - slope * 7.0, leftEdge = 25.0 - slope * 3.5;
    // Its two benches in the fill: their faces fall 1:2 (the rows' default
    // bench slope) for 5 m before the first bench, steeper slope or not.
    EXPECT_NEAR(graded(50, 50 - 7.0 - 2.0), rightEdge - 1.0, 1e-3) << "the right side's benched fill";
    EXPECT_NEAR(graded(50, 50 + 3.5 + 2.0), leftEdge - 1.0, 1e-3) << "the left side's 1:2 fill";
}

} // namespace roadgradingrowstest
