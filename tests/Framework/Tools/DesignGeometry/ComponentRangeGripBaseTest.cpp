// A component range grip on a straight path along x (station = x) whose
// commits the test accepts or refuses: typed stations, their refusal and
// the grip's place, size and toolbar fields.

#include "DesignGeometryEditFixture.h"
#include "StraightRangePath.h"

#include <Framework/Tools/DrawTools/DesignGeometry/ComponentRangeGripBase.h>

#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_UiComponents/StationMiniToolBarEdit.h>

#include <gtest/gtest.h>

#include <vector>

namespace crgtest {

class Grip : public kvon::ComponentRangeGripBase {
public:
    using ComponentRangeGripBase::ComponentRangeGripBase;
    using ComponentRangeGripBase::UpdateValues;
};

class ComponentRangeGripBaseTest : public dgeditfixture::DesignGeometryEditFixture {
protected:
    std::unique_ptr<Grip> make(kvon::IComponentRangeGrip::MTBOptions options = {})
    {
        return std::make_unique<Grip>(tool.get(), tool->localEditCS(), &path,
                                      std::make_pair(kvon::Vec3d(20, 0, 0), 20.0), std::make_shared<int>(7), options);
    }
    StraightPath path;
};

} // namespace crgtest

using crgtest::ComponentRangeGripBaseTest;

TEST(ComponentRangeGripGeometry, SizeAndPlace)
{
    using G = kvon::ComponentRangeGripBase;
    for (const auto& [scale, factor] : {std::pair{1.0f, 1.0f}, {2.0f, 1.0f}, {2.5f, 1.0f}, {5.0f, 2.0f}})
        EXPECT_FLOAT_EQ(G::scaleFactor(scale), factor) << scale;
    G::PathLocationData l;
    l.x = 3;
    l.y = 4;
    l.dx = 0;
    l.dy = 2;
    l.sideOffset = 1.5;
    const kvon::Vec3d p = G::getGripLocalPos(l);
    EXPECT_DOUBLE_EQ(p.x, 4.5) << "right of a path heading north is east";
    EXPECT_DOUBLE_EQ(p.y, 4.0);
}

// A typed station is located and committed as typed; one the path cannot
// locate changes nothing; a refused commit puts the grip back.
TEST_F(ComponentRangeGripBaseTest, ATypedStationCommitsOrPutsTheGripBack)
{
    auto grip = make();
    EXPECT_DOUBLE_EQ(grip->location().station, 20.0);
    ASSERT_TRUE(grip->setToStation(35.0));
    EXPECT_EQ(path.commits, std::vector<double>{35.0});
    EXPECT_TRUE(path.lastTyped);
    EXPECT_DOUBLE_EQ(grip->initialStation(), 35.0);

    EXPECT_FALSE(grip->setToStation(150.0)) << "off the path";
    EXPECT_EQ(path.commits.size(), 1u);
    EXPECT_DOUBLE_EQ(grip->location().station, 35.0);

    path.accept = false;
    EXPECT_TRUE(grip->setToStation(60.0));
    EXPECT_EQ(path.commits.size(), 2u);
    EXPECT_DOUBLE_EQ(grip->location().station, 35.0) << "back where it was committed";
    EXPECT_DOUBLE_EQ(grip->location().x, 35.0);
}

// The toolbar's station field: typing the station shown commits nothing, a
// typed length only fills the station field, Return with a new station commits.
TEST_F(ComponentRangeGripBaseTest, TheToolbarFieldsFollowEachOtherAndOnlyANewStationCommits)
{
    kvon::IComponentRangeGrip::MTBOptions options;
    options.showStation = true;
    options.showLength = true;
    auto grip = make(options);
    grip->SetSelected(true);
    ASSERT_TRUE(grip->stationEdit() && grip->lengthEdit());
    EXPECT_DOUBLE_EQ(grip->stationEdit()->getValue(), 20.0);

    EXPECT_FALSE(grip->UpdateValues()) << "the station shown";
    grip->lengthEdit()->setValue(42.0);
    grip->syncStation();
    EXPECT_NEAR(grip->stationEdit()->getValue(), 42.0, 1e-6);
    EXPECT_TRUE(path.commits.empty()) << "a length never commits by itself";
    EXPECT_TRUE(grip->UpdateValues());
    ASSERT_EQ(path.commits.size(), 1u);
    EXPECT_NEAR(path.commits[0], 42.0, 1e-6);
    grip->SetSelected(false);
}
