// A component range grip on a straight path along x (station = x) whose
// commits the test accepts or refuses: typed stations, their refusal and
// the grip's place, size and toolbar fields.

#include "DesignGeometryEditFixture.h"
#include "StraightRangePath.h"

#include <Framework/Tools/DrawTools/DesignGeometry/ComponentRangeGripBase.h>

#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Flarex/Label2D.h>
#include <Oriv_UiComponents/ExtendedComboBox.h>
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
                                      std::make_pair(path.origin + kvon::Vec3d(20, 0, 0), 20.0),
                                      std::make_shared<int>(7), options);
    }
    // The path along the ground in the middle of the view.
    void onTheGround()
    {
        path.origin = tool->world2LocalEditCS_D(kvon::Vec3d(dglevelground::kX - 20, dglevelground::kY, 0));
        path.origin.z = 0.0;
    }
    // On the grip's shape, where automation would press it.
    kvon::MouseEvent onGrip(const Grip& grip) const
    {
        kvon::Vec3f hot;
        grip.GetDom(
            [&](const kvon::Vec3f& local, const std::string&, const std::string&, const kvon::ObjectInfo*) {
                hot = local;
                return kvon::Dom();
            },
            std::string(), false);
        const kvon::Vec3d s = tool->localEdit2Screen_D(kvon::Vec3d(hot.x, hot.y, hot.z));
        kvon::MouseEvent e;
        e.x = float(s.x);
        e.y = float(s.y);
        e.button = e.buttons = Qt::LeftButton;
        return e;
    }
    kvon::MouseEvent at(double station, int button = Qt::LeftButton) const
    {
        const kvon::Vec3d s = tool->localEdit2Screen_D(path.origin + kvon::Vec3d(station, 0, 0));
        kvon::MouseEvent e;
        e.x = float(s.x);
        e.y = float(s.y);
        e.button = e.buttons = button;
        return e;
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

// Dragged along the path the grip follows the pointer and its release
// commits; a refused commit puts it back where the drag started; the
// right button does nothing.
TEST_F(ComponentRangeGripBaseTest, ADragCommitsOnReleaseOrReturnsTheGripWhereItStarted)
{
    onTheGround();
    auto grip = make();
    grip->onGizmoUpdate(0, 0, 0);
    EXPECT_FALSE(grip->OnMouseButtonDown(at(20, Qt::RightButton)));
    ASSERT_TRUE(grip->OnMouseButtonDown(onGrip(*grip)));
    EXPECT_TRUE(grip->isDragging());
    EXPECT_TRUE(grip->IsSelected());
    EXPECT_FALSE(grip->OnMouseButtonDown(at(20, Qt::RightButton))) << "the right button is not the grip's";
    EXPECT_TRUE(grip->IsSelected());
    EXPECT_TRUE(grip->OnMousePosition(at(30)));
    EXPECT_TRUE(grip->OnMousePosition(at(40)));
    EXPECT_NEAR(grip->location().station, 40.0, 0.5);
    EXPECT_TRUE(path.commits.empty()) << "nothing is committed while dragging";
    ASSERT_TRUE(grip->OnMouseButtonUp(at(40)));
    ASSERT_EQ(path.commits.size(), 1u);
    EXPECT_FALSE(path.lastTyped);
    EXPECT_NEAR(grip->initialStation(), 40.0, 0.5);

    path.accept = false;
    grip->onGizmoUpdate(0, 0, 0);
    const double started = grip->location().station;
    ASSERT_TRUE(grip->OnMouseButtonDown(onGrip(*grip)));
    grip->OnMousePosition(at(70));
    EXPECT_NEAR(grip->location().station, 70.0, 0.5);
    ASSERT_TRUE(grip->OnMouseButtonUp(at(70)));
    EXPECT_EQ(path.commits.size(), 2u);
    EXPECT_DOUBLE_EQ(grip->location().station, started) << "back where the drag started";
    EXPECT_FALSE(grip->OnMouseButtonUp(at(70))) << "no drag, nothing to release";

    // Its record is its shape's, named as asked.
    const kvon::Dom record = grip->GetDom(
        [](const kvon::Vec3f&, const std::string& name, const std::string& type, const kvon::ObjectInfo*) {
            kvon::Dom d = kvon::Dom::Object();
            d["name"] = name;
            d["type"] = type;
            return d;
        },
        "RangeGrip", false);
    EXPECT_EQ(record["name"].asString(), "RangeGrip");
    EXPECT_EQ(record["type"].asString(), "kvon::ComponentRangeGripBase");
}

// The "Align to:" list offers the path's stations after an empty entry; it
// is disabled while the grip sits on one; picking one moves the grip there.
// A station the path cannot locate shows "Invalid location".
TEST_F(ComponentRangeGripBaseTest, AlignToListsThePathsStationsAndAnUnlocatableStationSaysSo)
{
    path.targets = {{L"Zone end", 20.0}, {L"Intersection", 65.0}};
    kvon::IComponentRangeGrip::MTBOptions options;
    options.trackGrip = true;
    options.showStation = true;
    options.showAlignTo = true;
    auto grip = make(options);
    grip->SetSelected(true);
    kvon::ExtendedComboBox* list = grip->alignToList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 3);
    EXPECT_TRUE(list->itemText(0).isEmpty());
    EXPECT_EQ(list->itemText(2), QStringLiteral("Intersection"));
    EXPECT_EQ(list->currentIndex(), 1) << "the grip sits on the zone end";
    EXPECT_FALSE(list->isEnabled());

    list->setCurrentIndex(2);
    ASSERT_EQ(path.commits, std::vector<double>{65.0});
    EXPECT_TRUE(path.lastTyped);
    EXPECT_DOUBLE_EQ(grip->location().station, 65.0);
    EXPECT_DOUBLE_EQ(grip->stationEdit()->getValue(), 65.0);
    EXPECT_FALSE(list->isEnabled());

    grip->stationEdit()->setValue(50.0);
    EXPECT_TRUE(grip->UpdateValues());
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_TRUE(list->isEnabled()) << "off every target";

    kvon::Label2D* label = grip->label();
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->isVisible());
    grip->stationEdit()->setValue(150.0);
    EXPECT_TRUE(grip->UpdateValues());
    EXPECT_EQ(label->text(), QStringLiteral("Invalid location"));
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(path.commits.size(), 2u) << "nothing committed";
    EXPECT_DOUBLE_EQ(grip->location().station, 50.0);
    grip->SetSelected(false);
    EXPECT_FALSE(grip->label());
}
