// The constrained-definition class that the featurizer makes is declared in
// the schema as what roads are generated from, so that a change of a
// definition regenerates the roads over it; models made before that get the
// declaration the next time the class is used. A commit writes the
// definition and its feature row together or neither.

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/SchemaInfo.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

using kvon::ClassID;
using kvon::ConstrainedDefinition;
using kvon::Database;
using kvon::DesignGeometryFeaturizerBase;

namespace {

constexpr kvon::ClassType kFeaturizerTestRoads = kvon::ClassType_Road;

// Gives the flags of each class declared as a child of roads, by class name. An empty map means
// that nothing is declared.
std::map<std::wstring, uint32_t> featurizerTestRoadChildren(const Database& db)
{
    std::map<std::wstring, uint32_t> out;
    for (const auto& child : db.GetSchemaInfo()->childRelationships(kFeaturizerTestRoads))
        out[child.className] = child.flags;
    return out;
}

// Callers set *road to -1 first: it is left unwritten when the database can't be created, and the
// check at the end then reports it. They also declare the folder before the database, so that the
// file is closed before the folder is removed.
std::unique_ptr<Database> featurizerTestModel(const QTemporaryDir& dir, ClassID* road)
{
    QString error;
    auto db = Database::Create(dir.filePath("R.sqlite").toStdWString(), L"EPSG:32633", &error);
    EXPECT_TRUE(db) << error.toStdString();
    if (db)
        *road = db->AddClass(L"Road", kFeaturizerTestRoads,
                             {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                              {kvon::CityObject::_ParentTable(), fdo::DataType_String}},
                             &error);
    EXPECT_GE(*road, 0) << error.toStdString();
    return db;
}

// Draws (0, 0) - (200, 0) - (300, 100) from the model's origin as a road
// and commits it; the id is invalid when that fails.
struct FeaturizerTestDrawn {
    kvon::ClassFeatureID id;
    std::wstring guid;
};

// Later points are relative to the first, which the ray pointing straight down sets at (500000,
// 4000000): the point (200, 0, 0) is stored at x 500200. Check id before using guid, because guid
// is filled in even when the commit is refused.
FeaturizerTestDrawn featurizerTestDraw(Database* db, ClassID road)
{
    FeaturizerTestDrawn out;
    kvon::DesignGeometry::DrawToolController controller(std::make_unique<DesignGeometryFeaturizerBase>(db));
    if (controller.initialize({kvon::Vec3d(500000.0, 4000000.0, 0.0), kvon::Vec3d(0, 0, -1)}, road)
        && controller.addPoint(kvon::Vec3d(200.0, 0.0, 0.0)) && controller.addPoint(kvon::Vec3d(300.0, 100.0, 0.0))) {
        out.id = controller.commitDesignGeometry();
        out.guid = controller.designGeometry()->getGuid();
    }
    return out;
}

// Writes `geometry` as the stored form of definition row `row`.
void featurizerTestStore(Database* db, int64_t row, const kvon::Dom& geometry)
{
    // The assertions here end this helper and not the test that called it, as they return from the
    // current function only.
    ConstrainedDefinition definition(db);
    ASSERT_TRUE(definition.queryID(row));
    definition.set(DesignGeometryFeaturizerBase::_DesignGeometry(), fdo::Value(geometry.ToJson()));
    ASSERT_TRUE(definition.update());
    definition.endQuery();
}

} // namespace

TEST(DesignGeometryFeaturizerBase, ARoadDrawnOnANewModelDeclaresItsDefinitionsAsWhatRoadsAreMadeFrom)
{
    QTemporaryDir dir;
    ClassID road = -1;
    auto db = featurizerTestModel(dir, &road);
    ASSERT_TRUE(db);
    // Shows that adding the road class declares nothing by itself, so the relationship found at
    // the end comes from drawing.
    EXPECT_TRUE(featurizerTestRoadChildren(*db).empty());

    kvon::DesignGeometry::DrawToolController controller(std::make_unique<DesignGeometryFeaturizerBase>(db.get()));
    ASSERT_TRUE(controller.initialize({kvon::Vec3d(500000.0, 4000000.0, 12.0), kvon::Vec3d(0, 0, -1)}, road));
    ASSERT_TRUE(controller.firstPointClicked());
    ASSERT_TRUE(controller.addPoint(kvon::Vec3d(300.0, 0.0, 0.0)));
    ASSERT_TRUE(controller.commitDesignGeometry().isValid());
    ASSERT_TRUE(db->CommitChanges("Road", 0));
    const std::wstring path = db->FileName();
    // The database is closed and opened again so that the declaration is read from the file and
    // not from a schema still held in memory.
    db.reset();

    QString error;
    db = Database::Open(path, &error);
    ASSERT_TRUE(db) << error.toStdString();
    ASSERT_NE(ConstrainedDefinition::DbClassID(db.get()), -1);
    const auto children = featurizerTestRoadChildren(*db);
    ASSERT_EQ(children.count(ConstrainedDefinition::DbTableName()), 1u);
    // The flags must be exactly this one bit; with no earlier declaration there is nothing to
    // merge.
    EXPECT_EQ(children.at(ConstrainedDefinition::DbTableName()), uint32_t(Database::ParentGeneratedFromChild));
    EXPECT_TRUE(db->GetSchemaInfo()->childRelationships(kvon::ClassType_Intersection).empty())
        << "nothing said of intersections";
}

// A model whose definitions class came before the declaration: declared on
// first use, keeping bits declared before; a model opened read-only is left
// as it is.
TEST(DesignGeometryFeaturizerBase, AnOlderDefinitionsClassIsDeclaredOnUseUnlessReadOnly)
{
    QTemporaryDir dir;
    ClassID road = -1;
    auto db = featurizerTestModel(dir, &road);
    ASSERT_TRUE(db);
    // Adds the definitions class by hand, which skips the featurizer and so leaves the class
    // without the declaration for roads.
    const ClassID made = db->AddClass(ConstrainedDefinition::DbTableName(), ConstrainedDefinition::ClassTypeNumber,
                                      {{ConstrainedDefinition::_AssetType(), fdo::DataType_String},
                                       {DesignGeometryFeaturizerBase::_DesignGeometry(), fdo::DataType_String}});
    ASSERT_GE(made, 0);
    const std::wstring& definitions = ConstrainedDefinition::DbTableName();
    // A different bit for the same pair of classes. It has to survive when the featurizer later
    // adds its own.
    ASSERT_TRUE(db->AddChildRelationship(kFeaturizerTestRoads, definitions, Database::ChildListedUnderParent));
    const std::wstring path = db->FileName();
    db.reset();

    QString error;
    auto readOnly = Database::Open(path, &error, Database::OpenMode::ReadOnly);
    ASSERT_TRUE(readOnly) << error.toStdString();
    // The class id is still answered on a read-only model; only the declaration is left out, so a
    // caller can go on reading definitions.
    EXPECT_EQ(DesignGeometryFeaturizerBase::EnsureConstrainedDefinitionClass(readOnly.get()), made);
    EXPECT_EQ(featurizerTestRoadChildren(*readOnly).at(definitions), uint32_t(Database::ChildListedUnderParent));
    readOnly.reset();

    db = Database::Open(path, &error);
    ASSERT_TRUE(db) << error.toStdString();
    EXPECT_EQ(DesignGeometryFeaturizerBase::EnsureConstrainedDefinitionClass(db.get()), made);
    // Both bits are expected: the new flag is joined to the one stored before and does not replace
    // it.
    EXPECT_EQ(featurizerTestRoadChildren(*db).at(definitions),
              uint32_t(Database::ChildListedUnderParent | Database::ParentGeneratedFromChild));
}

// Without a profile the stored feature lies on the ground it is given (a
// flat line at the first point's height sank under rising ground); where
// the ground is unknown it keeps that height.
TEST(DesignGeometryFeaturizerBase, AFeatureWithoutAProfileIsStoredOnTheGround)
{
    QTemporaryDir dir;
    ClassID road = -1;
    auto db = featurizerTestModel(dir, &road);
    ASSERT_TRUE(db);
    auto featurizer = std::make_unique<DesignGeometryFeaturizerBase>(db.get());
    // A slope rising 1 m in 10 eastwards; nothing known past x + 250.
    featurizer->setGroundElevation([](double x, double, double& z) {
        if (x > 500250.0)
            return false;
        // At the first point this gives 12, at x 500200 it gives 32, and at 500250, the last place
        // where the ground is known, 37.
        z = 12.0 + (x - 500000.0) / 10.0;
        return true;
    });
    kvon::DesignGeometry::DrawToolController controller(std::move(featurizer));
    ASSERT_TRUE(controller.initialize({kvon::Vec3d(500000.0, 4000000.0, 12.0), kvon::Vec3d(0, 0, -1)}, road));
    ASSERT_TRUE(controller.addPoint(kvon::Vec3d(200.0, 0.0, 0.0)));
    ASSERT_TRUE(controller.addPoint(kvon::Vec3d(300.0, 100.0, 0.0)));
    const kvon::ClassFeatureID id = controller.commitDesignGeometry();
    ASSERT_TRUE(id.isValid());

    kvon::CityObject row(db.get(), road);
    kvon::GeometryBuffer stored;
    ASSERT_TRUE(row.queryID(id.featureID) && row.getGeometryBuffer(stored));
    // Three points were drawn; with fewer stored, the loop below could pass without having looked
    // at the slope.
    ASSERT_GE(stored.point_count(), 3u);
    for (size_t i = 0; i < stored.point_count(); ++i) {
        const kvon::Vec3d p = stored.GetPoint(i);
        // The last point, at x 500300, has no known ground and so falls back to 12, the height of
        // the first point, not to the 0 it was added with.
        const double expected = p.x > 500250.0 ? 12.0 : 12.0 + (p.x - 500000.0) / 10.0;
        EXPECT_NEAR(p.z, expected, 1e-6) << "point " << i << " at x " << p.x;
    }
}

// A feature row the model file refuses to take leaves the definition as it
// was: both change together or neither does.
TEST(DesignGeometryFeaturizerBase, ARefusedFeatureRowLeavesTheDefinitionAsItWas)
{
    QTemporaryDir dir;
    ClassID road = -1;
    auto db = featurizerTestModel(dir, &road);
    ASSERT_TRUE(db);
    const kvon::ClassFeatureID drawn = featurizerTestDraw(db.get(), road).id;
    ASSERT_TRUE(drawn.isValid());
    // Counts the rows of the definitions class afresh on each call, so that a definition left
    // behind without its road shows up.
    const auto definitions = [&db] {
        return kvon::DatabaseTable(db.get(), db->GetClassID(ConstrainedDefinition::DbTableName())).queryIDs().size();
    };
    // Reads the middle vertex through a new featurizer each time, so the answer comes from the
    // store and never from the unsaved edit in another one. It uses EXPECT because ASSERT can't be
    // used in a function that returns a value.
    const auto storedPI = [&db, drawn] {
        DesignGeometryFeaturizerBase reader(db.get());
        kvon::Vec3d pi;
        EXPECT_TRUE(reader.initializeDesignGeometry(drawn));
        EXPECT_TRUE(reader.getDesignGeometry()->getControlPoint(kvon::CONTROL_POINT_ID(1, 3, true, 0.0), pi));
        return pi;
    };
    const kvon::Vec3d piBefore = storedPI();
    const size_t definitionsBefore = definitions();

    struct Case {
        const char* what;
        const char* refusal; // the statement the file refuses
        bool edit; // an existing feature edited, else a new one drawn
    } cases[] = {{"an edited feature's update", "UPDATE", true}, {"a new feature's insert", "INSERT", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The lock covers the direct use of the writer connection, and the inner block lets go
            // of it before the commit under test starts.
            std::lock_guard<std::recursive_mutex> store(db->StoreLock());
            // A temporary trigger belongs to the connection that makes it, so it has to be made on
            // the writer's to be seen by the commit. ABORT undoes the failing statement only and
            // leaves an open transaction as it is, so taking back a definition already written is
            // up to the featurizer.
            ASSERT_TRUE(db->WriterConnection().Exec(std::string("CREATE TEMP TRIGGER refuse_road BEFORE ") + c.refusal
                                                    + " ON \"Road\" BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        }
        // Declared outside the branch so that the refused controller is still alive while the
        // store is checked below.
        std::unique_ptr<kvon::DesignGeometry::DrawToolController> fresh;
        DesignGeometryFeaturizerBase edited(db.get());
        if (c.edit) {
            ASSERT_TRUE(edited.initializeDesignGeometry(drawn));
            // Moves the vertex by 20 in y. Had the definition been written without its road,
            // storedPI() would show those 20 below.
            ASSERT_TRUE(edited.getDesignGeometry()->moveControlPoint(kvon::CONTROL_POINT_ID(1, 3, true, 0.0),
                                                                     piBefore + kvon::Vec3d(0, 20, 0)));
            EXPECT_FALSE(edited.commitDesignGeometry().isValid());
        } else {
            fresh = std::make_unique<kvon::DesignGeometry::DrawToolController>(
                std::make_unique<DesignGeometryFeaturizerBase>(db.get()));
            // A second road, 500 north of the first, so that the commit has to insert a row and
            // not update one.
            ASSERT_TRUE(fresh->initialize({kvon::Vec3d(500000.0, 4000500.0, 0.0), kvon::Vec3d(0, 0, -1)}, road));
            ASSERT_TRUE(fresh->addPoint(kvon::Vec3d(100.0, 0.0, 0.0)));
            EXPECT_FALSE(fresh->commitDesignGeometry().isValid());
        }
        // The count catches a definition left over from the refused insert. A refused update adds
        // no row, so there it is the y of the vertex that tells.
        EXPECT_EQ(definitions(), definitionsBefore);
        const kvon::Vec3d pi = storedPI();
        EXPECT_NEAR(pi.y, piBefore.y, 1e-9);
        std::lock_guard<std::recursive_mutex> store(db->StoreLock());
        // Dropped on the same connection before the next case, which creates a trigger of the same
        // name.
        ASSERT_TRUE(db->WriterConnection().Exec("DROP TRIGGER temp.refuse_road"));
    }
    // The file takes writes again.
    DesignGeometryFeaturizerBase edited(db.get());
    ASSERT_TRUE(edited.initializeDesignGeometry(drawn));
    ASSERT_TRUE(edited.getDesignGeometry()->moveControlPoint(kvon::CONTROL_POINT_ID(1, 3, true, 0.0),
                                                             piBefore + kvon::Vec3d(0, 20, 0)));
    EXPECT_TRUE(edited.commitDesignGeometry().isValid());
    // The same move as the refused one now reaches the store, so the refusals above came from the
    // trigger and not from the edit itself.
    EXPECT_NEAR(storedPI().y, piBefore.y + 20, 1e-9);
}

// A road's zones and components live in its stored design geometry beside
// the alignment; a geometry edit and a markup written anew keep them.
TEST(DesignGeometryFeaturizerBase, AGeometryEditOrMarkupKeepsTheRoadsZonesAndComponents)
{
    QTemporaryDir dir;
    ClassID road = -1;
    auto db = featurizerTestModel(dir, &road);
    ASSERT_TRUE(db);
    const FeaturizerTestDrawn made = featurizerTestDraw(db.get(), road);
    const kvon::ClassFeatureID drawn = made.id;
    ASSERT_TRUE(drawn.isValid());
    const std::wstring guid = made.guid;

    // Looks the definition up by guid and parses its text anew on each call, so each check sees
    // the row as the last writer left it.
    const auto storedGeometry = [&db, &guid] {
        ConstrainedDefinition definition(db.get());
        EXPECT_TRUE(definition.querySequential(kvon::DatabaseTable::CreateFilterByGuid(guid)) && definition.readNext());
        const kvon::Dom geometry = kvon::Dom::FromJson(definition.get(DesignGeometryFeaturizerBase::_DesignGeometry()).AsUtf8());
        definition.endQuery();
        return geometry;
    };
    // The drawn alignment is the base, so storing this value later also puts the alignment back.
    kvon::Dom withRoadMembers = storedGeometry();
    withRoadMembers["Zones"] = kvon::Dom::FromJson(R"({"Lanes":[{"Station":0,"Value":"2","Id":0}]})");
    withRoadMembers["ComponentModel"] = kvon::Dom::FromJson(R"({"Version":1,"NextId":3,"Zones":[]})");
    // Run before each writer, so that both start from the same alignment and the same two members,
    // whatever the one before them wrote.
    const auto storeRoadMembers = [&] {
        ConstrainedDefinition definition(db.get());
        ASSERT_TRUE(definition.querySequential(kvon::DatabaseTable::CreateFilterByGuid(guid)) && definition.readNext());
        // The id is taken while the query stands on the row; the query is then ended before the
        // helper opens its own on the same row.
        const int64_t row = definition.getID();
        definition.endQuery();
        featurizerTestStore(db.get(), row, withRoadMembers);
    };

    const struct {
        const char* writer;
        std::function<bool()> write;
    } writers[] = {
        {"the featurizer's edit",
         [&] {
             // The chain stops at the first step that fails, so a vertex that could not be read is
             // never used for the move.
             DesignGeometryFeaturizerBase edited(db.get());
             kvon::Vec3d pi;
             return edited.initializeDesignGeometry(drawn)
                    && edited.getDesignGeometry()->getControlPoint(kvon::CONTROL_POINT_ID(1, 3, true, 0.0), pi)
                    && edited.getDesignGeometry()->moveControlPoint(kvon::CONTROL_POINT_ID(1, 3, true, 0.0),
                                                                    pi + kvon::Vec3d(0, 20, 0))
                    && edited.commitDesignGeometry().isValid();
         }},
        {"a markup written anew",
         [&] {
             // These constraints are made from nothing and know neither Zones nor ComponentModel.
             // The two can survive only if the writer takes them over from the row it replaces.
             kvon::ConstraintManager constraints;
             constraints.horizontal() = kvon::DesignGeom::HAlignment({{0, 0}, {50, 0}, {50, 80}});
             return constraints.CreateMarkupInDatabase(db.get(), guid, kvon::Vec3d(500000.0, 4000000.0, 0.0))
                    == kvon::ConstraintManager::Markup_Ok;
         }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.writer);
        storeRoadMembers();
        // The write has to succeed, because a refused one would leave the row alone and the
        // comparisons below would pass for the wrong reason.
        ASSERT_TRUE(w.write());
        const kvon::Dom after = storedGeometry();
        EXPECT_EQ(after["Zones"].ToJson(), withRoadMembers["Zones"].ToJson());
        EXPECT_EQ(after["ComponentModel"].ToJson(), withRoadMembers["ComponentModel"].ToJson());
    }

    // A geometry read before the components changed writes back the row's.
    DesignGeometryFeaturizerBase early(db.get());
    kvon::Vec3d pi;
    // The order matters: this read sees NextId 3, the row is then changed to 7 behind its back,
    // and the commit comes last. A commit that wrote the members as it had read them would bring
    // back the 3.
    ASSERT_TRUE(early.initializeDesignGeometry(drawn));
    withRoadMembers["ComponentModel"] = kvon::Dom::FromJson(R"({"Version":1,"NextId":7,"Zones":[]})");
    storeRoadMembers();
    ASSERT_TRUE(early.getDesignGeometry()->getControlPoint(kvon::CONTROL_POINT_ID(1, 3, true, 0.0), pi));
    ASSERT_TRUE(early.getDesignGeometry()->moveControlPoint(kvon::CONTROL_POINT_ID(1, 3, true, 0.0),
                                                            pi + kvon::Vec3d(0, 10, 0)));
    ASSERT_TRUE(early.commitDesignGeometry().isValid());
    EXPECT_EQ(storedGeometry()["ComponentModel"].ToJson(), withRoadMembers["ComponentModel"].ToJson());
}

// Goes through the states of a single row in sequence, so an answer kept by row id alone would be
// wrong from the second case on.
TEST(DesignGeometryFeaturizerBase, AStoredMemberIsAnsweredFromTheRowAsItIsNow)
{
    // Asked again after each rewrite of the row: the kept answer of the
    // former text must not be served for the new one.
    QTemporaryDir dir;
    ClassID road = -1;
    auto db = featurizerTestModel(dir, &road);
    ASSERT_TRUE(db);
    const FeaturizerTestDrawn made = featurizerTestDraw(db.get(), road);
    ASSERT_TRUE(made.id.isValid());
    ConstrainedDefinition definition(db.get());
    ASSERT_TRUE(definition.querySequential(kvon::DatabaseTable::CreateFilterByGuid(made.guid)) && definition.readNext());
    // The row id stays the same through all the rewrites below, which only replace the text of the
    // geometry.
    const int64_t row = definition.getID();
    const kvon::Dom drawn = kvon::Dom::FromJson(definition.get(DesignGeometryFeaturizerBase::_DesignGeometry()).AsUtf8());
    definition.endQuery();
    kvon::Dom component = drawn;
    component["ComponentModel"] = kvon::Dom::FromJson(R"({"Version":1,"NextId":3,"Zones":[]})");
    kvon::Dom nested = drawn;
    // The member's name occurs in this text, but inside Zones. Only a member at the top level
    // counts, so a plain search of the text would answer wrongly.
    nested["Zones"] = kvon::Dom::FromJson(R"({"ComponentModel":{}})");
    const struct {
        const char* what;
        // Points at the geometries above, so that the form as drawn is stored twice from the same
        // value: once at the start and once after the converted form.
        const kvon::Dom* stored;
        bool has;
    } cases[] = {
        {"as drawn", &drawn, false},
        {"converted", &component, true},
        {"back as drawn (an undo)", &drawn, false},
        {"the member only nested", &nested, false},
        {"converted again", &component, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        featurizerTestStore(db.get(), row, *c.stored);
        EXPECT_EQ(DesignGeometryFeaturizerBase::StoredGeometryHas(db.get(), row, "ComponentModel"), c.has);
        // The second question follows with no write in between, so it also covers an answer served
        // from what was kept.
        EXPECT_EQ(DesignGeometryFeaturizerBase::StoredGeometryHas(db.get(), row, "ComponentModel"), c.has)
            << "asked twice";
    }
    // An id without a row answers false, the same as a row that lacks the member.
    EXPECT_FALSE(DesignGeometryFeaturizerBase::StoredGeometryHas(db.get(), row + 100, "ComponentModel"))
        << "no such row";
}
