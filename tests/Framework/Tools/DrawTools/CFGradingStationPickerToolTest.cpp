// Picking the stations that split a grading zone, over the sample model with
// a drawn design road (300 m along x from the model's corner) as the active
// road: which station a cursor position yields inside the zone, snap
// stations, typed stations and the lines drawn across the road or the
// grading mesh beside it. The transition picker keeps its one pick inside
// the zone and labels the distance from the zone's end it measures from.

#include "Framework/Views/SceneCanvasView.h"
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/Tools/DrawTools/CFGradingStationPickerTool.h>
#include <Framework/Tools/DrawTools/CFGradingTransitionStationPickerTool.h>
#include <Framework/Tools/DrawTools/GradingMeshProvider.h>
#include <Framework/Tools/DrawTools/PickerRoadWidths.h>
#include <Framework/Tools/DrawTools/StationPickerGizmo.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_ModelEvaluationEngine/SightAnalysisRoadLine.h>
#include <Oriv_ModelEvaluationEngine/StationRanges.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/RoadWidthSolver.h>
#include <Oriv_UiComponents/StationMiniToolBarEdit.h>
#include <Oriv_Visualization/AnnoAPI.h>
#include <Oriv_Visualization/GeomScene.h>

#include <common/TestSupport.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QSignalSpy>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

using kvon::ClassFeatureID;
using kvon::Vec3d;
using kvon::ui::CFGradingStationPickerTool;
using kvon::ui::GradingMeshProvider;

namespace {

// The road starts here and runs along x, so station s lies at this point plus (s, 0, 0) and
// stations can be read as x offsets.
Vec3d gradingOrigin()
{
    return Vec3d(500000, 5500000, 0);
}

using GradingPickingView = viewtest::SceneCanvasView<kvon::NavToolBase>;
using Ranges = std::vector<std::pair<double, double>>;

class GradingStationPicking : public viewtest::DocumentViewBase {
protected:
    // Draws the road and keeps the ID of its constrained definition, which is not the ID that the
    // commit returns. SetUp activates the road by that definition, so this has to have run by the
    // time openView returns.
    void prepareDatabase(kvon::Database& db) override
    {
        QString error;
        const kvon::ClassID roads = db.AddClass(L"DesignRoad", kvon::ClassType_Road,
                                                {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                                 {kvon::CityObject::_ParentTable(), fdo::DataType_String}},
                                                &error);
        ASSERT_GE(roads, 0) << error.toStdString();
        kvon::DesignGeometry::DrawToolController controller(std::make_unique<kvon::DesignGeometryFeaturizerBase>(&db));
        ASSERT_TRUE(controller.initialize({gradingOrigin(), Vec3d()}, roads));
        // Given as an offset from the origin passed to initialize, which makes the road 300 long.
        ASSERT_TRUE(controller.addPoint(Vec3d(300, 0, 0)));
        const ClassFeatureID roadId = controller.commitDesignGeometry();
        ASSERT_TRUE(roadId.isValid());
        definition = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(&db, roadId);
        ASSERT_TRUE(definition.isValid());
    }
    void SetUp() override
    {
        openView([this] { return view = new GradingPickingView; });
        ASSERT_TRUE(doc->GetInteractionContext()->activateRoadModel(view->Db(), definition, false));
        // ActiveRoadModel hands out a weak pointer. The fixture keeps a shared one because the
        // width solver and the tests use the road later.
        road = kvon::AppLayer::InteractionContext::ActiveRoadModel().lock();
        ASSERT_TRUE(road);
        // The grading on the right of the road (side B, y below the alignment), from
        // the road's edge 4 m out to 10 m.
        auto scene = std::make_shared<kvon::GeomScene>();
        const Vec3d o = gradingOrigin();
        // A strip from y = -4 to y = -10 over the whole road, falling 3 on the way out. The two
        // triangles share the diagonal from a to c.
        const Vec3d a = o + Vec3d(0, -4, 0), b = o + Vec3d(300, -4, 0), c = o + Vec3d(300, -10, -3),
                    d = o + Vec3d(0, -10, -3);
        scene->addTriangle(a, b, c);
        scene->addTriangle(a, c, d);
        // A width of 8 puts the road's edges at 4 on either side, and the grading distance of 6
        // reaches from there to 10, matching the strip above.
        provider = std::make_shared<GradingMeshProvider>(
            scene, std::make_shared<kvon::RoadWidthSolver>(road, 8.0), kvon::RoadSideGrading_SideB, 6.0);
    }
    void TearDown() override
    {
        // The tool is current in the view's tool manager, so it is deactivated and destroyed while
        // the view still exists.
        dropTool();
        viewtest::DocumentViewBase::TearDown();
    }

    void dropTool()
    {
        if (tool)
            tool->deactive();
        tool.reset();
    }
    void makeTool(std::pair<double, double> range, const Ranges& snaps)
    {
        tool = std::make_unique<CFGradingStationPickerTool>(definition, &transforms, provider, range, snaps,
                                                            kvon::Vec2i(10, 10));
        tool->active(false);
        // Activating has to make the tool current. The tests then call its mouse handlers directly
        // instead of going through the view.
        ASSERT_EQ(view->GetToolManager()->CurrentTool(), tool.get());
    }
    // The pixel never changes; the station comes from the scene's hit point, placed 0.5 beside the
    // road's line so that the tool has to project it. As in Qt's own events, a move carries no
    // causing button and a release reports no button still held.
    void mouse(QEvent::Type type, double station)
    {
        view->scene().hitObject(kvon::ObjectInfo());
        view->scene().hitPoint = gradingOrigin() + Vec3d(station, 0.5, 0);
        QMouseEvent event(type, QPointF(100, 100), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        switch (type) {
        case QEvent::MouseMove: tool->OnMousePosition(&event); break;
        case QEvent::MouseButtonPress: tool->OnMouseButtonDown(&event); break;
        default: tool->OnMouseButtonUp(&event); break;
        }
    }
    // The station the cursor over `station` yields; NaN for none.
    double hover(double station)
    {
        mouse(QEvent::MouseMove, station);
        return tool->hasLocation() ? tool->currentLocation().station : std::nan("");
    }
    // The move comes first so that the tool's location is that of `station` before the press and
    // release pick it.
    void pick(double station)
    {
        mouse(QEvent::MouseMove, station);
        mouse(QEvent::MouseButtonPress, station);
        mouse(QEvent::MouseButtonRelease, station);
    }
    // Qt's line edits emit textEdited for typing but not for setText, so the signal is sent by
    // hand to reach the tool the way a user's input does.
    void type(const QString& text)
    {
        tool->stationEdit()->setText(text);
        Q_EMIT tool->stationEdit()->textEdited(text);
    }

    QPointer<GradingPickingView> view;
    ClassFeatureID definition;
    std::shared_ptr<kvon::ModelCore::IRoadModel> road;
    std::shared_ptr<GradingMeshProvider> provider;
    kvon::LocalCSTransforms transforms{nullptr, false};
    std::unique_ptr<CFGradingStationPickerTool> tool;
};

// The same station, or both none.
::testing::AssertionResult SameStation(double got, double want)
{
    // NaN stands for no station. It equals nothing, itself included, so it needs its own test; a
    // NaN result against a real station fails because the comparison with 1e-6 is then false.
    if (std::isnan(want) ? std::isnan(got) : std::abs(got - want) < 1e-6)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "station " << got << ", want " << want;
}

TEST_F(GradingStationPicking, TheCursorYieldsAFreeOrSnapStationInsideTheZone)
{
    struct Case {
        const char* what;
        std::pair<double, double> range;
        Ranges snaps;
        double cursor, yields;
    };
    const double none = std::nan("");
    // Free stations keep 5 from the zone's ends: 103 becomes 105 and 198 becomes 195. Near a snap
    // range its end wins, so 122 gives 120 and 143 gives 140. With the range from 100.05 to 130,
    // the end beside the zone's start is not offered, and the cursor at 101 goes to 135, which is
    // 5 past the range. A zone 8 long has no station 5 from both ends, so it yields a snap station
    // or nothing.
    const Case cases[] = {
        {"near the start", {100, 200}, {}, 103, 105},
        {"in the middle", {100, 200}, {}, 150, 150},
        {"near the end", {100, 200}, {}, 198, 195},
        {"before the zone", {100, 200}, {}, 60, 105},
        {"a snap range's end", {100, 200}, {{120, 140}}, 122, 120},
        {"the other end", {100, 200}, {{120, 140}}, 143, 140},
        {"clear of the snap range", {100, 200}, {{120, 140}}, 150, 150},
        {"a snap end within 0.1 of the zone's start", {100, 200}, {{100.05, 130}}, 101, 135},
        {"a short zone has only its snap stations", {100, 108}, {{104, 104.5}}, 103, 104},
        {"a short zone without snap stations", {100, 108}, {}, 103, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Zone and snap ranges are constructor arguments, so each case needs a tool of its own,
        // dropped before the next one becomes current.
        makeTool(c.range, c.snaps);
        EXPECT_TRUE(SameStation(hover(c.cursor), c.yields));
        dropTool();
    }
}

TEST_F(GradingStationPicking, PickedStationsAreKeptClearOfAndNotOfferedAgain)
{
    makeTool({100, 200}, {{120, 140}});
    pick(150);
    pick(122); // the snap station 120
    // Picked stations come back in the order of picking, not sorted: 150 stands before 120.
    const std::vector<double> picked = tool->getPickedStations();
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_TRUE(SameStation(picked[0], 150));
    EXPECT_TRUE(SameStation(picked[1], 120));
    // 152 is too near the picked 150. Of the two stations 5 away, 145 and 155, the cursor is
    // closer to 155.
    EXPECT_TRUE(SameStation(hover(152), 155)) << "at least 5 from 150";
    EXPECT_TRUE(SameStation(hover(122), 115)) << "120 is taken: the nearest free station";
    EXPECT_TRUE(SameStation(hover(143), 140)) << "the other snap station is still offered";

    // A new pick (the station picker clears the picked stations when it
    // activates the tool) offers 120 again.
    tool->clearPickedStations();
    EXPECT_TRUE(tool->getPickedStations().empty());
    EXPECT_TRUE(SameStation(hover(122), 120));
}

TEST_F(GradingStationPicking, TheLinesRunAlongTheRoadAtSnapStationsAndAcrossTheGradingElsewhere)
{
    makeTool({100, 200}, {{120, 140}});
    const Vec3d o = gradingOrigin();
    // Compares in plan only. An ASSERT in a lambda returns from the lambda alone: a line of the
    // wrong size is not indexed here, and the test goes on with the next check.
    auto expectLine = [](const std::vector<Vec3d>& line, const Vec3d& a, const Vec3d& b) {
        ASSERT_EQ(line.size(), 2u);
        EXPECT_NEAR(line[0].x, a.x, 1e-6);
        EXPECT_NEAR(line[0].y, a.y, 1e-6);
        EXPECT_NEAR(line[1].x, b.x, 1e-6);
        EXPECT_NEAR(line[1].y, b.y, 1e-6);
    };
    // Width 8 (4 each side) extended by the grading distance 6; the right
    // side lies along (0, -1).
    hover(121);
    // The cursor at 121 snaps to 120. The line across the road reaches 4 + 6 = 10 on both sides,
    // although the mesh lies on one side only.
    expectLine(tool->gizmo()->lineSet().trackerLine, o + Vec3d(120, 10, 0), o + Vec3d(120, -10, 0));
    // From the road's edge to the grading's far side.
    hover(160);
    // 160 is a free station, so the line follows the mesh from y = -4 to y = -10 and leaves out
    // the road itself.
    expectLine(tool->gizmo()->lineSet().trackerLine, o + Vec3d(160, -4, 0), o + Vec3d(160, -10, 0));
    EXPECT_FLOAT_EQ(float(tool->gizmo()->lift()), 0.0f) << "drawn at the locations' own elevation";
    pick(121);
    pick(160);
    const auto& lines = tool->gizmo()->lineSet().stationLines;
    ASSERT_EQ(lines.size(), 2u);
    // The lines are keyed by station, so the first entry is the lowest station and the last one
    // the highest.
    EXPECT_TRUE(SameStation(lines.begin()->first, 120));
    expectLine(lines.begin()->second, o + Vec3d(120, 10, 0), o + Vec3d(120, -10, 0));
    EXPECT_TRUE(SameStation(lines.rbegin()->first, 160));
    expectLine(lines.rbegin()->second, o + Vec3d(160, -4, 0), o + Vec3d(160, -10, 0));
}

TEST_F(GradingStationPicking, ATypedStationMovesTheLocationAndFinishingTheEditPicksIt)
{
    makeTool({100, 200}, {});
    ASSERT_TRUE(tool->toolBar());
    EXPECT_EQ(tool->toolBar()->objectName(), QStringLiteral("SplitGradingMTB"));
    type(QStringLiteral("0+150"));
    EXPECT_TRUE(tool->hasLocation());
    EXPECT_TRUE(SameStation(tool->currentLocation().station, 150));
    // 0 is a station like any other: outside the zone it moves to the
    // nearest free one.
    type(QStringLiteral("0"));
    EXPECT_TRUE(tool->hasLocation());
    EXPECT_TRUE(SameStation(tool->currentLocation().station, 105));
    type(QStringLiteral("no station"));
    // The location from the text before is kept, so the edit still has 105 to pick when it is
    // finished.
    EXPECT_TRUE(SameStation(tool->currentLocation().station, 105)) << "text that is no station changes nothing";
    // Finishing the edit picks the current location without a mouse click.
    Q_EMIT tool->stationEdit()->editingFinished();
    ASSERT_EQ(tool->getPickedStations().size(), 1u);
    EXPECT_TRUE(SameStation(tool->getPickedStations()[0], 105));
}

TEST_F(GradingStationPicking, TheRoadsWidthsSizeTheZonePromptsLineByEditMode)
{
    const kvon::RoadWidthSolver solver(road, 8.0);
    double w1 = 0, w2 = 0;
    // The widths are signed offsets from the centre line, negative on the left: a width of 8 gives
    // -4 and 4.
    ASSERT_TRUE(solver.getRoadWidths(150.0, w1, w2));
    EXPECT_EQ(w1, -4.0);
    EXPECT_EQ(w2, 4.0);
    EXPECT_FALSE(solver.getRoadWidths(301.0, w1, w2)) << "beyond the road";
    struct Case {
        int mode;
        double left, right;
    };
    // The whole width; lanes forward: centre to the right side; lanes
    // backward: the left side to the centre.
    for (const Case& c : {Case{0, -4, 4}, Case{3, 0, 4}, Case{4, -4, 0}}) {
        // 99 is a value no case expects, so an output that was left alone shows up as a failure.
        double left = 99, right = 99;
        ASSERT_TRUE(kvon::PickerGizmoWidths(road, solver, c.mode, left, right)) << c.mode;
        EXPECT_EQ(left, c.left) << c.mode;
        EXPECT_EQ(right, c.right) << c.mode;
    }
    double left = 99, right = 99;
    EXPECT_FALSE(kvon::PickerGizmoWidths(nullptr, solver, 0, left, right));
    EXPECT_EQ(left, 99) << "untouched without a road";
}

TEST(StationMiniToolBarEdit, ShowsThePlusFormAndReadsItBack)
{
    // Qt widgets need an application object before the first one is built, and this test has no
    // view fixture to provide it.
    oriv::test::app();
    kvon::StationMiniToolBarEdit edit(QStringLiteral("Station"), kvon::UnitType(4), true);
    // In metres the part before the plus counts thousands and the rest has three decimals: 1234.25
    // shows as 1+234.250. A minus sign stands before the whole text, even when the thousands are
    // 0, as in -0+040.000.
    const std::pair<double, const char*> shown[] = {{0, "0+000.000"}, {12.5, "0+012.500"}, {1234.25, "1+234.250"},
                                                    {-40, "-0+040.000"}};
    for (const auto& c : shown) {
        edit.setValue(c.first);
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.second));
        EXPECT_DOUBLE_EQ(edit.getValue(), c.first) << c.second;
    }
    // A number without a plus is taken as it is, 1+020.5 is 1 * 1000 + 20.5, and blanks around the
    // text are ignored.
    const std::pair<const char*, double> typed[] = {{"150", 150}, {"1+020.5", 1020.5}, {" 2+000 ", 2000}};
    for (const auto& c : typed) {
        edit.setText(QString::fromLatin1(c.first));
        EXPECT_DOUBLE_EQ(edit.getValue(), c.second) << c.first;
    }
    // Text that is no station reads as NaN and not as 0, because 0 is a valid station. A plus
    // needs a number before it and may occur once.
    for (const char* bad : {"", "+5", "1+2+3", "abc"}) {
        edit.setText(QString::fromLatin1(bad));
        EXPECT_TRUE(std::isnan(edit.getValue())) << bad;
    }

    // In feet: stations of 100 ft shown, metres given and taken.
    edit.setUnit(kvon::UOM_Foot);
    edit.setValue(30.48);
    EXPECT_EQ(edit.text(), QStringLiteral("1+00.000"));
    EXPECT_NEAR(edit.getValue(), 30.48, 1e-9);
    // 1234.25 m is 4049.377 ft, which is 40 hundreds and 49.377. Going back, 2+00 is 200 ft or
    // 60.96 m.
    edit.setValue(1234.25);
    EXPECT_EQ(edit.text(), QStringLiteral("40+49.377"));
    edit.setText(QStringLiteral("2+00"));
    EXPECT_NEAR(edit.getValue(), 60.96, 1e-9);
    edit.setUnit(kvon::UOM_Meter);
    // Switching back to metres has to restore the thousands form as well as the unit.
    edit.setValue(1234.25);
    EXPECT_EQ(edit.text(), QStringLiteral("1+234.250"));
}

TEST(StationRanges, SubtractSnapAndClosestStation)
{
    kvon::StationRanges ranges({{130, 120}, {100, 110}, {105, 115}});
    // Sorting also puts the reversed pair 130, 120 in order and merges the overlapping 100 to 110
    // and 105 to 115 into 100 to 115.
    ranges.sort(true);
    EXPECT_EQ(ranges.ranges(), (Ranges{{100, 115}, {120, 130}}));
    double s = 118.5;
    // With a tolerance of 2, 118.5 is 1.5 from 120 and snaps. 117.5 is 2.5 from both 115 and 120,
    // so snap returns false and leaves the value as it was.
    EXPECT_TRUE(ranges.snap(s, 0, 2));
    EXPECT_EQ(s, 120) << "the nearest end";
    s = 117.5;
    EXPECT_FALSE(ranges.snap(s, 0, 2));
    EXPECT_EQ(s, 117.5);
    // What is left of 90 to 140 are the gaps before, between and after the two ranges.
    const kvon::StationRanges free = kvon::StationRanges({{90, 140}}).subtract(ranges);
    EXPECT_EQ(free.ranges(), (Ranges{{90, 100}, {115, 120}, {130, 140}}));
    // 126 lies in the part that was taken out. 130 is 4 away and 120 is 6 away, so the nearer end
    // wins.
    s = 126;
    EXPECT_TRUE(free.getClosestStation(s));
    EXPECT_EQ(s, 130);
    EXPECT_TRUE(kvon::StationRanges({{0, 10}}).subtract(kvon::StationRanges({{-5, 20}})).empty());
}

// A bend of 10 + 10 m: parts keep the corner and interpolate their ends.
TEST(SightAnalysisRoadLine, PartsBetweenStations)
{
    const kvon::SightAnalysisRoadLine line({Vec3d(0, 0, 0), Vec3d(10, 0, 2), Vec3d(10, 10, 4)});
    // Lengths are measured in plan: each leg also rises by 2, which would give about 20.4 in
    // space.
    EXPECT_EQ(line.length(), 20.0);
    struct Case {
        double from, to;
        bool found;
        std::vector<Vec3d> points;
    };
    // Stations in reverse order give the same part as in order. A start before the line is cut to
    // 0, so -5 to 4 ends at height 2 * 4 / 10 = 0.8. An empty range on the line is a single point,
    // while one wholly past the end is not found.
    const Case cases[] = {
        {5, 15, true, {Vec3d(5, 0, 1), Vec3d(10, 0, 2), Vec3d(10, 5, 3)}},
        {15, 5, true, {Vec3d(5, 0, 1), Vec3d(10, 0, 2), Vec3d(10, 5, 3)}},
        {-5, 4, true, {Vec3d(0, 0, 0), Vec3d(4, 0, 0.8)}},
        {0, 0, true, {Vec3d(0, 0, 0)}},
        {25, 30, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        kvon::SightAnalysisRoadLine part;
        ASSERT_EQ(line.GetSubLineByStationRange(c.from, c.to, part), c.found);
        if (!c.found)
            continue;
        ASSERT_EQ(part.rawPoints().size(), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_NEAR(part.rawPoints()[i].x, c.points[i].x, 1e-9);
            EXPECT_NEAR(part.rawPoints()[i].y, c.points[i].y, 1e-9);
            EXPECT_NEAR(part.rawPoints()[i].z, c.points[i].z, 1e-9);
        }
    }
}

TEST_F(GradingStationPicking, TheTransitionPickKeepsInsideTheZoneLabelsItsDistanceAndEndsTheTool)
{
    const Vec3d o = gradingOrigin();
    // The label lives in the scene's annotations and not in the tool, so the test can still ask
    // for its ID after the tool is gone.
    kvon::AnnoAPI* anno = view->scene().getAnnoAPI();
    ASSERT_TRUE(anno);
    struct Case {
        const char* what;
        double reference, towards; // the road line runs from the reference towards this station
        double cursor, yields, distance;
    };
    // The cursor is clamped to the zone from 100 to 200, and here, unlike in the splitting tool,
    // the zone's ends themselves can be picked. The distance is the absolute difference between
    // the yielded station and the reference: 200 and 150 give 50.
    const Case cases[] = {
        {"inside, from the zone's end", 200, 100, 150, 150, 50},
        {"past the zone's end", 200, 100, 250, 200, 0},
        {"before the zone's start", 100, 200, 60, 100, 0},
        {"on the zone's start", 100, 200, 100, 100, 0},
        {"back past the reference: the absolute distance, along the line", 150, 200, 120, 120, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const kvon::SightAnalysisRoadLine line({o + Vec3d(c.reference, 0, 0), o + Vec3d(c.towards, 0, 0)});
        auto picker = std::make_unique<kvon::ui::CFGradingTransitionStationPickerTool>(
            definition, &transforms, provider, std::pair(100.0, 200.0), line, c.reference, kvon::Vec2i(10, 10));
        picker->active(false);
        // Handed to the fixture's pointer so that hover, pick and dropTool work on this tool too;
        // the cast below gets back at what only the transition picker has.
        tool = std::move(picker);
        const auto* transition = static_cast<kvon::ui::CFGradingTransitionStationPickerTool*>(tool.get());
        EXPECT_TRUE(SameStation(hover(c.cursor), c.yields));
        const kvon::AnnoID label = transition->distanceLabel();
        ASSERT_TRUE(anno->isValid(label));
        EXPECT_EQ(anno->content(label),
                  kvon::PropertyFormatStringUtils::getConvertedAndFormattedDistance(c.distance, true, false).toStdWString());
        // The label is expected halfway along the distance, from the reference in the direction of
        // the line: 200 towards 100 with 50 gives 175. In the last case that is 150 + 15 = 165, on
        // the line's side of the reference, though the station is 120.
        const double direction = c.towards > c.reference ? 1.0 : -1.0;
        EXPECT_NEAR(anno->anchor(label).x, o.x + c.reference + direction * c.distance / 2, 1e-6) << "at the middle";
        EXPECT_NEAR(anno->anchor(label).y, o.y, 1e-6);

        // Made after the hover, so the count covers just the move, press and release of the pick.
        QSignalSpy finished(tool.get(), &kvon::Tool::actionFinished);
        pick(c.cursor);
        EXPECT_EQ(finished.count(), 1) << "one pick ends the tool";
        ASSERT_EQ(tool->getPickedStations().size(), 1u);
        EXPECT_TRUE(SameStation(tool->getPickedStations()[0], c.yields));
        dropTool();
        EXPECT_FALSE(anno->isValid(label)) << "the label goes with the tool";
    }
}

} // namespace
