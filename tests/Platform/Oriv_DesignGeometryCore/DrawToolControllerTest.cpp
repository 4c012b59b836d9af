// A road drawn with the draw controller on a real model file: stored,
// reopened, undone as one step; the facades answer as the kernel does.

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryCreationFeaturePropertyProvider.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DesignGeometryStateConfigurator.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using kvon::CityObject;
using kvon::ClassFeatureID;
using kvon::ClassID;
using kvon::ConstrainedDefinition;
using kvon::Database;
using kvon::DatabaseTable;
using kvon::DesignGeometryFeaturizerBase;
using kvon::DesignGeometryLayoutAction;
using kvon::DiffStat;
using kvon::GeometryBuffer;
using kvon::Vec3d;
namespace DesignGeometry = kvon::DesignGeometry;
namespace dtc = kvon::DesignGeom;
using kvon::DesignGeometry::DrawToolController;

namespace {

// Members are destroyed in reverse order, so db closes its file before dir deletes the directory
// holding it. Keep dir declared first.
struct RoadModel {
    QTemporaryDir dir;
    std::wstring path;
    std::unique_ptr<Database> db;
    // Stays -1 until AddClass returns an index; valid class indexes start at 0.
    ClassID road = -1;

    RoadModel()
    {
        path = dir.filePath(QStringLiteral("Roads.sqlite")).toStdWString();
        QString error;
        db = Database::Create(path, L"EPSG:32633", &error);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the function, which
        // a constructor does not allow.
        EXPECT_TRUE(db) << error.toStdString();
        road = db->AddClass(L"Road", kvon::ClassType_Road,
                            {{CityObject::_ParentGuid(), fdo::DataType_String},
                             {CityObject::_ParentTable(), fdo::DataType_String}},
                            &error);
        EXPECT_GE(road, 0) << error.toStdString();
    }

    // Closes the database before opening the same file again, so what is read afterwards comes
    // from disk. Each raw pointer taken from db.get() earlier is dead after this call, so tests
    // build a new reader and leave the old controller alone.
    void reopen()
    {
        db.reset();
        QString error;
        db = Database::Open(path, &error);
        ASSERT_TRUE(db) << error.toStdString();
    }
};

// Three PIs: start, one inner PI that takes the default curve, end.
std::unique_ptr<DrawToolController> drawThreePIs(Database* db, ClassID road, int* changes = nullptr)
{
    // The controller owns the featurizer, which was given the raw db pointer, so the database has
    // to outlive the drawing work done here.
    auto controller = std::make_unique<DrawToolController>(std::make_unique<DesignGeometryFeaturizerBase>(db));
    // Connected before initialize, so a signal sent by any of the steps below would be counted
    // too.
    if (changes)
        controller->geometryChanged.connect([changes] { ++*changes; });
    // The first vector is the start in model coordinates. The points added later are offsets from
    // it: (300, 300) ends up at (500300, 4000300).
    EXPECT_TRUE(controller->initialize({Vec3d(500000.0, 4000000.0, 12.0), Vec3d(0, 0, -1)}, road));
    EXPECT_TRUE(controller->firstPointClicked());
    EXPECT_TRUE(controller->previewPoint(Vec3d(300.0, 0.0, 0.0)));
    // The preview alignment holds the start and the hovered point. Previewing stores no vertex:
    // the finished drawing has three PIs, not four.
    EXPECT_EQ(controller->previewAlignment().vertexCount(), 2u);
    EXPECT_TRUE(controller->addPoint(Vec3d(300.0, 0.0, 0.0)));
    EXPECT_TRUE(controller->addPoint(Vec3d(300.0, 300.0, 0.0)));
    return controller;
}

} // namespace

// Follows one road through the whole cycle: draw, write the rows, commit, reopen the file, read
// the row and the definition back, then undo.
TEST(DrawToolController, RoadIsStoredReopenedAndUndoneAsOneStep)
{
    RoadModel model;
    int changes = 0;
    auto controller = drawThreePIs(model.db.get(), model.road, &changes);
    // One change for each of the two added points; starting and previewing add none.
    EXPECT_EQ(changes, 2);
    ASSERT_TRUE(controller->isValid());

    const auto geometry = controller->designGeometry();
    // A reference into the geometry object, which the local variable above keeps reachable, so it
    // can still be compared after the database is reopened.
    const auto& h = geometry->getConstraintManager()->horizontal();
    ASSERT_EQ(h.vertexCount(), 3u);
    EXPECT_DOUBLE_EQ(h.vertex(1).radius, 100.0); // the automatic default curve
    // Tangent, arc, tangent. The 90 degree turn with radius 100 uses 100 m of each 300 m leg, so
    // the length is 200 + 157.08 + 200 = 557.08 m.
    ASSERT_EQ(h.elements().size(), 3u);
    const double length = h.length();

    // Writes the rows but does not close the undo step. CommitChanges below does that, which is
    // why one undo later removes both rows.
    const ClassFeatureID id = controller->commitDesignGeometry();
    ASSERT_TRUE(id.isValid());
    EXPECT_EQ(id.classID, model.road);
    ASSERT_TRUE(model.db->CommitChanges("New feature", 0));

    model.reopen();

    // The road row holds the tessellated outline in model coordinates.
    CityObject road(model.db.get(), model.road);
    ASSERT_TRUE(road.queryID(id.featureID));
    GeometryBuffer buffer;
    ASSERT_TRUE(road.getGeometryBuffer(buffer));
    EXPECT_EQ(buffer.geom_type(), GeometryBuffer::GT_LineString);
    ASSERT_GT(buffer.point_count(), 10u); // the arc is tessellated
    // Model coordinates mean the reference point is already added in: the local start (0, 0) is
    // stored as x 500000, and the local end y 300 as 4000300.
    EXPECT_NEAR(buffer.GetPoint(0).x, 500000.0, 1e-6);
    EXPECT_NEAR(buffer.GetPoint(buffer.point_count() - 1).y, 4000300.0, 1e-6);
    EXPECT_NEAR(buffer.GetPoint(0).z, 12.0, 1e-9);
    // The chords of a tessellated arc are shorter than the arc itself, so the outline may differ
    // from the exact length by up to 5 cm.
    EXPECT_NEAR(buffer.PolylineLength(0), length, 0.05);
    // The parent table name is the road row's link to its definition; the reader below starts from
    // the road's id and needs that link.
    EXPECT_EQ(road.get(CityObject::_ParentTable()).AsString(), ConstrainedDefinition::DbTableName());
    road.endQuery();

    // The featurizer reads the definition back through the road.
    DesignGeometryFeaturizerBase reader(model.db.get());
    ASSERT_TRUE(reader.initializeDesignGeometry(id));
    const auto loaded = reader.designGeometry();
    EXPECT_EQ(loaded->getGuid(), geometry->getGuid());
    const auto& lh = loaded->getConstraintManager()->horizontal();
    ASSERT_EQ(lh.vertexCount(), 3u);
    EXPECT_DOUBLE_EQ(lh.vertex(1).radius, 100.0);
    // Much tighter than the outline check, since this length comes from the stored elements and
    // not from chords.
    EXPECT_NEAR(lh.length(), length, 1e-9);
    EXPECT_EQ(loaded->getReferencePoint(), geometry->getReferencePoint());
    // Its elements are the same elements, not numbered anew.
    ASSERT_EQ(lh.elements().size(), h.elements().size());
    for (std::size_t i = 0; i < lh.elements().size(); ++i) {
        EXPECT_EQ(lh.elements()[i].getGuid(), h.elements()[i].getGuid());
        EXPECT_EQ(lh.elements()[i].getElementId(), h.elements()[i].getElementId());
    }

    // Undo takes back the definition and the road together.
    DiffStat diff;
    // Runs on the reopened database, so the undo record has to come from the file and not from the
    // memory of the session that drew the road.
    ASSERT_TRUE(model.db->UndoCommit(diff));
    CityObject after(model.db.get(), model.road);
    EXPECT_FALSE(after.queryID(id.featureID));
    ConstrainedDefinition definitions(model.db.get());
    // Checks that no definition row is left behind without its road.
    EXPECT_EQ(definitions.queryCount(), 0);
    DesignGeometryFeaturizerBase gone(model.db.get());
    EXPECT_FALSE(gone.initializeDesignGeometry(id));
}

// A second commit from the same controller has to find the rows it wrote before. CommitChanges is
// not called here: a reader on the same database already sees the written rows.
TEST(DrawToolController, EditsCommitAsUpdatesOfTheSameRows)
{
    RoadModel model;
    auto controller = drawThreePIs(model.db.get(), model.road);
    const ClassFeatureID id = controller->commitDesignGeometry();
    ASSERT_TRUE(id.isValid());
    ASSERT_TRUE(controller->addPoint(Vec3d(600.0, 300.0, 0.0)));
    // The same id comes back, and the count below shows that no second road row was inserted.
    EXPECT_EQ(controller->commitDesignGeometry(), id);
    EXPECT_EQ(DatabaseTable(model.db.get(), model.road).queryCount(), 1);
    DesignGeometryFeaturizerBase reader(model.db.get());
    ASSERT_TRUE(reader.initializeDesignGeometry(id));
    // Three drawn PIs plus the one added after the first commit, so the definition was rewritten
    // along with the road.
    EXPECT_EQ(reader.designGeometry()->getConstraintManager()->horizontal().vertexCount(), 4u);
}

// Covers what the controller refuses and what undo reaches, first for a line and then for an area.
TEST(DrawToolController, UndoCloseAndValidity)
{
    RoadModel model;
    auto controller = drawThreePIs(model.db.get(), model.road);
    EXPECT_FALSE(controller->addPoint(Vec3d(300.0, 300.0, 0.0))); // same as the last vertex
    EXPECT_FALSE(controller->closeGeometry());                    // a line does not close
    // Each undo takes back one added point. The start given to initialize is not an undo step, so
    // canUndo is false after two.
    ASSERT_TRUE(controller->undo());
    ASSERT_TRUE(controller->undo());
    EXPECT_FALSE(controller->canUndo());
    EXPECT_FALSE(controller->isValid()); // one point left
    // An invalid geometry gives an invalid id, and the count below confirms that no row was
    // written on the way.
    EXPECT_FALSE(controller->commitDesignGeometry().isValid());
    EXPECT_EQ(DatabaseTable(model.db.get(), model.road).queryCount(), 0);

    // An area closes back to its first vertex and is valid only then.
    DrawToolController area(std::make_unique<DesignGeometryFeaturizerBase>(model.db.get()),
                            DesignGeometry::GeometryKind::Area);
    // Line keeps default curves out of the corners, so the area is a plain polygon.
    area.setElementType(DesignGeometry::ElementType::Line);
    ASSERT_TRUE(area.initialize({Vec3d(0, 0, 0), Vec3d()}, model.road));
    ASSERT_TRUE(area.addPoint(Vec3d(50, 0, 0)));
    // Two vertices enclose nothing; closing succeeds once the third is there.
    EXPECT_FALSE(area.closeGeometry());
    ASSERT_TRUE(area.addPoint(Vec3d(50, 50, 0)));
    EXPECT_FALSE(area.isValid());
    ASSERT_TRUE(area.closeGeometry());
    EXPECT_TRUE(area.isValid());
    // A closed area takes no more points until the closing is undone.
    EXPECT_FALSE(area.addPoint(Vec3d(10, 10, 0)));
    // Closing is an undo step of its own. Taking it back leaves the three vertices open, and so
    // invalid again.
    ASSERT_TRUE(area.undo());
    EXPECT_FALSE(area.isValid());
}

// The checks build on each other: every point added below starts from the vertices left by the
// steps before it, so reordering or removing one changes the expected radii and indexes.
TEST(DrawToolController, LayoutActions)
{
    RoadModel model;
    DrawToolController controller(std::make_unique<DesignGeometryFeaturizerBase>(model.db.get()));
    int actions = 0;
    controller.actionChanged.connect([&actions] { ++actions; });
    ASSERT_EQ(controller.getActions().size(), 2u);
    EXPECT_EQ(controller.getActionDisplayName(DesignGeometryLayoutAction::ThreePointCurve), L"Three-point curve");

    // Element type Line: inner PIs get no curve.
    controller.setElementType(DesignGeometry::ElementType::Line);
    ASSERT_TRUE(controller.initialize({Vec3d(0, 0, 0), Vec3d()}, model.road));
    ASSERT_TRUE(controller.addPoint(Vec3d(100, 0, 0)));
    ASSERT_TRUE(controller.addPoint(Vec3d(100, 100, 0)));
    // The controller edits this alignment in place, so the reference shows the current vertices
    // through the rest of the test.
    const auto& h = controller.designGeometry()->getConstraintManager()->horizontal();
    EXPECT_EQ(h.vertex(1).type, dtc::HPIType::None);

    // The default curve is cut to take at most half of either free tangent
    // (whole metres), so the PIs of a drawn line can still move; one that
    // takes less is kept. Each cut is said, with the radius asked and the
    // one given.
    std::vector<std::string> cuts;
    // Collects the notes as they are sent, while curveNote() gives just the state after the latest
    // point.
    controller.curveCut.connect([&cuts](const std::string& note) { cuts.push_back(note); });
    controller.setElementType(DesignGeometry::ElementType::Curve);
    // Makes (100, 100) an inner PI with a 45 degree turn. Half of its 42.4 m outgoing leg is 21.2
    // m, and 21.2 / tan(22.5°) = 51.2, cut to 51. The note counts PIs from 1, so vertex(2) is PI
    // 3.
    ASSERT_TRUE(controller.addPoint(Vec3d(130, 130, 0)));
    const std::string cut51 = "The curve at PI 3 takes 51.0 m, not the 100.0 m asked: its tangents are too short.";
    EXPECT_EQ(controller.curveNote(), cut51);
    // Turns 90 degrees at (130, 130), where the tangent used equals the radius. The curve before
    // it takes 21.1 m of the shared 42.4 m leg; half of the remaining 21.3 m is 10.65, cut to 10.
    ASSERT_TRUE(controller.addPoint(Vec3d(160, 100, 0)));
    EXPECT_EQ(h.vertex(2).type, dtc::HPIType::Arc);
    EXPECT_EQ(h.vertex(2).radius, 51.0) << "half of the 102.4 that would fill the 42.4 m tangent";
    EXPECT_EQ(h.vertex(3).type, dtc::HPIType::Arc);
    EXPECT_EQ(h.vertex(3).radius, 10.0);
    const std::string cut10 = "The curve at PI 4 takes 10.0 m, not the 100.0 m asked: its tangents are too short.";
    EXPECT_EQ(controller.curveNote(), cut10);
    {
        const auto drawn = controller.designGeometry();
        Vec3d pi;
        ASSERT_TRUE(drawn->getControlPoint(kvon::CONTROL_POINT_ID(3, 3, true, 0.0), pi));
        // The curves use 21.1 + 10.0 m of the 42.4 m leg between them, which leaves about 11 m of
        // play for a move. With the legs filled completely, this move could not fit.
        EXPECT_TRUE(drawn->moveControlPoint(kvon::CONTROL_POINT_ID(3, 3, true, 0.0), pi + Vec3d(-5, -5, 0)));
        // Moved back so that the points added next meet the geometry the expected numbers were
        // worked out for.
        EXPECT_TRUE(drawn->moveControlPoint(kvon::CONTROL_POINT_ID(3, 3, true, 0.0), pi));
    }
    // The turn at (160, 100) is just 5.2 degrees, so radius 100 takes about 4.5 m of each leg and
    // needs no cut.
    ASSERT_TRUE(controller.addPoint(Vec3d(400, -100, 0)));
    EXPECT_EQ(h.vertex(4).type, dtc::HPIType::Arc);
    EXPECT_EQ(h.vertex(4).radius, 100.0);
    EXPECT_EQ(controller.curveNote(), "") << "the radius asked fits";
    // Still two notes: a curve that fits empties curveNote() but sends no signal.
    EXPECT_EQ(cuts, (std::vector<std::string>{cut51, cut10}));
    // Removes (400, -100), so the three-point curve below starts from (160, 100).
    ASSERT_TRUE(controller.undo());

    // Three-point curve: an arc from the last vertex through a point to an end.
    ASSERT_TRUE(controller.setCurrentElementAction(DesignGeometryLayoutAction::ThreePointCurve));
    // Two element type changes and one layout action change: both kinds send actionChanged.
    EXPECT_EQ(actions, 3);
    const Vec3d start(160, 100, 0);
    const double r = 50.0;
    // Quarter circle centred at (160, 50): from (160,100) through 45 degrees to (210, 50).
    ASSERT_TRUE(controller.addPoint(Vec3d(160 + r * std::sqrt(0.5), 50 + r * std::sqrt(0.5), 0)));
    EXPECT_TRUE(controller.previewPoint(Vec3d(210, 50, 0)));
    // The first click gave the point on the arc; this second one gives the end and completes the
    // curve.
    ASSERT_TRUE(controller.addPoint(Vec3d(210, 50, 0)));
    const std::size_t n = h.vertexCount();
    // Five vertices before the curve, plus the PI where its tangents meet and its end point.
    ASSERT_EQ(n, 7u);
    EXPECT_NEAR(h.vertex(n - 2).point.x, 210.0, 1e-6); // tangents meet at (210, 100)
    EXPECT_NEAR(h.vertex(n - 2).point.y, 100.0, 1e-6);
    // The arc uses both 50 m tangents in full. The half-tangent cut of the default curve does not
    // apply to a curve fixed by three points.
    EXPECT_NEAR(h.vertex(n - 2).radius, r, 1e-6);
    Vec3d last;
    ASSERT_TRUE(controller.getLastGeomPoint(last));
    EXPECT_EQ(last, Vec3d(210, 50, 0));
    (void)start;
    // Collinear points give no circle.
    ASSERT_TRUE(controller.addPoint(Vec3d(210, 0, 0)));
    EXPECT_FALSE(controller.addPoint(Vec3d(210, -50, 0)));
}

// The definition table exists before the drawing starts, but was added with an asset type column
// alone, so the constraints have nowhere to go.
TEST(DrawToolController, ModelWhoseDefinitionTableKeepsNoGeometryIsLeftAlone)
{
    RoadModel model;
    QString error;
    ASSERT_GE(model.db->AddClass(ConstrainedDefinition::DbTableName(), kvon::ClassType_ConstrainedDefinition,
                                 {{ConstrainedDefinition::_AssetType(), fdo::DataType_String}}, &error),
              0);
    auto controller = drawThreePIs(model.db.get(), model.road);
    // The commit fails as a whole: no road without a definition, and no definition without
    // constraints.
    EXPECT_FALSE(controller->commitDesignGeometry().isValid());
    EXPECT_EQ(DatabaseTable(model.db.get(), model.road).queryCount(), 0);
    EXPECT_EQ(ConstrainedDefinition(model.db.get()).queryCount(), 0);
    // Nothing may stay pending, or the next unrelated CommitChanges would store it.
    EXPECT_FALSE(model.db->HasPendingChanges());
}

// Runs each configuration on a fresh controller, then replaces one configurator by another on a
// single controller.
TEST(DrawToolController, ConfiguratorChoosesTheActionsOffered)
{
    using Action = DesignGeometryLayoutAction;
    struct Case {
        const char* name;
        // Action number and its flag, in the order added. Numbers are used because some of them
        // are not actions this controller offers.
        std::vector<std::pair<int, bool>> added;
        // The expected list, compared in order.
        std::vector<Action> offered;
        Action current;
    };
    // In the first case 7, 6 and 3 are dropped, and 1 and 0 stay in the order added; 1 is flagged
    // and becomes current. In the last case neither 9 nor 8 is known, so the full list is offered
    // in its default order and the flag on 8 has no effect.
    const Case cases[] = {
        {"element based", {{7, false}, {1, true}, {6, false}, {3, false}, {0, false}},
         {Action::ThreePointCurve, Action::TangentsByPIs}, Action::ThreePointCurve},
        {"none flagged starts with the first", {{0, false}, {1, false}},
         {Action::TangentsByPIs, Action::ThreePointCurve}, Action::TangentsByPIs},
        {"only PIs", {{0, false}}, {Action::TangentsByPIs}, Action::TangentsByPIs},
        {"none this controller has gives every action", {{9, false}, {8, true}},
         {Action::TangentsByPIs, Action::ThreePointCurve}, Action::TangentsByPIs},
    };
    RoadModel model;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawToolController controller(std::make_unique<DesignGeometryFeaturizerBase>(model.db.get()));
        auto configurator = std::make_unique<DesignGeometry::DesignGeometryStateConfigurator>();
        configurator->setElementTransitionRule(3);
        for (const auto& [action, flag] : c.added)
            configurator->addAction(static_cast<Action>(action), flag);
        configurator->setCheckArcLessThan180(true);
        // Ownership passes to the controller here, so the settings are read back through
        // controller.configurator() and not through the moved pointer.
        controller.setConfigurator(std::move(configurator));
        EXPECT_EQ(controller.getActions(), c.offered);
        EXPECT_EQ(controller.getCurrentElementAction(), c.current);
        ASSERT_TRUE(controller.configurator());
        EXPECT_EQ(controller.configurator()->elementTransitionRule(), 3);
        EXPECT_TRUE(controller.configurator()->checkArcLessThan180());
        // An action not offered is refused.
        const bool threePoint =
            std::find(c.offered.begin(), c.offered.end(), Action::ThreePointCurve) != c.offered.end();
        // Returns true for an offered action even if it is already current, as in the first case.
        EXPECT_EQ(controller.setCurrentElementAction(Action::ThreePointCurve), threePoint);
    }
    // Switched from element based to a configurator with none of its actions
    // (by PIs): the element layout's three-point curve does not stay current.
    DrawToolController controller(std::make_unique<DesignGeometryFeaturizerBase>(model.db.get()));
    auto byElements = std::make_unique<DesignGeometry::DesignGeometryStateConfigurator>();
    for (const auto& [action, flag] : cases[0].added)
        byElements->addAction(static_cast<Action>(action), flag);
    controller.setConfigurator(std::move(byElements));
    // Sets up the switch: without this action current, the last check would prove nothing.
    ASSERT_EQ(controller.getCurrentElementAction(), Action::ThreePointCurve);
    auto byPIs = std::make_unique<DesignGeometry::DesignGeometryStateConfigurator>();
    byPIs->addAction(static_cast<Action>(9), false);
    byPIs->addAction(static_cast<Action>(8), false);
    controller.setConfigurator(std::move(byPIs));
    EXPECT_EQ(controller.getActions(), (std::vector<Action>{Action::TangentsByPIs, Action::ThreePointCurve}));
    // The three-point curve is still offered, yet the choice falls back to the first action and
    // does not carry over from the previous configurator.
    EXPECT_EQ(controller.getCurrentElementAction(), Action::TangentsByPIs);
}

// Replaces the constraints of a stored definition without the drawing controller, then checks that
// the road still leads to them and that undo restores the old ones.
TEST(DrawToolController, ConstraintsWrittenAsTheMarkupOfADefinition)
{
    RoadModel model;
    auto controller = drawThreePIs(model.db.get(), model.road);
    const ClassFeatureID id = controller->commitDesignGeometry();
    ASSERT_TRUE(id.isValid());
    ASSERT_TRUE(model.db->CommitChanges("New feature", 0));
    // Copied as a string, so it stays usable after the database is reopened.
    const std::wstring guid = controller->designGeometry()->getGuid();

    // Other constraints for the same definition, at another reference point.
    kvon::ConstraintManager constraints;
    // Four PIs given as bare points, unlike the three drawn ones, so the vertex count tells which
    // version was read.
    constraints.horizontal() = dtc::HAlignment({{0, 0}, {50, 0}, {50, 80}, {120, 80}});
    const Vec3d reference(500100.0, 4000050.0, 3.0);
    struct Case {
        const char* name;
        Database* db;
        std::wstring guid;
        int result;
    };
    const Case refused[] = {
        {"no database", nullptr, guid, kvon::ConstraintManager::Markup_NoDatabase},
        {"unknown definition", model.db.get(), L"{00000000-0000-4000-8000-000000000000}",
         kvon::ConstraintManager::Markup_NoDefinition},
        {"no GUID", model.db.get(), L"", kvon::ConstraintManager::Markup_NoDefinition},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(constraints.CreateMarkupInDatabase(c.db, c.guid, reference), c.result);
    }
    // Database and definition are both valid here; the refusal comes from a manager that holds no
    // elements.
    EXPECT_EQ(kvon::ConstraintManager().CreateMarkupInDatabase(model.db.get(), guid, reference),
              kvon::ConstraintManager::Markup_NoGeometry);
    // The refused calls must leave nothing behind, since the commit below would otherwise store it
    // with the conversion.
    EXPECT_FALSE(model.db->HasPendingChanges());

    ASSERT_EQ(constraints.CreateMarkupInDatabase(model.db.get(), guid, reference), kvon::ConstraintManager::Markup_Ok);
    ASSERT_TRUE(model.db->CommitChanges("Convert", 0));
    model.reopen();
    DesignGeometryFeaturizerBase reader(model.db.get());
    // Reads by the road's id, which shows that the road's link survived the rewriting of its
    // definition.
    ASSERT_TRUE(reader.initializeDesignGeometry(id));
    const auto loaded = reader.designGeometry();
    EXPECT_EQ(loaded->getGuid(), guid);
    EXPECT_EQ(loaded->getReferencePoint(), reference);
    // Compares whole elements after a round trip through the file, not just their number.
    EXPECT_EQ(loaded->getConstraintManager()->horizontal().elements(), constraints.horizontal().elements());

    // Undone, the definition holds the drawn road again.
    DiffStat diff;
    // Takes back the conversion alone. The drawing was committed earlier as its own step and
    // stays.
    ASSERT_TRUE(model.db->UndoCommit(diff));
    DesignGeometryFeaturizerBase before(model.db.get());
    ASSERT_TRUE(before.initializeDesignGeometry(id));
    EXPECT_EQ(before.designGeometry()->getConstraintManager()->horizontal().vertexCount(), 3u);
}

// Extends the drawn road at its start and at its end, then undoes the second extension and stores
// what is left.
TEST(DrawToolController, ALineExtendsEitherEndKeepingTheElementsAndIsStoredAndUndone)
{
    RoadModel model;
    auto controller = drawThreePIs(model.db.get(), model.road);
    const auto& h = controller->designGeometry()->getConstraintManager()->horizontal();
    // A copy, because h.elements() changes with each extension while these are needed for
    // comparison.
    const std::vector<dtc::HCurve> drawn = h.elements();
    ASSERT_EQ(drawn.size(), 3u);

    // The flag picks the end: true extends before the first vertex, false after the last one.
    EXPECT_TRUE(controller->extendGeometryWithLine(Vec3d(-100.0, 0.0, 0.0), true));
    EXPECT_TRUE(controller->extendGeometryWithLine(Vec3d(300.0, 400.0, 0.0), false));
    ASSERT_EQ(h.vertexCount(), 5u);
    Vec3d first, last;
    ASSERT_TRUE(controller->getFirstGeomPoint(first));
    ASSERT_TRUE(controller->getLastGeomPoint(last));
    EXPECT_NEAR(first.x, -100.0, 1e-9);
    EXPECT_NEAR(last.y, 400.0, 1e-9);
    EXPECT_EQ(h.vertex(0).type, dtc::HPIType::None);
    EXPECT_EQ(h.vertex(1).type, dtc::HPIType::None) << "no curve where the line joins";
    // The drawn tangents and arc keep their identities behind the new line.
    std::vector<std::string> guids;
    for (const auto& e : h.elements())
        guids.push_back(e.getGuid());
    for (const auto& e : drawn)
        EXPECT_NE(std::find(guids.begin(), guids.end(), e.getGuid()), guids.end());

    // Refused: the same point as the end, and a geometry not started.
    EXPECT_FALSE(controller->extendGeometryWithLine(Vec3d(300.0, 400.0, 0.0), false));
    // Never initialized, so it has no end to extend from.
    DrawToolController unstarted(std::make_unique<DesignGeometryFeaturizerBase>(model.db.get()));
    EXPECT_FALSE(unstarted.extendGeometryWithLine(Vec3d(1.0, 1.0, 0.0), false));

    // Undo takes back the latest extension, at the end. The one at the start remains: 5 - 1 = 4
    // vertices.
    ASSERT_TRUE(controller->undo());
    EXPECT_EQ(h.vertexCount(), 4u);
    const ClassFeatureID id = controller->commitDesignGeometry();
    ASSERT_TRUE(id.isValid());
    DesignGeometryFeaturizerBase reader(model.db.get());
    ASSERT_TRUE(reader.initializeDesignGeometry(id));
    // The new start is stored as -100 relative to the point first clicked; extending backwards
    // does not move the reference point.
    EXPECT_NEAR(reader.designGeometry()->getConstraintManager()->horizontal().vertex(0).point.x, -100.0, 1e-9);
}

// Checks that the record counts accepted changes and ignores refused or repeated ones.
TEST(DrawToolController, TheUsageRecordCountsClicksLayoutChangesAndTypedValues)
{
    RoadModel model;
    auto controller = drawThreePIs(model.db.get(), model.road);
    // A reference to the controller's own record, so later reads show the updated counts.
    const DesignGeometry::DrawToolControllerWendleData& usage = controller->wendleData();
    EXPECT_EQ(usage.getCreationActionCount(), 2);
    EXPECT_EQ(usage.getFirstNewCurveType(false), "Curve");
    // Nothing has been added at the start end yet, so its first curve type is empty until the
    // extension below.
    EXPECT_EQ(usage.getFirstNewCurveType(true), "");
    EXPECT_FALSE(controller->addPoint(Vec3d(300.0, 300.0, 0.0))) << "the same point";
    EXPECT_EQ(usage.getCreationActionCount(), 2) << "a refused click is no action";

    ASSERT_TRUE(controller->setCurrentElementAction(DesignGeometryLayoutAction::ThreePointCurve));
    ASSERT_TRUE(controller->setCurrentElementAction(DesignGeometryLayoutAction::ThreePointCurve));
    controller->setElementType(DesignGeometry::ElementType::Line);
    // The repeated ThreePointCurve call succeeds but changes nothing. The two counted are the
    // switch to that action and the change of element type to Line.
    EXPECT_EQ(usage.getActionChangeCount(), 2) << "only changes count";
    EXPECT_TRUE(controller->extendGeometryWithLine(Vec3d(-50.0, 0.0, 0.0), true));
    EXPECT_EQ(usage.getFirstNewCurveType(true), "Line");

    const auto& elements = controller->designGeometry()->getConstraintManager()->horizontal().elements();
    const auto arc = std::find_if(elements.begin(), elements.end(),
                                  [](const dtc::HCurve& e) { return e.getHCurveType() == dtc::HCurveType::Arc; });
    ASSERT_NE(arc, elements.end());
    // The GUID is copied because editing a value may rebuild the element list, and the iterator
    // would then no longer be valid.
    const std::string arcGuid = arc->getGuid();
    ASSERT_EQ(controller->setElementValue(arcGuid, true, 80.0), dtc::StatusCode::Ok);
    ASSERT_EQ(controller->setElementValue(arcGuid, true, 90.0), dtc::StatusCode::Ok);
    EXPECT_NE(controller->setElementValue(arcGuid, true, -1.0), dtc::StatusCode::Ok);
    // The values 80 and 90 count under one name; the refused -1 adds nothing.
    EXPECT_EQ(usage.getPropertyUsageData(), (std::map<std::wstring, int>{{L"Radius", 2}}));
}

// Both sample models keep design roads in their road class.
TEST(DrawToolController, TheSampleModelsRoadsTakeADesignRoad)
{
    QTemporaryDir dir;
    QString error;
    kvon::SampleModelOptions options;
    // Applies to the second model; the first is created by the call that takes no options.
    options.features = 50;
    ASSERT_TRUE(kvon::CreateSampleModel(dir.path(), QStringLiteral("Small"), &error)) << error.toStdString();
    ASSERT_TRUE(kvon::CreateSampleModel(dir.path(), QStringLiteral("Generated"), options, &error)) << error.toStdString();
    for (const char* name : {"Small", "Generated"}) {
        SCOPED_TRACE(name);
        const auto db = Database::Open(dir.filePath(QString::fromLatin1(name) + QStringLiteral(".sqlite")).toStdWString(),
                                       &error);
        ASSERT_TRUE(db) << error.toStdString();
        DrawToolController controller(std::make_unique<DesignGeometryFeaturizerBase>(db.get()));
        ASSERT_TRUE(controller.initialize({Vec3d(options.originX + 100, options.originY + 100, 0), Vec3d(0, 0, -1)},
                                          db->GetClassID(L"Road")));
        // Start and one more point make a plain straight line, the least that can be committed.
        ASSERT_TRUE(controller.addPoint(Vec3d(200.0, 0.0, 0.0)));
        EXPECT_TRUE(controller.commitDesignGeometry().isValid()) << controller.featurizer()->lastError();
    }
}

// While drawing, the markup's points and the element labels lie on the
// ground under them (heights in the model's terms), or at the first
// point's height where the ground is not known; never at height 0.
TEST(DrawToolController, TheDrawingsMarkupAndLabelsLieOnTheGround)
{
    RoadModel model;
    ASSERT_TRUE(model.db);
    // A plane sloping in both directions, taking model coordinates: local (300, 0) gives 303 and
    // (300, 300) gives 309. A height taken from the wrong place would therefore show.
    const auto ground = [](double x, double y, double& z) {
        z = 300.0 + 0.01 * (x - 500000.0) + 0.02 * (y - 4000000.0);
        return true;
    };
    const struct {
        const char* what;
        bool withGround;
    } cases[] = {{"a ground", true}, {"no ground", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto featurizer = std::make_unique<DesignGeometryFeaturizerBase>(model.db.get());
        // Set before the featurizer is moved into the controller.
        if (c.withGround)
            featurizer->setGroundElevation(ground);
        auto controller = std::make_shared<DrawToolController>(std::move(featurizer));
        // The start height of 312 lies off the plane, which is 300 there, so the ground and the
        // fallback cannot be mistaken for each other.
        ASSERT_TRUE(controller->initialize({Vec3d(500000.0, 4000000.0, 312.0), Vec3d(0, 0, -1)}, model.road));
        ASSERT_TRUE(controller->addPoint(Vec3d(300.0, 0.0, 0.0)));
        ASSERT_TRUE(controller->addPoint(Vec3d(300.0, 300.0, 0.0)));
        // Markup positions are offsets from the first point in x and y, so they are shifted to
        // model coordinates before asking the ground; the height needs no shift.
        const auto heightAt = [&](double x, double y) {
            double z = 312.0;
            if (c.withGround)
                ground(500000.0 + x, 4000000.0 + y, z);
            return z;
        };
        DesignGeometry::DesignGeometryCreationFeaturePropertyProvider provider(controller);
        int checked = 0;
        for (const auto& p : provider.getFeatureProperties()) {
            if (p.name == "_markupDataPoints") {
                // One point for each PI drawn.
                ASSERT_EQ(p.value.size(), 3u);
                for (std::size_t i = 0; i < p.value.size(); ++i) {
                    const auto& point = p.value[i];
                    EXPECT_NEAR(point[2].asDouble(), heightAt(point[0].asDouble(), point[1].asDouble()), 1e-9) << i;
                }
                // rfind with position 0 matches a prefix only; the rest of the name differs from
                // label to label.
                ++checked;
            } else if (p.name.rfind("Length_", 0) == 0) {
                const auto& at = p.value["Position"];
                EXPECT_NEAR(at[2].asDouble(), heightAt(at[0].asDouble(), at[1].asDouble()), 1e-9) << p.name;
                ++checked;
            }
        }
        // Guards against a pass with nothing tested: if the property names changed, the loop would
        // skip every entry without a failure.
        EXPECT_GE(checked, 2) << "the markup and at least one label";
    }
}
