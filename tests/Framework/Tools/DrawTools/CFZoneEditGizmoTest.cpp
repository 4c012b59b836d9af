// The lane-zone edit gizmo of a design road drawn into the level-ground
// view's model and selected with the real edit tool: its transition grips
// (dead zone, drag, typed station, refusals), the transition validator on
// the real road model, zone deletion and the status line. Every change is
// one "Edit feature region" step in the model file, undone by Undo.

#include "CFZoneEditFixture.h"

#include <Framework/Tools/DrawTools/EditToolHandler.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>
#include <Oriv_UiComponents/StationMiniToolBarEdit.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IProfileGeomManip.h>

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Data/ModelBoundary.h>
#include <Oriv_Flarex/Label2D.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <QPointer>
#include <QRegularExpression>
#include <QThread>

namespace cfzoneeditgizmotest {

class CFZoneEditGizmoTest : public CFZoneEditFixture {};

// Follows two stations side by side: the live one from the grip, which changes with the pointer,
// and the stored one from the file, which may change only on release.
TEST_F(CFZoneEditGizmoTest, ATransitionGripDragsPastThreePixelsAndItsReleaseIsOneUndoStep)
{
    drawStreet({100});
    kvon::CFZoneEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    EXPECT_EQ(gizmo->editMode(), int(Context::eEditLanesForward));
    EXPECT_EQ(gizmo->defaultLabel(), L"2");
    ASSERT_EQ(gizmo->grips().items().size(), 1u);
    Grip* g = grip(gizmo, 0);
    ASSERT_TRUE(g && g->isShapeValid());
    const QPointF at = gripPixel(*g);
    // Taken after drawing and selecting, so that the difference below is due to the drag alone.
    const std::size_t steps = zoneSteps();

    mouse(QEvent::MouseButtonPress, at);
    ASSERT_EQ(gizmo->activeGrip().get(), g) << "the press found the grip";
    // The move is about 2.2 px long (the root of 4 + 1), so it stays below the 3 px at which a
    // drag starts.
    mouse(QEvent::MouseMove, at + QPointF(2, 1));
    double live = 0;
    ASSERT_TRUE(g->getStation(live));
    EXPECT_DOUBLE_EQ(live, 100.0) << "3 px is inside the dead zone";
    // The grip's centre need not lie on the centreline's pixel. The distance between the two at
    // station 100 is carried over to 150, so the pointer holds the grip where it was pressed.
    const QPointF target = stationPixel(150) + (at - stationPixel(100));
    mouse(QEvent::MouseMove, target);
    ASSERT_TRUE(g->getStation(live));
    EXPECT_NEAR(live, 150.0, 1.0) << "the live road follows the pointer";
    EXPECT_EQ(storedStations(), std::vector<double>{100.0}) << "nothing is stored while dragging";
    ASSERT_TRUE(g->stationEdit());
    EXPECT_TRUE(g->stationEdit()->isReadOnly()) << "the station follows the drag, it is not typed then";
    // The release may rebuild the gizmo and delete the widget. QPointer turns null in that case,
    // so the check below does not touch a dead object.
    QPointer<kvon::StationMiniToolBarEdit> edit = g->stationEdit();
    mouse(QEvent::MouseButtonRelease, target);
    if (edit) {
        EXPECT_FALSE(edit->isReadOnly()) << "typed again after the release";
    }
    edittoolsupport::settle(doc, *tool);

    // Two moves and a release make one step, not one for each move.
    EXPECT_EQ(zoneSteps(), steps + 1);
    EXPECT_EQ(usedWaypoints(), 1u);
    const std::vector<double> stored = storedStations();
    // Asserted, since the next line reads the first element.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_NEAR(stored[0], 150.0, 1.0);

    // The step is undone as a whole: the transition is back at exactly 100, not at some place
    // passed on the way.
    doc->UndoSomething();
    EXPECT_EQ(storedStations(), std::vector<double>{100.0});
}

// The model's boundary limits the grips: a transition beyond it gets none.
TEST_F(CFZoneEditGizmoTest, OnlyTransitionsWithinTheModelBoundaryGetAGrip)
{
    drawStreet({30, 100});
    kvon::Database* db = model->Db();
    // In stations the box reaches from -60 to 60, since x = kX - 40 + s. The transition at 30 (kX
    // - 10) is inside, the one at 100 (kX + 60) outside.
    const kvon::GeometryBuffer boundary(
        BBox2d(Vec2d(dglevelground::kX - 100, dglevelground::kY - 50), Vec2d(dglevelground::kX + 20, dglevelground::kY + 50)));
    // Stored before the selection, so that the gizmo made by select() already finds the boundary.
    ASSERT_TRUE(db->SetMetaValue(kvon::ModelBoundary::MetaKey, kvon::ModelBoundary::MetaValue(db, boundary)));
    kvon::CFZoneEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    ASSERT_EQ(gizmo->grips().items().size(), 1u) << "the transition at station 100 lies beyond the boundary";
    double station = 0;
    // The station shows which of the two transitions kept its grip; the count alone would not.
    ASSERT_TRUE(grip(gizmo, 0) && grip(gizmo, 0)->getStation(station));
    EXPECT_NEAR(station, 30.0, 1e-6);
}

// On a curve the status line also tells its radius: the arc's own, and on a
// spiral the radius where the pointer is (twice the arc's at its middle).
TEST_F(CFZoneEditGizmoTest, TheStatusLineTellsTheRadiusOfTheCurveUnderThePointer)
{
    kvon::DesignGeom::CurveValues curve;
    curve.allowSpiralCurveSpiral = true;
    curve.curveType = 2;
    curve.radius = 100.0;
    curve.spiralLength1 = curve.spiralLength2 = 50.0;
    // 300 m east, then 300 m north: one right-angled bend at the inner point, with a spiral before
    // and after the arc and a straight piece at both ends.
    drawStreet({}, {Vec3d(300, 0, 0), Vec3d(300, 300, 0)}, curve);
    kvon::CFZoneEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo && gizmo->roadModel());
    const auto horizontal = gizmo->roadModel()->horizontalGeometry();
    ASSERT_TRUE(horizontal);
    const std::vector<kvon::ModelCore::HorizElement> elements = horizontal->getGeometryElements();
    // Takes the first element of the given kind. By the checks below, 0 is a tangent, 1 the arc
    // and 2 a spiral.
    const auto line = [&](int kind) {
        for (const auto& e : elements)
            if (e.kind == kind) {
                // Beside the element's middle, inside the bend.
                std::string text;
                // The middle between the element's ends lies on its chord, not on the curve. The
                // two spirals turn 0.25 rad each, which leaves about 1.07 rad for the arc, so its
                // chord's middle is some 14 m inside. The text must still give the arc's radius of
                // 100 and not the distance from the centre.
                const Vec3d middle((e.start.x + e.end.x) / 2, (e.start.y + e.end.y) / 2, 0);
                EXPECT_TRUE(gizmo->GetStatusLine(tool->world2LocalEditCS_D(middle), kvon::UOM_Meter, text));
                return QString::fromStdString(text);
            }
        return QStringLiteral("no element of kind %1").arg(kind);
    };
    // The expected text is made by the same formatter, so the check does not depend on how
    // distances are written.
    const auto radius = [](double r) {
        return QStringLiteral(" Radius: ") + kvon::PropertyFormatStringUtils::getFormattedDistance(r, true, true);
    };
    // Only the end is compared, because station and offset stand before the radius.
    EXPECT_TRUE(line(1).endsWith(radius(100.0) + QStringLiteral(" (arc)"))) << line(1).toStdString();
    const QString spiral = line(2);
    ASSERT_TRUE(spiral.endsWith(QStringLiteral(" (Spiral)"))) << spiral.toStdString();
    // The spiral's radius is not known exactly, so the number is cut out of the text and compared
    // with a tolerance.
    const QRegularExpressionMatch number
        = QRegularExpression(QStringLiteral(" Radius: ([0-9.]+)")).match(spiral);
    ASSERT_TRUE(number.hasMatch()) << spiral.toStdString();
    // Along a spiral the curvature grows evenly from 0 to 1/100 over 50 m. Half way, at 25 m, it
    // is 1/200, hence a radius of 200; the 10 m allow for the chord's middle not being met
    // exactly.
    EXPECT_NEAR(number.captured(1).toDouble(), 200.0, 10.0) << "the chord's middle lies near the spiral's middle";
    EXPECT_FALSE(line(0).contains(QStringLiteral("Radius"))) << "a tangent has none";
}

// A road handler that, as the roads plug-in's, edits only the geometry.
class GeometryOnlyRoadHandler : public kvon::EditToolHandler {
public:
    using EditToolHandler::EditToolHandler;
    kvon::EditGizmoBase* createEditGizmo(kvon::CityObject& row, const kvon::LocalCSTransforms* cs,
                                         const kvon::ObjectInfo& object) override
    {
        Context* context = Context::GetInteractionContext();
        // Null in the other modes leaves the road row without a gizmo of this handler, so the zone
        // gizmo found by the test must come from the tool itself. Without a context the base's
        // gizmo is made.
        if (context && context->getEditMode() != Context::eEditGeometry)
            return nullptr;
        return EditToolHandler::createEditGizmo(row, cs, object);
    }
};

// Unlike select(), this test selects the road row. In a lane mode the tool has to find the
// definition behind it and edit that one's zones.
TEST_F(CFZoneEditGizmoTest, TheSelectedRoadRowIsEditedByTheZonesOfItsDefinition)
{
    auto& creators = kvon::EditToolHandler::Creators;
    // Makes sure no other handler is registered for roads: the entry is overwritten below and
    // erased at the end, which would lose an earlier one.
    ASSERT_EQ(creators.count(kvon::ClassType_Road), 0u);
    creators[kvon::ClassType_Road] = [](kvon::EditTool* t) { return std::make_shared<GeometryOnlyRoadHandler>(t); };
    // The map is static and shared by the tests of the process. A destructor erases the entry on
    // every way out, a failed ASSERT included, since that returns from the test.
    struct Unregister {
        ~Unregister() { kvon::EditToolHandler::Creators.erase(kvon::ClassType_Road); }
    } unregister;

    drawStreet({100});
    const auto streets = drawtooltestsupport::loadSettings(
        model->Db(), modelDir.filePath("Street.json"),
        R"({"Tool": {"GeometryType": "LineString", "ConstraintBased": true, "MarkupStyle": {"BaseAssetType": "Street"}}})");
    ASSERT_TRUE(streets);
    // The settings are filed under the street's class id, which is known only after drawStreet(),
    // and must be there before the row is selected.
    settings[uint16_t(street.classID)].push_back(streets);
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {street});
    edittoolsupport::settle(doc, *tool);
    context->setEditMode(Context::eEditLanesForward);
    edittoolsupport::settle(doc, *tool);
    auto* gizmo = dynamic_cast<kvon::CFZoneEditGizmo*>(tool->FindEditGizmo());
    ASSERT_TRUE(gizmo) << "the road row's zones are edited in place";
    // The selection names the road row, while the gizmo works on the definition.
    EXPECT_EQ(gizmo->featureInfo().classFeatureID(), definition);
    EXPECT_EQ(gizmo->grips().items().size(), 1u);

    // Back in the geometry mode the handler's gizmo edits the row again.
    context->setEditMode(Context::eEditGeometry);
    edittoolsupport::settle(doc, *tool);
    // The same selection gives another gizmo once the mode changes, so the choice is made per mode
    // and not once per selection.
    EXPECT_FALSE(dynamic_cast<kvon::CFZoneEditGizmo*>(tool->FindEditGizmo()));
}

// The text of a zone whose value cannot be read: the row's lanes, the
// default style, or the grading the road's row holds.
TEST_F(CFZoneEditGizmoTest, EachModeLabelsAZoneWithoutValueByTheRoadsDefault)
{
    // No splits: the road is one zone with no value of its own, so the labels can come only from
    // the row.
    drawStreet({});
    kvon::CityFeature row(model->Db(), street.classID);
    ASSERT_TRUE(row.queryID(street.featureID));
    // Written and updated before select(), so that the gizmo reads the row with the grading in it.
    // The 2 lanes were already set by drawStreet().
    row.set(kvon::Road::_GradingData(), std::wstring(L"Daylight"));
    ASSERT_TRUE(row.update());
    struct Case {
        Context::eEditMode mode;
        std::wstring label;
    };
    for (const Case& c : {Case{Context::eEditLanesForward, L"2"}, Case{Context::eEditRoadsideGrading, L"Daylight"}}) {
        // Select again for each mode: a gizmo stands for one mode, and the one from the round
        // before may be gone.
        kvon::CFZoneEditGizmo* gizmo = select(c.mode);
        ASSERT_TRUE(gizmo) << int(c.mode);
        EXPECT_EQ(gizmo->defaultLabel(), c.label) << int(c.mode);
    }
}

// Works on the selected road's model without moving anything; the key passed in tells the
// validator which transition must not count as its own neighbour.
TEST_F(CFZoneEditGizmoTest, TheValidatorKeepsATransitionOnTheRoadAndOffItsNeighbours)
{
    drawStreet({100, 200});
    kvon::CFZoneEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    const auto road = gizmo->roadModel();
    ASSERT_TRUE(road);
    // The keys come in the order of their stations here: keys[0] is the transition at 100, keys[1]
    // the one at 200, which the cases below try to move.
    const std::vector<Key> keys = road->zoneReader()->transitionKeys(forward());
    ASSERT_EQ(keys.size(), 2u);
    // The case at 125 lies 25 from the neighbour at 100, so beyond the 20 given here, while 101.5
    // lies within it. Both ends of the road, 0 and 300, are still allowed.
    kvon::CFTransitionValidator validator(20.0);
    struct Case {
        double requested;
        bool accepted;
        double station;
        const char* what;
    };
    for (const Case& c : {Case{0.0, true, 0.0, "the road's start"}, Case{300.0, true, 300.0, "its end"},
                          Case{-0.5, false, -0.5, "before the start"}, Case{300.5, false, 300.5, "past the end"},
                          Case{100.5, true, 100.0, "0.5 from a transition snaps onto it"},
                          Case{101.5, false, 101.5, "1.5 from one is refused"},
                          Case{125.0, true, 125.0, "25 away is not near"},
                          Case{190.0, true, 190.0, "its own key is no neighbour"}}) {
        // Starts at -1, which no case expects, so an output left unwritten would show. A refused
        // request is handed back as it came (101.5 stays 101.5), while an accepted one may be
        // changed (100.5 becomes 100).
        double station = -1;
        EXPECT_EQ(validator.validateStation(road, keys[1], c.requested, station), c.accepted) << c.what;
        EXPECT_DOUBLE_EQ(station, c.station) << c.what;
    }
    // A point beside the road snaps onto the transition's place on the alignment.
    Vec3d along;
    ASSERT_TRUE(road->zoneReader()->transitionPoint(keys[0], along));
    Vec3d corrected;
    double station = -1;
    // The point is 0.4 m along and 3 m to the side of the transition at 100. Its station of 100.4
    // snaps to 100, and the corrected point is the transition's own, so the 3 m to the side are
    // gone as well.
    ASSERT_TRUE(validator.validatePoint(road, keys[1], along + Vec3d(0.4, 3.0, 0.0), corrected, station));
    EXPECT_DOUBLE_EQ(station, 100.0);
    EXPECT_NEAR(corrected.x, along.x, 1e-9);
    EXPECT_NEAR(corrected.y, along.y, 1e-9);

    // The base validator gives no station: the grip moves nothing.
    auto accepting = std::make_shared<kvon::CFValidator<Key>>();
    // Built by hand and not taken from the gizmo, in order to give the grip a validator other than
    // the one in use.
    Grip plain(keys[0], tool.get(), tool->localEditCS(), 0, road, nullptr, accepting);
    // A pointer has to be turned into a station by the validator, and without one the move is
    // refused. A typed value already is a station, so setStation() below gets through with the
    // same validator.
    EXPECT_FALSE(plain.SetPoint(tool->world2LocalEditCS_D(along + Vec3d(30, 0, 0))));
    EXPECT_TRUE(plain.setStation(130.0)) << "a typed station needs none";
}

TEST_F(CFZoneEditGizmoTest, ATypedStationIsCommittedOnReturnAndARefusedOneIsSaidAndChangesNothing)
{
    drawStreet({100, 200});
    kvon::CFZoneEditGizmo* gizmo = select();
    Grip* g = grip(gizmo, 0);
    ASSERT_TRUE(g);
    const std::size_t steps = zoneSteps();

    // Press and release at the same pixel: the grip stays active and shows its tool bar, which the
    // typed station needs, but no step is made.
    mouse(QEvent::MouseButtonPress, gripPixel(*g));
    mouse(QEvent::MouseButtonRelease, gripPixel(*g));
    EXPECT_EQ(zoneSteps(), steps) << "a click is no drag";
    ASSERT_TRUE(g->miniToolBar());
    ASSERT_TRUE(g->stationEdit());
    EXPECT_DOUBLE_EQ(g->stationEdit()->getValue(), 100.0);

    {
        // Has to exist before Return is pressed, as the message comes out during KeyTest(). The
        // block ends its life before the valid edit further down.
        viewtest::MessageCatcher catcher;
        // This grip moves the transition at 100; 190.5 is 9.5 short of its neighbour at 200, too
        // near to be accepted.
        g->stationEdit()->setValue(190.5);
        // True means the key was used, not that the station was taken: a refused value also
        // consumes Return.
        EXPECT_TRUE(gizmo->KeyTest(Qt::Key_Return));
        EXPECT_EQ(catcher.texts, QStringList{QStringLiteral("Station value invalid.")});
    }
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(zoneSteps(), steps);
    EXPECT_EQ(storedStations(), (std::vector<double>{100.0, 200.0}));
    EXPECT_FALSE(gizmo->activeGrip()) << "the refused edit is dropped";

    // The refusal dropped the active grip, so it has to be pressed again before another station
    // can be typed.
    mouse(QEvent::MouseButtonPress, gripPixel(*g));
    mouse(QEvent::MouseButtonRelease, gripPixel(*g));
    ASSERT_TRUE(g->stationEdit());
    // 60 is on the road and 140 away from the neighbour at 200, so it is accepted and stored as
    // one step.
    g->stationEdit()->setValue(60.0);
    EXPECT_TRUE(gizmo->KeyTest(Qt::Key_Return));
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(zoneSteps(), steps + 1);
    EXPECT_EQ(storedStations(), (std::vector<double>{60.0, 200.0}));
}

TEST_F(CFZoneEditGizmoTest, DeletingTheSelectedZoneIsOneStepAndTheSelectionMovesToTheNewLastZone)
{
    drawStreet({100});
    kvon::CFZoneEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    // One transition makes two zones counted from 0, so 1 is the stretch from 100 to 300 and the
    // last valid index.
    context->setZoneSelectionIndex(1);
    EXPECT_EQ(gizmo->selectedZone(), 1);
    EXPECT_NE(gizmo->selectedOutlineShapeId(), -1) << "the selected zone is outlined";
    EXPECT_NE(gizmo->selectedFillShapeId(), -1) << "and filled";
    // An index past the last zone is taken as no selection, and the drawings of the zone selected
    // before are removed.
    context->setZoneSelectionIndex(9);
    EXPECT_EQ(gizmo->selectedZone(), -1) << "no such zone";
    EXPECT_EQ(gizmo->selectedOutlineShapeId(), -1);
    // Selected again, because the index 9 above left nothing to delete.
    context->setZoneSelectionIndex(1);
    const std::size_t steps = zoneSteps();
    ASSERT_TRUE(gizmo->deleteSelectedZone());
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(zoneSteps(), steps + 1);
    EXPECT_TRUE(storedStations().empty());
    // Index 1 no longer exists after the deletion; the selection moves to 0, the one zone left,
    // and does not point past the end.
    EXPECT_EQ(context->getZoneSelectionIndex(), 0) << "the last zone is selected";

    // The only zone is kept; with no selection nothing is deleted.
    auto* again = dynamic_cast<kvon::CFZoneEditGizmo*>(tool->FindEditGizmo());
    // Fetched again, since the commit may have made the tool build a new gizmo.
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->deleteSelectedZone());
    context->setZoneSelectionIndex(-1);
    EXPECT_FALSE(again->deleteSelectedZone());
    // Neither refused deletion left a step, so the Undo below meets the real deletion and brings
    // back the transition at 100.
    EXPECT_EQ(zoneSteps(), steps + 1);
    doc->UndoSomething();
    EXPECT_EQ(storedStations(), std::vector<double>{100.0});
}

TEST_F(CFZoneEditGizmoTest, TheMenuOffersDeleteOnlyWithTransitionsAndTheStatusLineTellsTheStation)
{
    drawStreet({});
    kvon::CFZoneEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    // The entries of the menu at a point on the road; whether Delete is enabled.
    const auto entries = [this](kvon::CFZoneEditGizmo* g, bool& deletable) {
        // The menu is given the address of this event. Declared first, it is destroyed after the
        // menu.
        QMouseEvent click(QEvent::MouseButtonPress, stationPixel(50), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        kvon::ContextMenuCFZone menu(tool.get(), g->roadModel(), &click);
        QStringList texts;
        for (QAction* a : menu.actions()) {
            texts << a->text();
            // The flag is written only when the entry is found. Callers check the list of texts
            // too, so a missing entry does not go unnoticed.
            if (a->text() == QStringLiteral("Delete Zone"))
                deletable = a->isEnabled();
            if (a->menu()) {
                EXPECT_EQ(a->menu()->width(), 90);
                EXPECT_EQ(a->menu()->actions().size(), 6);
            }
        }
        return texts;
    };
    // Starts as true, so the false expected below must have been set by the menu's disabled entry.
    bool deletable = true;
    EXPECT_EQ(entries(gizmo, deletable), (QStringList{QString(), QStringLiteral("Add Zone"), QStringLiteral("Split Zone"),
                                                      QStringLiteral("Delete Zone"), QString(),
                                                      QStringLiteral("Properties")}));
    EXPECT_FALSE(deletable) << "a lane property without transitions";

    // The style: plain entries; a single zone offers Replace, one with a
    // transition an enabled Delete only.
    context->setEditMode(Context::eEditStyle);
    edittoolsupport::settle(doc, *tool);
    // The mode change may replace the gizmo; the edit mode is asserted below to be sure the new
    // one is for the style.
    auto* style = dynamic_cast<kvon::CFZoneEditGizmo*>(tool->FindEditGizmo());
    ASSERT_TRUE(style);
    ASSERT_EQ(style->editMode(), int(Context::eEditStyle));
    EXPECT_EQ(entries(style, deletable),
              (QStringList{QString(), QStringLiteral("Add Zone"), QStringLiteral("Split Zone"),
                           QStringLiteral("Replace Zone"), QStringLiteral("Delete Zone"), QString(),
                           QStringLiteral("Properties")}));
    EXPECT_FALSE(deletable);
    int64_t index = -1;
    // Splits the gizmo's live model without a commit. The next menu is built from that same model,
    // so it sees two zones at once: Replace goes and Delete becomes enabled.
    ASSERT_TRUE(style->roadModel()->zoneEditor()->splitZone(kvon::CityFeature::_ManualStyle(), 100, Dom("Other"), index));
    EXPECT_EQ(entries(style, deletable), (QStringList{QString(), QStringLiteral("Add Zone"), QStringLiteral("Split Zone"),
                                                      QStringLiteral("Delete Zone"), QString(),
                                                      QStringLiteral("Properties")}));
    EXPECT_TRUE(deletable);

    // Filled beforehand to show that the line is written anew and not appended to what was there.
    std::string text = "left";
    // x = kX + 10 is station 50, as the road starts at kX - 40. The point is 3 m south of an
    // eastward road, so on its right, where the offset counts as positive.
    const Vec3d local = tool->world2LocalEditCS_D(Vec3d(dglevelground::kX + 10, dglevelground::kY - 3, 0));
    ASSERT_TRUE(style->GetStatusLine(local, kvon::UOM_Meter, text));
    const QString want = QStringLiteral("Station: ")
        + kvon::PropertyFormatStringUtils::getConvertedAndFormattedStation(50.0, true, false) + QStringLiteral(" Offset: ")
        + kvon::PropertyFormatStringUtils::getFormattedDistance(3.0, true, true);
    EXPECT_EQ(QString::fromStdString(text), want);
}

} // namespace cfzoneeditgizmotest

namespace cfzoneeditgizmotest {

// A click on the road through the edit tool selects the zone there (a
// press off the gizmo's own shapes was taken for a drag).
TEST_F(CFZoneEditGizmoTest, AClickOnTheRoadSelectsTheZoneThere)
{
    drawStreet({100});
    ASSERT_TRUE(select());
    // 15 m past the transition at 100: inside zone 1 and clear of the grip, so the press meets the
    // road and not a handle.
    const QPointF at = stationPixel(115);
    // Once the road is drawn under the pixel.
    kvon::ObjectInfo under;
    kvon::Vec3d world;
    // Drawing takes a while, so the pixel is polled until the street is hit, for at most 500
    // rounds of 10 ms plus the settling. Running out is reported by the assertion after the loop.
    for (int round = 0; round < 500 && under.classFeatureID() != street; ++round) {
        QThread::msleep(10);
        edittoolsupport::settle(doc, *tool);
        tool->hitTest(kvon::Vec<2, int>(int(at.x()), int(at.y())), -1, &world, &under);
    }
    ASSERT_EQ(under.classFeatureID(), street);
    // The pointer is moved there first, as a real one would be, and the release follows on the
    // same pixel, so it counts as a click and not as a drag.
    mouse(QEvent::MouseMove, at);
    mouse(QEvent::MouseButtonPress, at);
    mouse(QEvent::MouseButtonRelease, at);
    edittoolsupport::settle(doc, *tool);
    // Read from the context, where the selection is kept; the gizmo is then checked to follow it.
    EXPECT_EQ(context->getZoneSelectionIndex(), 1);
    auto* gizmo = dynamic_cast<kvon::CFZoneEditGizmo*>(tool->FindEditGizmo());
    ASSERT_TRUE(gizmo);
    EXPECT_EQ(gizmo->selectedZone(), 1);
    EXPECT_NE(gizmo->selectedFillShapeId(), -1);
}

TEST_F(CFZoneEditGizmoTest, ThePointerOutlinesTheZoneUnderItAndADraggedTransitionIsLabelledWithBothSidesLanes)
{
    drawStreet({100});
    ASSERT_TRUE(select());
    // Starts without a selected zone, because a selected one gets no hover outline.
    context->setZoneSelectionIndex(-1);
    kvon::ObjectInfo under;
    kvon::Vec3d world;
    // Stations 60 and 115 lie on both sides of the transition at 100, so one is in zone 0 and the
    // other in zone 1.
    const QPointF first = stationPixel(60), second = stationPixel(115);
    // Once the road is drawn under both pixels.
    kvon::ObjectInfo underSecond;
    // Waits until the street is hit at both pixels. One is not enough, as hovering the second
    // would then meet no road.
    for (int round = 0; round < 500 && (under.classFeatureID() != street || underSecond.classFeatureID() != street);
         ++round) {
        QThread::msleep(10);
        edittoolsupport::settle(doc, *tool);
        tool->hitTest(kvon::Vec<2, int>(int(first.x()), int(first.y())), -1, &world, &under);
        tool->hitTest(kvon::Vec<2, int>(int(second.x()), int(second.y())), -1, &world, &underSecond);
    }
    ASSERT_EQ(under.classFeatureID(), street);
    ASSERT_EQ(underSecond.classFeatureID(), street);
    // Fetched only after the loop, whose settling may have replaced the gizmo returned by
    // select().
    auto* gizmo = dynamic_cast<kvon::CFZoneEditGizmo*>(tool->FindEditGizmo());
    ASSERT_TRUE(gizmo);

    mouse(QEvent::MouseMove, first);
    EXPECT_EQ(gizmo->hoveredZone(), 0);
    const int outline = gizmo->hoverShapeId();
    ASSERT_NE(outline, -1);
    EXPECT_TRUE(gizmo->hoverComputed());
    // The kept hover info must name the same part as the shape itself, so that a hit on the
    // outline can be told from one on the road.
    EXPECT_EQ(gizmo->hoverShapeInfo().featurePartID(), gizmo->shapeSelectionID(outline).featurePartID());
    // The hovered zone's polygon runs from the road's start to the transition.
    ASSERT_EQ(gizmo->startCap().size(), 2u);
    ASSERT_EQ(gizmo->endCap().size(), 2u);
    // Caps are the zone's cross edges, two points each, in the tool's local coordinates. Zone 0
    // runs from station 0 at kX - 40 to station 100 at kX + 60.
    EXPECT_NEAR(tool->localEdit2World(gizmo->startCap()[0]).x, dglevelground::kX - 40, 0.01);
    EXPECT_NEAR(tool->localEdit2World(gizmo->endCap()[1]).x, dglevelground::kX + 60, 0.01);
    // The 4 are the two points of each cap; the rest are the points of the two long sides.
    EXPECT_EQ(gizmo->hoverPolygon().point_count(), gizmo->sideA().size() + gizmo->sideB().size() + 4);
    mouse(QEvent::MouseMove, second);
    EXPECT_EQ(gizmo->hoveredZone(), 1);
    EXPECT_NE(gizmo->hoverShapeId(), -1);
    // 200 px away from the line the pointer is off the road, so the hover must be given up and not
    // stay on the last zone.
    mouse(QEvent::MouseMove, second + QPointF(0, 200));
    EXPECT_EQ(gizmo->hoveredZone(), -1) << "off the road";
    EXPECT_EQ(gizmo->hoverShapeId(), -1);
    // The selected zone keeps its own drawing: no hover outline over it.
    context->setZoneSelectionIndex(1);
    mouse(QEvent::MouseMove, second);
    EXPECT_EQ(gizmo->hoverShapeId(), -1);

    // Labels show while a transition grip is active and the labels are on.
    QMetaObject::invokeMethod(tool.get(), "OnNavigationFlagsChanged",
                              Q_ARG(int, kvon::KvonApplication::NavShowStatisticsInEditMode));
    kvon::KvonView* view = tool->View();
    ASSERT_TRUE(view);
    Grip* g = grip(gizmo, 0);
    ASSERT_TRUE(g);
    mouse(QEvent::MouseMove, gripPixel(*g));
    mouse(QEvent::MouseButtonPress, gripPixel(*g));
    ASSERT_EQ(gizmo->activeGrip().get(), g);
    // Called directly, so the check does not wait for the view to do it.
    gizmo->updateLabels();
    // One label for the zone before the transition and one for the zone after it, in that order:
    // the row's 2 lanes and the 3 set by the split.
    ASSERT_EQ(gizmo->valueLabels().size(), 2u);
    EXPECT_EQ(gizmo->valueLabels()[0]->text(), QStringLiteral("2")) << "the zone before: the row's lanes";
    EXPECT_EQ(gizmo->valueLabels()[1]->text(), QStringLiteral("3"));
    EXPECT_TRUE(gizmo->valueLabels()[0]->isVisibleTo(view));
    // From here on the name hides the fixture's grip() in this test, so fetch grips before this
    // line.
    const QPoint grip = gripPixel(*g).toPoint();
    EXPECT_LT(gizmo->valueLabels()[0]->position().x(), grip.x()) << "the road runs left to right: before is left";
    // Its left edge may start before the grip, but by less than its own width, so part of the
    // label reaches past the grip.
    EXPECT_GT(gizmo->valueLabels()[1]->position().x(), grip.x() - gizmo->valueLabels()[1]->width());
    mouse(QEvent::MouseButtonRelease, gripPixel(*g));
    edittoolsupport::settle(doc, *tool);
    gizmo = dynamic_cast<kvon::CFZoneEditGizmo*>(tool->FindEditGizmo());
    ASSERT_TRUE(gizmo);
    // A click without a drag leaves the grip active, so it is dropped explicitly before the labels
    // are checked to be gone.
    gizmo->cancelGripEdit();
    ASSERT_FALSE(gizmo->activeGrip());
    gizmo->updateLabels();
    EXPECT_TRUE(gizmo->valueLabels().empty()) << "no grip, no labels";

    // Zooming in redraws the outlines at the new scale; a step within 5 % does not.
    context->setZoneSelectionIndex(1);
    ASSERT_NE(gizmo->selectedOutlineShapeId(), -1);
    // The first call brings the remembered scale up to date. The next one, with the view
    // unchanged, must then leave the shape and its id alone.
    gizmo->updateOutlineScale();
    const float scale = gizmo->lastScale();
    ASSERT_GT(scale, 0.0f);
    const int selected = gizmo->selectedOutlineShapeId();
    gizmo->updateOutlineScale();
    EXPECT_EQ(gizmo->selectedOutlineShapeId(), selected) << "no change, no redraw";
    kvon::ViewPoint closer = view->getCurrentView();
    // Moves the eye half way to the target along the line of sight, so the scale at the road
    // halves, far beyond the 5 % that are ignored.
    closer.eye = closer.target + (closer.eye - closer.target) * 0.5;
    view->setViewPoint(closer);
    edittoolsupport::settle(doc, *tool);
    gizmo->updateOutlineScale();
    // The tolerance is a tenth of the old scale, so 0.4 to 0.6 of it passes.
    EXPECT_NEAR(gizmo->lastScale(), scale * 0.5f, scale * 0.1f);
    // Redrawing makes a new shape, so a changed id is the sign that it took place; the selected
    // zone itself stays 1.
    EXPECT_NE(gizmo->selectedOutlineShapeId(), selected) << "redrawn thinner";
    EXPECT_NE(gizmo->selectedOutlineShapeId(), -1);
    EXPECT_EQ(gizmo->selectedZone(), 1);
}

TEST_F(CFZoneEditGizmoTest, KeysAndModifierPressesFollowTheSelection)
{
    drawStreet({100});
    kvon::CFZoneEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    context->setZoneSelectionIndex(0);
    ASSERT_NE(gizmo->selectedFillShapeId(), -1);

    // On a grip, Shift alone is swallowed without taking the grip, Shift
    // with Alt is not handled, Control takes the grip.
    Grip* g = grip(gizmo, 0);
    ASSERT_TRUE(g);
    // Sent straight to the gizmo and not through the tool, so that the return value, which tells
    // whether the press was handled, can be checked.
    kvon::MouseEvent press;
    press.x = float(gripPixel(*g).x());
    press.y = float(gripPixel(*g).y());
    press.button = Qt::LeftButton;
    press.modifiers = Qt::ShiftModifier;
    // Handled and active are two things here: with Shift the press is used up, yet no grip becomes
    // active.
    EXPECT_TRUE(gizmo->OnMouseButtonDown(press));
    EXPECT_FALSE(gizmo->activeGrip());
    press.modifiers = Qt::ShiftModifier | Qt::AltModifier;
    EXPECT_FALSE(gizmo->OnMouseButtonDown(press));
    press.modifiers = Qt::ControlModifier;
    EXPECT_TRUE(gizmo->OnMouseButtonDown(press));
    EXPECT_EQ(gizmo->activeGrip().get(), g);
    // Released without a move: no drag took place and the grip stays active for the Escape below.
    gizmo->OnMouseButtonUp(press);
    EXPECT_TRUE(gizmo->KeyTest(Qt::Key_Escape)) << "Escape drops the grip first";
    EXPECT_FALSE(gizmo->activeGrip());
    gizmo = dynamic_cast<kvon::CFZoneEditGizmo*>(tool->FindEditGizmo());
    ASSERT_TRUE(gizmo);
    // Selected again so that the next Escape surely has a zone to drop, whatever the end of the
    // grip edit did to the selection.
    context->setZoneSelectionIndex(0);

    // Escape drops the selection; with none it is not handled.
    EXPECT_TRUE(gizmo->KeyTest(Qt::Key_Escape));
    EXPECT_EQ(context->getZoneSelectionIndex(), -1);
    EXPECT_EQ(gizmo->selectedFillShapeId(), -1);
    EXPECT_FALSE(gizmo->KeyTest(Qt::Key_Escape));
    EXPECT_FALSE(gizmo->KeyTest(Qt::Key_Delete)) << "nothing selected: not handled";

    // Delete removes the selected zone as one step and says so.
    context->setZoneSelectionIndex(1);
    // Taken after the presses and Escapes above, none of which should count towards the deletion's
    // one step.
    const std::size_t steps = zoneSteps();
    EXPECT_TRUE(gizmo->KeyTest(Qt::Key_Delete));
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(zoneSteps(), steps + 1);
    EXPECT_TRUE(storedStations().empty());
    std::vector<std::wstring> commands;
    for (const auto& c : kvon::Analytics::RecordedCommands())
        commands.push_back(c.command);
    // The list is compared as a whole, so the Escapes and the unhandled Delete above must not have
    // recorded a command.
    EXPECT_EQ(commands, std::vector<std::wstring>{L"DEL_Key_DeleteLaneZone"});
}

} // namespace cfzoneeditgizmotest

namespace cfzoneeditgizmotest {

// A cylinder grip lies across the road to the side its cap mode names.
TEST(CFGripGlyphCylinder, CapModesReachToTheirSideAcrossTheRoad)
{
    // Heading east, the road has its left side at +y and its right side at -y, the positive one.
    const Vec3d east(1, 0, 0);
    struct Case {
        int orientation, cap;
        const Vec3d* direction;
        kvon::Vec3f from, to;
        const char* what;
    };
    // With orientation 2 the ends lie across the road, and the cap replaces one of them by the
    // centre: 0 gives +1 to -1, 1 gives 0 to -1, 2 gives +1 to 0. An upright cylinder ignores the
    // cap, and one across the road without a direction falls back to upright.
    for (const Case& c : {Case{2, 0, &east, {0, 1, 0}, {0, -1, 0}, "both sides"},
                          Case{2, 1, &east, {0, 0, 0}, {0, -1, 0}, "positive side only"},
                          Case{2, 2, &east, {0, 1, 0}, {0, 0, 0}, "negative side only"},
                          Case{1, 0, &east, {-1, 0, 0}, {1, 0, 0}, "along the road"},
                          Case{2, 0, nullptr, {0, 0, 0.5f}, {0, 0, -0.5f}, "no direction: upright"},
                          Case{0, 1, &east, {0, 0, 0.5f}, {0, 0, -0.5f}, "upright"}}) {
        const kvon::CFGripGlyphCylinder glyph(true, c.orientation, c.cap, 1.0f, 0.3f,
                                              kvon::CFGripGlyph::defaultColour());
        kvon::Vec3f from, to;
        // Gives the two ends in the glyph's own units round its centre. They are compared in
        // order, so swapped ends fail too.
        glyph.ends(c.direction, from, to);
        EXPECT_EQ(from, c.from) << c.what;
        EXPECT_EQ(to, c.to) << c.what;
    }
    EXPECT_EQ(kvon::CFGripGlyph(false, 0, 1.0f, kvon::CFGripGlyph::defaultColour()).color(), kvon::Color(0, 179, 179, 255));
}

} // namespace cfzoneeditgizmotest

namespace cfzoneeditgizmotest {

// The fill zips the ring from both ends of its numbering: every vertex
// count from 4 on is covered by count - 2 triangles, none for fewer.
TEST(CFZoneEditGizmoFill, TheRingIsZippedFromBothEndsWithoutAGap)
{
    using T = std::vector<uint32_t>;
    struct Case {
        size_t vertices;
        T triangles;
    };
    // Six vertices traced: 5 0 1 and 1 4 5 fill the first band, 4 1 2 and 2 3 4 the second, and
    // the ring is closed. An odd count leaves one triangle at the far end, such as 2 3 4 for
    // seven. The corners of a triangle follow the ring's direction, so they all turn the same way.
    for (const Case& c : {Case{0, {}}, Case{3, {}}, Case{4, {3, 0, 1, 1, 2, 3}},
                          Case{5, {4, 0, 1, 1, 3, 4, 1, 2, 3}},
                          Case{6, {5, 0, 1, 1, 4, 5, 4, 1, 2, 2, 3, 4}},
                          Case{7, {6, 0, 1, 1, 5, 6, 5, 1, 2, 2, 4, 5, 2, 3, 4}}})
        EXPECT_EQ(kvon::CFZoneEditGizmo::ZoneFillTriangles(c.vertices), c.triangles) << c.vertices << " vertices";
    // Three indices for each triangle: 39 vertices give 37 triangles and 111 indices.
    for (size_t n = 4; n < 40; ++n)
        EXPECT_EQ(kvon::CFZoneEditGizmo::ZoneFillTriangles(n).size(), 3 * (n - 2)) << n;
}

// The zone's drawings on a road without heights of its own: a polygon of
// its start edge, its right side, its end edge and its left side back,
// draped on the ground the view shows (here 12 m up, the road's own line
// at 0), outlined there and filled half a metre above it, the fill
// covering the zone's area.
TEST_F(CFZoneEditGizmoTest, TheSelectedZoneIsDrawnAsAPolygonOfItsEdgesDrapedOnTheGround)
{
    drawStreet({100});
    ASSERT_TRUE(select());
    // Raised before the zone is selected, so that its polygon, outline and fill are made on the
    // new ground.
    raiseGround(12);
    const double x = dglevelground::kX, y = dglevelground::kY;
    auto* gizmo = dynamic_cast<kvon::CFZoneEditGizmo*>(tool->FindEditGizmo());
    ASSERT_TRUE(gizmo);
    EXPECT_TRUE(gizmo->flat()) << "the street has no profile";
    context->setZoneSelectionIndex(1);
    ASSERT_EQ(gizmo->selectedZone(), 1);
    double left = 0, right = 0;
    // The widths are asked for inside one zone at a time. left is only a place for the second
    // output here; right and before are what is compared.
    ASSERT_TRUE(gizmo->roadModel()->getRoadWidths(100, 300, left, right));
    double before = 0;
    ASSERT_TRUE(gizmo->roadModel()->getRoadWidths(0, 50, left, before));
    ASSERT_GT(right, before) << "three lanes forward, two before";

    const kvon::GeometryBuffer& polygon = gizmo->selectedPolygon();
    const size_t sides = gizmo->sideB().size();
    ASSERT_GE(sides, 100u) << "a point a metre or so along 200 m";
    EXPECT_EQ(gizmo->sideA().size(), sides);
    // The order is start cap, side B, end cap, side A backwards. With 100 points a side that makes
    // 204: 0 and 1 are the start, 2 to 101 side B, 102 and 103 the end, 104 to 203 side A.
    ASSERT_EQ(polygon.point_count(), 2 * sides + 4);
    const auto world = [&](size_t i) { return tool->localEdit2World_D(polygon.GetPoint(i)); };
    // Lanes forward: side A is the line itself, side B the right edge.
    struct Corner {
        size_t index;
        double station, right;
        const char* what;
    };
    for (const Corner& c : {Corner{0, 100, 0, "start on the line"}, Corner{1, 100, right, "start at the right edge"},
                            Corner{sides + 2, 300, right, "end at the right edge"},
                            Corner{sides + 3, 300, 0, "end on the line"},
                            Corner{2 * sides + 3, 100, 0, "side A back to the start"}}) {
        const Vec3d p = world(c.index);
        // The street runs along x from kX - 40, and its right side is towards smaller y, so
        // station and distance to the right can be read off directly.
        EXPECT_NEAR(p.x, x - 40 + c.station, 1e-3) << c.what;
        EXPECT_NEAR(p.y, y - c.right, 1e-3) << c.what;
    }
    for (size_t i = 0; i < polygon.point_count(); ++i)
        ASSERT_NEAR(world(i).z, 12.0, 1e-3) << "draped, point " << i;

    const auto fillGraph = gizmo->shapeGraph(gizmo->selectedFillShapeId());
    ASSERT_TRUE(fillGraph && fillGraph->nodes().size() == 1u);
    const kvon::Shape& fill = *fillGraph->nodes()[0].shape;
    // An alpha of 51 out of 255 is a fifth, so the road stays visible through the fill.
    EXPECT_EQ(fill.color, kvon::Color(102, 26, 230, 51));
    // The ring's last point repeats its first, at station 100 on the line. As a vertex of its own
    // it would only add an empty triangle.
    ASSERT_EQ(fill.positions.size(), polygon.point_count() - 1) << "the closing point is left out";
    double area = 0.0;
    for (size_t t = 0; t < fill.triangleCount(); ++t) {
        const kvon::Vec3f& a = fill.positions[fill.indices[3 * t]];
        const kvon::Vec3f& b = fill.positions[fill.indices[3 * t + 1]];
        const kvon::Vec3f& c = fill.positions[fill.indices[3 * t + 2]];
        // Each triangle counts with its absolute area, so overlaps add up and do not cancel. The
        // sum can meet 200 m times the width only if the zone is neither covered twice nor left
        // open; at a width of 10 m that is 2000, give or take 20.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
    }
    EXPECT_NEAR(area, 200.0 * right, 200.0 * right * 0.01) << "the fill covers the zone once";
    // The ground at 12 plus the half metre by which the fill is lifted.
    for (const kvon::Vec3f& p : fill.positions)
        ASSERT_NEAR(tool->localEdit2World(p).z, 12.5, 1e-3);

    const auto outline = gizmo->shapeGraph(gizmo->selectedOutlineShapeId());
    ASSERT_TRUE(outline && !outline->nodes().empty());
    EXPECT_EQ(outline->nodes()[0].shape->color, kvon::Color(2, 103, 255, 255));
    EXPECT_EQ(gizmo->selectedOutlineInfo().classFeatureID(),
              gizmo->shapeSelectionID(gizmo->selectedOutlineShapeId()).classFeatureID());
    double sum = 0.0;
    // The outline's points are relative to its node, so the node's matrix is applied before they
    // are turned into world heights. The mean is taken because the outline has a thickness and
    // single points lie off its line.
    for (const kvon::Vec3f& p : outline->nodes()[0].shape->positions)
        sum += tool->localEdit2World(outline->nodes()[0].matrix.transformPoint(p)).z;
    EXPECT_NEAR(sum / double(outline->nodes()[0].shape->positions.size()), 12.01, 0.05) << "on the ground";
}

// A transition's grip stands where the road is drawn: a street without
// heights of its own on the ground the view draws (12 m over a line at 0),
// and a dragged grip moves the transition along the road, staying there.
TEST_F(CFZoneEditGizmoTest, ATransitionGripStandsOnTheDrawnGroundAndIsDraggedAlongTheRoad)
{
    drawStreet({100});
    kvon::CFZoneEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo && gizmo->flat());
    // Raised after the gizmo exists: the settling that follows must bring the grip up to the new
    // ground without a new selection.
    raiseGround(12);
    edittoolsupport::settle(doc, *tool);
    Grip* g = grip(gizmo, 0);
    ASSERT_TRUE(g && g->isShapeValid());
    // Gives the whole world position and not the height alone; x is used to check the station.
    const auto height = [&] {
        Vec3d p;
        EXPECT_TRUE(g->GetPoint(p));
        return tool->localEdit2World_D(p);
    };
    const Vec3d at = height();
    EXPECT_NEAR(at.x, dglevelground::kX - 40 + 100, 1e-6);
    EXPECT_NEAR(at.z, 12.0, 1e-3) << "on the drawn ground, not at the line's height";
    // The grip's point and its drawn shape differ: the point is on the ground, the shape is lifted
    // by the markup offset.
    const double offset = kvon::PlaygroundGenerator::markupHeighOffset();
    EXPECT_NEAR(tool->localEdit2World(g->shapeHotSpot(g->shapeId())).z, 12.0 + offset, 0.05) << "drawn there";

    // The pointer on the raised ground, 20 m back along the road (in the view: off
    // it a pointer meets no ground).
    const auto ground = [&](double station) {
        // Projects from the raised ground at 12. The fixture's stationPixel() takes the line's
        // height, which in this view would land on another pixel.
        const Vec3d s = gc->camera()->world2Screen(
            Vec3d(dglevelground::kX - 40 + station, dglevelground::kY, 12), dglevelground::kWidth, dglevelground::kHeight);
        return QPointF(s.x, s.y);
    };
    const QPointF press = gripPixel(*g);
    // As in the flat drag, the distance between the grip's pixel and the ground's pixel at 100 is
    // kept, so the pointer aims at station 80.
    const QPointF target = ground(80) + (press - ground(100));
    ASSERT_TRUE(QRectF(0, 0, dglevelground::kWidth, dglevelground::kHeight).contains(target));
    mouse(QEvent::MouseButtonPress, press);
    ASSERT_EQ(gizmo->activeGrip().get(), g);
    mouse(QEvent::MouseMove, target);
    double live = 0;
    ASSERT_TRUE(g->getStation(live));
    EXPECT_NEAR(live, 80.0, 0.5) << "the grip follows the pointer along the road";
    // The height is taken anew at the new station; a grip dropping back to the line would read 0.
    EXPECT_NEAR(height().z, 12.0, 1e-3);
    Vec3d local;
    ASSERT_TRUE(g->GetPoint(local));
    // The height used for scaling must follow the grip's local z during the drag, not only after
    // the release.
    EXPECT_DOUBLE_EQ(g->elevation(), local.z) << "the grip set scales it there";
    mouse(QEvent::MouseButtonRelease, target);
    edittoolsupport::settle(doc, *tool);
    const std::vector<double> stored = storedStations();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_NEAR(stored[0], 80.0, 0.5);
}

// A street with a profile of its own: its grips stand at the profile's
// height, whatever ground lies under it.
TEST_F(CFZoneEditGizmoTest, ATransitionGripOfAProfiledRoadStandsAtTheProfilesHeight)
{
    drawStreet({100});
    // A separate instance from the file, as no gizmo exists yet. It is committed before select(),
    // so the gizmo loads the road with its profile.
    const auto road = roadFromFile();
    ASSERT_TRUE(road && road->getProfileManip());
    // 20 m at the start, rising 1 in 10.
    ASSERT_TRUE(road->getProfileManip()->addPVI(0, 20, 0));
    // 34 m of rise over 340 m is 1 in 10. The second point lies past the road's end at 300, so the
    // slope holds over its whole length.
    ASSERT_TRUE(road->getProfileManip()->addPVI(340, 54, 0));
    ASSERT_TRUE(road->getFeatureUpdate()->commit());
    kvon::CFZoneEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo && !gizmo->flat());
    raiseGround(12);
    // Settled so that the raised ground has had its chance to move the grip; only then does the
    // height below prove anything.
    edittoolsupport::settle(doc, *tool);
    Vec3d centre;
    ASSERT_TRUE(gizmo->roadModel()->centrelinePoint(100, centre));
    // Station 100 should be at 20 + 10 = 30. Anything above 25 rules out both the bare line at 0
    // and the ground at 12.
    ASSERT_GT(centre.z, 25.0) << "the profile is stored";
    Grip* g = grip(gizmo, 0);
    ASSERT_TRUE(g);
    Vec3d p;
    ASSERT_TRUE(g->GetPoint(p));
    // Compared with the model's own centreline height, so the grip and the road agree whatever the
    // exact value is.
    EXPECT_NEAR(tool->localEdit2World_D(p).z, centre.z, 1e-3);
    EXPECT_NEAR(tool->localEdit2World(g->shapeHotSpot(g->shapeId())).z,
                centre.z + kvon::PlaygroundGenerator::markupHeighOffset(), 0.05);
}

} // namespace cfzoneeditgizmotest
