// The intersection edit gizmo on a real document and view: a junction made
// through the model core is picked with the edit tool, divided into its
// zones, followed and published through the selection context, and edited
// by its grips, each gesture one undo step that the file keeps.

#include "Framework/Tools/DesignGeometry/DesignGeometryEditFixture.h"

#include <Framework/AssetCard/AssetSelectionContextService.h>
#include <Framework/SelectionSet.h>
#include <Framework/KvonApplication.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionAddWideningGrip.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionCenterTurnWideningLanesGrip.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionEditGizmo.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionGripGizmos.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionGripGlyphCylinder.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionHighlightGizmo.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionModelUtil.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionRadiusGrip.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionWideningLanesGrip.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionYieldLineGizmo.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionZoneGizmo.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionZoneTriangulation.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Flarex/Label2D.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IIntersectionArmManip.h>
#include <Oriv_ModelCore/IIntersectionModel.h>
#include <Oriv_ModelCore/IIntersectionRegionManip.h>
#include <Oriv_TransportationModel/IntersectionModel.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_RoadsApp/IRoadsAppServices.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/Shape.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace intersectioneditgizmotest {

namespace mc = kvon::ModelCore;
using kvon::ClassFeatureID;
using kvon::Dom;
using kvon::Vec3d;
using Params = QMap<QString, QVariant>;

// Used by heading() to turn degrees into radians.
constexpr double kPi = 3.14159265358979323846;

// Shared ground for the gizmo tests. The usual path is makeJunction(), select(), activateRegion()
// or a context change, findGrip(), a click or drag(), then stored() and steps() to see what was
// kept. Gizmo and grip belong to the moment they were fetched: a commit regenerates the junction,
// so a test that goes on after one asks the tool for the gizmo again.
class IntersectionEditGizmoTest : public dgeditfixture::DesignGeometryEditFixture {
protected:
    // The selection context and the analytics record outlive a single test, so both are emptied
    // here; otherwise a path or waypoint left by an earlier test could satisfy a check in this
    // one.
    void SetUp() override
    {
        // Registered ahead of the base set-up, so that the intersection feature type is already
        // known by the time the document and its tool exist.
        kvon::IntersectionModel::RegisterFeatureFactory();
        DesignGeometryEditFixture::SetUp();
        // A failed ASSERT inside the base SetUp only returns from that function. Without this
        // check the lines below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        service()->reset();
        kvon::Analytics::ClearRecorded();
    }
    void TearDown() override
    {
        // The base goes first, so that anything its tear-down still publishes to the context is
        // wiped by the reset that follows.
        DesignGeometryEditFixture::TearDown();
        service()->reset();
    }
    // Adds the two junction classes where they are missing. ASSERT returns from this function, so
    // a failure on the first class skips the second and ends the preparation.
    void prepareDatabase(kvon::Database& db) override
    {
        LevelGroundFixture::prepareDatabase(db);
        // The junction classes are among the standard ones; a model without them gets them.
        QString error;
        // The test for an existing class of the type keeps a second one from being added. AddClass
        // reports failure as a negative number, hence the check against 0, with the error text
        // printed.
        if (db.GetClassIDs(kvon::ClassType_Intersection).empty()) {
            ASSERT_GE(db.AddClass(L"Intersection", kvon::ClassType_Intersection,
                                  {{kvon::IntersectionModel::_JunctionData(), fdo::DataType_String}}, &error),
                      0)
                << error.toStdString();
        }
        if (db.GetClassIDs(kvon::ClassType_IntersectionRegion).empty()) {
            ASSERT_GE(db.AddClass(L"IntersectionRegion", kvon::ClassType_IntersectionRegion, {}, &error), 0)
                << error.toStdString();
        }
    }
    static kvon::AssetSelectionContextService* service() { return kvon::AssetSelectionContextService::Instance(); }
    // Unit vector for an angle measured counter-clockwise from the x axis: 0 gives (1, 0, 0) and
    // 90 gives (0, 1, 0), up to rounding.
    static Vec3d heading(double degrees)
    {
        return Vec3d(std::cos(degrees * kPi / 180.0), std::sin(degrees * kPi / 180.0), 0.0);
    }
    // A junction of arms at the angles round the view's centre, stored as one step.
    ClassFeatureID makeJunction(std::initializer_list<double> angles)
    {
        // One arm per angle, in the order given. A junction of n angles has n regions, so {90,
        // 210, 330} gives regions 0 to 2.
        std::vector<kvon::IntersectionModel::ArmSpec> arms;
        for (double a : angles)
            arms.push_back({heading(a), 3.6, 50.0, ClassFeatureID()});
        QString error;
        // The 8.0 is the radius the regions start with; the radius tests compare against it before
        // an edit and after an undo.
        const auto made = kvon::IntersectionModel::Create(model->Db(), doc->sessionHandler(),
                                                          Vec3d(dglevelground::kX, dglevelground::kY, 0), arms, 8.0,
                                                          &error);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. On failure the caller gets a default id, and its own check on the selected gizmo
        // ends the test.
        EXPECT_TRUE(made) << error.toStdString();
        // The creation gets a checkpoint of its own, so undoing a later edit goes back to the
        // fresh junction instead of removing it. It also accounts for the one checkpoint that
        // remains when a test's gestures commit nothing.
        doc->UndoCheckpoint(QStringLiteral("New feature"), kvon::UndoType_Default);
        return made ? made->id() : ClassFeatureID();
    }
    // Replaces the selection with the junction, lets the tool settle and returns the edit gizmo it
    // made. The result is null when there is no edit gizmo or it is of another kind, so callers
    // assert on it. The pointer is borrowed from the tool.
    kvon::IntersectionEditGizmo* select(const ClassFeatureID& junction)
    {
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {junction});
        edittoolsupport::settle(doc, *tool);
        return dynamic_cast<kvon::IntersectionEditGizmo*>(tool->FindEditGizmo());
    }
    // The junction as the file holds it.
    std::shared_ptr<mc::IIntersectionModel> stored(const ClassFeatureID& junction) const
    {
        // Dropping the cached feature first is what makes this a check of the file: without it the
        // cache could hand back the object a gizmo is previewing on. As a side effect, later
        // readers get a different object from the one an existing gizmo took.
        auto* cache = mc::CacheManager::Instance();
        cache->removeFeatureFromCache(doc->sessionHandler(), junction);
        return cache->getFeatureAs<mc::IIntersectionModel>(doc->sessionHandler(), junction);
    }
    // Counts checkpoints whose text matches exactly. Tests compare with 0 for a refused gesture
    // and 1 for a committed one, so a gesture that stored itself twice would show up too.
    std::size_t steps(const QString& text) const
    {
        std::size_t n = 0;
        for (const auto& c : doc->checkpoints)
            n += c.text == text;
        return n;
    }
    // The two entries that say which junction a context is about. The gizmo ignores a context
    // whose pair names another junction, so tests start from this map and add the zone entries.
    static Params junctionParams(const ClassFeatureID& id)
    {
        Params p;
        p.insert(QStringLiteral("cid"), int(id.classID));
        p.insert(QStringLiteral("fid"), qlonglong(id.featureID));
        return p;
    }
    // The context names the region zone of a region, as the property stack
    // would; a frame then places the zone's grips.
    void activateRegion(const ClassFeatureID& junction, int region)
    {
        // No check is made on the index: a value that names no region simply leaves no zone
        // active. The call to animate matters for any test that then asks for a grip or its pixel.
        Params p = junctionParams(junction);
        p.insert(QStringLiteral("region_index"), region);
        service()->changeContext(QStringLiteral("/intersection/region"), p);
        tool->animate(0.0);
    }
    // Position of the active zone in the gizmo's fixed order, or -1 when there is none. Tests
    // compare positions rather than pointers, since a rebuild replaces the zone objects but keeps
    // their order.
    int activeIndex(const kvon::IntersectionEditGizmo& gizmo) const
    {
        const auto& zones = gizmo.zoneGizmos();
        for (std::size_t i = 0; i < zones.size(); ++i)
            if (zones[i] == gizmo.activeZone())
                return int(i);
        return -1;
    }
    // The view pixel of a model point.
    QPointF at(const Vec3d& p) const { return pixel(p.x - dglevelground::kX, p.y - dglevelground::kY); }
    // A press, one move and the release there; then the commit settles.
    void drag(const QPointF& from, const QPointF& to)
    {
        // The single move goes straight to the target, and the release is at the same pixel, so
        // the value previewed by the move is the one committed. Work out both pixels before
        // calling: the grip moves with the drag.
        edittoolsupport::mouse(*tool, QEvent::MouseButtonPress, from);
        edittoolsupport::mouse(*tool, QEvent::MouseMove, to);
        edittoolsupport::mouse(*tool, QEvent::MouseButtonRelease, to);
        edittoolsupport::settle(doc, *tool);
    }
    // Where the mouse has to go to hit the grip: its hot spot taken from the grip's own space to
    // the screen, with the depth dropped. The grip must have been placed by a frame first.
    static QPointF gripPixel(const kvon::CFGripGizmoBase& g)
    {
        const Vec3d screen = g.local2Screen(g.shapeHotSpot(g.shapeId()));
        return QPointF(screen.x, screen.y);
    }
};

// Checks the order the other tests rely on when they name zones by number. For n regions, the
// first 3n zones are the region, incoming widening and outgoing widening zone of each region; 2n
// lane group zones follow, then 2n centre-turn zones, incoming before outgoing. With three regions
// that is 9 + 6 + 6 = 21.
TEST_F(IntersectionEditGizmoTest, ThreeRegionsGiveTwentyOneZonesInTheirFixedOrderAndOneIsActive)
{
    const ClassFeatureID junction = makeJunction({90.0, 210.0, 330.0});
    kvon::IntersectionEditGizmo* gizmo = select(junction);
    ASSERT_TRUE(gizmo);
    ASSERT_TRUE(gizmo->valid());
    ASSERT_EQ(gizmo->zoneGizmos().size(), 21u);
    const auto& zones = gizmo->zoneGizmos();
    // Lane groups start at 9, so 12 = 9 + 2 * 1 + 1 is region 1's outgoing one. Centre-turn zones
    // start at 15, so 19 = 15 + 2 * 2 is region 2's incoming one.
    EXPECT_EQ(zones[12]->zoneInfo().zoneType, 4);
    EXPECT_EQ(zones[12]->zoneInfo().regionIndex, 1);
    EXPECT_EQ(zones[19]->zoneInfo().zoneType, 5);
    EXPECT_EQ(zones[19]->zoneInfo().regionIndex, 2);
    // Selecting the junction alone activates no zone; that takes a pick or a context that names
    // one.
    EXPECT_EQ(gizmo->activeZone(), nullptr);

    // Picking the middle of region 1's corner activates its region zone.
    const auto outline = gizmo->intersectionModel()->geometryQueries()->zoneOutline(0, 1);
    ASSERT_TRUE(outline);
    const kvon::Vec2d middle = outline->Centroid(2);
    edittoolsupport::mouse(*tool, QEvent::MouseButtonPress, at(Vec3d(middle.x, middle.y, 0)));
    edittoolsupport::mouse(*tool, QEvent::MouseButtonRelease, at(Vec3d(middle.x, middle.y, 0)));
    // The region zone of region r stands at 3 * r, so region 1 gives 3.
    EXPECT_EQ(activeIndex(*gizmo), 3);

    // Stands in for the caller's element builder: it sets just a name, falling back to the type.
    // Whatever else the checks below find, such as IsActive and the children, is therefore added
    // by the gizmos themselves.
    const auto element = [](const kvon::Vec3f&, const std::string& name, const std::string& type,
                            const kvon::ObjectInfo*) {
        Dom e = Dom::Object();
        e["name"] = name.empty() ? type : name;
        return e;
    };
    const Dom dom = gizmo->GetDom(element, "IntersectionEditGizmo", false);
    ASSERT_EQ(dom["children"].size(), 21u);
    // The active flags are added up because looking at zone 3 alone would not notice a second zone
    // that is active as well.
    int active = 0;
    for (std::size_t i = 0; i < 21; ++i) {
        EXPECT_EQ(dom["children"][i]["name"].asString(), "Zone_" + std::to_string(i));
        active += dom["children"][i]["IsActive"].asBool() ? 1 : 0;
    }
    EXPECT_EQ(active, 1);
    EXPECT_TRUE(dom["children"][3]["IsActive"].asBool());
    // The active region zone carries its radius grip and the two widening grips.
    EXPECT_EQ(dom["children"][3]["children"].size(), 3u);
    EXPECT_EQ(dom["children"][3]["children"][0]["name"].asString(), "Grip_0");
}

// A pick writes to the same context that the gizmo listens to. The test covers both sides: the
// published map merges with what was there, and the gizmo does not react to its own message by
// rebuilding.
TEST_F(IntersectionEditGizmoTest, PickingAZonePublishesItsPathKeepingUnrelatedEntries)
{
    const ClassFeatureID junction = makeJunction({90.0, 210.0, 330.0});
    kvon::IntersectionEditGizmo* gizmo = select(junction);
    ASSERT_TRUE(gizmo);
    Params start = junctionParams(junction);
    // An entry the gizmo has no use for. It has to survive a pick made inside an intersection
    // context, and it has to be gone after one made from a road context.
    start.insert(QStringLiteral("panel"), QStringLiteral("kept"));
    service()->changeContext(QStringLiteral("/intersection"), start);

    int rebuilt = 0;
    // Zone type 4 of region 2, whose outline gives a pixel inside the outgoing lane group.
    const auto lanes = gizmo->intersectionModel()->geometryQueries()->zoneOutline(4, 2);
    ASSERT_TRUE(lanes);
    const kvon::Vec2d middle = lanes->Centroid(2);
    // The address of the first zone serves as a mark: a rebuild makes new zone objects, so an
    // unchanged address after the press means the zones were kept.
    const auto* first = gizmo->zoneGizmos().front().get();
    edittoolsupport::mouse(*tool, QEvent::MouseButtonPress, at(Vec3d(middle.x, middle.y, 0)));
    rebuilt += gizmo->zoneGizmos().front().get() != first;
    Params params;
    // The context is already checked between press and release, so publishing must happen on the
    // press. Published paths end in a slash, unlike the ones the tests send.
    EXPECT_EQ(service()->currentContext(params), QStringLiteral("/intersection/laneGroup/"));
    EXPECT_EQ(params.value(QStringLiteral("region_index")).toInt(), 2);
    EXPECT_FALSE(params.value(QStringLiteral("isIncoming")).toBool());
    EXPECT_EQ(params.value(QStringLiteral("panel")).toString(), QStringLiteral("kept"));
    EXPECT_EQ(params.value(QStringLiteral("fid")).toLongLong(), junction.featureID);
    EXPECT_EQ(rebuilt, 0) << "its own publication rebuilt the zones";
    // Nine zones of the first block, two lane groups for each of regions 0 and 1, and one more for
    // the outgoing side: 9 + 4 + 1 = 14.
    EXPECT_EQ(activeIndex(*gizmo), 3 * 3 + 2 * 2 + 1);

    // From a context of another kind the map starts empty.
    service()->changeContext(QStringLiteral("/road"), start);
    // Confirms that the road context is really in place before the next pick; the pick must then
    // start from an empty map although this one still holds the panel entry.
    ASSERT_FALSE(service()->currentContext(params).startsWith(QStringLiteral("/intersection")));
    // Ends the click begun above, so that the press on region 0 starts a new one.
    edittoolsupport::mouse(*tool, QEvent::MouseButtonRelease, at(Vec3d(middle.x, middle.y, 0)));
    const auto region = gizmo->intersectionModel()->geometryQueries()->zoneOutline(0, 0);
    const kvon::Vec2d corner = region->Centroid(2);
    edittoolsupport::mouse(*tool, QEvent::MouseButtonPress, at(Vec3d(corner.x, corner.y, 0)));
    EXPECT_EQ(service()->currentContext(params), QStringLiteral("/intersection/region/"));
    EXPECT_FALSE(params.contains(QStringLiteral("panel")));
    EXPECT_EQ(params.value(QStringLiteral("region_index")).toInt(), 0);
}

// The opposite direction to a pick: the context changes first and the gizmo follows. No frame is
// run between the change and the checks, so the zone has to become active during the change
// itself.
TEST_F(IntersectionEditGizmoTest, AContextChangedElsewhereActivatesTheZoneItNames)
{
    const ClassFeatureID junction = makeJunction({0.0, 90.0, 180.0, 270.0});
    kvon::IntersectionEditGizmo* gizmo = select(junction);
    ASSERT_TRUE(gizmo);
    // Four arms give 12 + 8 + 8 = 28 zones, which moves the start of the lane groups to 12 and of
    // the centre-turn zones to 20.
    ASSERT_EQ(gizmo->zoneGizmos().size(), 28u);
    struct Case {
        const char* path;
        int region;
        int isIncoming; // -1: absent
        int expected;   // active zone index, -1 none
        // Whether the gizmo answers by publishing the context again with the centre-turn lane
        // count added, which it does for the centre-turn path.
        bool republished;
    };
    // The expected numbers follow from the zone order. Widening, region 2, outgoing: 3 * 2 + 2 =
    // 8. Lane group, region 0, incoming: 12. Centre turn, region 0, outgoing: 20 + 1 = 21; region
    // 3, incoming: 20 + 2 * 3 = 26. Indices -1 and 9 lie outside regions 0 to 3 and leave no zone
    // active.
    const Case cases[] = {
        {"/intersection/region", 1, -1, 3, false},
        {"/intersection/widening", 2, 0, 8, false},
        {"/intersection/laneGroup", 0, 1, 12, false},
        {"/intersection/centerTurnLane", 0, 0, 21, true},
        {"/intersection/centerTurnLane", 3, 1, 26, true},
        {"/intersection/region", -1, -1, -1, false},
        {"/intersection/widening", 9, 1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + std::string(" region ") + std::to_string(c.region));
        Params p = junctionParams(junction);
        p.insert(QStringLiteral("region_index"), c.region);
        // The entry is left out rather than sent as false, so the region path is tried without any
        // side, as a region has none.
        if (c.isIncoming >= 0)
            p.insert(QStringLiteral("isIncoming"), c.isIncoming == 1);
        service()->changeContext(QString::fromUtf8(c.path), p);
        EXPECT_EQ(activeIndex(*gizmo), c.expected);
        Params now;
        service()->currentContext(now);
        // The map sent above holds no lane count, so finding one here shows that the gizmo
        // published in reply.
        EXPECT_EQ(now.contains(QStringLiteral("centerTurnLaneCount")), c.republished);
    }

    // Another junction's context leaves the zones alone; one without an identity rebuilds them.
    activateRegion(junction, 1);
    const auto* zone = gizmo->zoneGizmos().front().get();
    // Same class, different feature number, which is enough to make it another junction. Region 2
    // is named so that a gizmo that wrongly followed would move from zone 3 to zone 6.
    Params other = junctionParams(ClassFeatureID(junction.classID, junction.featureID + 7));
    other.insert(QStringLiteral("region_index"), 2);
    service()->changeContext(QStringLiteral("/intersection/region"), other);
    EXPECT_EQ(gizmo->zoneGizmos().front().get(), zone);
    EXPECT_EQ(activeIndex(*gizmo), 3);
    // With neither cid nor fid the gizmo cannot tell that the context is about something else, so
    // it takes it as its own: new zone objects, with region 2's zone at 3 * 2 = 6 active.
    Params anonymous;
    anonymous.insert(QStringLiteral("region_index"), 2);
    service()->changeContext(QStringLiteral("/intersection/region"), anonymous);
    EXPECT_NE(gizmo->zoneGizmos().front().get(), zone);
    EXPECT_EQ(activeIndex(*gizmo), 6);
}

// Messages describe the state before the undo, so they would be out of date after it. Keys ending
// in Message or MessageType go; the near match ending in Messages shows that the ending is
// compared and not merely searched for.
TEST_F(IntersectionEditGizmoTest, AnUndoDropsTheMessageEntriesOfTheContext)
{
    const ClassFeatureID junction = makeJunction({90.0, 210.0, 330.0});
    kvon::IntersectionEditGizmo* gizmo = select(junction);
    ASSERT_TRUE(gizmo);
    Params p = junctionParams(junction);
    p.insert(QStringLiteral("region_index"), 0);
    p.insert(QStringLiteral("region0-curbReturnMessage"), QStringLiteral("too tight"));
    p.insert(QStringLiteral("region0-curbReturnMessageType"), 2);
    p.insert(QStringLiteral("region0-curbReturnMessages"), 1); // not a message key
    service()->changeContext(QStringLiteral("/intersection/region"), p);
    // Counts publications. Two entries are dropped but the count must be 1, so they are removed
    // together in one change.
    int changes = 0;
    const auto connection = QObject::connect(service(), &kvon::AssetSelectionContextService::selectionContextChanged,
                                             [&changes] { ++changes; });
    gizmo->OnUndoCompleted();
    Params now;
    service()->currentContext(now);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(now.contains(QStringLiteral("region0-curbReturnMessage")));
    EXPECT_FALSE(now.contains(QStringLiteral("region0-curbReturnMessageType")));
    EXPECT_TRUE(now.contains(QStringLiteral("region0-curbReturnMessages")));
    // A second call finds no message entry and must not publish, since listeners would otherwise
    // be woken for an unchanged context.
    gizmo->OnUndoCompleted(); // nothing left to drop
    EXPECT_EQ(changes, 1);
    // The lambda refers to a local of this test while the service lives on, so the connection must
    // not outlast the function.
    QObject::disconnect(connection);
}

// The limit itself belongs to the allowed range: max + 0.001 is refused and max is stored. The
// refused try comes first, so the stored radius can be shown to be still 8.0.
TEST_F(IntersectionEditGizmoTest, TheLargestRadiusIsCommittedAndAnyLargerOneRefused)
{
    const ClassFeatureID junction = makeJunction({90.0, 210.0, 330.0});
    kvon::IntersectionEditGizmo* gizmo = select(junction);
    ASSERT_TRUE(gizmo);
    // With no radius grip to ask, the gizmo answers -1 as its mark for no limit known.
    EXPECT_DOUBLE_EQ(gizmo->GetMaxRadius(0), -1.0); // no grips before the zone was active
    activateRegion(junction, 0);
    // Kind 1 is the radius grip. The numbers that follow are the region and the incoming side; a
    // region grip has no side and is looked up with false.
    auto grip = std::dynamic_pointer_cast<kvon::IntersectionRadiusGrip>(gizmo->findGrip(1, 0, false));
    ASSERT_TRUE(grip);
    double max = 0.0;
    // The model's own limit is read separately, so the gizmo's answer is compared with its source
    // and not with itself.
    ASSERT_TRUE(gizmo->intersectionModel()->regionManip()->maxRadius(0, max));
    EXPECT_DOUBLE_EQ(gizmo->GetMaxRadius(0), max);

    // A click on the grip selects it and opens its toolbar.
    edittoolsupport::mouse(*tool, QEvent::MouseButtonPress, gripPixel(*grip));
    edittoolsupport::mouse(*tool, QEvent::MouseButtonRelease, gripPixel(*grip));
    ASSERT_EQ(gizmo->activeGrip(), grip);
    ASSERT_TRUE(grip->valueEdit());
    EXPECT_DOUBLE_EQ(grip->valueEdit()->getValue(), 8.0);
    // KeyTest hands the key to the gizmo; for a radius above the limit Return is reported as not
    // handled, and nothing is committed.
    grip->valueEdit()->setValue(max + 0.001);
    EXPECT_FALSE(gizmo->KeyTest(Qt::Key_Return));
    EXPECT_EQ(steps(QStringLiteral("Edit intersection curb return radius")), 0u);
    EXPECT_DOUBLE_EQ(stored(junction)->regionReader()->region(0)->radius, 8.0);

    // Gizmo and grip are fetched again before the second try, and the grip is clicked anew because
    // the value field belongs to the grip that is selected.
    edittoolsupport::settle(doc, *tool);
    gizmo = dynamic_cast<kvon::IntersectionEditGizmo*>(tool->FindEditGizmo());
    ASSERT_TRUE(gizmo);
    grip = std::dynamic_pointer_cast<kvon::IntersectionRadiusGrip>(gizmo->findGrip(1, 0, false));
    ASSERT_TRUE(grip);
    edittoolsupport::mouse(*tool, QEvent::MouseButtonPress, gripPixel(*grip));
    edittoolsupport::mouse(*tool, QEvent::MouseButtonRelease, gripPixel(*grip));
    ASSERT_TRUE(grip->valueEdit());
    grip->valueEdit()->setValue(max);
    EXPECT_TRUE(gizmo->KeyTest(Qt::Key_Return));
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(steps(QStringLiteral("Edit intersection curb return radius")), 1u);
    EXPECT_NEAR(stored(junction)->regionReader()->region(0)->radius, max, 1e-9);
    // Looks through everything recorded since SetUp for the pair of name and state. Other
    // waypoints may stand before or after it.
    bool reported = false;
    for (const kvon::Analytics::Waypoint& w : kvon::Analytics::RecordedWaypoints())
        reported = reported
                   || (w.name() == L"Pravo.EditIntersectionByGrip" && w.state() == L"Pravo.EditIntersection.Radius");
    EXPECT_TRUE(reported);

    // One undo has to be enough to bring back 8.0, which confirms that the edit was a single step.
    doc->UndoSomething();
    edittoolsupport::settle(doc, *tool);
    EXPECT_DOUBLE_EQ(stored(junction)->regionReader()->region(0)->radius, 8.0);
}

// The gizmo the commit's regeneration makes shows the junction as stored,
// and so does its radius field, without picking the junction again.
TEST_F(IntersectionEditGizmoTest, TheGizmoRebuiltAfterACommitShowsTheCommittedJunction)
{
    const ClassFeatureID junction = makeJunction({90.0, 210.0, 330.0});
    kvon::IntersectionEditGizmo* gizmo = select(junction);
    ASSERT_TRUE(gizmo);
    // Another reader (the property stack) reloads the junction after the
    // gizmo took it.
    ASSERT_TRUE(stored(junction));
    // Activated after the reload above, so the gizmo under test holds an older object than the
    // cache does when it commits. This is the situation in which a rebuilt gizmo could show an
    // outdated junction.
    activateRegion(junction, 0);
    auto grip = std::dynamic_pointer_cast<kvon::IntersectionRadiusGrip>(gizmo->findGrip(1, 0, false));
    ASSERT_TRUE(grip);
    double max = 0.0;
    ASSERT_TRUE(gizmo->intersectionModel()->regionManip()->maxRadius(0, max));
    // Halfway between the starting radius and the limit, so the value is allowed and can be
    // mistaken for neither of them.
    const double radius = (8.0 + max) / 2.0;
    edittoolsupport::mouse(*tool, QEvent::MouseButtonPress, gripPixel(*grip));
    edittoolsupport::mouse(*tool, QEvent::MouseButtonRelease, gripPixel(*grip));
    ASSERT_TRUE(grip->valueEdit());
    grip->valueEdit()->setValue(radius);
    EXPECT_TRUE(gizmo->KeyTest(Qt::Key_Return));
    edittoolsupport::settle(doc, *tool);
    ASSERT_EQ(steps(QStringLiteral("Edit intersection curb return radius")), 1u);

    gizmo = dynamic_cast<kvon::IntersectionEditGizmo*>(tool->FindEditGizmo());
    ASSERT_TRUE(gizmo);
    // Read from the new gizmo's model and not through stored(), because the question is what the
    // gizmo took up, not what the file holds.
    EXPECT_DOUBLE_EQ(gizmo->intersectionModel()->regionReader()->region(0)->radius, radius);
    activateRegion(junction, 0);
    grip = std::dynamic_pointer_cast<kvon::IntersectionRadiusGrip>(gizmo->findGrip(1, 0, false));
    ASSERT_TRUE(grip);
    edittoolsupport::mouse(*tool, QEvent::MouseButtonPress, gripPixel(*grip));
    edittoolsupport::mouse(*tool, QEvent::MouseButtonRelease, gripPixel(*grip));
    ASSERT_TRUE(grip->valueEdit());
    // The field is compared less strictly than the model, to a thousandth, as it holds a value
    // meant for display and typing.
    EXPECT_NEAR(grip->valueEdit()->getValue(), radius, 1e-3);

    // After an undo the rebuilt gizmo shows the junction as it was.
    doc->UndoSomething();
    // The settle lets the tool replace the gizmo after the undo. The pointer from before it must
    // not be used for the check, hence the new lookup.
    edittoolsupport::settle(doc, *tool);
    gizmo = dynamic_cast<kvon::IntersectionEditGizmo*>(tool->FindEditGizmo());
    ASSERT_TRUE(gizmo);
    EXPECT_DOUBLE_EQ(gizmo->intersectionModel()->regionReader()->region(0)->radius, 8.0);
}

// First a move of about 2.2 pixels, which has to count as a click, then a real drag. Keeping the
// two in one test shows that the small move leaves nothing behind that would disturb the drag.
TEST_F(IntersectionEditGizmoTest, DraggingTheRadiusGripIsOneStepAndATinyMoveNone)
{
    const ClassFeatureID junction = makeJunction({90.0, 210.0, 330.0});
    kvon::IntersectionEditGizmo* gizmo = select(junction);
    ASSERT_TRUE(gizmo);
    activateRegion(junction, 1);
    auto grip = gizmo->findGrip(1, 1, false);
    ASSERT_TRUE(grip);
    const QPointF from = gripPixel(*grip);
    edittoolsupport::mouse(*tool, QEvent::MouseButtonPress, from);
    edittoolsupport::mouse(*tool, QEvent::MouseMove, from + QPointF(2, 1));
    edittoolsupport::mouse(*tool, QEvent::MouseButtonRelease, from + QPointF(2, 1));
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(steps(QStringLiteral("Edit intersection curb return radius")), 0u);

    // Towards the arc's centre (along the corner's bisector) the radius grows.
    gizmo = dynamic_cast<kvon::IntersectionEditGizmo*>(tool->FindEditGizmo());
    ASSERT_TRUE(gizmo);
    grip = gizmo->findGrip(1, 1, false);
    ASSERT_TRUE(grip);
    const auto region = gizmo->intersectionModel()->regionReader()->region(1);
    // A point one fifth of the way from the arc point to the arc's centre: far enough to count as
    // a drag, short enough to stay a moderate change of radius.
    const Vec3d in(region->arcPoint.x - 0.2 * (region->arcPoint.x - region->arcCenter.x),
                   region->arcPoint.y - 0.2 * (region->arcPoint.y - region->arcCenter.y), 0.0);
    const QPointF start = gripPixel(*grip);
    edittoolsupport::mouse(*tool, QEvent::MouseButtonPress, start);
    edittoolsupport::mouse(*tool, QEvent::MouseMove, at(in));
    // Read while the button is still down. The move has already changed the gizmo's model, but no
    // step exists yet; the preview is what the release will store.
    const double previewed = gizmo->intersectionModel()->regionReader()->region(1)->radius;
    EXPECT_GT(previewed, 8.0);
    EXPECT_TRUE(grip->previewGizmo());
    edittoolsupport::mouse(*tool, QEvent::MouseButtonRelease, at(in));
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(steps(QStringLiteral("Edit intersection curb return radius")), 1u);
    // The stored radius is compared with the previewed one, not with a value worked out from the
    // pixels, so rounding of the mouse position plays no part.
    EXPECT_NEAR(stored(junction)->regionReader()->region(1)->radius, previewed, 1e-9);
}

// Escape works from the inside out. The first press cancels the drag and keeps the zone, the
// second leaves the zone, and the third finds nothing to leave and is reported as not handled.
TEST_F(IntersectionEditGizmoTest, EscapeDuringADragPutsThePreviewBack)
{
    const ClassFeatureID junction = makeJunction({90.0, 210.0, 330.0});
    kvon::IntersectionEditGizmo* gizmo = select(junction);
    ASSERT_TRUE(gizmo);
    activateRegion(junction, 0);
    auto grip = gizmo->findGrip(1, 0, false);
    ASSERT_TRUE(grip);
    const auto region = gizmo->intersectionModel()->regionReader()->region(0);
    // Half the way to the arc's centre, so that the previewed radius differs clearly from 8.0
    // before it is put back.
    const Vec3d in(region->arcPoint.x - 0.5 * (region->arcPoint.x - region->arcCenter.x),
                   region->arcPoint.y - 0.5 * (region->arcPoint.y - region->arcCenter.y), 0.0);
    edittoolsupport::mouse(*tool, QEvent::MouseButtonPress, gripPixel(*grip));
    edittoolsupport::mouse(*tool, QEvent::MouseMove, at(in));
    EXPECT_NE(gizmo->intersectionModel()->regionReader()->region(0)->radius, 8.0);
    EXPECT_TRUE(gizmo->KeyTest(Qt::Key_Escape));
    EXPECT_DOUBLE_EQ(gizmo->intersectionModel()->regionReader()->region(0)->radius, 8.0);
    // Restoring the number is not enough: a preview transaction left running would still be open
    // when the next gesture starts.
    EXPECT_FALSE(gizmo->intersectionModel()->previewTransaction()->isRunning());
    EXPECT_EQ(activeIndex(*gizmo), 0); // back from the selection context
    // Escape without a selected grip leaves the zone and publishes the plain context.
    EXPECT_TRUE(gizmo->KeyTest(Qt::Key_Escape));
    EXPECT_EQ(gizmo->activeZone(), nullptr);
    Params now;
    EXPECT_EQ(service()->currentContext(now), QStringLiteral("/intersection/"));
    EXPECT_FALSE(gizmo->KeyTest(Qt::Key_Escape));
    // The one checkpoint is the creation of the junction; neither the cancelled drag nor leaving
    // the zone may add another.
    EXPECT_EQ(doc->checkpoints.size(), 1u);
}

// Follows a new widening from the gesture to the file: the grip is dragged along the arm, and the
// stored region must then have a widening of one lane whose far end lies where the mouse was
// released.
TEST_F(IntersectionEditGizmoTest, DraggingTheAddWideningGripAddsAWideningSplitByTheDefaultTransition)
{
    const ClassFeatureID junction = makeJunction({90.0, 210.0, 330.0});
    kvon::IntersectionEditGizmo* gizmo = select(junction);
    ASSERT_TRUE(gizmo);
    activateRegion(junction, 0);
    // Kind 2 is the grip that adds a widening, here for the incoming side of region 0, which has
    // none yet.
    auto grip = std::dynamic_pointer_cast<kvon::IntersectionAddWideningGrip>(gizmo->findGrip(2, 0, true));
    ASSERT_TRUE(grip);
    const ClassFeatureID arm = gizmo->intersectionModel()->regionManip()->armFeatureId(0, true);
    const auto line = gizmo->intersectionModel()->geometryQueries()->armCenterline(arm);
    ASSERT_TRUE(line);
    // The drag distance is counted from the corner's station, so the target and the final check
    // both start from this value. It is read before the drag because the grip may be gone
    // afterwards.
    const double start = grip->cornerStation();
    Vec3d target;
    ASSERT_TRUE(line->getPointAtStation(start + 30.0, target));
    drag(gripPixel(*grip), at(target));
    EXPECT_EQ(steps(QStringLiteral("Add intersection widening")), 1u);
    const auto after = stored(junction);
    ASSERT_TRUE(after->regionReader()->hasWidening(0, true));
    EXPECT_EQ(after->regionReader()->wideningLaneCount(0, true), 1);
    const auto region = after->regionReader()->region(0);
    ASSERT_TRUE(region->transition[0]);
    // 30 is below twice the default transition (20): both halves are 15.
    double outer = 0.0;
    // The first point of the transition is its outer end. Turned back into a station it must lie
    // 30 from the corner, 15 of widening plus 15 of transition; the 0.05 allows for the drag
    // having gone through screen pixels.
    ASSERT_TRUE(line->getStationAtPoint(region->transition[0]->GetPoint(0), outer, false));
    EXPECT_NEAR(outer - start, 30.0, 0.05);
}

// The offset of the line is its station minus the reference station. It starts at 2.0, and the
// accepted range runs from 1.0 to 0.2 short of the largest offset, both ends included.
TEST_F(IntersectionEditGizmoTest, AYieldLineStaysOneBeyondItsReferenceAndWithinItsLargestOffset)
{
    const ClassFeatureID junction = makeJunction({90.0, 210.0, 330.0});
    kvon::IntersectionEditGizmo* gizmo = select(junction);
    ASSERT_TRUE(gizmo);
    Params p = junctionParams(junction);
    p.insert(QStringLiteral("region_index"), 1);
    p.insert(QStringLiteral("isIncoming"), true);
    service()->changeContext(QStringLiteral("/intersection/laneGroup"), p);
    // Kind 6 is the yield line, a grip of the lane group zone, so the lane group context has to be
    // active before it can be found.
    auto grip = std::dynamic_pointer_cast<kvon::IntersectionYieldLineGizmo>(gizmo->findGrip(6, 1, true));
    ASSERT_TRUE(grip);
    mc::IIntersectionModel::GeometryQueries* q = gizmo->intersectionModel()->geometryQueries();
    const double c = q->yieldLineReferenceStation(1, true);
    const double largest = q->maxYieldLineOffset(1, true);
    EXPECT_NEAR(grip->station() - c, 2.0, 1e-9);
    const auto line = q->armCenterline(gizmo->intersectionModel()->regionManip()->armFeatureId(1, true));
    ASSERT_TRUE(line);
    struct Case {
        double offset;
        bool accepted;
    };
    // Both limits are tried exactly and then 0.01 outside. The -3.0 stands for a line on the wrong
    // side of its reference.
    for (const Case& k : {Case{1.0, true}, Case{0.99, false}, Case{-3.0, false}, Case{largest - 0.2, true},
                          Case{largest - 0.19, false}}) {
        Vec3d point;
        ASSERT_TRUE(line->getPointAtStation(c + k.offset, point));
        EXPECT_EQ(grip->validateDbPoint(point), k.accepted) << k.offset;
    }
    // A drag along the arm moves the line; the release stores its offset.
    tool->animate(0.0);
    Vec3d target;
    ASSERT_TRUE(line->getPointAtStation(c + 6.0, target));
    drag(gripPixel(*grip), at(target));
    EXPECT_EQ(steps(QStringLiteral("Edit yield line offset")), 1u);
    const auto after = stored(junction)->geometryQueries();
    // Worked out from the stored junction as the same difference of stations, so the check does
    // not depend on where the reference itself lies.
    EXPECT_NEAR(after->yieldLineStation(1, true) - after->yieldLineReferenceStation(1, true), 6.0, 0.05);
}

// Both rules are static functions, so they are tried without document or view.
TEST(IntersectionGripRules, TheDefaultTransitionSplitAndTheLaneCountOfASidewaysDrag)
{
    struct Split {
        double distance, widening, transition;
    };
    // From twice the default transition upwards the transition keeps its 20 and the widening takes
    // the rest: 40.5 gives 20.5 and 20. Below that the distance is halved: 10 gives 5 and 5. At
    // exactly 40 both ways of counting give 20 and 20, so the split has no jump there.
    for (const Split& c : {Split{40.0, 20.0, 20.0}, Split{40.5, 20.5, 20.0}, Split{10.0, 5.0, 5.0}}) {
        double w = 0.0, t = 0.0;
        kvon::IntersectionAddWideningGrip::Split(c.distance, 20.0, w, t);
        EXPECT_DOUBLE_EQ(w, c.widening) << c.distance;
        EXPECT_DOUBLE_EQ(t, c.transition) << c.distance;
    }
    // Starts from one lane of 3.6. The expected counts fit a drag rounded to whole metres, then
    // divided by the lane width with the fraction dropped: 3.4 becomes 3 and adds none, 3.5
    // becomes 4 and adds one, -7.5 becomes -8 and takes two away. The result may fall below zero,
    // so limiting it is up to the caller.
    struct Lanes {
        double d;
        int expected;
    };
    // 3.4999999999: a drag onto 3.5 as it comes back through model coordinates.
    for (const Lanes& c : {Lanes{3.4, 1}, Lanes{3.5, 2}, Lanes{3.4999999999, 2}, Lanes{-3.5, 0}, Lanes{0.0, 1},
                           Lanes{-7.5, -1}}) {
        EXPECT_EQ(kvon::IntersectionWideningLanesGrip::CountForDrag(1, c.d, 3.6), c.expected) << c.d;
    }
}

// An arm centreline running east, for the glyphs that follow it.
class EastwardArm : public kvon::ModelCore::IHorizGeomInfo {
public:
    // The line runs along the x axis from 0 to 100, so the station of a point is just its x.
    double getStartStation() const override { return 0.0; }
    double getEndStation() const override { return 100.0; }
    double getLength() const override { return 100.0; }
    // Stations outside 0 to 100 are extended along the axis instead of being refused; the result
    // is true for any input.
    bool getPointAtStation(double station, kvon::Vec3d& point) const override
    {
        point = kvon::Vec3d(station, 0, 0);
        return true;
    }
    bool getStationAtPoint(const kvon::Vec3d& point, double& station, bool) const override
    {
        station = point.x;
        return true;
    }
    // The offset is positive to the right of the eastward direction, hence the minus sign: a point
    // at y = 2 lies to the left and gets -2. The location's point is the foot on the axis.
    bool getGeomDataNearPoint(const kvon::Vec3d& point, kvon::ModelCore::HorizLocation& location) const override
    {
        location.station = point.x;
        location.offset = -point.y;
        location.point = kvon::Vec3d(point.x, 0, 0);
        location.direction = kvon::Vec3d(1, 0, 0);
        return true;
    }
};

// The cylinder of a grip lies across the arm road it works on; without the
// arm's centreline it stands upright.
TEST(IntersectionGripGlyphCylinder, LiesAcrossTheArmsCentreline)
{
    // Box round the vertices of every node in the graph, as they are stored in the shapes.
    // Comparing its sides tells how the cylinder lies without depending on how it is split into
    // triangles.
    const auto extent = [](const std::shared_ptr<kvon::SceneGraph>& graph) {
        kvon::BBox<3, float> box;
        for (const auto& node : graph->nodes())
            for (const kvon::Vec3f& p : node.shape->positions)
                box.extend(p);
        return box;
    };
    const auto arm = std::make_shared<EastwardArm>();
    const kvon::IntersectionGripGlyphCylinder across(true, 2, 0, 1.0f, 0.3f, kvon::CFGripGlyph::defaultColour(), arm);
    // The grip stands at (40, 2), beside an arm that runs along x, so lying across the arm means
    // that the long side is along y. The 0.6 along x is the diameter, twice the radius of 0.3.
    const kvon::BBox<3, float> lying = extent(across.createShape(kvon::Vec3d(40, 2, 0), nullptr));
    EXPECT_NEAR(lying.max.y - lying.min.y, 2.0f, 0.01f) << "from one side of the arm to the other";
    EXPECT_NEAR(lying.max.x - lying.min.x, 0.6f, 0.01f);
    // Same arguments without the centreline. The length now has to show along z, at 1.0, and the
    // diameter along y.
    const kvon::IntersectionGripGlyphCylinder upright(true, 2, 0, 1.0f, 0.3f, kvon::CFGripGlyph::defaultColour());
    const kvon::BBox<3, float> standing = extent(upright.createShape(kvon::Vec3d(40, 2, 0), nullptr));
    EXPECT_NEAR(standing.max.z - standing.min.z, 1.0f, 0.01f);
    EXPECT_NEAR(standing.max.y - standing.min.y, 0.6f, 0.01f);
}

// The same triangle is tried open and closed. Open it has three points and yields no shape; closed
// it is filled. The later part checks the triangulation that the fill of a bent zone needs.
TEST(IntersectionZoneFill, APolygonIsFilledOnlyWithMoreThanThreePoints)
{
    kvon::GeometryBuffer open;
    open.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
    open.MoveTo(0, 0, 0);
    open.LineTo(4, 0, 0);
    open.LineTo(0, 3, 0);
    // Without a parent or a tool: the shapes depend on the geometry and the colour handed over.
    kvon::IntersectionHighlightGizmo highlight(nullptr, nullptr);
    highlight.setGeometry(open, {0.4f, 0.1f, 0.9f, 0.2f});
    EXPECT_TRUE(highlight.getShapes().empty());
    kvon::GeometryBuffer closed(open);
    closed.Close();
    highlight.setGeometry(closed, {0.4f, 0.1f, 0.9f, 0.2f});
    ASSERT_EQ(highlight.getShapes().size(), 1u);
    // The fill of a junction zone, a widening and a roundabout zone: the
    // solid-colour effect in the zone's own colour.
    const auto fill = highlight.shapeGraph(highlight.getShapes().front());
    ASSERT_TRUE(fill && !fill->nodes().empty());
    EXPECT_EQ(fill->nodes().front().shape->effectName, L"SolidColorEffect");
    // The colour parts go from 0..1 to 0..255 with rounding: 0.4 gives 102, 0.1 gives 25.5 and so
    // 26, 0.9 gives 229.5 and so 230, and 0.2 gives 51.
    EXPECT_EQ(fill->nodes().front().shape->color, kvon::Color(102, 26, 230, 51));

    // An L: six corners, four triangles covering its area.
    kvon::GeometryBuffer l;
    l.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
    // The first point has to start the figure and the others extend it, so the choice depends on
    // whether the buffer is still empty.
    for (const auto& p : {Vec3d(0, 0, 0), Vec3d(2, 0, 0), Vec3d(2, 1, 0), Vec3d(1, 1, 0), Vec3d(1, 2, 0), Vec3d(0, 2, 0)})
        l.point_count() == 0 ? l.MoveTo(p) : l.LineTo(p);
    l.Close();
    const auto mesh = kvon::IntersectionZoneTriangulation::Triangulate(l);
    // A simple polygon of n corners splits into n - 2 triangles. Six corners give four, so the
    // point that closes the figure must not be counted as a seventh corner.
    ASSERT_EQ(mesh.triangles.size(), 4u);
    double area = 0.0;
    for (const auto& t : mesh.triangles) {
        const Vec3d &a = mesh.vertices[t[0]], &b = mesh.vertices[t[1]], &c = mesh.vertices[t[2]];
        // Signed area, positive for a counter-clockwise triangle. One turned the other way would
        // be subtracted, so the sum of 3.0, which is 2 * 1 + 1 * 1 for the L, checks the winding
        // together with the cover.
        area += ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
    }
    EXPECT_NEAR(area, 3.0, 1e-12);
}

// The menu kind depends on the path and, for the centre-turn path, on the lane count as well: a
// count of 0 gives kind 3, like a widening, while a missing count or -1 gives kind 1, like the
// plain intersection.
TEST(IntersectionRebuildMenu, TheMenuKindFollowsTheContextPath)
{
    auto* service = kvon::AssetSelectionContextService::Instance();
    struct Case {
        const char* path;
        int count; // -2: no count
        int kind;
    };
    for (const Case& c : {Case{"/road", -2, 0}, Case{"/intersection", -2, 1}, Case{"/intersection/region", -2, 2},
                          Case{"/intersection/widening", -2, 3}, Case{"/intersection/centerTurnLane", 0, 3},
                          Case{"/intersection/centerTurnLane", -2, 1}, Case{"/intersection/centerTurnLane", -1, 1},
                          Case{"/intersection/laneGroup", -2, 4}}) {
        Params p;
        // The entry is left out for -2, because a missing count and a count of -1 are separate
        // cases that happen to give the same kind.
        if (c.count != -2)
            p.insert(QStringLiteral("centerTurnLaneCount"), c.count);
        service->changeContext(QString::fromUtf8(c.path), p);
        EXPECT_EQ(kvon::IntersectionModelUtil::GetRebuildContextMenuType(), c.kind) << c.path << " " << c.count;
    }
    // There is no fixture here to do it, and the context would otherwise carry over into later
    // tests.
    service->reset();
}

} // namespace intersectioneditgizmotest

namespace intersectioneditgizmotest {

// The arm's centre-turn lane through the model core: its lane count and
// stations along the arm beside region 0's incoming side.
struct CenterTurn {
    // Starts at -1 so that a count that was not read cannot pass for a real count of 0 lanes.
    int lanes = -1;
    // Stations along the arm. The lane has its full width from inner to boundary and tapers off
    // from boundary to outer, so the tests read the widening as boundary - inner and the
    // transition as outer - boundary.
    double inner = 0.0, boundary = 0.0, outer = 0.0;
};

// Adds the helpers for the centre-turn grips. They all work on region 0's incoming side, so
// stations and grips in these tests refer to the same arm.
class IntersectionCenterTurnGripTest : public IntersectionEditGizmoTest {
protected:
    // Takes any junction model, so that a test can read the stored rows through stored() or the
    // running preview through the gizmo's model with the same code.
    static CenterTurn centerTurnOf(mc::IIntersectionModel& m)
    {
        CenterTurn c;
        c.lanes = m.armReader()->centerTurnLaneCount(m.armFor(0, true));
        m.geometryQueries()->centerTurnStations(0, true, c.inner, c.boundary, c.outer);
        return c;
    }
    // The junction picked afresh from its stored rows, the incoming
    // centre-turn zone of region 0 active and its grips placed.
    kvon::IntersectionEditGizmo* activateCenterTurn(const ClassFeatureID& junction)
    {
        // The order matters. Clearing the selection and settling lets go of the old gizmo,
        // dropping the cached feature forces a new read, and only then is the junction selected,
        // so that the new gizmo starts from the stored rows.
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {});
        edittoolsupport::settle(doc, *tool);
        mc::CacheManager::Instance()->removeFeatureFromCache(doc->sessionHandler(), junction);
        kvon::IntersectionEditGizmo* gizmo = select(junction);
        if (!gizmo)
            return nullptr;
        Params p = junctionParams(junction);
        p.insert(QStringLiteral("region_index"), 0);
        p.insert(QStringLiteral("isIncoming"), true);
        service()->changeContext(QStringLiteral("/intersection/centerTurnLane"), p);
        // Places the grips; without this frame they have no usable pixel.
        tool->animate(0.0);
        return gizmo;
    }
    // The model point of the region's incoming arm at a station and offset.
    static Vec3d armPoint(kvon::IntersectionEditGizmo& gizmo, double station, double offset)
    {
        Vec3d p;
        EXPECT_TRUE(gizmo.intersectionModel()->geometryQueries()->pointAt(0, true, station, offset, p));
        return p;
    }
};

// A chain of four gestures, each starting from what the one before it stored: add the lane, move
// the taper's end, move the boundary, add a second lane. The undo part then walks the same chain
// backwards.
TEST_F(IntersectionCenterTurnGripTest, EachCentreTurnGripCommitsOneNamedStepThatUndoes)
{
    const ClassFeatureID junction = makeJunction({90.0, 210.0, 330.0});
    ASSERT_TRUE(select(junction));
    kvon::IntersectionEditGizmo* gizmo = activateCenterTurn(junction);
    ASSERT_TRUE(gizmo);
    // Kind 7 adds the lane and kinds 8 to 10 change it, so without a lane just the first is there.
    // In the loop below it is the other way round.
    EXPECT_FALSE(gizmo->findGrip(8, 0, true));
    auto add = gizmo->findGrip(7, 0, true);
    ASSERT_TRUE(add);
    const CenterTurn before = centerTurnOf(*stored(junction));
    ASSERT_EQ(before.lanes, 0);
    // 30 m from where the lane starts: below twice the default transition, so 15 and 15.
    drag(gripPixel(*add), at(armPoint(*gizmo, before.inner + 30.0, 0.0)));
    EXPECT_EQ(steps(QStringLiteral("Add intersection central turn lanes")), 1u);
    CenterTurn c = centerTurnOf(*stored(junction));
    EXPECT_EQ(c.lanes, 1);
    EXPECT_NEAR(c.boundary - c.inner, 15.0, 0.05);
    EXPECT_NEAR(c.outer - c.boundary, 15.0, 0.05);

    // One row per grip: what is dragged, where to, the name the step must carry, and the lane
    // count and lengths expected in the file afterwards.
    struct Gesture {
        int kind;
        double station, offset; // where the grip is dragged
        const char* step;
        int lanes;
        double widening, transition;
    };
    const double full = 3.6 / 2.0; // one lane, centred: right edge for incoming traffic
    // With inner at 0, the added lane has its boundary at 15 and outer at 30. Dragging outer to 35
    // makes the transition 35 - 15 = 20. Moving the boundary to 10 leaves outer alone, so the
    // lengths become 10 and 35 - 10 = 25. Dragging one lane width sideways gives a second lane and
    // keeps both lengths.
    const Gesture gestures[] = {
        {8, c.outer + 5.0, 0.0, "Update center turn transition length", 1, 15.0, 20.0},
        {9, c.inner + 10.0, full, "Update center turn widening and transition length", 1, 10.0, 25.0},
        {10, c.inner + 5.0, full + 3.6, "Edit number of center turn widening lanes", 2, 10.0, 25.0},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.step);
        gizmo = activateCenterTurn(junction);
        ASSERT_TRUE(gizmo);
        EXPECT_FALSE(gizmo->findGrip(7, 0, true));
        auto grip = gizmo->findGrip(g.kind, 0, true);
        ASSERT_TRUE(grip);
        // Read again before the drag, because the lane's inner end has to stay where it is
        // whatever the gesture moves.
        const CenterTurn at0 = centerTurnOf(*stored(junction));
        const Vec3d target = armPoint(*gizmo, g.station, g.offset);
        drag(gripPixel(*grip), at(target));
        EXPECT_EQ(steps(QString::fromUtf8(g.step)), 1u);
        const CenterTurn now = centerTurnOf(*stored(junction));
        EXPECT_EQ(now.lanes, g.lanes);
        // Within a pixel of where the pointer was let go.
        EXPECT_NEAR(now.boundary - now.inner, g.widening, 0.15);
        EXPECT_NEAR(now.outer - now.boundary, g.transition, 0.15);
        EXPECT_DOUBLE_EQ(now.inner, at0.inner);
    }

    // Undo walks back one gesture at a time.
    doc->UndoSomething();
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(centerTurnOf(*stored(junction)).lanes, 1);
    for (int i = 0; i < 3; ++i) {
        doc->UndoSomething();
        edittoolsupport::settle(doc, *tool);
    }
    EXPECT_EQ(centerTurnOf(*stored(junction)).lanes, 0);
}

// Looks at the limits of the three centre-turn grips by calling them directly, then at a typed
// count the model refuses, and last at the layout of the toolbars.
TEST_F(IntersectionCenterTurnGripTest, RefusedStationsAndLaneCountsChangeNothing)
{
    const ClassFeatureID junction = makeJunction({90.0, 210.0, 330.0});
    ASSERT_TRUE(select(junction));
    {
        auto m = stored(junction);
        // The lane is added through the model and not by a drag, so its lengths are exactly 15 and
        // 10 and the limits below can be tried to a hundredth.
        ASSERT_TRUE(kvon::IntersectionModelUtil::UpdateArm(
            *m, m->armFor(0, true), QStringLiteral("Add intersection central turn lanes"),
            [&](mc::IIntersectionArmManip* arms) { return arms->setCenterTurnLanes(m->armFor(0, true), 1, 15.0, 10.0); }));
        edittoolsupport::settle(doc, *tool);
    }
    kvon::IntersectionEditGizmo* gizmo = activateCenterTurn(junction);
    ASSERT_TRUE(gizmo);
    const CenterTurn c = centerTurnOf(*gizmo->intersectionModel());
    ASSERT_EQ(c.lanes, 1);
    // Both taper grips are needed through their common base, which offers ValidateStation; the
    // grip for the number of lanes has its own type for its count and its field.
    auto start = std::dynamic_pointer_cast<kvon::IntersectionWideningGripGizmoBase>(gizmo->findGrip(8, 0, true));
    auto end = std::dynamic_pointer_cast<kvon::IntersectionWideningGripGizmoBase>(gizmo->findGrip(9, 0, true));
    auto lanes = std::dynamic_pointer_cast<kvon::IntersectionCenterTurnWideningLanesGrip>(gizmo->findGrip(10, 0, true));
    ASSERT_TRUE(start && end && lanes);
    struct Station {
        const kvon::IntersectionWideningGripGizmoBase* grip;
        double station;
        bool accepted;
    };
    // The taper's start needs more than 0.5 beyond the boundary (strictly);
    // the boundary may come to 0.5 of either end.
    for (const Station& s : {Station{start.get(), c.boundary + 0.5, false}, Station{start.get(), c.boundary + 0.51, true},
                             Station{start.get(), c.boundary - 2.0, false}, Station{end.get(), c.inner + 0.5, true},
                             Station{end.get(), c.outer - 0.5, true}, Station{end.get(), c.inner + 0.49, false},
                             Station{end.get(), c.outer - 0.49, false}}) {
        EXPECT_EQ(s.grip->ValidateStation(s.station), s.accepted) << s.station - c.inner;
    }

    // The arm's two halves hold two lanes of 3.6: dragged to two, not to three.
    EXPECT_EQ(lanes->maxLaneCount(), 2);
    const double mid = lanes->midStation();
    // 3.55 across rounds to 4, which is one lane of 3.6 more, so two lanes.
    EXPECT_TRUE(lanes->setDbPoint(armPoint(*gizmo, mid, lanes->referenceOffset() + 3.55)));
    EXPECT_EQ(lanes->laneCount(), 2);
    // 7.6 rounds to 8 and would add two lanes to the stored one. Three is above the largest count,
    // so the point is refused and the preview stays at two.
    EXPECT_FALSE(lanes->setDbPoint(armPoint(*gizmo, mid, lanes->referenceOffset() + 7.6)));
    EXPECT_EQ(lanes->laneCount(), 2);
    // The preview stands at two lanes, yet 3.4 gives one. The count is worked out from the lanes
    // at the start of the drag and not from the preview, so moving back undoes the gain.
    EXPECT_TRUE(lanes->setDbPoint(armPoint(*gizmo, mid, lanes->referenceOffset() + 3.4)));
    EXPECT_EQ(lanes->laneCount(), 1);
    // Exactly 3.5 across rounds to 4 m: one lane more.
    EXPECT_TRUE(lanes->setDbPoint(armPoint(*gizmo, mid, lanes->referenceOffset() + 3.5)));
    EXPECT_EQ(lanes->laneCount(), 2);
    // The direct calls above have changed the preview with no mouse gesture to end it. It is
    // cancelled so that the click below starts from the stored lanes.
    gizmo->intersectionModel()->previewTransaction()->cancel();

    // A typed count the model refuses marks the field and keeps the stored lanes.
    const QPointF from = gripPixel(*lanes);
    edittoolsupport::mouse(*tool, QEvent::MouseButtonPress, from);
    edittoolsupport::mouse(*tool, QEvent::MouseButtonRelease, from);
    ASSERT_TRUE(lanes->laneEdit());
    lanes->laneEdit()->setValue(3.0);
    // Return is reported as handled even though the count is refused; the refusal shows in the
    // field being marked invalid and in the missing step.
    EXPECT_TRUE(gizmo->KeyTest(Qt::Key_Return));
    edittoolsupport::settle(doc, *tool);
    EXPECT_FALSE(lanes->laneEdit()->isValid());
    EXPECT_EQ(lanes->laneCount(), 1);
    EXPECT_EQ(steps(QStringLiteral("Edit number of center turn widening lanes")), 0u);
    EXPECT_EQ(centerTurnOf(*stored(junction)).lanes, 1);

    // The taper's end bar holds two captioned lengths, one under the other;
    // the start's one length stands beside its caption.
    for (const int kind : {9, 8}) {
        SCOPED_TRACE(kind);
        gizmo = activateCenterTurn(junction);
        ASSERT_TRUE(gizmo);
        auto grip = std::dynamic_pointer_cast<kvon::IntersectionWideningGripGizmoBase>(gizmo->findGrip(kind, 0, true));
        ASSERT_TRUE(grip);
        const QPointF pixel = gripPixel(*grip);
        edittoolsupport::mouse(*tool, QEvent::MouseButtonPress, pixel);
        edittoolsupport::mouse(*tool, QEvent::MouseButtonRelease, pixel);
        kvon::MiniToolBar* bar = grip->miniToolBar();
        ASSERT_TRUE(bar);
        // Forces the layout now. No event loop has run since the bar was opened, so the geometries
        // read below might otherwise not be set yet.
        bar->layout()->activate();
        const std::vector<kvon::MiniToolBarEdit*>& edits = bar->edits();
        ASSERT_EQ(edits.size(), kind == 9 ? 2u : 1u);
        const QList<QLabel*> captions = bar->findChildren<QLabel*>();
        ASSERT_FALSE(captions.isEmpty());
        // Two fields must stand one below the other, so the top of the second is compared with the
        // bottom of the first. A single field must begin to the right of its caption.
        if (kind == 9)
            EXPECT_GT(edits[1]->geometry().top(), edits[0]->geometry().bottom());
        else
            EXPECT_GT(edits[0]->geometry().left(), captions.front()->geometry().right());
    }
}

// Runs the same hover, drag and Escape with the statistics flag off and on. The labels must follow
// the flag while the drag itself works alike in both rounds.
TEST_F(IntersectionCenterTurnGripTest, ADragShowsItsLengthsBesideTheArmAndAHoverItsName)
{
    const ClassFeatureID junction = makeJunction({90.0, 210.0, 330.0});
    ASSERT_TRUE(select(junction));
    {
        auto m = stored(junction);
        ASSERT_TRUE(kvon::IntersectionModelUtil::UpdateArm(
            *m, m->armFor(0, true), QStringLiteral("Add intersection central turn lanes"),
            [&](mc::IIntersectionArmManip* arms) { return arms->setCenterTurnLanes(m->armFor(0, true), 1, 15.0, 10.0); }));
        edittoolsupport::settle(doc, *tool);
    }
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    ASSERT_TRUE(app);
    // The flags belong to the application and are shared with other tests, so they are kept here
    // and put back at the end.
    const int flags = app->NavigationFlags();
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "labels on" : "labels off");
        const int statistics = kvon::KvonApplication::NavShowStatisticsInEditMode;
        app->SetNavigationFlags(shown ? flags | statistics : flags & ~statistics);
        // Picked afresh after the flag was changed, so neither round sees a grip or label from the
        // one before.
        kvon::IntersectionEditGizmo* gizmo = activateCenterTurn(junction);
        ASSERT_TRUE(gizmo);
        auto grip = gizmo->findGrip(8, 0, true);
        ASSERT_TRUE(grip);
        const CenterTurn c = centerTurnOf(*gizmo->intersectionModel());
        const QPointF from = gripPixel(*grip);
        // A move with no button pressed is a hover; label 0 is the one that names the grip.
        edittoolsupport::mouse(*tool, QEvent::MouseMove, from);
        ASSERT_EQ(grip->label(0) != nullptr, shown);
        if (shown) {
            EXPECT_EQ(grip->label(0)->text(), QStringLiteral("Adjust transition start position in central turn lane"));
        }
        edittoolsupport::mouse(*tool, QEvent::MouseButtonPress, from);
        // The taper was 10 long and its end is taken 2.5 further out, so it has to read 12.5.
        edittoolsupport::mouse(*tool, QEvent::MouseMove, at(armPoint(*gizmo, c.outer + 2.5, 0.0)));
        ASSERT_EQ(grip->label(3) != nullptr, shown);
        ASSERT_EQ(grip->label(4) != nullptr, shown);
        // Labels 3 and 4 carry the two lengths of this drag; slot 1 has to stay empty.
        EXPECT_FALSE(grip->label(1));
        if (shown) {
            // The full width (15) and the dragged taper (12.5), at their middles on the lane's narrow edge.
            EXPECT_EQ(grip->label(3)->text(), kvon::PropertyFormatStringUtils::getConvertedAndFormattedValue(
                                                  15.0, kvon::UT_Length, true, false));
            // Compared by its beginning, because the target went through a pixel and the text goes
            // on with more than the number.
            EXPECT_TRUE(grip->label(4)->text().startsWith(QStringLiteral("12.5"))) << grip->label(4)->text().toStdString();
            // The middle of the dragged taper: it starts at the boundary and is 12.5 long, so 6.25
            // further on. The label is allowed to be one pixel off.
            const QPointF middle = at(armPoint(*gizmo, c.boundary + 12.5 / 2.0, 0.0));
            EXPECT_NEAR(grip->label(4)->position().x(), middle.x(), 1.0);
            EXPECT_NEAR(grip->label(4)->position().y(), middle.y(), 1.0);
        }
        // The labels go with the drag.
        EXPECT_TRUE(gizmo->KeyTest(Qt::Key_Escape));
        EXPECT_FALSE(grip->label(3));
        EXPECT_FALSE(grip->label(4));
        // Escape has to take back the preview as well as the labels.
        EXPECT_DOUBLE_EQ(centerTurnOf(*gizmo->intersectionModel()).outer, c.outer);
    }
    app->SetNavigationFlags(flags);
    EXPECT_EQ(steps(QStringLiteral("Update center turn transition length")), 0u);
}

} // namespace intersectioneditgizmotest

namespace intersectioneditgizmotest {

// A roads service that reports fixed warnings for the intersection it evaluates.
class WarningRoadsService : public kvon::IRoadsAppServices, public kvon::IRoadsAppServices::IWarningMessages {
public:
    // The service and its message interface are one object here, so the test can read both
    // counters from the pointer it registered.
    kvon::IRoadsAppServices::IWarningMessages* warningMessages() override { return this; }
    void collectChangedClassIDs(const std::set<ClassFeatureID>&, std::vector<short>&) override {}
    void collectChangedRegions(const std::set<ClassFeatureID>&, std::map<short, std::vector<kvon::BBox2d>>&,
                               const kvon::BBox2d&) override
    {
    }
    void clearWarningMessages() override { ++cleared; }
    void evaluate(mc::IIntersectionModel&) override { ++evaluated; }
    // Region 1 alone gets a curb return warning, of kind 1, and region 0 alone an incoming one, of
    // kind 2. The others return the default, which the zone check reads as kind 0. Different
    // regions and kinds show whether a message ends up on the right zone.
    mc::IntersectionWarning curbReturnWarning(int region) const override
    {
        return region == 1 ? mc::IntersectionWarning{1, L"Curb return too tight"} : mc::IntersectionWarning{};
    }
    mc::IntersectionWarning incomingWarning(int region) const override
    {
        return region == 0 ? mc::IntersectionWarning{2, L"Widening too short"} : mc::IntersectionWarning{};
    }
    mc::IntersectionWarning outgoingWarning(int) const override { return {}; }

    // Count the calls, so the test can see that the gizmo asks for an evaluation when it is made
    // and clears the messages when it goes.
    int cleared = 0;
    int evaluated = 0;
};

// Covers the whole way of a warning: from the roads service into the zone it belongs to, then to a
// label at the mouse, and out again when the gizmo is dropped.
TEST_F(IntersectionEditGizmoTest, ZonesCarryTheReportedWarningsAndShowThemUnderTheMouse)
{
    auto service = std::make_shared<WarningRoadsService>();
    auto& services = kvon::DynamicServiceManager::instance();
    // Registered before the junction is selected, because the gizmo has the junction evaluated
    // while it is being set up. The local name hides the fixture's service() in this test.
    ASSERT_TRUE(services.registerService(service, typeid(kvon::IRoadsAppServices)));
    const ClassFeatureID junction = makeJunction({90.0, 210.0, 330.0});
    kvon::IntersectionEditGizmo* gizmo = select(junction);
    ASSERT_TRUE(gizmo);
    EXPECT_GE(service->evaluated, 1);
    const auto& zones = gizmo->zoneGizmos();
    ASSERT_EQ(zones.size(), 21u);
    struct Expected {
        std::size_t zone;
        int kind;
    };
    // Region 1's region zone, region 0's incoming widening zone; the rest none.
    for (const Expected& e : {Expected{3, 1}, Expected{1, 2}, Expected{0, 0}, Expected{4, 0}, Expected{9, 0}}) {
        EXPECT_EQ(zones[e.zone]->warning().kind, e.kind) << e.zone;
    }

    // Hovering region 1 shows its warning at the mouse; leaving it hides it.
    const auto region = gizmo->intersectionModel()->regionReader()->region(1);
    // The arc point of region 1 and the junction's centre span the zone's direction; 0.3 of the
    // way from the centre is a point inside region 1.
    const Vec3d centre = gizmo->intersectionModel()->referencePoints().front();
    const Vec3d inside(centre.x + 0.3 * (region->arcPoint.x - centre.x), centre.y + 0.3 * (region->arcPoint.y - centre.y),
                       0.0);
    edittoolsupport::mouse(*tool, QEvent::MouseMove, at(inside));
    kvon::Label2D* label = zones[3]->warningLabel();
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), QStringLiteral("Curb return too tight"));
    // Region 0's own zone has no warning, so no label is made for it; its warning sits on the
    // incoming widening zone, number 1.
    EXPECT_FALSE(zones[0]->warningLabel());
    edittoolsupport::mouse(*tool, QEvent::MouseMove, at(Vec3d(centre.x + 500.0, centre.y + 500.0, 0.0)));
    // The label is hidden and not deleted, so the pointer taken above can still be read here.
    EXPECT_TRUE(label->isHidden());

    // The gizmo clears the service's messages when it goes.
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {});
    edittoolsupport::settle(doc, *tool);
    EXPECT_GE(service->cleared, 1);
    // The service list is shared by the process; left in place, this service would report its
    // warnings in later tests too.
    services.unRegisterService(typeid(kvon::IRoadsAppServices));
}

// For a junction marked as not editable the gizmo still comes up, but without zones and so without
// grips. Its label tells the user why.
TEST_F(IntersectionEditGizmoTest, AnIntersectionThatCannotBeEditedShowsOnlyItsWarningLabel)
{
    const ClassFeatureID junction = makeJunction({90.0, 210.0, 330.0});
    {
        // The cast is needed because setEditable is called on the concrete model and stored()
        // returns the interface.
        auto m = std::dynamic_pointer_cast<kvon::IntersectionModel>(stored(junction));
        ASSERT_TRUE(m);
        m->setEditable(false);
        kvon::BBox2d changed;
        // The update function changes nothing and returns true; its purpose here is to have the
        // model, with its new flag, written to the file.
        ASSERT_TRUE(m->applyUpdate([](mc::IIntersectionModel&) { return true; }, changed));
    }
    // Makes the gizmo read the junction from the file, so the flag has to have been stored to take
    // effect.
    mc::CacheManager::Instance()->removeFeatureFromCache(doc->sessionHandler(), junction);
    kvon::IntersectionEditGizmo* gizmo = select(junction);
    ASSERT_TRUE(gizmo);
    EXPECT_TRUE(gizmo->zoneGizmos().empty());
    kvon::Label2D* label = gizmo->warningLabel();
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), QStringLiteral("Intersection not supported. Remove planning road(s) or modify road "
                                            "geometry to rebuild the intersection."));
    // At the junction's centre on screen.
    const QPointF centre = at(gizmo->intersectionModel()->referencePoints().front());
    EXPECT_NEAR(label->position().x(), centre.x(), 1.0);
    EXPECT_NEAR(label->position().y(), centre.y(), 1.0);
}

// The rebuild entry of the edit menu resets what the selection context
// names, each as one named step; the whole rebuild asks first.
TEST_F(IntersectionEditGizmoTest, TheRebuildEntryResetsTheNamedZoneAndAsksBeforeTheWholeRebuild)
{
    const ClassFeatureID junction = makeJunction({90.0, 210.0, 330.0});
    // Radii of regions 0 and 1 as stored. Two regions are enough to tell a reset of one zone, {8,
    // 5}, from a rebuild of the whole junction, {8, 8}.
    const auto radii = [&] {
        auto m = stored(junction);
        return std::vector<double>{m->regionReader()->region(0)->radius, m->regionReader()->region(1)->radius};
    };
    // Sets both radii to 5.0 in one update, away from the default of 8.0, so that a reset has
    // something to change. An ASSERT in here leaves the lambda and not the test.
    const auto narrow = [&] {
        auto m = stored(junction);
        ASSERT_TRUE(kvon::IntersectionModelUtil::UpdateRegion(
            *m, 0, QStringLiteral("Edit intersection curb return radius"),
            [](mc::IIntersectionRegionManip* r) { return r->setRadius(0, 5.0) && r->setRadius(1, 5.0); }));
        edittoolsupport::settle(doc, *tool);
        // The extra parentheses keep the comma inside the braces from being taken as a separator
        // of macro arguments.
        ASSERT_EQ(radii(), (std::vector<double>{5.0, 5.0}));
    };
    // The status the operation's last waypoint reports, or none.
    const auto waypoint = [](const std::wstring& operation) {
        // Later matches overwrite earlier ones, so the last one counts. An empty text means that
        // no such waypoint with a status was recorded.
        std::wstring status;
        for (const kvon::Analytics::Waypoint& w : kvon::Analytics::RecordedWaypoints())
            if (w.name() == L"Pravo.EditIntersectionByContextMenu" && w.state() == L"Pravo.EditIntersection." + operation)
                if (const auto* v = w.attribute(L"Pravo.EditIntersection.OperateStatus"))
                    if (const auto* text = std::get_if<std::wstring>(v))
                        status = *text;
        return status;
    };
    // Answers the confirmation with the button named `answer`, noting the OK button's text.
    QString okText;
    const auto answerWith = [&okText](const char* answer) {
        // The confirmation is modal and holds up the caller until it is answered. The click
        // therefore has to be queued before the rebuild is called; the timer fires once the box
        // runs its event loop.
        QTimer::singleShot(0, [&okText, answer] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                // Hidden top-level widgets are passed over too, since a box from an earlier answer
                // may still exist.
                if (w->objectName() != QLatin1String("ModalMessageBoxQWidget") || !w->isVisible())
                    continue;
                if (auto* ok = w->findChild<QPushButton*>(QStringLiteral("m_pushButtonOK")))
                    okText = ok->text();
                if (auto* b = w->findChild<QPushButton*>(QLatin1String(answer)))
                    b->click();
            }
        });
    };
    narrow();
    Params p = junctionParams(junction);

    // Without a region index a zone context changes nothing.
    for (const char* path : {"/intersection/region", "/intersection/widening", "/intersection/laneGroup"}) {
        // These paths need a region to know what to reset. Without one the call must neither
        // change a radius nor leave a step.
        service()->changeContext(QString::fromUtf8(path), p);
        kvon::IntersectionModelUtil::RebuildFromContextMenu();
    }
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(radii(), (std::vector<double>{5.0, 5.0}));
    EXPECT_EQ(steps(QStringLiteral("Reset intersection turning zone")), 0u);

    // The region's turning zone alone goes back to its default radius.
    p.insert(QStringLiteral("region_index"), 0);
    service()->changeContext(QStringLiteral("/intersection/region"), p);
    kvon::IntersectionModelUtil::RebuildFromContextMenu();
    edittoolsupport::settle(doc, *tool);
    // Region 1 keeps its 5.0, which shows that the reset stayed with the region the context names.
    EXPECT_EQ(radii(), (std::vector<double>{8.0, 5.0}));
    EXPECT_EQ(steps(QStringLiteral("Reset intersection turning zone")), 1u);
    EXPECT_EQ(waypoint(L"ResetIntersectionTurningZone"), L"Success");

    // The whole rebuild: Cancel keeps everything, Rebuild resets every region.
    Params whole = junctionParams(junction);
    service()->changeContext(QStringLiteral("/intersection"), whole);
    // Has to come before the rebuild call, which does not return until the box is closed.
    answerWith("m_pushButtonCancel");
    kvon::IntersectionModelUtil::RebuildFromContextMenu();
    edittoolsupport::settle(doc, *tool);
    // Filled in by the queued answer, so this also proves that the box really appeared; with no
    // box the text would still be empty.
    EXPECT_EQ(okText, QStringLiteral("Rebuild"));
    EXPECT_EQ(radii(), (std::vector<double>{8.0, 5.0}));
    EXPECT_EQ(steps(QStringLiteral("Rebuild intersection")), 0u);
    answerWith("m_pushButtonOK");
    kvon::IntersectionModelUtil::RebuildFromContextMenu();
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(radii(), (std::vector<double>{8.0, 8.0}));
    EXPECT_EQ(steps(QStringLiteral("Rebuild intersection")), 1u);
    EXPECT_EQ(waypoint(L"RebuildIntersection"), L"Success");

    // A region index past the last region rebuilds the whole junction.
    narrow();
    auto m = stored(junction);
    // The regions are 0 to 2, so 3 is the first index past the end. This way of resetting the
    // whole junction is called directly, without a confirmation to answer, and its step is named
    // differently from the menu's rebuild.
    EXPECT_TRUE(kvon::IntersectionModelUtil::ResetRegion(*m, 3, false));
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(radii(), (std::vector<double>{8.0, 8.0}));
    EXPECT_EQ(steps(QStringLiteral("Reset intersection")), 1u);
    service()->reset();
}

} // namespace intersectioneditgizmotest
