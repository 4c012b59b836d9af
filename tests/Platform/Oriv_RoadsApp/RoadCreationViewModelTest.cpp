// The road-creation view model over the shipped design standards: ranges,
// defaults that follow function and speed, the values handed to the drawing
// controller, and the ranges read back from their stored form.

#include "ShippedRoadStandards.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignStandards/RoadDesignStandards.h>
#include <Oriv_RoadsApp/RoadAlignmentFeaturizer.h>
#include <Oriv_RoadsApp/RoadViewModels/RoadCreationViewModel.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using kvon::Dom;
using kvon::RoadDesignStandards;
using kvon::DesignGeometry::DrawToolController;
using kvon::RoadViewModels::DoubleValueRange;
using kvon::RoadViewModels::RoadCreationViewModel;

// Checks how the road-creation view model turns design standards and tool defaults into property
// values and passes them on to a draw controller. Properties are read and written by name as Dom
// values; a change of function or speed recalculates the values that depend on it, and the
// controller then builds the road from what it was handed. Two tests go on to store a road in a
// temporary database and read it back. The others need no database, as their controller has no
// featurizer or they only convert ranges.
DoubleValueRange rangeOf(const RoadCreationViewModel& vm, const char* name)
{
    DoubleValueRange r;
    // A function that returns a value cannot use ASSERT_TRUE, so a failed conversion is reported
    // under the property's name and the caller goes on with the range from_dom left.
    EXPECT_TRUE(kvon::RoadViewModels::from_dom(vm.getPropertyValue(name), r)) << name;
    return r;
}

// Pairs a view model with a controller that has no featurizer, enough to see which values are
// handed over but not to store a road. Null standards are allowed and go by the name "Missing".
// The view model's callback holds this object's address, so the pair must stay where it was built.
struct ViewModelOnController {
    explicit ViewModelOnController(std::shared_ptr<RoadDesignStandards> standards, const Dom& defaults = Dom(),
                                   bool ramp = false)
        : controller(std::make_shared<DrawToolController>(nullptr)),
          vm(standards, standards ? standards->name() : L"Missing", [this] { return controller; }, defaults, 0, ramp)
    {
    }
    // Members are built in the order of their declaration, so the controller has to stay above the
    // view model, whose callback returns it.
    std::shared_ptr<DrawToolController> controller;
    RoadCreationViewModel vm;
};

TEST(RoadCreationViewModel, MetricStandardsGiveRangesAndDefaultsThatFollowFunctionAndSpeed)
{
    ViewModelOnController f(shippedRoadStandards(L"AASHTO_Metric_2011"));
    RoadCreationViewModel& vm = f.vm;
    EXPECT_TRUE(vm.getPropertyValue(RoadCreationViewModel::DesignStandardsLoaded).asBool());
    EXPECT_EQ(vm.getPropertyValue(RoadCreationViewModel::DesignStandards).asString(), "AASHTO_Metric_2011");
    EXPECT_EQ(vm.getPropertyValue(RoadCreationViewModel::RoadFunctions).size(), 4u);

    const DoubleValueRange speeds = rangeOf(vm, RoadCreationViewModel::DesignSpeedRange);
    EXPECT_DOUBLE_EQ(speeds.minimum, 30.0);
    EXPECT_DOUBLE_EQ(speeds.maximum, 120.0);
    EXPECT_TRUE(speeds.minimumInclusive && speeds.maximumInclusive);

    // A two-lane road is a local road at 50 km/h.
    EXPECT_EQ(vm.getPropertyValue(RoadCreationViewModel::RoadFunction).asString(), "Local");
    EXPECT_DOUBLE_EQ(vm.getPropertyValue(RoadCreationViewModel::DesignSpeed).asDouble(), 50.0);
    EXPECT_DOUBLE_EQ(vm.getPropertyValue(RoadCreationViewModel::CurveRadius).asDouble(), 180.0);
    EXPECT_DOUBLE_EQ(rangeOf(vm, RoadCreationViewModel::CurveRadiusRange).minimum, 90.0);
    // The standards bound the radius only from below; the open upper end is stored as infinity.
    EXPECT_TRUE(std::isinf(rangeOf(vm, RoadCreationViewModel::CurveRadiusRange).maximum));

    // A new speed replaces the default radius as well as its limit: from 50 to 30 km/h the radius
    // goes from 180 to 70 and the minimum from 90 to 35.
    ASSERT_TRUE(vm.setPropertyValue(RoadCreationViewModel::DesignSpeed, Dom(30.0)));
    EXPECT_DOUBLE_EQ(vm.getPropertyValue(RoadCreationViewModel::CurveRadius).asDouble(), 70.0);
    EXPECT_DOUBLE_EQ(vm.getPropertyValue(RoadCreationViewModel::SpiralLength).asDouble(), 20.0);
    EXPECT_DOUBLE_EQ(rangeOf(vm, RoadCreationViewModel::CurveRadiusRange).minimum, 35.0);

    // The function comes before the speed: choosing Arterial replaces the 30 km/h set just above
    // with that function's own 90.
    ASSERT_TRUE(vm.setPropertyValue(RoadCreationViewModel::RoadFunction, Dom("Arterial")));
    EXPECT_DOUBLE_EQ(vm.getPropertyValue(RoadCreationViewModel::DesignSpeed).asDouble(), 90.0);

    // The user's own radius and spirals go to the drawing as they are.
    ASSERT_TRUE(vm.setPropertyValue(RoadCreationViewModel::CurveRadius, Dom(444.0)));
    // A spiral length of zero means no spirals, so it switches allowSpiralCurveSpiral off; the 35
    // set further down switches it on again and is passed on as the length.
    ASSERT_TRUE(vm.setPropertyValue(RoadCreationViewModel::SpiralLength, Dom(0.0)));
    EXPECT_DOUBLE_EQ(f.controller->defaultCurveValues().radius, 444.0);
    EXPECT_FALSE(f.controller->defaultCurveValues().allowSpiralCurveSpiral);
    EXPECT_DOUBLE_EQ(f.controller->designSpeed(), 90.0);
    ASSERT_TRUE(vm.setPropertyValue(RoadCreationViewModel::SpiralLength, Dom(35.0)));
    EXPECT_TRUE(f.controller->defaultCurveValues().allowSpiralCurveSpiral);
    EXPECT_DOUBLE_EQ(f.controller->defaultCurveValues().spiralLength1, 35.0);

    EXPECT_FALSE(vm.getPropertyValue(RoadCreationViewModel::HasStartAngle).asBool());
    // The controller was never given a first point, so the road counts as empty and its layout may
    // still be switched.
    EXPECT_TRUE(vm.getPropertyValue(RoadCreationViewModel::IsEmptyRoad).asBool());
    EXPECT_TRUE(vm.getPropertyValue(RoadCreationViewModel::CanSwitchLayout).asBool());
}

TEST(RoadCreationViewModel, ImperialStandardsAreConvertedToModelUnitsAndToolDefaultsWin)
{
    Dom defaults = Dom::Object();
    // Tool defaults are given in model units, km/h, even when the standards table mph: 30 *
    // 1.609344 = 48.28.
    defaults["DesignSpeed"] = 30.0 * 1.609344; // 30 mph
    defaults["Style"] = "Two lanes";
    ViewModelOnController f(shippedRoadStandards(L"AASHTO_Imperial_2011"), defaults, true);
    RoadCreationViewModel& vm = f.vm;
    EXPECT_EQ(vm.getPropertyValue(RoadCreationViewModel::Style).asString(), "Two lanes");
    EXPECT_NEAR(vm.getPropertyValue(RoadCreationViewModel::DesignSpeed).asDouble(), 48.28, 0.01);
    const auto s = shippedRoadStandards(L"AASHTO_Imperial_2011");
    // The table is looked up in its own unit, so this takes 30 mph and not the 48.28 km/h the view
    // model shows.
    const kvon::RoadSpeedStandard* row = s->speedStandard(30.0);
    ASSERT_TRUE(row);
    // The expected radius is the row's default, raised to the row's minimum if it lies below it,
    // then turned from feet into metres.
    EXPECT_NEAR(vm.getPropertyValue(RoadCreationViewModel::CurveRadius).asDouble(),
                std::max(row->defaultRadius, row->minimumRadius) * 0.3048, 1e-9);
    EXPECT_NEAR(rangeOf(vm, RoadCreationViewModel::DesignSpeedRange).minimum,
                s->designSpeeds().front().speed * 1.609344, 1e-9);
    // The fixture was built with ramp set to true; the first test leaves it false and expects no
    // start angle.
    EXPECT_TRUE(vm.getPropertyValue(RoadCreationViewModel::HasStartAngle).asBool());
}

TEST(RoadCreationViewModel, RoadDrawnWithThePanelsValuesIsStoredWithThemAsOneStep)
{
    // Declared before the database so that it is destroyed after it: the file is closed by the
    // time the directory is removed.
    QTemporaryDir dir;
    const std::wstring path = dir.filePath(QStringLiteral("Roads.sqlite")).toStdWString();
    QString error;
    std::unique_ptr<kvon::Database> db = kvon::Database::Create(path, L"EPSG:32633", &error);
    ASSERT_TRUE(db) << error.toStdString();
    const kvon::ClassID road = db->AddClass(L"Road", kvon::ClassType_Road,
                                            {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                             {kvon::CityObject::_ParentTable(), fdo::DataType_String}},
                                            &error);
    ASSERT_GE(road, 0) << error.toStdString();

    auto controller =
        std::make_shared<DrawToolController>(std::make_unique<kvon::DesignGeometryFeaturizerBase>(db.get()));
    // The callback refers to the local controller variable, which must therefore outlive the view
    // model.
    RoadCreationViewModel vm(shippedRoadStandards(L"AASHTO_Metric_2011"), L"AASHTO_Metric_2011",
                             [&controller] { return controller; }, Dom(), 0, false);
    // At 30 km/h the default radius is 70, which differs from the kernel's 100, so the stored
    // curve shows whose value was used.
    ASSERT_TRUE(vm.setPropertyValue(RoadCreationViewModel::DesignSpeed, Dom(30.0)));
    ASSERT_TRUE(vm.setPropertyValue(RoadCreationViewModel::SpiralLength, Dom(0.0)));

    // Gives the road its first point in world coordinates; the points added later are offsets from
    // it.
    ASSERT_TRUE(controller->initialize({kvon::Vec3d(500000.0, 4000000.0, 0.0), kvon::Vec3d(0, 0, -1)}, road));
    // Called once the controller has its first point, so that the view model sees the road is no
    // longer empty and locks the layout.
    vm.refreshEmptyRoad();
    EXPECT_FALSE(vm.getPropertyValue(RoadCreationViewModel::IsEmptyRoad).asBool());
    EXPECT_FALSE(vm.getPropertyValue(RoadCreationViewModel::CanSwitchLayout).asBool());
    ASSERT_TRUE(controller->addPoint(kvon::Vec3d(300.0, 0.0, 0.0)));
    // This makes a right-angled turn at the middle point. A curve of radius 70 takes 70 * tan(45)
    // = 70 m of each 300 m leg, so it fits.
    ASSERT_TRUE(controller->addPoint(kvon::Vec3d(300.0, 300.0, 0.0)));
    const kvon::ClassFeatureID id = controller->commitDesignGeometry();
    ASSERT_TRUE(id.isValid());
    // Closes the drawn road as one step in the database's history, the one UndoCommit takes back
    // at the end.
    ASSERT_TRUE(db->CommitChanges("New road", 0));

    // The first connection is dropped before the file is opened again, so the checks below read
    // what was stored and not what was held in memory.
    db.reset();
    db = kvon::Database::Open(path, &error);
    ASSERT_TRUE(db) << error.toStdString();
    kvon::DesignGeometryFeaturizerBase reader(db.get());
    ASSERT_TRUE(reader.initializeDesignGeometry(id));
    const auto cm = reader.designGeometry()->getConstraintManager();
    ASSERT_EQ(cm->horizontal().vertexCount(), 3u);
    EXPECT_DOUBLE_EQ(cm->horizontal().vertex(1).radius, 70.0); // the 30 km/h default, not the kernel's 100
    // The optional is tested first, because reading an empty one on the next line would be
    // undefined.
    ASSERT_TRUE(cm->designSpeeds().speedAt(cm->horizontal().startStation()).has_value());
    EXPECT_DOUBLE_EQ(*cm->designSpeeds().speedAt(cm->horizontal().startStation()), 30.0);

    kvon::DiffStat diff;
    ASSERT_TRUE(db->UndoCommit(diff));
    // One undo leaves no row in the road class, so the whole drawing was a single step.
    EXPECT_EQ(kvon::DatabaseTable(db.get(), road).queryCount(), 0);
}

// The name typed in the panel, before the road's first point or while it is
// drawn on, is the stored road's name.
TEST(RoadCreationViewModel, TheNameTypedInThePanelIsTheRoadsName)
{
    QTemporaryDir dir;
    QString error;
    std::unique_ptr<kvon::Database> db =
        kvon::Database::Create(dir.filePath(QStringLiteral("Roads.sqlite")).toStdWString(), L"EPSG:32633", &error);
    ASSERT_TRUE(db) << error.toStdString();
    const kvon::ClassID road = db->AddClass(L"Road", kvon::ClassType_Road,
                                            {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                             {kvon::CityObject::_ParentTable(), fdo::DataType_String},
                                             {kvon::CityObject::_Name(), fdo::DataType_String}},
                                            &error);
    ASSERT_GE(road, 0) << error.toStdString();
    // Reads the name from the road's row in the open database, so it also sees a road that
    // CommitChanges has not yet closed into a step. The value is fetched before endQuery ends the
    // query, and a null name becomes "(null)" so that the comparison fails with readable text.
    const auto storedName = [&db, road](const kvon::ClassFeatureID& id) {
        kvon::CityObject row(db.get(), road);
        EXPECT_TRUE(row.queryID(id.featureID));
        const fdo::Value name = row.get(kvon::CityObject::_Name());
        row.endQuery();
        return name.IsNull() ? std::wstring(L"(null)") : name.AsString();
    };

    auto controller = std::make_shared<DrawToolController>(std::make_unique<kvon::RoadAlignmentFeaturizer>(db.get()));
    RoadCreationViewModel vm(shippedRoadStandards(L"AASHTO_Metric_2011"), L"AASHTO_Metric_2011",
                             [&controller] { return controller; }, Dom(), 0, false);
    // No road exists yet, so the view model has to keep this name until there is one to carry it.
    ASSERT_TRUE(vm.setPropertyValue(RoadCreationViewModel::Name, Dom("Main Street")));
    ASSERT_TRUE(controller->initialize({kvon::Vec3d(500000.0, 4000000.0, 0.0), kvon::Vec3d(0, 0, -1)}, road));
    vm.refreshEmptyRoad(); // the tool's first point
    ASSERT_TRUE(controller->addPoint(kvon::Vec3d(300.0, 0.0, 0.0)));
    const kvon::ClassFeatureID id = controller->commitDesignGeometry();
    ASSERT_TRUE(id.isValid());
    EXPECT_EQ(storedName(id), L"Main Street");

    ASSERT_TRUE(vm.setPropertyValue(RoadCreationViewModel::Name, Dom("Ring Road")));
    ASSERT_TRUE(controller->addPoint(kvon::Vec3d(300.0, 300.0, 0.0)));
    // Storing again after another point returns the same id: the existing road is updated, and the
    // new name lands in its row.
    ASSERT_EQ(controller->commitDesignGeometry(), id);
    EXPECT_EQ(storedName(id), L"Ring Road");
}

TEST(RoadCreationViewModel, UnreadableStandardsLeaveTheRowsUnboundedAndSaySo)
{
    ViewModelOnController f(nullptr);
    EXPECT_FALSE(f.vm.getPropertyValue(RoadCreationViewModel::DesignStandardsLoaded).asBool());
    EXPECT_EQ(f.vm.getPropertyValue(RoadCreationViewModel::DesignStandards).asString(), "Missing");
    const DoubleValueRange speeds = rangeOf(f.vm, RoadCreationViewModel::DesignSpeedRange);
    // Without standards the speed has no upper limit, and its lower end is itself excluded.
    EXPECT_FALSE(speeds.minimumInclusive);
    EXPECT_TRUE(std::isinf(speeds.maximum));
    EXPECT_EQ(f.vm.getPropertyValue(RoadCreationViewModel::RoadFunctions).size(), 0u);
}

TEST(RoadCreationViewModel, RangesReadBackFromTheirStoredForm)
{
    DoubleValueRange r;
    r.minimum = 2.5;
    r.maximum = std::numeric_limits<double>::infinity();
    // Only this flag is changed; the maximum's flag keeps its default of true, which must survive
    // the round trip too.
    r.minimumInclusive = false;
    DoubleValueRange back;
    ASSERT_TRUE(kvon::RoadViewModels::from_dom(kvon::RoadViewModels::to_dom(r), back));
    EXPECT_DOUBLE_EQ(back.minimum, 2.5);
    EXPECT_TRUE(std::isinf(back.maximum));
    EXPECT_FALSE(back.minimumInclusive);
    EXPECT_TRUE(back.maximumInclusive);

    // An object with a maximum alone is refused as a whole, not read as a half-open range.
    Dom noMinimum = Dom::Object();
    noMinimum["maximum"] = 3.0;
    for (const Dom& bad : {Dom(), Dom(4.0), Dom("x"), noMinimum}) {
        // Set anew for each bad input, so that the zero expected below proves this call reset the
        // range and is not left over from the one before.
        back.minimum = 7.0;
        EXPECT_FALSE(kvon::RoadViewModels::from_dom(bad, back));
        EXPECT_EQ(back.minimum, 0.0);
        EXPECT_EQ(back.maximum, 0.0);
        EXPECT_TRUE(back.minimumInclusive && back.maximumInclusive);
    }
}

} // namespace
