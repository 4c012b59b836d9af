// The roundabout edit gizmo on a real document and view: a roundabout made
// through the model core is picked with the edit tool, divided into its
// roundel and arm zones, followed and published through the selection
// context, and edited by its grips, each gesture one undo step "Update
// roundabout." that the file keeps; refused values store nothing.

#include "Framework/Tools/DesignGeometry/DesignGeometryEditFixture.h"

#include <Framework/AssetCard/AssetSelectionContextService.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/ContextMenuEdit.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/Dimension/DimensionGizmo.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionEditGizmo.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutBlendPointGripGizmo.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutCenterPointElevationGripGizmo.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutEditGizmo.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutGripGizmos.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutICDGripGizmo.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutModelUtil.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutTiltedPlaneBearingGripGizmo.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutZoneGizmo.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Flarex/Label2D.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoundaboutModel.h>
#include <Oriv_TransportationModel/IntersectionModel.h>
#include <Oriv_TransportationModel/RoundaboutModel.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <QAction>

#include <gtest/gtest.h>

#include <cmath>

namespace roundabouteditgizmotest {

namespace mc = kvon::ModelCore;
using kvon::ClassFeatureID;
using kvon::Dom;
using kvon::Vec3d;
using Params = QMap<QString, QVariant>;

constexpr double kPi = 3.14159265358979323846;
// steps() compares checkpoint texts for equality, so this must match the committed step's text to
// the final full stop.
const QString kStep = QStringLiteral("Update roundabout.");

// The base fixture supplies the document, model and edit tool. The helpers here create junctions,
// select them, switch the context and send mouse gestures, so that a test reads as a sequence of
// user actions followed by checks on what was stored.
class RoundaboutEditGizmoTest : public dgeditfixture::DesignGeometryEditFixture {
protected:
    // The feature factory is registered before the base fixture sets up its document. The
    // selection context and the recorded analytics are reached statically and outlive a test, so
    // both are emptied here to keep an earlier test's state out.
    void SetUp() override
    {
        kvon::IntersectionModel::RegisterFeatureFactory();
        DesignGeometryEditFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the failure has to
        // be asked for here before going on.
        if (HasFatalFailure())
            return;
        service()->reset();
        kvon::Analytics::ClearRecorded();
    }
    // The context service is reset after the base has torn down the tool and document, so whatever
    // context the teardown leaves behind is dropped too.
    void TearDown() override
    {
        DesignGeometryEditFixture::TearDown();
        service()->reset();
    }
    static kvon::AssetSelectionContextService* service() { return kvon::AssetSelectionContextService::Instance(); }
    // A unit vector, counted in degrees counterclockwise from the positive x axis: 0 gives (1, 0,
    // 0) and 90 gives (0, 1, 0) up to rounding.
    static Vec3d heading(double degrees)
    {
        return Vec3d(std::cos(degrees * kPi / 180.0), std::sin(degrees * kPi / 180.0), 0.0);
    }
    static Vec3d centre() { return Vec3d(dglevelground::kX, dglevelground::kY, 0); }
    // Arms are numbered in the order of the angles, which is the numbering arm_index uses. With
    // atEnd the road's end meets the roundabout, otherwise its start. A failure is reported with
    // EXPECT, because ASSERT cannot be used in a function that returns a value; the caller then
    // gets a default id.
    ClassFeatureID makeRoundabout(std::initializer_list<double> angles, double length = 80.0, bool atEnd = true,
                                  const kvon::RoundaboutModel::RoundelSpec& roundel = {}, double halfWidth = 3.6)
    {
        std::vector<kvon::RoundaboutModel::ArmSpec> arms;
        for (double a : angles) {
            kvon::RoundaboutModel::ArmSpec spec;
            spec.direction = heading(a);
            spec.length = length;
            spec.halfWidth = halfWidth;
            spec.atArmEnd = atEnd;
            arms.push_back(spec);
        }
        QString error;
        const auto made = kvon::RoundaboutModel::Create(model->Db(), doc->sessionHandler(), centre(), arms, roundel,
                                                        &error);
        EXPECT_TRUE(made) << error.toStdString();
        // The creation gets its own checkpoint under another text, so steps(kStep) starts at 0 and
        // an undo after an edit takes back the edit and not the roundabout.
        doc->UndoCheckpoint(QStringLiteral("New feature"), kvon::UndoType_Default);
        return made ? made->id() : ClassFeatureID();
    }
    // An intersection of 60 m arms at the angles, stored as one step.
    ClassFeatureID makeIntersection(std::initializer_list<double> angles)
    {
        std::vector<kvon::IntersectionModel::ArmSpec> arms;
        for (double a : angles)
            arms.push_back({heading(a), 3.6, 60.0, ClassFeatureID()});
        QString error;
        const auto made = kvon::IntersectionModel::Create(model->Db(), doc->sessionHandler(), centre(), arms, 8.0,
                                                          &error);
        EXPECT_TRUE(made) << error.toStdString();
        // This closes the creation as its own step, so undoing a conversion later leads back to
        // this intersection and not to an empty document.
        doc->UndoCheckpoint(QStringLiteral("New feature"), kvon::UndoType_Default);
        return made ? made->id() : ClassFeatureID();
    }
    // Replaces the selection with the junction, lets the document and tool settle, and returns the
    // tool's gizmo. The result is null when the tool holds no gizmo or one of another type than G,
    // so callers assert on it.
    template <typename G = kvon::RoundaboutEditGizmo>
    G* select(const ClassFeatureID& junction)
    {
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {junction});
        edittoolsupport::settle(doc, *tool);
        return dynamic_cast<G*>(tool->FindEditGizmo());
    }
    // Fetches the gizmo anew. Use it after an edit has been committed and settled, since the
    // regeneration makes a new gizmo and a pointer from before must not be used again.
    kvon::RoundaboutEditGizmo* current() const { return dynamic_cast<kvon::RoundaboutEditGizmo*>(tool->FindEditGizmo()); }
    // Drops the cached copy first, so the answer is read again and not taken from an earlier
    // reader. It is null when the feature is not a roundabout, which the conversion tests rely on.
    // Calling it also changes the cache, so it is not a neutral check.
    std::shared_ptr<mc::IRoundaboutModel> stored(const ClassFeatureID& junction) const
    {
        auto* cache = mc::CacheManager::Instance();
        cache->removeFeatureFromCache(doc->sessionHandler(), junction);
        return cache->getFeatureAs<mc::IRoundaboutModel>(doc->sessionHandler(), junction);
    }
    // Counts the recorded checkpoints with exactly this text; each comparison adds 0 or 1. An undo
    // does not lower the count: the conversion test still expects 1 after undoing its step.
    std::size_t steps(const QString& text) const
    {
        std::size_t n = 0;
        for (const auto& c : doc->checkpoints)
            n += c.text == text;
        return n;
    }
    // The two values that identify a junction in a context. The edit gizmo compares them with its
    // own junction before it follows a change.
    static Params junctionParams(const ClassFeatureID& id)
    {
        Params p;
        p.insert(QStringLiteral("cid"), int(id.classID));
        p.insert(QStringLiteral("fid"), qlonglong(id.featureID));
        return p;
    }
    // A negative arm selects the roundel, whose path is used with arm_index -1; 0 and up select
    // that arm. The change goes through the context service, as one from a panel would, and not
    // directly to the gizmo.
    void activateArm(const ClassFeatureID& junction, int arm)
    {
        Params p = junctionParams(junction);
        p.insert(QStringLiteral("arm_index"), arm);
        service()->changeContext(arm < 0 ? QStringLiteral("/intersection/roundabout/roundel")
                                         : QStringLiteral("/intersection/roundabout/arm"),
                                 p);
        tool->animate(0.0);
    }
    // Position of the active zone in the gizmo's list: 0 is the roundel, arm k is at k + 1, and -1
    // means that no zone is active.
    static int activeIndex(const kvon::RoundaboutEditGizmo& gizmo)
    {
        const auto& zones = gizmo.zoneGizmos();
        for (std::size_t i = 0; i < zones.size(); ++i)
            if (zones[i] == gizmo.activeZone())
                return int(i);
        return -1;
    }
    // The pixel of a point's plan position. Its z is ignored, so for a raised point this is the
    // spot on the ground below it and not where a grip at that height is drawn.
    QPointF at(const Vec3d& p) const { return pixel(p.x - dglevelground::kX, p.y - dglevelground::kY); }
    // Projects the hot spot of the grip's shape, height included, so the pixel follows a raised
    // grip where at() would miss it.
    static QPointF gripPixel(const kvon::CFGripGizmoBase& g)
    {
        const Vec3d screen = g.local2Screen(g.shapeHotSpot(g.shapeId()));
        return QPointF(screen.x, screen.y);
    }
    // A press and release where the grip is drawn: it takes the keyboard.
    void click(const kvon::CFGripGizmoBase& g)
    {
        edittoolsupport::mouse(*tool, QEvent::MouseButtonPress, gripPixel(g));
        edittoolsupport::mouse(*tool, QEvent::MouseButtonRelease, gripPixel(g));
    }
    // A whole gesture with a single move. The release is sent to the same pixel as the move, and
    // the settling afterwards lets the commit's regeneration finish, so gizmo pointers must be
    // fetched again.
    void drag(const QPointF& from, const QPointF& to)
    {
        edittoolsupport::mouse(*tool, QEvent::MouseButtonPress, from);
        edittoolsupport::mouse(*tool, QEvent::MouseMove, to);
        edittoolsupport::mouse(*tool, QEvent::MouseButtonRelease, to);
        edittoolsupport::settle(doc, *tool);
    }
};

TEST_F(RoundaboutEditGizmoTest, TheEditToolMakesOneZonePerArmAndTheRoundelAndTheContextPicksTheActiveOne)
{
    const ClassFeatureID junction = makeRoundabout({0.0, 90.0, 180.0, 270.0});
    kvon::RoundaboutEditGizmo* gizmo = select(junction);
    ASSERT_TRUE(gizmo);
    ASSERT_TRUE(gizmo->valid());
    // Four arms and the roundel make five zones. The roundel comes first, so the zone at index 3
    // belongs to arm 2.
    ASSERT_EQ(gizmo->zoneGizmos().size(), 5u);
    EXPECT_EQ(gizmo->zoneGizmos()[0]->zoneInfo().zoneType, kvon::RoundaboutZone_Roundel);
    EXPECT_EQ(gizmo->zoneGizmos()[3]->zoneInfo().armIndex, 2);
    EXPECT_EQ(gizmo->activeZone(), nullptr);
    EXPECT_TRUE(gizmo->boundaryPolygon());
    EXPECT_FALSE(gizmo->warningLabel());

    // Each case changes the context and names the zone index expected: arm 2 gives 3. A missing
    // arm_index, or 4 where the arms run from 0 to 3, leaves no zone active. The order matters,
    // because the last case leaves arm 0 active for the checks below.
    struct Case {
        const char* path;
        int armIndex; // -2: absent
        int expected;
    };
    for (const Case& c : {Case{"/intersection/roundabout/arm", 2, 3}, Case{"/intersection/roundabout/roundel", -1, 0},
                          Case{"/intersection/roundabout/arm", -2, -1}, Case{"/intersection/roundabout/arm", 4, -1},
                          Case{"/intersection/roundabout/arm", 0, 1}}) {
        Params p = junctionParams(junction);
        if (c.armIndex != -2)
            p.insert(QStringLiteral("arm_index"), c.armIndex);
        service()->changeContext(QString::fromUtf8(c.path), p);
        EXPECT_EQ(activeIndex(*gizmo), c.expected) << c.path << " " << c.armIndex;
    }
    // Builds one element for the gizmo's tree and falls back to the type when the name is empty,
    // so an unnamed element can still be told apart.
    const auto element = [](const kvon::Vec3f&, const std::string& name, const std::string& type,
                            const kvon::ObjectInfo*) {
        Dom e = Dom::Object();
        e["name"] = name.empty() ? type : name;
        return e;
    };
    const Dom dom = gizmo->GetDom(element, "RoundaboutEditGizmo", false);
    ASSERT_EQ(dom["children"].size(), 5u);
    int active = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(dom["children"][i]["name"].asString(), "Zone_" + std::to_string(i));
        active += dom["children"][i]["IsActive"].asBool() ? 1 : 0;
    }
    // Exactly one zone reports itself active, and it is child 1, the zone of arm 0 left by the
    // last case above.
    EXPECT_EQ(active, 1);
    EXPECT_TRUE(dom["children"][1]["IsActive"].asBool());
    EXPECT_EQ(dom["children"][1]["children"].size(), 1u); // the blend-point grip

    // Another roundabout's context leaves the zones alone; one without its identity rebuilds them.
    const auto* first = gizmo->zoneGizmos().front().get();
    Params other = junctionParams(ClassFeatureID(junction.classID, junction.featureID + 7));
    other.insert(QStringLiteral("arm_index"), 2);
    service()->changeContext(QStringLiteral("/intersection/roundabout/arm"), other);
    EXPECT_EQ(gizmo->zoneGizmos().front().get(), first);
    EXPECT_EQ(activeIndex(*gizmo), 1);
    Params anonymous;
    anonymous.insert(QStringLiteral("arm_index"), 2);
    service()->changeContext(QStringLiteral("/intersection/roundabout/arm"), anonymous);
    EXPECT_NE(gizmo->zoneGizmos().front().get(), first);
    EXPECT_EQ(activeIndex(*gizmo), 3);

    // Escape with a zone and no grip edit leaves it and publishes the plain junction.
    Params second = junctionParams(junction);
    second.insert(QStringLiteral("arm_index"), 1);
    // An extra value that must not survive: after Escape the published context holds two values,
    // the junction's identity, with neither arm_index nor panel left.
    second.insert(QStringLiteral("panel"), 1);
    service()->changeContext(QStringLiteral("/intersection/roundabout/arm"), second);
    EXPECT_TRUE(gizmo->KeyTest(Qt::Key_Escape));
    EXPECT_EQ(gizmo->activeZone(), nullptr);
    Params now;
    EXPECT_EQ(service()->currentContext(now), QStringLiteral("/intersection/"));
    EXPECT_EQ(now.size(), 2);
    // With no active zone left to leave, a second Escape is not consumed and the gizmo returns
    // false.
    EXPECT_FALSE(gizmo->KeyTest(Qt::Key_Escape));

    // A click inside an arm activates it and publishes its path.
    const auto outline = gizmo->roundaboutModel()->zoneGeometry()->zoneOutline(1, 2);
    ASSERT_TRUE(outline);
    // The outline is in the roundabout's local coordinates, so its centroid is converted to model
    // coordinates before at() turns it into a pixel.
    const Vec3d inside = gizmo->localToModel(Vec3d(outline->Centroid(2).x, outline->Centroid(2).y, 0.0));
    edittoolsupport::mouse(*tool, QEvent::MouseButtonPress, at(inside));
    edittoolsupport::mouse(*tool, QEvent::MouseButtonRelease, at(inside));
    EXPECT_EQ(activeIndex(*gizmo), 3);
    EXPECT_TRUE(service()->currentContext(now).startsWith(QStringLiteral("/intersection/roundabout/arm")));
    EXPECT_EQ(now.value(QStringLiteral("arm_index")).toInt(), 2);
    EXPECT_EQ(now.value(QStringLiteral("zone_type")).toInt(), 1);

    // Nothing selected: the edit tool drops the gizmo.
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {});
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(current(), nullptr);
    // Only the creation is recorded: picking zones, changing contexts, pressing Escape and
    // clicking without a drag store no step.
    EXPECT_EQ(doc->checkpoints.size(), 1u);
}

TEST_F(RoundaboutEditGizmoTest, AnInscribedCircleDraggedOrTypedIsOneStepAndRefusedValuesStoreNothing)
{
    const ClassFeatureID junction = makeRoundabout({0.0, 120.0, 240.0});
    kvon::RoundaboutEditGizmo* gizmo = select(junction);
    ASSERT_TRUE(gizmo);
    activateArm(junction, -1);
    auto grip = std::dynamic_pointer_cast<kvon::RoundaboutICDGripGizmo>(gizmo->activeZone()->gripOfType(0));
    ASSERT_TRUE(grip);
    ASSERT_TRUE(grip->dimension());
    // The dimension shows the diameter while the model keeps the radius, so the default circle of
    // radius 15 reads 30.
    EXPECT_DOUBLE_EQ(grip->dimension()->value(), 30.0); // the diameter

    // Outward along its radial line: the radius grows, the other grips follow.
    const mc::IRoundaboutModel::Roundel* roundel = gizmo->roundaboutModel()->roundel();
    const Vec3d from = roundel->icdGripPoint();
    // Scales the offset from the centre by 17/15, which carries the grip at radius 15 along its
    // own radial line to radius 17.
    const Vec3d to(centre().x + (from.x - centre().x) * 17.0 / 15.0, centre().y + (from.y - centre().y) * 17.0 / 15.0, 0);
    const int outline = gizmo->activeZone()->outlineShape();
    ASSERT_TRUE(gizmo->shapeValid(outline));
    EXPECT_TRUE(gizmo->shapeVisible(outline));
    edittoolsupport::mouse(*tool, QEvent::MouseButtonPress, gripPixel(*grip));
    edittoolsupport::mouse(*tool, QEvent::MouseMove, at(to));
    EXPECT_TRUE(grip->previewGizmo());
    EXPECT_FALSE(gizmo->shapeVisible(outline)) << "the zone's outline of the old circle goes during the drag";
    // During the drag the gizmo's own model already has the new radius, while the document has no
    // step yet. The pointer works through screen pixels, so the result is compared within 0.3 and
    // not exactly.
    EXPECT_NEAR(gizmo->roundaboutModel()->roundel()->icdRadius(), 17.0, 0.3);
    EXPECT_EQ(steps(kStep), 0u) << "nothing is stored while dragging";
    edittoolsupport::mouse(*tool, QEvent::MouseButtonRelease, at(to));
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(steps(kStep), 1u);
    // The radius actually stored, not the nominal 17, is kept for the exact comparisons below.
    const double dragged = stored(junction)->roundel()->icdRadius();
    EXPECT_NEAR(dragged, 17.0, 0.3);

    // The commit regenerated the gizmo, so the gizmo, its active zone and the grip are all fetched
    // again.
    gizmo = current();
    ASSERT_TRUE(gizmo);
    activateArm(junction, -1);
    grip = std::dynamic_pointer_cast<kvon::RoundaboutICDGripGizmo>(gizmo->activeZone()->gripOfType(0));
    ASSERT_TRUE(grip);
    // The limit is a radius but typedValue takes a diameter, hence the factor 2 in the cases
    // below.
    const double max = grip->info().maxValue;
    struct Typed {
        double diameter;
        bool accepted;
    };
    // Just above the maximum, the unchanged value and a negative one: each is refused and adds no
    // step. The unchanged diameter counts as refused because there is nothing to store.
    for (const Typed& t : {Typed{2.0 * max + 0.01, false}, Typed{2.0 * dragged, false}, Typed{-4.0, false}}) {
        EXPECT_FALSE(grip->typedValue(t.diameter)) << t.diameter;
        EXPECT_EQ(steps(kStep), 1u);
    }
    EXPECT_DOUBLE_EQ(stored(junction)->roundel()->icdRadius(), dragged);
    // The maximum itself is accepted, so the range includes its upper end.
    EXPECT_TRUE(grip->typedValue(2.0 * max));
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(steps(kStep), 2u);
    EXPECT_DOUBLE_EQ(stored(junction)->roundel()->icdRadius(), max);

    // The undo returns to the dragged radius and not to 15, which shows that the drag and the
    // typed value are two separate steps.
    doc->UndoSomething();
    edittoolsupport::settle(doc, *tool);
    EXPECT_DOUBLE_EQ(stored(junction)->roundel()->icdRadius(), dragged);
}

// The gizmo the commit's regeneration makes shows the stored roundabout,
// though another reader cached its own copy before the commit.
TEST_F(RoundaboutEditGizmoTest, TheGizmoRebuiltAfterACommitShowsTheCommittedRoundabout)
{
    const ClassFeatureID junction = makeRoundabout({0.0, 120.0, 240.0});
    kvon::RoundaboutEditGizmo* gizmo = select(junction);
    ASSERT_TRUE(gizmo);
    // Besides checking the roundabout, this read puts a copy from before the edit into the
    // session's cache. That copy is the other reader's, and without it the test would prove
    // nothing.
    ASSERT_TRUE(stored(junction));
    activateArm(junction, -1);
    auto grip = std::dynamic_pointer_cast<kvon::RoundaboutICDGripGizmo>(gizmo->activeZone()->gripOfType(0));
    ASSERT_TRUE(grip);
    const double max = grip->info().maxValue;
    EXPECT_TRUE(grip->typedValue(2.0 * max));
    edittoolsupport::settle(doc, *tool);
    ASSERT_EQ(steps(kStep), 1u);
    gizmo = current();
    ASSERT_TRUE(gizmo);
    // The gizmo's model is asked directly. A call to stored() before this line would empty the
    // cache and hide a gizmo still built on the old copy.
    EXPECT_DOUBLE_EQ(gizmo->roundaboutModel()->roundel()->icdRadius(), max);
}

TEST_F(RoundaboutEditGizmoTest, ABlendPointStaysInsideItsRangeOnTheArmsSideOfTheReference)
{
    // A small roundel with island, apron and circle radii rising from 1.0 through 2.5 to 4.5, and
    // explicit blend limits, so the range checked below is known exactly.
    kvon::RoundaboutModel::RoundelSpec mini;
    mini.icdRadius = 4.5;
    mini.apronRadius = 2.5;
    mini.islandRadius = 1.0;
    mini.minBlendDistance = 5.0;
    mini.maxBlendDistance = 40.0;
    struct Case {
        double station;
        bool accepted;
    };
    // The same four distances from the reference on both sides. At the end station 190 is 200 -
    // 190 = 10 away and accepted; at the start station 10 is. Distance 5 is refused although it
    // equals the grip's minimum, and 39 is refused where 38 passes, although the reported maximum
    // is 40.
    struct Side {
        bool atEnd;
        std::vector<Case> cases;
    };
    // Reference station 200 at the road's end, 0 at its start.
    for (const Side& side : {Side{true, {{195, false}, {190, true}, {161, false}, {162, true}}},
                             Side{false, {{5, false}, {10, true}, {39, false}, {38, true}}}}) {
        SCOPED_TRACE(side.atEnd ? "at the end" : "at the start");
        const ClassFeatureID junction = makeRoundabout({0.0, 120.0, 240.0}, 200.0, side.atEnd, mini, 3.0);
        kvon::RoundaboutEditGizmo* gizmo = select(junction);
        ASSERT_TRUE(gizmo);
        activateArm(junction, 0);
        auto grip = std::dynamic_pointer_cast<kvon::RoundaboutBlendPointGripGizmo>(gizmo->activeZone()->gripOfType(9));
        ASSERT_TRUE(grip);
        EXPECT_DOUBLE_EQ(grip->info().minValue, 5.0);
        EXPECT_DOUBLE_EQ(grip->info().maxValue, 40.0);
        const auto line = gizmo->roundaboutModel()->arms()->armRoad(0)->horizontalAlignment();
        // Turns a station on arm 0's road into a model point, so the cases can be written as
        // stations. The alignment gives local coordinates, which the gizmo converts.
        const auto modelAt = [&](double s) {
            double x = 0.0, y = 0.0;
            EXPECT_TRUE(line->pointAtStation(s, x, y));
            return gizmo->localToModel(Vec3d(x, y, 0.0));
        };
        for (const Case& c : side.cases)
            EXPECT_EQ(grip->validateDbPoint(modelAt(c.station)), c.accepted) << c.station;
        // A drag along the road moves the blend point; the release stores its distance.
        const double target = side.atEnd ? 185.0 : 15.0;
        // Both targets lie 15 from the reference: 200 - 185 at the end, 15 - 0 at the start. That
        // is why one expected distance serves both sides.
        drag(gripPixel(*grip), at(modelAt(target)));
        // Both roundabouts are made in the same document, so the checkpoints add up: one step
        // after the first side, two after the second.
        EXPECT_EQ(steps(kStep), side.atEnd ? 1u : 2u);
        EXPECT_NEAR(stored(junction)->arms()->blendDistance(0), 15.0, 0.3);
    }
}

TEST_F(RoundaboutEditGizmoTest, TheElevationFamilyTakesATypedCentreElevationOnlyInsideItsRange)
{
    const ClassFeatureID junction = makeRoundabout({0.0, 120.0, 240.0});
    kvon::RoundaboutEditGizmo* gizmo = select(junction);
    ASSERT_TRUE(gizmo);
    activateArm(junction, -1);
    // Held only while the gizmo is: the zones draw into it.
    auto zone = gizmo->activeZone();
    ASSERT_TRUE(zone);
    EXPECT_TRUE(zone->planGripsBuilt());
    // The camera seen from the side: the elevation grips replace the plan ones.
    zone->switchGripMode(false);
    EXPECT_TRUE(zone->elevationGripsBuilt());
    EXPECT_FALSE(zone->gripOfType(0));
    for (int type : {6, 7, 8})
        EXPECT_TRUE(zone->gripOfType(type)) << type;
    tool->animate(0.0);
    auto grip = std::dynamic_pointer_cast<kvon::RoundaboutCenterPointElevationGripGizmo>(zone->gripOfType(6));
    ASSERT_TRUE(grip);
    // The click makes this the active grip and opens its elevation edit, which the Return key
    // below commits.
    click(*grip);
    ASSERT_EQ(gizmo->activeGrip(), grip);
    ASSERT_TRUE(grip->elevationEdit());
    EXPECT_DOUBLE_EQ(grip->elevationEdit()->getValue(), 0.0);
    EXPECT_TRUE(grip->elevationEdit()->text().startsWith(QStringLiteral("0.000"))) << "to the millimetre";

    // Above the limit of 5, so Return is not consumed, no step is recorded and the stored centre
    // stays at 0.
    grip->elevationEdit()->setValue(5.5); // the range is 5 either side of the reference
    EXPECT_FALSE(gizmo->KeyTest(Qt::Key_Return));
    EXPECT_EQ(steps(kStep), 0u);
    EXPECT_DOUBLE_EQ(stored(junction)->roundel()->centre().z, 0.0);

    // The test's own references are released before settling, since zones and grips must not
    // outlive the gizmo they draw into.
    zone.reset();
    grip.reset();
    edittoolsupport::settle(doc, *tool);
    gizmo = current();
    ASSERT_TRUE(gizmo);
    activateArm(junction, -1);
    gizmo->activeZone()->switchGripMode(false);
    tool->animate(0.0);
    grip = std::dynamic_pointer_cast<kvon::RoundaboutCenterPointElevationGripGizmo>(gizmo->activeZone()->gripOfType(6));
    ASSERT_TRUE(grip);
    click(*grip);
    ASSERT_TRUE(grip->elevationEdit());
    // Inside the range, so Return is consumed this time and commits exactly one step.
    grip->elevationEdit()->setValue(1.25);
    EXPECT_TRUE(gizmo->KeyTest(Qt::Key_Return));
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(steps(kStep), 1u);
    EXPECT_NEAR(stored(junction)->roundel()->centre().z, 1.25, 1e-6);
}

TEST_F(RoundaboutEditGizmoTest, ArmsCrossingOnTheCircleShowTheOverlapWarningAndTheZonesStayEditable)
{
    // Arms 20 degrees apart cover each other's stretch of the circle.
    const ClassFeatureID junction = makeRoundabout({0.0, 20.0, 120.0, 240.0});
    kvon::RoundaboutEditGizmo* gizmo = select(junction);
    ASSERT_TRUE(gizmo);
    // At the default radius of 15 an arm of half width 3.6 covers asin(3.6 / 15), about 13.9
    // degrees, to either side of its line. The arms at 0 and 20 degrees therefore share the
    // stretch from about 6 to 14 degrees.
    EXPECT_EQ(gizmo->roundaboutModel()->constraints()->warningCode(), L"VT_OVERLAP");
    ASSERT_TRUE(gizmo->warningLabel());
    EXPECT_EQ(gizmo->warningLabel()->text(), QStringLiteral("Invalid roundabout geometry - intersections overlap."));
    EXPECT_FALSE(gizmo->warningLabel()->isHidden());
    // The warning does not take zones away: four arms and the roundel still give five.
    EXPECT_EQ(gizmo->zoneGizmos().size(), 5u);
}

// A drag the roundabout refuses leaves the circle's grip where it was and
// shows the warning at that point as it stands on the ground, also with the
// roundabout raised above the ground.
TEST_F(RoundaboutEditGizmoTest, ARefusedDragWarnsAtTheKeptPointOnTheGround)
{
    const ClassFeatureID junction = makeRoundabout({0.0, 120.0, 240.0});
    kvon::RoundaboutEditGizmo* gizmo = select(junction);
    ASSERT_TRUE(gizmo);
    activateArm(junction, -1);
    gizmo->activeZone()->switchGripMode(false);
    tool->animate(0.0);
    auto height = std::dynamic_pointer_cast<kvon::RoundaboutCenterPointElevationGripGizmo>(gizmo->activeZone()->gripOfType(6));
    ASSERT_TRUE(height);
    click(*height);
    ASSERT_TRUE(height->elevationEdit());
    // Raises the roundabout by 4, inside the limit of 5, so that its grips are drawn away from the
    // ground. The rest of the test depends on this, hence the ASSERT on the Return key.
    height->elevationEdit()->setValue(4.0);
    ASSERT_TRUE(gizmo->KeyTest(Qt::Key_Return));
    height.reset();
    edittoolsupport::settle(doc, *tool);

    gizmo = current();
    ASSERT_TRUE(gizmo);
    activateArm(junction, -1);
    tool->animate(0.0);
    auto grip = std::dynamic_pointer_cast<kvon::RoundaboutICDGripGizmo>(gizmo->activeZone()->gripOfType(0));
    ASSERT_TRUE(grip);
    // Both are taken before the drag: the model point the grip must keep, and the pixel where the
    // raised grip is drawn.
    const Vec3d kept = gizmo->roundaboutModel()->roundel()->icdGripPoint();
    const QPointF from = gripPixel(*grip);
    // Almost to the centre: no room for the arms' radii (a drag there is
    // kept inside the circle's range before it gets this far).
    const Vec3d far(centre().x + (kept.x - centre().x) * 0.1, centre().y + (kept.y - centre().y) * 0.1, kept.z);
    // The press starts the gesture on the grip; the refused point is then given to setDbPoint
    // directly and not by a mouse move.
    edittoolsupport::mouse(*tool, QEvent::MouseButtonPress, from);
    EXPECT_FALSE(grip->setDbPoint(far));
    ASSERT_TRUE(grip->restrictionLabel());
    EXPECT_FALSE(grip->restrictionLabel()->isHidden());
    // at() ignores the height, so this is the kept point's place on the ground, where the label is
    // expected.
    const QPointF ground = at(kept);
    // A precondition of the two checks below: with the places more than 4 pixels apart, a label at
    // the raised grip could not pass both tolerances of 1.5.
    ASSERT_GT(std::hypot(ground.x() - from.x(), ground.y() - from.y()), 4.0) << "raised: its grip is drawn apart";
    EXPECT_NEAR(grip->restrictionLabel()->position().x(), ground.x(), 1.5);
    EXPECT_NEAR(grip->restrictionLabel()->position().y(), ground.y(), 1.5);
    // Ends the gesture begun by the press, so the test does not finish in the middle of a drag.
    edittoolsupport::mouse(*tool, QEvent::MouseButtonRelease, at(far));
    edittoolsupport::settle(doc, *tool);
}

TEST(RoundaboutModelUtilHeights, TheRoundelsMeanHeightAndTheArmsHeightsFollowTheirSources)
{
    // Builds an open polyline: the first point starts the path and the later ones extend it.
    const auto line = [](std::initializer_list<Vec3d> points) {
        auto b = std::make_shared<kvon::GeometryBuffer>();
        for (const Vec3d& p : points)
            b->point_count() == 0 ? b->MoveTo(p) : b->LineTo(p);
        return b;
    };
    mc::RoundaboutRoundelGeometries roundel;
    // Without any line there is nothing to average, and the result is 0 and not an undefined
    // quotient.
    EXPECT_DOUBLE_EQ(kvon::RoundaboutModelUtil::CalcRoundelAverageElevation(roundel), 0.0);
    roundel.r1 = line({Vec3d(0, 0, 1), Vec3d(1, 0, 3)});
    EXPECT_DOUBLE_EQ(kvon::RoundaboutModelUtil::CalcRoundelAverageElevation(roundel), 2.0);
    // Once r2 is there it alone counts: (4 + 5 + 9) / 3 = 6. Averaging the points of both lines
    // would give 22 / 5 = 4.4.
    roundel.r2 = line({Vec3d(0, 0, 4), Vec3d(1, 0, 5), Vec3d(2, 0, 9)});
    EXPECT_DOUBLE_EQ(kvon::RoundaboutModelUtil::CalcRoundelAverageElevation(roundel), 6.0);

    auto arm = std::make_shared<mc::RoundaboutArmGeometries>();
    arm->a1 = line({Vec3d(0, 0, 0), Vec3d(10, 0, 0)});
    arm->a2 = line({Vec3d(0, 0, 7), Vec3d(20, 0, 8), Vec3d(30, 5, 9)});             // A
    arm->a3 = line({Vec3d(0, 0, 0), Vec3d(1, 0, 0), Vec3d(2, 0, 0), Vec3d(3, 0, 0)}); // B, longer than E
    arm->a4 = line({Vec3d(0, 1, 0)});                                                 // C
    arm->a5 = line({Vec3d(0, 0, 0), Vec3d(10, 0, 0), Vec3d(21, 1, 0)});              // D, ends nearest A's 2nd
    arm->a6 = line({Vec3d(0, 0, 2), Vec3d(5, 0, 4)});                                 // E
    // The lines are changed in place, heights only. None of the heights expected below comes from
    // the 123.0 passed here.
    kvon::RoundaboutModelUtil::AdjustArmGeometriesElevation(arm, 123.0);
    // B takes E's heights point by point, 2 and then 4. E has only two points, so its last height
    // is repeated for B's remaining ones.
    const double b[] = {2, 4, 4, 4};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(arm->a3->GetPoint(i).z, b[i]) << i;
    // C has a single point and gets E's first height, 2.
    EXPECT_DOUBLE_EQ(arm->a4->GetPoint(0).z, 2.0);
    // From B's last height (4) to A's height nearest D's end (8).
    const double d[] = {4, 6, 8};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(arm->a5->GetPoint(i).z, d[i]) << i;
    EXPECT_DOUBLE_EQ(arm->a5->GetPoint(2).x, 21.0);

    // Geometries without an edge line are left as they are.
    auto invalid = std::make_shared<mc::RoundaboutArmGeometries>();
    // B and E are present, so a copy of heights would turn this 1 into 5; the unchanged 1 shows
    // that the incomplete arm is skipped as a whole.
    invalid->a3 = line({Vec3d(0, 0, 1)});
    invalid->a6 = line({Vec3d(0, 0, 5)});
    kvon::RoundaboutModelUtil::AdjustArmGeometriesElevation(invalid, 0.0);
    EXPECT_DOUBLE_EQ(invalid->a3->GetPoint(0).z, 1.0);
}

TEST(RoundaboutZoneHighlight, AnArmsOutlineLosesItsStretchAlongTheCircle)
{
    // Twelve points; only 3 and 7 lie on the circle of radius 10.
    kvon::GeometryBuffer outline;
    // The points stand 30 degrees apart at radius 20, except points 3 and 7, which are pulled in
    // to radius 10 and so mark the two ends of the stretch along the circle.
    for (int k = 0; k < 12; ++k) {
        const double r = (k == 3 || k == 7) ? 10.0 : 20.0;
        const double a = 2.0 * kPi * k / 12.0;
        const Vec3d p(r * std::cos(a), r * std::sin(a), 0.0);
        k == 0 ? outline.MoveTo(p) : outline.LineTo(p);
    }
    const auto cut = kvon::RoundaboutZoneInfo::CutAlongCircle(outline, Vec3d(0, 0, 0), 10.0);
    ASSERT_TRUE(cut);
    // P0..P3, then the middle stretch up to P6 (none near P3 or P7), then P7..P11 and the close.
    const std::vector<int> kept{0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 0};
    // The count equals the outline's twelve only because one point goes and one comes: P6 is
    // dropped and P0 is repeated at the end to close the line.
    ASSERT_EQ(cut->point_count(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(cut->GetPoint(i), outline.GetPoint(std::size_t(kept[i]))) << i;

    // No point near the circle from the end: nothing to cut.
    kvon::GeometryBuffer far;
    for (const Vec3d& p : {Vec3d(30, 0, 0), Vec3d(40, 0, 0), Vec3d(40, 10, 0), Vec3d(30, 10, 0)})
        far.point_count() == 0 ? far.MoveTo(p) : far.LineTo(p);
    // The nearest point is 30 from the centre, far off the radius of 10, so the four points come
    // back without even a closing point added.
    EXPECT_EQ(kvon::RoundaboutZoneInfo::CutAlongCircle(far, Vec3d(0, 0, 0), 10.0)->point_count(), 4u);

    struct Bearing {
        double dx, dy, degrees;
    };
    // Bearings run clockwise from the positive y axis in the range from 0 to 360: (1, 0) is 90,
    // and (-1, 0) is 270 and not -90.
    for (const Bearing& b : {Bearing{1, 0, 90}, Bearing{0, 1, 0}, Bearing{-1, 0, 270}, Bearing{0, -1, 180}})
        EXPECT_NEAR(kvon::RoundaboutTiltedPlaneBearingGripGizmo::BearingOf(b.dx, b.dy), b.degrees, 1e-9);
}

// The edit context menu offers the junction entries for the junction gizmo
// the tool holds, and its conversion entry converts the selected junction.
TEST_F(RoundaboutEditGizmoTest, TheEditMenuOffersTheJunctionEntriesAndConvertsBothWays)
{
    const ClassFeatureID junction = makeIntersection({0.0, 90.0, 180.0, 270.0});
    ASSERT_TRUE(junction.isValid());
    // The menu's entries; the one named `pick`, when enabled, is triggered.
    const auto entries = [this](const QString& pick = QString()) {
        // The texts are collected before the chosen entry is triggered, so the returned list shows
        // the menu as it was offered and not its state after a conversion.
        QStringList texts;
        // A new menu is made on each call from the tool's current flags, so the list follows the
        // gizmo the tool holds at that moment.
        kvon::ContextMenuEdit menu(tool.get(), nullptr, int(tool->ContextMenuFlags()));
        for (QAction* action : menu.actions())
            if (!action->isSeparator() && action->isVisible())
                texts << action->text();
        for (QAction* action : menu.actions())
            if (!pick.isEmpty() && action->text() == pick && action->isEnabled())
                action->trigger();
        return texts;
    };

    ASSERT_TRUE(select<kvon::IntersectionEditGizmo>(junction));
    service()->changeContext(QStringLiteral("/intersection"), junctionParams(junction));
    // Both bits of 0xC00 are set for the intersection gizmo. The roundabout gizmo sets only 0x400,
    // and its menu has no rebuild entry.
    EXPECT_EQ(tool->ContextMenuFlags() & 0xC00u, 0xC00u);
    const QStringList forIntersection = entries();
    EXPECT_TRUE(forIntersection.contains(QStringLiteral("Convert to Roundabout"))) << forIntersection.join(',').toStdString();
    EXPECT_TRUE(forIntersection.contains(QStringLiteral("Rebuild Intersection")));
    entries(QStringLiteral("Convert to Roundabout"));
    edittoolsupport::settle(doc, *tool);
    // The same id now reads as a roundabout: the conversion keeps the feature's identity, so the
    // selection and context can go on using it.
    ASSERT_TRUE(stored(junction));

    ASSERT_TRUE(select(junction));
    EXPECT_EQ(tool->ContextMenuFlags() & 0xC00u, 0x400u);
    const QStringList forRoundabout = entries();
    EXPECT_TRUE(forRoundabout.contains(QStringLiteral("Convert to Intersection")));
    EXPECT_FALSE(forRoundabout.contains(QStringLiteral("Rebuild Intersection")));
    entries(QStringLiteral("Convert to Intersection"));
    edittoolsupport::settle(doc, *tool);
    // The read as a roundabout gives null again, since the feature has been turned back into an
    // intersection.
    EXPECT_FALSE(stored(junction));
    // Both directions record their step under the same text, so the two conversions count as 2.
    EXPECT_EQ(steps(QStringLiteral("Junction Type convert by right click menu")), 2u);
}

TEST_F(RoundaboutEditGizmoTest, AnIntersectionConvertsToARoundaboutAsOneStepAndTheContextKeepsOnlyTheJunction)
{
    const ClassFeatureID junction = makeIntersection({90.0, 210.0, 330.0});
    ASSERT_TRUE(junction.isValid());
    auto* intersection = select<kvon::IntersectionEditGizmo>(junction);
    ASSERT_TRUE(intersection);
    Params p = junctionParams(junction);
    // A value that makes sense only for the intersection's regions. The conversion must drop it,
    // leaving the two identity values in the context.
    p.insert(QStringLiteral("region_index"), 1);
    service()->changeContext(QStringLiteral("/intersection/region"), p);

    kvon::RoundaboutModelUtil::JunctionTypeConversion(intersection);
    // Counted before settling, since the conversion records its checkpoint within the call itself.
    EXPECT_EQ(steps(QStringLiteral("Junction Type convert by right click menu")), 1u);
    edittoolsupport::settle(doc, *tool);
    Params now;
    EXPECT_EQ(service()->currentContext(now), QStringLiteral("/intersection/"));
    EXPECT_EQ(now.size(), 2);
    EXPECT_EQ(now.value(QStringLiteral("fid")).toLongLong(), junction.featureID);
    EXPECT_TRUE(stored(junction));
    // The recorded waypoints are searched for one with the right name and state, so others
    // recorded along the way do not disturb the check.
    bool success = false;
    for (const kvon::Analytics::Waypoint& w : kvon::Analytics::RecordedWaypoints())
        success = success
                  || (w.name() == L"Pravo.ConvertJunctionTypeByContextMenu"
                      && w.state() == L"Pravo.ConvertJunctionType.ConvertToRoundabout");
    EXPECT_TRUE(success);

    doc->UndoSomething();
    edittoolsupport::settle(doc, *tool);
    // The cached copy is dropped so that the state after the undo is read. It is asked for as a
    // general junction, because an intersection would give null as a roundabout; kind 0 is the
    // intersection.
    mc::CacheManager::Instance()->removeFeatureFromCache(doc->sessionHandler(), junction);
    const auto back = mc::CacheManager::Instance()->getFeatureAs<mc::IJunctionModel>(doc->sessionHandler(), junction);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->junctionKind(), 0);

    // Arms too short for any roundel: no step, the failure reported.
    QString error;
    std::vector<kvon::IntersectionModel::ArmSpec> stubs;
    // Arms of 12 m, against 60 m in the first junction, placed 20 to the side of it in the same
    // document.
    for (double a : {0.0, 120.0, 240.0})
        stubs.push_back({heading(a), 3.6, 12.0, ClassFeatureID()});
    const auto small = kvon::IntersectionModel::Create(model->Db(), doc->sessionHandler(),
                                                       Vec3d(centre().x + 20, centre().y, 0), stubs, 3.0, &error);
    ASSERT_TRUE(small) << error.toStdString();
    doc->UndoCheckpoint(QStringLiteral("New feature"), kvon::UndoType_Default);
    auto* stub = select<kvon::IntersectionEditGizmo>(small->id());
    ASSERT_TRUE(stub);
    // Forgets the waypoints of the successful conversion, so a failure found below can come only
    // from this attempt.
    kvon::Analytics::ClearRecorded();
    kvon::RoundaboutModelUtil::JunctionTypeConversion(stub);
    // Still the one step of the first conversion: the undo did not remove its record and the
    // failed attempt added none.
    EXPECT_EQ(steps(QStringLiteral("Junction Type convert by right click menu")), 1u);
    bool failed = false;
    for (const kvon::Analytics::Waypoint& w : kvon::Analytics::RecordedWaypoints()) {
        // The attribute is null when a waypoint does not carry it, so the pointer is tested before
        // it is read; std::get would throw if the value were not a wide string.
        const auto* status = w.attribute(L"Pravo.ConvertJunctionType.OperateStatus");
        failed = failed || (w.state() == L"Pravo.ConvertJunctionType.ConvertToRoundabout" && status
                            && std::get<std::wstring>(*status) == L"Fail");
    }
    EXPECT_TRUE(failed);
}

} // namespace roundabouteditgizmotest
