// A component range grip on a straight path along x (station = x) whose
// commits the test accepts or refuses: typed stations, their refusal and
// the grip's place, size and toolbar fields.

#include "DesignGeometryEditFixture.h"

#include <Framework/Tools/DrawTools/DesignGeometry/ComponentRangeGripBase.h>

#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_UiComponents/StationMiniToolBarEdit.h>

#include <gtest/gtest.h>

#include <vector>

namespace crgtest {

using Location = kvon::IComponentRangeGrip::PathLocationData;

// Stations 0 to 100 along x; the range starts at 0, so a location's
// length is its station.
class StraightPath : public kvon::IComponentRangeGrip {
public:
    bool locatePoint(void*, const kvon::Vec3d& p, Location& l) override { return locateStation(nullptr, p.x, 0, l); }
    bool locateStation(void*, double station, double side, Location& l) override
    {
        if (station < 0.0 || station > 100.0)
            return false;
        l.x = station;
        l.y = l.z = 0.0;
        l.dx = 1.0;
        l.dy = 0.0;
        l.station = l.length = station;
        l.sideOffset = side;
        return true;
    }
    bool snapLocation(void*, Location&) override { return true; }
    bool applyLocation(void*, const Location&) override { return true; }
    bool commitLocation(void*, const Location& l, bool typed) override
    {
        commits.push_back(l.station);
        lastTyped = typed;
        return accept;
    }
    bool gripMatrix(void*, const Location&, kvon::Mat4f& m) override
    {
        m = kvon::Mat4f::identity();
        return true;
    }
    bool setSelected(void*, bool) override { return true; }
    bool setDragging(void*, bool) override { return true; }
    bool stationForLength(void*, double length, Location& l) override { return locateStation(nullptr, length, 0, l); }
    bool lengthForStation(void*, double station, Location& l) override { return locateStation(nullptr, station, 0, l); }
    bool alignTargets(void*, std::vector<std::pair<std::wstring, double>>&) override { return false; }

    bool accept = true;
    bool lastTyped = false;
    std::vector<double> commits;
};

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
