// The grading-zone edit gizmo on a design street in a real model file,
// selected with the real edit tool in the grading mode: retaining walls,
// splits, transitions, deletion and boundary moves each make one undo step
// of their own text in the file (and Undo restores the rows); refusals make
// none. The context menu's entries follow the zone it is built for.

#include "CFZoneEditFixture.h"

#include <Framework/Tools/DrawTools/CFGradingZoneEditGizmo.h>
#include <Framework/Tools/DrawTools/ContextMenuCFGradingZone.h>
#include <Framework/Tools/DrawTools/GradingGrip.h>
#include <Framework/Tools/DrawTools/GradingRangeGrip.h>
#include <Framework/Tools/DrawTools/GradingUiHandlerMgr.h>
#include <Framework/Tools/DrawTools/GradingZoneInfo.h>
#include <Framework/Tools/DrawTools/RoadsideGradingStationConvertor.h>

#include <Oriv_Visualization/AnnoAPI.h>
#include <Oriv_Visualization/GeomScene.h>
#include <Oriv_Visualization/ICanvas.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Platform/Services/FeatureToggles.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_Tin/TerrainOperation.h>
#include <Oriv_TransportationModel/IntersectionModel.h>
#include <Oriv_TransportationModel/RoadZones.h>
#include <Styles/GradingData.h>

#include <QApplication>
#include <QMenu>
#include <QTimer>

namespace cfgradingzoneeditgizmotest {

using cfzoneeditgizmotest::Context;
using kvon::Dom;
using kvon::GradingComponent;
using kvon::GradingData;
using kvon::GradingZoneInfo;

// One zone as read back from the file. The kind is the component's type as an int, or 0 when the
// zone has no grading data or no component.
struct StoredZone {
    double start;
    double end;
    int kind;
    bool transition;
};

class CFGradingZoneEditGizmoTest : public cfzoneeditgizmotest::CFZoneEditFixture {
protected:
    static const std::wstring& sideA() { return kvon::RoadZones::gradingSideProperty(0); }

    // Returns the stored form that the zone editor takes. The slopes are written twice, into the
    // component and into the data around it, so that both agree. Only the cut slope varies, which
    // is enough to tell the zones apart.
    static Dom fixedSlope(double cut)
    {
        GradingData data = GradingData::defaultGradingData();
        data.setAlgorithm(GradingData::FixedSlope);
        data.setGradingComponent(std::make_shared<kvon::FixedSlopeGrading>(
            10.0, cut, 0.5, GradingComponent::SlopeDirection3, L"Grass", L"Soil"));
        data.setCutSlope(cut);
        data.setFillSlope(0.5);
        Dom body;
        data.to(body);
        return body;
    }

    // Slope is a plain fixed slope, Carried a zone of fixed width, which keeps its length when a
    // boundary beside it moves, and Blend a transition.
    enum Kind { Slope, Carried, Blend };
    static Dom grading(Kind kind)
    {
        if (kind == Slope)
            return fixedSlope(0.3);
        GradingData data = GradingData::defaultGradingData();
        data.setAlgorithm(kind == Carried ? GradingData::FixedWidth : GradingData::FixedSlope);
        if (kind == Blend) {
            // A transition is marked twice: by this flag and by the type of its component. The
            // algorithm stays FixedSlope, so it cannot be used to recognise one.
            data.setTransition(true);
            data.setGradingComponent(std::make_shared<kvon::Transition>(10.0, L"Grass"));
        }
        Dom body;
        data.to(body);
        return body;
    }
    // The street with side A split at `splits`, zone i of kind kinds[i].
    void gradeStreetAs(std::initializer_list<double> splits, std::vector<Kind> kinds)
    {
        // An ASSERT that fails in a helper only returns from that helper, so HasFatalFailure is
        // asked before going on with a street that may not be there.
        gradeStreet(splits);
        if (HasFatalFailure())
            return;
        const auto road = roadFromFile();
        for (std::size_t i = 0; i < kinds.size(); ++i)
            ASSERT_TRUE(road->zoneEditor()->setZoneValue(sideA(), int64_t(i), grading(kinds[i])));
        // The commit writes the road, and the checkpoint then closes the undo step. Without it the
        // setup would still be open and would mix with the first edit a test makes.
        ASSERT_TRUE(road->getFeatureUpdate()->commit());
        doc->UndoCheckpoint(QStringLiteral("Kinds"), kvon::UndoType_Default);
    }

    // The street with side A graded fixed-slope, split at `splits` with
    // cut slopes 0.3, 0.4, ... zone by zone; stored as one step.
    void gradeStreet(std::initializer_list<double> splits)
    {
        drawStreet({});
        if (HasFatalFailure())
            return;
        const auto road = roadFromFile();
        ASSERT_TRUE(road && road->zoneEditor());
        // Before the first split the side is a single zone with index 0, so this grades the whole
        // side.
        ASSERT_TRUE(road->zoneEditor()->setZoneValue(sideA(), 0, fixedSlope(0.3)));
        int64_t index = -1;
        double cut = 0.3;
        // The slope goes up before each split: splits at 100 and 200 leave the zones with 0.3, 0.4
        // and 0.5. The new zone's index is returned but not needed.
        for (const double s : splits)
            ASSERT_TRUE(road->zoneEditor()->splitZone(sideA(), s, fixedSlope(cut += 0.1), index));
        ASSERT_TRUE(road->getFeatureUpdate()->commit());
        doc->UndoCheckpoint(QStringLiteral("New feature"), kvon::UndoType_Default);
    }

    // Reads the road from the file anew, so the tests see what an edit stored and not what the
    // gizmo holds. Only side A is read.
    std::vector<StoredZone> storedZones() const
    {
        std::vector<StoredZone> out;
        const auto road = roadFromFile();
        const auto reader = road ? road->zoneReader() : nullptr;
        for (const auto& key : GradingZoneInfo::zonesOfSide(reader.get(), 0)) {
            const GradingZoneInfo z = GradingZoneInfo::ofKey(reader.get(), key);
            const auto component = z.gradingData ? z.gradingData->gradingComponent() : nullptr;
            out.push_back({z.startStation, z.endStation, component ? int(component->type()) : 0,
                           z.gradingData && z.gradingData->isTransition()});
        }
        return out;
    }

    // The gizmo in the grading mode with zone `i` of side A selected.
    kvon::CFGradingZoneEditGizmo* selectZone(std::size_t i)
    {
        // The mode is set before the index, and settle() lets the tool build its gizmo for both.
        // An index past the side's zones gives null, so callers check the result before using it.
        select(Context::eEditRoadsideGrading);
        const auto road = roadFromFile();
        const auto keys = GradingZoneInfo::zonesOfSide(road ? road->zoneReader().get() : nullptr, 0);
        if (i >= keys.size())
            return nullptr;
        // The selection index is not the zone's position: it is the part ID made from the side and
        // the zone's key.
        context->setZoneSelectionIndex(GradingZoneInfo::partOfKey(0, keys[i]));
        edittoolsupport::settle(doc, *tool);
        return gizmo();
    }
    // Null when the tool has no edit gizmo or has one of another kind. Tests ask again after an
    // edit has settled, since the gizmo or its grips may have been made anew.
    kvon::CFGradingZoneEditGizmo* gizmo() const
    {
        return dynamic_cast<kvon::CFGradingZoneEditGizmo*>(tool->FindEditGizmo());
    }
    // Comparing the result with a list of one text checks both that a single step was made and
    // what it is called.
    std::vector<QString> stepsSince(std::size_t from) const
    {
        std::vector<QString> out;
        for (std::size_t i = from; i < doc->checkpoints.size(); ++i)
            out.push_back(doc->checkpoints[i].text);
        return out;
    }
    void settle() { edittoolsupport::settle(doc, *tool); }
    // The pixel where the grip's shape is hit, near its point; (-1, -1) when
    // none is.
    QPointF gripPixel(kvon::GradingRangeGrip& grip) const
    {
        const auto& l = grip.location();
        const kvon::Vec3d screen = tool->localEdit2Screen_D(kvon::Vec3d(l.x, l.y, l.z));
        // Tries squares of growing radius around the projected point, up to 12 pixels away, so
        // that the hit returned is close to the point. Inner pixels are tried again in each larger
        // square, which costs only time.
        for (int r = 0; r <= 12; ++r)
            for (int dx = -r; dx <= r; ++dx)
                for (int dy = -r; dy <= r; ++dy) {
                    kvon::MouseEvent e;
                    e.x = float(screen.x + dx);
                    e.y = float(screen.y + dy);
                    e.button = Qt::LeftButton;
                    if (grip.isGizmoHit(e))
                        return QPointF(e.x, e.y);
                }
        return QPointF(-1, -1);
    }
    // A grading filed with the terrain for `owner` beside the selected
    // zone's side between two stations (in the order given), its daylight
    // line `out` from the road's edge; with `tied`, tied to that edge, so
    // the view draws its slope.
    void fileGrading(kvon::CFGradingZoneEditGizmo& g, const kvon::ObjectInfo& owner, double from, double to,
                     double out, int64_t previous, int64_t next, bool tied)
    {
        const auto world = [&](double offset) {
            kvon::SightAnalysisRoadLine edge, other;
            // The edge lines are asked for from the lower to the higher station. When the caller
            // gave them in reverse order, the points are turned round afterwards.
            EXPECT_TRUE(g.zoneEdgeLines(std::min(from, to), std::max(from, to), g.currentZone().side, edge, other));
            std::vector<Vec3d> points;
            // Out from the edge: side A lies left of the eastward street, side B right.
            const double out = g.currentZone().side == kvon::RoadSideGrading_SideB ? -offset : offset;
            // The offset is applied in the tool's local frame, where the street runs along x, and
            // the result is converted to world coordinates for the terrain.
            for (const Vec3d& p : edge.rawPoints())
                points.push_back(tool->localEdit2World_D(p + Vec3d(0.0, out, 0.0)));
            if (from > to)
                std::reverse(points.begin(), points.end());
            return points;
        };
        const std::vector<Vec3d> edge = world(0.0), daylight = world(out);
        kvon::GeometryBuffer ring(16, kvon::GeometryBuffer::Dim_XYZ, false);
        ring.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
        // The ring goes from the edge's first point out along the daylight line and back to the
        // edge's last point. Inner points of the edge are left out of it; the full edge is kept in
        // the boundaries below.
        ring.MoveTo(edge.front());
        for (const Vec3d& p : daylight)
            ring.LineTo(p);
        ring.LineTo(edge.back());
        kvon::Grading grading(ring, nullptr);
        kvon::Grading::Boundaries b;
        // Both ends of the grading move along the road's edge.
        b.startMovingLine = b.endMovingLine = edge;
        b.daylight = daylight;
        // The neighbours are given by part ID, with -1 where the side has none.
        b.previous = previous;
        b.next = next;
        grading.setBoundaries(b);
        if (tied)
            grading.setTiedEdge(edge);
        kvon::TerrainAPI terrain(model->Db());
        EXPECT_FALSE(terrain.addOperation(owner, grading, L"", L"", L"", -1).empty());
    }
    // The object names of the entries of the zone's menu at a right-click.
    QStringList menuAt(kvon::CFGradingZoneEditGizmo& g, const QPointF& at)
    {
        QStringList names;
        // Showing the menu blocks in its own event loop. The timer is queued first and fires
        // inside that loop, where it notes the entries and closes the menu; otherwise the call
        // below would not return.
        QTimer::singleShot(0, [&names] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : menu->actions())
                    names << a->objectName();
                menu->close();
            }
        });
        QMouseEvent click(QEvent::MouseButtonPress, at, tool->View()->mapToGlobal(at.toPoint()), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        EXPECT_TRUE(g.ShowContextMenu(&click));
        return names;
    }
};

TEST_F(CFGradingZoneEditGizmoTest, ARetainingWallIsAddedToAFixedSlopeAndRemovedEachAsOneStep)
{
    gradeStreet({100});
    kvon::CFGradingZoneEditGizmo* g = selectZone(0);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->currentZone().side, kvon::RoadSideGrading_SideA);
    const std::size_t before = doc->checkpoints.size();

    g->addRetainingWall();
    settle();
    EXPECT_EQ(stepsSince(before), std::vector<QString>{QStringLiteral("Append Retaining Wall")});
    // Zone 0 was a fixed slope with cut 0.3 and is now a wall, while its neighbour from 100 on
    // keeps its slope.
    EXPECT_EQ(storedZones()[0].kind, int(GradingComponent::RetainingWallType));
    EXPECT_EQ(storedZones()[1].kind, int(GradingComponent::FixedSlopeType)) << "only the selected zone";

    g = gizmo();
    ASSERT_TRUE(g && g->currentZone().hasRetainingWall());
    // Refusal shows in the number of undo steps: it stays at one more than at the start.
    g->addRetainingWall();
    settle();
    EXPECT_EQ(doc->checkpoints.size(), before + 1) << "a wall is no fixed slope: refused";

    gizmo()->deleteRetainingWall();
    settle();
    EXPECT_EQ(stepsSince(before + 1), std::vector<QString>{QStringLiteral("Delete Retaining Wall")});
    EXPECT_EQ(storedZones()[0].kind, int(GradingComponent::FixedSlopeType));
    gizmo()->deleteRetainingWall();
    settle();
    EXPECT_EQ(doc->checkpoints.size(), before + 2) << "deleting a missing wall records no step";

    // Takes back the last step only, which is the deletion, so the wall stands again.
    doc->UndoSomething();
    EXPECT_EQ(storedZones()[0].kind, int(GradingComponent::RetainingWallType));
}

TEST_F(CFGradingZoneEditGizmoTest, ASplitIsOneStepOnlyWhenAStationSplitsAndDeletingSelectsTheZoneBefore)
{
    gradeStreet({200});
    kvon::CFGradingZoneEditGizmo* g = selectZone(0);
    ASSERT_TRUE(g);
    const std::size_t before = doc->checkpoints.size();
    // The zone runs from 0 to 200: 250 lies outside and 0 is its own start, so neither divides it.
    g->splitGradingZones({250.0, 0.0});
    settle();
    EXPECT_EQ(doc->checkpoints.size(), before) << "no station inside the zone: nothing to undo";

    // Two stations make one step. The zones are then 0 to 50, 50 to 120, 120 to 200 and 200 to
    // 300.
    gizmo()->splitGradingZones({50.0, 120.0});
    settle();
    EXPECT_EQ(stepsSince(before), std::vector<QString>{QStringLiteral("Split Grading Zones")});
    auto zones = storedZones();
    ASSERT_EQ(zones.size(), 4u);
    EXPECT_DOUBLE_EQ(zones[1].start, 50.0);
    EXPECT_DOUBLE_EQ(zones[2].start, 120.0);
    EXPECT_DOUBLE_EQ(zones[3].start, 200.0);

    g = selectZone(2);
    ASSERT_TRUE(g);
    // Taken before the deletion, while the zone to be deleted is still index 2 and the one before
    // it index 1.
    const int64_t previousPart = GradingZoneInfo::partOfKey(0, GradingZoneInfo::zonesOfSide(roadFromFile()->zoneReader().get(), 0)[1]);
    g->deleteGradingZone();
    settle();
    EXPECT_EQ(stepsSince(before + 1), std::vector<QString>{QStringLiteral("Delete Grading Zone")});
    EXPECT_EQ(storedZones().size(), 3u);
    EXPECT_EQ(context->getZoneSelectionIndex(), previousPart) << "the zone before is selected";

    // One undo brings the deleted zone back and leaves the split in place, so there are four zones
    // and not two.
    doc->UndoSomething();
    EXPECT_EQ(storedZones().size(), 4u);
}

TEST_F(CFGradingZoneEditGizmoTest, ATransitionIsOfferedWithinFiveToAHundredOfTheZoneEndAndAFarPickIsClamped)
{
    gradeStreet({200, 210, 219});
    // The far station of a transition is 5 to 100 from the chosen end and leaves 5 to the other
    // end. From the start of 0 to 200 that is 5 to 100, from its end 100 to 195. In 200 to 210
    // both limits meet at 205. In 210 to 219 they would be 214 and 215 the wrong way round,
    // reported as 0 and -1.
    struct Case {
        std::size_t zone;
        bool atStart;
        double lo, hi; // hi < lo: no room
    } cases[] = {
        {0, true, 5.0, 100.0},    // 200 long
        {0, false, 100.0, 195.0},
        {1, true, 205.0, 205.0},  // exactly 10: one far station
        {2, false, 0.0, -1.0},    // 9 long
    };
    for (const Case& c : cases) {
        kvon::CFGradingZoneEditGizmo* g = selectZone(c.zone);
        ASSERT_TRUE(g);
        g->addTransitionZone(c.atStart, kvon::Vec2i(10, 10));
        const auto range = g->transitionRange();
        EXPECT_DOUBLE_EQ(range.first, c.lo) << c.zone << c.atStart;
        EXPECT_DOUBLE_EQ(range.second, c.hi) << c.zone << c.atStart;
        // Leaves the grading mode between the cases, so that selectZone enters it afresh and no
        // pick is carried over.
        context->setEditMode(Context::eEditLanesForward);
        settle();
    }

    kvon::CFGradingZoneEditGizmo* g = selectZone(0);
    ASSERT_TRUE(g);
    g->addTransitionZone(true, kvon::Vec2i(10, 10));
    const std::size_t before = doc->checkpoints.size();
    // 180 is past the limit of 100 from the start. The zone is cut at 100: the first part becomes
    // the transition and the second keeps the fixed slope, which makes five zones out of four.
    g->finishAddingTransitionZone({180.0});
    settle();
    EXPECT_EQ(stepsSince(before), std::vector<QString>{QStringLiteral("Add Transition Zone")});
    const auto zones = storedZones();
    ASSERT_EQ(zones.size(), 5u);
    EXPECT_DOUBLE_EQ(zones[1].start, 100.0) << "clamped to start + 100";
    EXPECT_TRUE(zones[0].transition);
    EXPECT_EQ(zones[0].kind, int(GradingComponent::TransitionType));
    EXPECT_FALSE(zones[1].transition);
    EXPECT_EQ(zones[1].kind, int(GradingComponent::FixedSlopeType));
}

TEST_F(CFGradingZoneEditGizmoTest, ABoundaryMoveIsOneStepAndAMoveOverTheNeighbourOrInPlaceChangesNothing)
{
    gradeStreet({100, 200});
    kvon::CFGradingZoneEditGizmo* g = selectZone(1);
    ASSERT_TRUE(g);
    const std::size_t before = doc->checkpoints.size();
    // The zone runs from 100 to 200 and the next one to 300. An end at 100 or 50 would leave the
    // zone itself with no length, and one at 300 or 350 would leave none to its neighbour.
    for (const double refused : {100.0, 300.0, 350.0, 50.0})
        g->onChangedEndStation(refused);
    // The same at the other end: a start at 200 would fall on the zone's own end.
    g->onChangedStartStation(200.0);
    settle();
    EXPECT_EQ(doc->checkpoints.size(), before) << "in place, or over a neighbour";
    ASSERT_EQ(storedZones().size(), 3u);

    // Neighbours share a boundary, so moving one zone's end has to move the next one's start in
    // the same step.
    g->onChangedEndStation(250.0);
    settle();
    EXPECT_EQ(stepsSince(before), std::vector<QString>{QStringLiteral("Update Grading Zone Stations")});
    auto zones = storedZones();
    EXPECT_DOUBLE_EQ(zones[1].end, 250.0);
    EXPECT_DOUBLE_EQ(zones[2].start, 250.0);

    gizmo()->onChangedStartStation(60.0);
    settle();
    zones = storedZones();
    EXPECT_DOUBLE_EQ(zones[0].end, 60.0);
    EXPECT_DOUBLE_EQ(zones[1].start, 60.0);
    // Undoes the second move alone, which puts the start back from 60 to 100.
    doc->UndoSomething();
    EXPECT_DOUBLE_EQ(storedZones()[1].start, 100.0);
}

TEST_F(CFGradingZoneEditGizmoTest, TheMenuOffersTheEntriesOfTheZoneItIsBuiltFor)
{
    gradeStreet({100, 110});
    const std::string toggle = kvon::FeatureToggles::featureName<kvon::FeatureToggles::RoadSideGrading>();
    // The toggles are one instance shared by the whole process, so the override set here is
    // cleared again below; other tests would otherwise see it.
    kvon::FeatureToggles::instance().setEnabled(toggle, 9, true);
    // Builds the menu without showing it, so no event loop has to be ended. The last argument
    // tells which grip was hit: 0 the start, 1 the end, 2 neither. Each entry is returned with its
    // enabled state, because some are greyed out and others left out.
    const auto entries = [&](std::size_t zone, int grip, QPointF at) {
        kvon::CFGradingZoneEditGizmo* g = selectZone(zone);
        std::vector<std::pair<std::string, bool>> out;
        if (!g)
            return out;
        QMouseEvent click(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        kvon::ContextMenuCFGradingZone menu(tool.get(), roadFromFile(), &click, g->currentZone(), {}, grip);
        for (QAction* a : menu.actions())
            out.emplace_back(a->objectName().toStdString(), a->isEnabled());
        return out;
    };
    using E = std::vector<std::pair<std::string, bool>>;
    const std::string p = "ContextMenuCFGradingZone_";
    EXPECT_EQ(entries(0, 2, stationPixel(90)), (E{{p + "SplitGrading", true}, {p + "DeleteGrading", true},
                                                  {p + "AddRetainingWall", true}, {p + "AddTransition", true}}));
    // With a length of exactly 10, a transition still fits, with 5 left on either side, but a
    // split needs more than that.
    EXPECT_EQ(entries(1, 2, stationPixel(105)),
              (E{{p + "SplitGrading", false}, {p + "DeleteGrading", true}, {p + "AddRetainingWall", true},
                 {p + "AddTransition", true}}))
        << "10 long: no split, room for a transition";
    EXPECT_EQ(entries(0, 1, stationPixel(5)), (E{{p + "AddTransition", true}})) << "the end grip";
    // At the start grip the entry stays visible but disabled, since the side's first zone has
    // nothing before it to blend with.
    EXPECT_EQ(entries(0, 0, stationPixel(5)), (E{{p + "AddTransition", false}})) << "no zone before the first";
    kvon::FeatureToggles::instance().setEnabled(toggle, 9, false);
    // With the toggle off the wall entry is absent from the menu and not just disabled.
    EXPECT_EQ(entries(0, 2, stationPixel(90)),
              (E{{p + "SplitGrading", true}, {p + "DeleteGrading", true}, {p + "AddTransition", true}}));
    kvon::FeatureToggles::instance().clearOverride(toggle, 9);

    // Room beside the intersection and bridge ranges, and neighbours of the
    // same slopes need no transition between them.
    GradingZoneInfo a = gizmo()->currentZone(), b = a;
    EXPECT_FALSE(kvon::ContextMenuCFGradingZone::gradingsDiffer(a, b));
    // The copy b shares its grading data with a. It gets data of its own before the change, or the
    // slope would change in both and they would still compare equal.
    b.gradingData = std::make_shared<GradingData>(*a.gradingData);
    b.gradingData->setFillSlope(a.gradingData->getFillSlope() + 0.01);
    EXPECT_TRUE(kvon::ContextMenuCFGradingZone::gradingsDiffer(a, b));
    // Room is needed from 50 on in the direction asked for. A range from 40 to 60 covers the
    // station and one that begins at 55 is too near, while one beginning at 61 leaves 11 free.
    EXPECT_TRUE(kvon::ContextMenuCFGradingZone::roomForTransition(50, {}, true));
    EXPECT_FALSE(kvon::ContextMenuCFGradingZone::roomForTransition(50, {{40, 60}}, true));
    EXPECT_FALSE(kvon::ContextMenuCFGradingZone::roomForTransition(50, {{55, 60}}, true));
    EXPECT_TRUE(kvon::ContextMenuCFGradingZone::roomForTransition(50, {{61, 70}}, true));
}

// A zone just over 10 long whose end snaps onto an occupied range is 10 long
// for the split.
TEST_F(CFGradingZoneEditGizmoTest, TheSplitMeasuresTheZoneBetweenItsEndsSnappedOntoTheOccupiedRanges)
{
    gradeStreet({100, 110.008});
    // Returns words instead of a bool, so that a disabled entry, one that is not in the menu and a
    // gizmo that was not made give different failures.
    const auto splitEnabled = [&](const std::vector<std::pair<double, double>>& occupied) {
        kvon::CFGradingZoneEditGizmo* g = selectZone(1);
        if (!g)
            return std::string("no gizmo");
        QMouseEvent click(QEvent::MouseButtonPress, stationPixel(105), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        kvon::ContextMenuCFGradingZone menu(tool.get(), roadFromFile(), &click, g->currentZone(), occupied, 2);
        for (QAction* a : menu.actions())
            if (a->objectName() == QStringLiteral("ContextMenuCFGradingZone_SplitGrading"))
                return std::string(a->isEnabled() ? "enabled" : "disabled");
        return std::string("absent");
    };
    EXPECT_EQ(splitEnabled({}), "enabled");
    // Unsnapped, the zone is 10.008 long and can be split. Snapped from 110.008 to 110 it is
    // exactly 10, which is not enough. The range at 110.5 is 0.492 away and does not attract the
    // end.
    EXPECT_EQ(splitEnabled({{110.0, 130.0}}), "disabled") << "the end snaps back to 110";
    EXPECT_EQ(splitEnabled({{110.5, 130.0}}), "enabled") << "beyond the snap tolerance";
}

TEST_F(CFGradingZoneEditGizmoTest, TheDeleteKeyDeletesTheSelectedZoneAndNoGradingSelectionEditsNothing)
{
    gradeStreet({100});
    kvon::CFGradingZoneEditGizmo* g = selectZone(1);
    ASSERT_TRUE(g);
    const std::size_t before = doc->checkpoints.size();
    EXPECT_TRUE(g->KeyTest(Qt::Key_Delete));
    settle();
    EXPECT_EQ(stepsSince(before), std::vector<QString>{QStringLiteral("Delete Grading Zone")});
    ASSERT_EQ(storedZones().size(), 1u);
    // A side has no gaps: the zone that ran from 0 to 100 now reaches the end of the street.
    EXPECT_DOUBLE_EQ(storedZones()[0].end, 300.0) << "the zone before takes its stations";

    g = gizmo();
    ASSERT_TRUE(g);
    context->setZoneSelectionIndex(5); // not a grading part
    // An index that stands for no grading part gives a zone with side None. Each edit below has to
    // notice this and return without a step.
    EXPECT_EQ(g->currentZone().side, kvon::RoadSideGrading_None);
    g->addRetainingWall();
    g->deleteGradingZone();
    g->splitGradingZones({50.0});
    g->updateZoneStations(false, 200.0);
    settle();
    // The one step more is the deletion by the key; the four calls since have added none.
    EXPECT_EQ(doc->checkpoints.size(), before + 1);
    EXPECT_EQ(storedZones().size(), 1u);
}

// A junction on the road occupies its stretch as a bridge would: the zone
// ends snap to its edges and the grips stop there.
TEST_F(CFGradingZoneEditGizmoTest, AJunctionOnTheRoadIsAnOccupiedRange)
{
    gradeStreet({100});
    // The factory is registered before the junction is created, so that its feature class is
    // known.
    kvon::IntersectionModel::RegisterFeatureFactory();
    // Two arms are the same street seen from the junction in opposite directions, both at station
    // 40. The second runs against the stations, hence its road direction of -1. The third arm goes
    // off to the side and belongs to no existing road.
    std::vector<kvon::IntersectionModel::ArmSpec> arms(2);
    arms[0].direction = kvon::Vec3d(1, 0, 0);
    arms[1].direction = kvon::Vec3d(-1, 0, 0);
    for (auto& arm : arms) {
        arm.road = street;
        arm.roadStation = 40.0; // the ground's centre
    }
    arms[1].roadDirection = -1;
    arms.push_back({kvon::Vec3d(0, 1, 0), 3.6, 60.0, kvon::ClassFeatureID()});
    QString error;
    ASSERT_TRUE(kvon::IntersectionModel::Create(model->Db(), doc->sessionHandler(),
                                                kvon::Vec3d(dglevelground::kX, dglevelground::kY, 0), arms, 8.0, &error))
        << error.toStdString();
    doc->UndoCheckpoint(QStringLiteral("New junction"), kvon::UndoType_Default);

    kvon::CFGradingZoneEditGizmo* g = selectZone(0);
    ASSERT_TRUE(g);
    const auto& occupied = g->occupiedRanges();
    ASSERT_EQ(occupied.size(), 1u);
    // Only asks that the range encloses the junction's station, as its exact ends depend on the
    // junction's own shape.
    EXPECT_LT(occupied[0].first, 40.0);
    EXPECT_GT(occupied[0].second, 40.0);
}

// A click on the road itself, away from the grips, keeps the grading zone.
TEST_F(CFGradingZoneEditGizmoTest, AClickOnTheRoadKeepsTheSelectedGradingZone)
{
    gradeStreet({100});
    kvon::CFGradingZoneEditGizmo* g = selectZone(1);
    ASSERT_TRUE(g);
    const int64_t selected = context->getZoneSelectionIndex();
    ASSERT_GE(selected, 0);
    // Station 60 lies beside zone 0 while zone 1 is selected. A click on the road that chose a
    // zone by its station would therefore change the selection.
    mouse(QEvent::MouseButtonPress, stationPixel(60));
    mouse(QEvent::MouseButtonRelease, stationPixel(60));
    settle();
    EXPECT_EQ(context->getZoneSelectionIndex(), selected);
    ASSERT_TRUE(gizmo());
    EXPECT_FALSE(gizmo()->currentZone().key != GradingZoneInfo::zonesOfSide(roadFromFile()->zoneReader().get(), 0)[1]);
}

// Escape ends the grading sub-selection: the road stays picked without a
// part, and the stack hears that the grading is no longer selected.
TEST_F(CFGradingZoneEditGizmoTest, EscapeLeavesTheGradingSubSelection)
{
    gradeStreet({100});
    kvon::CFGradingZoneEditGizmo* g = selectZone(1);
    ASSERT_TRUE(g);
    const auto keys = GradingZoneInfo::zonesOfSide(roadFromFile()->zoneReader().get(), 0);
    // selectZone sets only the zone index; Escape also has to clear the context's sub-selection,
    // so it is set here explicitly.
    context->setActiveRoadModelSubSelection(kvon::ObjectInfo(street, GradingZoneInfo::partOfKey(0, keys[1])), nullptr);
    ASSERT_TRUE(context->isRoadGradingSubSelected());
    std::vector<bool> heard;
    signals::connections connections;
    // Connected after the sub-selection was made, so the list holds only what Escape causes: a
    // single false.
    connections += context->RoadGradingSelected.connect([&](bool selected) { heard.push_back(selected); });

    EXPECT_TRUE(g->KeyTest(Qt::Key_Escape));
    settle();
    EXPECT_FALSE(context->isRoadGradingSubSelected());
    EXPECT_EQ(context->getActiveRoadModelSubSelection().classFeatureID(), street);
    // Part 0 of the street is the road as a whole, in contrast to a zone's part ID; the zone index
    // goes to -1 for none.
    EXPECT_EQ(context->getActiveRoadModelSubSelection().featurePartID(), 0);
    EXPECT_EQ(context->getZoneSelectionIndex(), -1);
    EXPECT_EQ(heard, std::vector<bool>{false});
}

TEST_F(CFGradingZoneEditGizmoTest, TheSelectedZoneIsDrawnAmongItsSideAndLabelledWithItsLengthAndStations)
{
    gradeStreet({100, 200});
    kvon::CFGradingZoneEditGizmo* g = selectZone(1);
    ASSERT_TRUE(g);
    EXPECT_NE(g->selectedGradingOutline(), -1);
    EXPECT_NE(g->selectedGradingFill(), -1);
    // Three zones less the selected one, which has an outline and a fill of its own.
    EXPECT_EQ(g->zoneOutlineShapes().size(), 2u) << "the side's other zones are outlined";
    ASSERT_TRUE(g->gradingScene());
    EXPECT_GT(g->gradingScene()->triangleCount(), 0u) << "the zone's and its neighbours' mesh";

    kvon::AnnoAPI* anno = tool->canvas()->getAnnoAPI();
    ASSERT_TRUE(anno);
    ASSERT_EQ(g->labelIds().size(), 3u);
    using F = kvon::PropertyFormatStringUtils;
    // The labels are the zone's length, its start and its end, in that order. The expected texts
    // come from the same formatter, so the test does not depend on the units set.
    EXPECT_EQ(anno->content(g->labelIds()[0]), F::getConvertedAndFormattedDistance(100.0, true, false).toStdWString());
    EXPECT_EQ(anno->content(g->labelIds()[1]), F::getConvertedAndFormattedStation(100.0, true, false).toStdWString());
    EXPECT_EQ(anno->content(g->labelIds()[2]), F::getConvertedAndFormattedStation(200.0, true, false).toStdWString());
    // The station ticks stand 30 across the road at the zone's ends.
    std::vector<kvon::Vec3d> edge, startTick, endTick;
    ASSERT_TRUE(g->labelPolylines(100, 200, kvon::RoadSideGrading_SideA, edge, startTick, endTick));
    ASSERT_EQ(startTick.size(), 2u);
    // Measured in plan between the tick's two points.
    EXPECT_NEAR(std::hypot(startTick[1].x - startTick[0].x, startTick[1].y - startTick[0].y), 30.0, 1e-6);

    // Starting a transition hides the labels, a cancelled pick shows them.
    g->addTransitionZone(true, kvon::Vec2i(10, 10));
    // The labels are hidden and not removed, so a cancelled pick can show the same IDs again.
    EXPECT_FALSE(anno->isShown(g->labelIds()[0]));
    g->onCancelAddTransition();
    EXPECT_TRUE(anno->isShown(g->labelIds()[0]));

    // Counts all the canvas's annotations, so that labels dropped from the gizmo's list but left
    // on the canvas would be noticed.
    const std::size_t labels = anno->count();
    context->setZoneSelectionIndex(5); // no grading zone: nothing drawn
    settle();
    g = gizmo();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->selectedGradingOutline(), -1);
    EXPECT_TRUE(g->labelIds().empty());
    EXPECT_EQ(anno->count(), labels - 3) << "the labels left the canvas";
    EXPECT_FALSE(g->startGrip() || g->endGrip());
}

TEST_F(CFGradingZoneEditGizmoTest, AZonesGripsAreBoundedByItsNeighbourAndTheZonesBetween)
{
    // A boundary leaves 5 to each zone beside it: the one at 100 moves from 5 to 115. A transition
    // is at most 100 long, so the boundary ending one that starts at 100 stops at 200. A zone of
    // fixed width moves along: with its 20, the first zone can end at 300 - 5 - 20 = 275 at most,
    // and the last can start at 5 + 20 = 25 at the earliest. The outer ends of the side do not
    // move and have no grip.
    struct Case {
        std::vector<Kind> kinds; // zones 0-100, 100-120, 120-300
        std::size_t zone;
        bool isStart;
        bool exists;
        double lo, hi;
    } cases[] = {
        {{Slope, Slope, Slope}, 0, true, false, 0, 0},      // the side's first zone
        {{Slope, Slope, Slope}, 2, false, false, 0, 0},     // and its last
        {{Slope, Slope, Slope}, 1, true, true, 5, 115},     // 5 left on either side
        {{Slope, Slope, Slope}, 2, true, true, 105, 295},
        {{Blend, Slope, Slope}, 1, true, true, 5, 100},     // a transition keeps 5 to 100
        {{Slope, Blend, Slope}, 2, true, true, 105, 200},
        {{Slope, Carried, Slope}, 0, false, true, 5, 275},  // the carried 20 is kept
        {{Slope, Carried, Slope}, 2, true, true, 25, 295},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zone << (c.isStart ? " start" : " end") << " " << c.kinds[0]
                                        << c.kinds[1] << c.kinds[2]);
        // Each case draws and grades a street anew, since the kinds of the zones are part of the
        // case.
        gradeStreetAs({100, 120}, c.kinds);
        kvon::CFGradingZoneEditGizmo* g = selectZone(c.zone);
        ASSERT_TRUE(g);
        double lo = 0, hi = 0;
        EXPECT_EQ(g->gripStationLimits(g->currentZone(), c.isStart, lo, hi), c.exists);
        kvon::GradingRangeGrip* grip = c.isStart ? g->startGrip() : g->endGrip();
        // The grip and its limits are asked for separately and have to agree: no limits, no grip.
        EXPECT_EQ(bool(grip), c.exists);
        if (!c.exists)
            continue;
        EXPECT_DOUBLE_EQ(lo, c.lo);
        EXPECT_DOUBLE_EQ(hi, c.hi);
        ASSERT_TRUE(grip);
        EXPECT_DOUBLE_EQ(grip->minStation(), c.lo);
        EXPECT_DOUBLE_EQ(grip->maxStation(), c.hi);
        EXPECT_DOUBLE_EQ(grip->location().station, c.isStart ? g->currentZone().startStation
                                                             : g->currentZone().endStation);
        // Ends the grading selection of this case before the next street is drawn and selected.
        context->setEditMode(Context::eEditLanesForward);
        settle();
        context->setEditMode(Context::eEditGeometry);
        settle();
    }
}

TEST_F(CFGradingZoneEditGizmoTest, AMovedGripIsOneStepACarriedZoneMovesAlongAndARefusalPutsTheGripBack)
{
    gradeStreetAs({100, 120}, {Slope, Carried, Slope});
    kvon::CFGradingZoneEditGizmo* g = selectZone(0);
    ASSERT_TRUE(g && g->endGrip());
    const std::size_t before = doc->checkpoints.size();
    // A move of 0.004 counts as none, so a grip that is pressed and let go with a slight tremble
    // leaves no undo step.
    Q_EMIT g->endGrip()->stationChanged(100.004);
    settle();
    EXPECT_EQ(doc->checkpoints.size(), before) << "in place within the station tolerance";

    // The drag ends at 150, the carried zone becomes 150 to 170, and the last zone gives up the
    // stations it now covers.
    Q_EMIT gizmo()->endGrip()->stationChanged(150.0);
    settle();
    EXPECT_EQ(stepsSince(before), std::vector<QString>{QStringLiteral("Update Grading Zone Stations")});
    auto zones = storedZones();
    ASSERT_EQ(zones.size(), 3u);
    EXPECT_DOUBLE_EQ(zones[0].end, 150.0);
    EXPECT_DOUBLE_EQ(zones[1].start, 150.0);
    EXPECT_DOUBLE_EQ(zones[1].end, 170.0) << "the carried zone keeps its 20";

    g = gizmo();
    ASSERT_TRUE(g && g->endGrip());
    // The guarded pointer becomes null if the grip is destroyed. The later comparison holds only
    // if the gizmo has a different, newly made grip.
    QPointer<kvon::GradingRangeGrip> refused = g->endGrip();
    // The carried zone would need 290 to 310 on a street of 300.
    Q_EMIT refused->stationChanged(290.0); // the carried zone would leave the road
    settle();
    EXPECT_EQ(doc->checkpoints.size(), before + 1);
    EXPECT_DOUBLE_EQ(storedZones()[0].end, 150.0);
    g = gizmo();
    ASSERT_TRUE(g && g->endGrip());
    EXPECT_NE(g->endGrip(), refused.data()) << "a grip made anew from the unchanged zone";
    EXPECT_DOUBLE_EQ(g->endGrip()->location().station, 150.0);
}

TEST_F(CFGradingZoneEditGizmoTest, DraggingTheEndGripInTheViewMovesTheZonesEndAsOneStep)
{
    gradeStreet({100, 200});
    kvon::CFGradingZoneEditGizmo* g = selectZone(1);
    ASSERT_TRUE(g && g->endGrip());
    // Looked up by hit testing, since the grip's shape need not cover the pixel its point projects
    // to.
    const QPointF on = gripPixel(*g->endGrip());
    ASSERT_GE(on.x(), 0) << "the grip is drawn where it stands";
    const std::size_t before = doc->checkpoints.size();
    mouse(QEvent::MouseButtonPress, on);
    const QPointF to = stationPixel(250);
    // Four moves on the way to station 250 and then the release: the zone has to change once at
    // the end, with one undo step and not one for each move.
    for (int i = 1; i <= 4; ++i)
        mouse(QEvent::MouseMove, on + (to - on) * (i / 4.0));
    mouse(QEvent::MouseButtonRelease, to);
    settle();
    EXPECT_EQ(stepsSince(before), std::vector<QString>{QStringLiteral("Update Grading Zone Stations")});
    const auto zones = storedZones();
    ASSERT_EQ(zones.size(), 3u);
    // Whole pixels do not fall exactly on station 250, hence the wide tolerance. The shared
    // boundary still has to match exactly on both sides.
    EXPECT_NEAR(zones[1].end, 250.0, 1.0);
    EXPECT_DOUBLE_EQ(zones[2].start, zones[1].end);
    doc->UndoSomething();
    EXPECT_DOUBLE_EQ(storedZones()[1].end, 200.0);
}

// The gizmo tells the menu which end grip the right-click hit.
TEST_F(CFGradingZoneEditGizmoTest, ARightClickOnAnEndGripOffersOnlyTheTransitionAtThatEnd)
{
    gradeStreet({100, 200});
    kvon::CFGradingZoneEditGizmo* g = selectZone(1);
    ASSERT_TRUE(g && g->endGrip());
    const QPointF on = gripPixel(*g->endGrip());
    ASSERT_GE(on.x(), 0);
    // The split, delete and wall entries are about the whole zone and are not offered on a grip.
    EXPECT_EQ(menuAt(*g, on), QStringList{QStringLiteral("ContextMenuCFGradingZone_AddTransition")});
    EXPECT_TRUE(menuAt(*g, stationPixel(150)).contains(QStringLiteral("ContextMenuCFGradingZone_SplitGrading")))
        << "away from the grips the whole menu";
}

TEST_F(CFGradingZoneEditGizmoTest, AClickOnTheGradingBesideTheRoadSelectsTheZoneThereOfEitherSide)
{
    gradeStreet({100, 200});
    kvon::CFGradingZoneEditGizmo* g = selectZone(1);
    ASSERT_TRUE(g);
    // 5 out from the road's edge at a station, on a side (A left, B right).
    const auto besideRoad = [&](double station, int side) {
        // The edge piece runs 10 to either side of the station, so its middle is the station
        // itself. From the tangent t, (t.y, -t.x) points to the right; the sign turns it to the
        // left for side A. The point is 5 out from the edge.
        kvon::SightAnalysisRoadLine edge, other;
        EXPECT_TRUE(g->zoneEdgeLines(station - 10, station + 10, side, edge, other));
        kvon::Vec3d p;
        kvon::Vec2d t;
        edge.GetPointByDistance(edge.length() / 2, p, t);
        const double sign = side == kvon::RoadSideGrading_SideB ? 1.0 : -1.0;
        const kvon::Vec3d s = tool->localEdit2Screen_D(p + kvon::Vec3d(t.y, -t.x, 0.0) * (5.0 * sign));
        return QPointF(s.x, s.y);
    };
    const auto click = [&](const QPointF& at) {
        mouse(QEvent::MouseButtonPress, at);
        mouse(QEvent::MouseButtonRelease, at);
        settle();
        // The click may replace the gizmo, and the lambdas hold g by reference, so it is refreshed
        // here for the next call.
        g = gizmo();
    };
    // The sides the road's gradings are filed and drawn on: A to the left
    // of the eastward street (north of its line), B to the right.
    for (const int side : {kvon::RoadSideGrading_SideA, kvon::RoadSideGrading_SideB}) {
        kvon::SightAnalysisRoadLine edge, other;
        ASSERT_TRUE(g->zoneEdgeLines(40, 60, side, edge, other));
        // Turned back into world coordinates and measured from the ground's centre, so that a
        // mix-up of the sides in the local frame cannot hide.
        const double y = tool->localEdit2World_D(edge.rawPoints().front()).y - dglevelground::kY;
        EXPECT_GT(side == kvon::RoadSideGrading_SideA ? y : -y, 1.0) << side;
    }
    const std::size_t before = doc->checkpoints.size();
    click(besideRoad(50, kvon::RoadSideGrading_SideA));
    ASSERT_TRUE(g);
    EXPECT_DOUBLE_EQ(g->currentZone().startStation, 0.0);
    EXPECT_EQ(g->currentZone().side, kvon::RoadSideGrading_SideA);
    // Side B was never split, so station 250 lies in its only zone. The click has to change the
    // side as well as the zone.
    click(besideRoad(250, kvon::RoadSideGrading_SideB));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->currentZone().side, kvon::RoadSideGrading_SideB);
    EXPECT_EQ(doc->checkpoints.size(), before) << "selecting is no edit";
    EXPECT_EQ(doc->GetSelectionSet()->queryCount(), 1u) << "the road stays selected";
}

TEST_F(CFGradingZoneEditGizmoTest, TheStationConvertorGivesTheRoadsStationsOfPointsBesideIt)
{
    gradeStreet({});
    const kvon::RoadsideGradingStationConvertor convertor(roadFromFile());
    kvon::Vec3d a, b;
    ASSERT_TRUE(convertor.getPointAtStation(60.0, a));
    ASSERT_TRUE(convertor.getPointAtStation(10.0, b));
    double station = 0, length = 0;
    // The point is 7 to the side and 3 higher; neither may change the station, which is the foot
    // of the point on the road.
    ASSERT_TRUE(convertor.getStationAtPoint(a + kvon::Vec3d(0.0, 7.0, 3.0), station)) << "beside the road, in plan";
    EXPECT_NEAR(station, 60.0, 1e-6);
    // The middle point is far from the road and is ignored. Going from 60 back to 10 still gives a
    // positive length.
    ASSERT_TRUE(convertor.getStationLength({a, kvon::Vec3d(0, 0, 0), b}, length));
    EXPECT_NEAR(length, 50.0, 1e-6) << "first to last point";
    EXPECT_FALSE(convertor.getStationLength({}, length));
    // Without a road the convertor can be built, but its queries fail instead of giving a point.
    const kvon::RoadsideGradingStationConvertor none(nullptr);
    EXPECT_FALSE(none.getPointAtStation(10.0, a));
}

TEST_F(CFGradingZoneEditGizmoTest, InTessalyModeTheTerrainGradingsBoundaryGripMovesTheZoneAsOneStep)
{
    gradeStreet({100});
    kvon::Database* db = model->Db();
    // Set before the zone is selected, so that the gizmo is made with the mode already on.
    ASSERT_TRUE(db->SetMetaValue("TessalyMode", L"1"));
    kvon::CFGradingZoneEditGizmo* g = selectZone(0);
    ASSERT_TRUE(g);
    const auto road = roadFromFile();
    const auto keys = GradingZoneInfo::zonesOfSide(road->zoneReader().get(), 0);
    ASSERT_EQ(keys.size(), 2u);
    const int64_t first = GradingZoneInfo::partOfKey(0, keys[0]), second = GradingZoneInfo::partOfKey(0, keys[1]);
    // The terrain files a grading under the road's default asset together with the zone's part ID,
    // not under the definition the fixture selects.
    const kvon::ClassFeatureID asset
        = kvon::DesignGeometryFeaturizerBase::GetDefaultAssetForConstrainedDefinition(db, definition);
    // The zones' gradings as the terrain files a road's: side A runs with
    // the road's stations, each grading's previous and next neighbour in
    // station order, so the first zone's end boundary is at station 100.
    const auto file = [&](int64_t part, double from, double to, int64_t previous, int64_t next) {
        fileGrading(*g, kvon::ObjectInfo(asset, part), from, to, 10.0, previous, next, false);
    };
    file(first, 0, 100, -1, second);
    file(second, 100, 300, first, -1);
    doc->UndoCheckpoint(QStringLiteral("Gradings"), kvon::UndoType_Default);
    // The first zone was already selected when the gradings were filed. Selecting the other and
    // coming back makes the gizmo read them.
    context->setZoneSelectionIndex(second);
    settle();
    context->setZoneSelectionIndex(first);
    settle();
    g = gizmo();
    ASSERT_TRUE(g && g->gradingUiManager());
    // The first zone has no neighbour before it, so its start stays fixed and gets no grip.
    ASSERT_EQ(g->gradingUiManager()->grips().size(), 1u) << "only the boundary to the next zone moves";
    EXPECT_EQ(g->gradingUiManager()->annotations().size(), 3u);
    EXPECT_FALSE(g->startGrip() || g->endGrip()) << "no range grips beside the terrain's";
    // The guarded pointer turns null once the grip is destroyed, which is how the refused move
    // below is checked.
    QPointer<kvon::GradingGrip> grip = dynamic_cast<kvon::GradingGrip*>(g->gradingUiManager()->grips().front());
    ASSERT_TRUE(grip);
    EXPECT_NEAR(grip->location().station, 100.0, 0.5) << "in the road's stations";

    const std::size_t before = doc->checkpoints.size();
    // The street is 300 long. The model stays as it is and no step is made, but the grip is
    // replaced so that it does not stay where it was dragged.
    Q_EMIT grip->stationChanged(5000.0); // past the road's end: refused
    settle();
    EXPECT_EQ(doc->checkpoints.size(), before);
    EXPECT_FALSE(grip) << "the grips are made again from the unchanged model";
    g = gizmo();
    ASSERT_TRUE(g && g->gradingUiManager() && g->gradingUiManager()->grips().size() == 1u);

    grip = dynamic_cast<kvon::GradingGrip*>(g->gradingUiManager()->grips().front());
    Q_EMIT grip->stationChanged(150.0);
    settle();
    EXPECT_EQ(stepsSince(before), std::vector<QString>{QStringLiteral("Update Grading Zone Stations")});
    const auto zones = storedZones();
    ASSERT_EQ(zones.size(), 2u);
    // The terrain's grip has to change the road's own zones, and both sides of the boundary again
    // move together.
    EXPECT_DOUBLE_EQ(zones[0].end, 150.0);
    EXPECT_DOUBLE_EQ(zones[1].start, 150.0);
    doc->UndoSomething();
    EXPECT_DOUBLE_EQ(storedZones()[0].end, 100.0);
}

TEST_F(CFGradingZoneEditGizmoTest, AZoneWhoseSlopeTheTerrainHoldsIsDrawnAndPickedOverThatSlopeOnly)
{
    gradeStreet({100});
    kvon::CFGradingZoneEditGizmo* g = selectZone(0);
    ASSERT_TRUE(g);
    // A copy, not a reference: it is used after the selection has been cleared and the gizmo
    // fetched anew.
    const GradingZoneInfo first = g->currentZone();
    const kvon::ClassFeatureID asset
        = kvon::DesignGeometryFeaturizerBase::GetDefaultAssetForConstrainedDefinition(model->Db(), definition);
    // The slope meets the ground 4 out, short of the grading limit.
    fileGrading(*g, kvon::ObjectInfo(asset, first.partId), 100, 0, 4.0, -1, -1, true);
    doc->UndoCheckpoint(QStringLiteral("Gradings"), kvon::UndoType_Default);
    // Clearing the selection first makes the next selectZone a real change, so the gizmo takes in
    // the grading just filed.
    context->setZoneSelectionIndex(-1);
    settle();
    g = selectZone(0);
    ASSERT_TRUE(g);

    // The greatest distance in plan between the inner and outer line of a zone's footprint, point
    // by point. The loop stops at the shorter line, so lines of unequal size are not read past
    // their end.
    const auto reach = [&](const GradingZoneInfo& zone) {
        std::vector<Vec3d> inner, outer;
        EXPECT_TRUE(g->zoneFootprint(zone, inner, outer));
        double far = 0.0;
        for (std::size_t i = 0; i < outer.size() && i < inner.size(); ++i)
            far = std::max(far, std::hypot(outer[i].x - inner[i].x, outer[i].y - inner[i].y));
        return far;
    };
    EXPECT_NEAR(reach(first), 4.0, 1e-6) << "over the slope, edge to daylight";
    const auto keys = GradingZoneInfo::zonesOfSide(roadFromFile()->zoneReader().get(), 0);
    ASSERT_EQ(keys.size(), 2u);
    // No grading was filed for the second zone, so its footprint falls back to the wider band.
    EXPECT_GT(reach(g->zoneOfKey(keys[1])), 7.0) << "a zone the terrain holds no slope for keeps its band";
    EXPECT_NE(g->selectedGradingFill(), -1);
    ASSERT_TRUE(g->gradingScene());

    // Beside the road at station 50, so many out from its edge.
    const auto pixel = [&](double out) {
        kvon::SightAnalysisRoadLine edge, other;
        EXPECT_TRUE(g->zoneEdgeLines(40, 60, first.side, edge, other));
        kvon::Vec3d p;
        kvon::Vec2d t;
        edge.GetPointByDistance(edge.length() / 2, p, t);
        return tool->localEdit2Screen_D(p + kvon::Vec3d(-t.y, t.x, 0.0) * out); // side A: the left
    };
    // 2 out is on the slope, which ends at 4. 7 out is past it but would still be inside the wider
    // band, so it shows that the band is no longer used for picking.
    const kvon::Vec3d on = pixel(2.0), past = pixel(7.0);
    EXPECT_EQ(g->zoneAtPixel(float(on.x), float(on.y)).partId, first.partId);
    EXPECT_FALSE(g->zoneAtPixel(float(past.x), float(past.y)).isRoadSide()) << "past the daylight line";

    // The view draws the slope as the street's own faces: a click there,
    // with the other zone selected, picks the zone, not the road.
    std::vector<Vec3d> corners;
    {
        kvon::SightAnalysisRoadLine edge, other;
        ASSERT_TRUE(g->zoneEdgeLines(30, 70, first.side, edge, other));
        const std::vector<Vec3d>& line = edge.rawPoints();
        for (const double out : {0.0, 4.0})
            for (const Vec3d& p : {line.front(), line.back()})
                corners.push_back(tool->localEdit2World_D(p + Vec3d(0.0, out, 0.02)));
    }
    // The corners are two on the road's edge and two 4 out, raised by 0.02; the two triangles make
    // one quad of them. The faces carry the street's ID and no part, so a hit on them does not
    // name a zone.
    auto faces = std::make_shared<kvon::SceneMesh>();
    faces->addFeature(kvon::ObjectInfo(street), corners, {0, 1, 3, 0, 3, 2}, kvon::Color(200, 180, 120));
    gc->renderList()->setTile(2, kvon::TileCoords(0, 0, 0), {faces}, true);
    // The other zone is selected first, so the click has something to change.
    context->setZoneSelectionIndex(GradingZoneInfo::partOfKey(0, keys[1]));
    settle();
    ASSERT_TRUE(gizmo());
    ASSERT_EQ(gizmo()->currentZone().key, keys[1]);
    kvon::ObjectInfo hit;
    // Checks the premise before the click: the hit is the street itself. Without it the test could
    // pass because nothing was hit and the zone was found by other means.
    ASSERT_TRUE(tool->hitTest(kvon::Vec<2, int>(int(on.x), int(on.y)), -1, nullptr, &hit));
    ASSERT_EQ(hit.classFeatureID(), street) << "the press lands on the road's faces";
    mouse(QEvent::MouseButtonPress, QPointF(on.x, on.y));
    mouse(QEvent::MouseButtonRelease, QPointF(on.x, on.y));
    settle();
    ASSERT_TRUE(gizmo());
    EXPECT_EQ(gizmo()->currentZone().partId, first.partId);
    EXPECT_FALSE(gizmo()->labelIds().empty()) << "with its station labels";
}

} // namespace cfgradingzoneeditgizmotest
