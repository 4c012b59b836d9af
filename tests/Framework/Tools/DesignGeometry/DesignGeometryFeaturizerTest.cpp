// The featurizer of drawn design geometry writes a new feature with the draw
// tool's default properties its class has, marks an imported feature it
// edits as edited, leaves one usage record per commit that wrote, closes a
// closed tool's new outline, refreshes to what it loaded and forgets all
// when cleared.

#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryFeaturizer.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ProfileGeomManipForDrawWithElev.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Json/Dom.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using kvon::Vec3d;

namespace {

// Three tests run the featurizer against a real database in a temporary folder and read the stored
// rows back through CityObject, so they check what was written as well as what the calls return.
// Initializing with a point starts a new geometry, while initializing with an id loads a stored
// one. The horizontal constraints or a control point are then changed, and the commit writes the
// row and returns its id. Each test builds its own model, so no rows pass between tests. The usage
// records are reached through static calls instead, so the test that compares them clears them
// first.
struct DgFeaturizerModel {
    // Declared before the database because members are destroyed in reverse order: the database
    // goes first, then the folder holding its file.
    QTemporaryDir dir;
    std::unique_ptr<kvon::Database> db;
    // Stays -1 when the database or the class could not be made, which is what each test checks
    // before going on.
    kvon::ClassID tracks = -1;

    DgFeaturizerModel()
    {
        QString error;
        db = kvon::Database::Create(dir.filePath("F.sqlite").toStdWString(), L"EPSG:32633", &error);
        // A constructor cannot use the ASSERT macros, since they return a value-less result from
        // the function. The failure is recorded here and the early return keeps the null pointer
        // from being used.
        EXPECT_TRUE(db) << error.toStdString();
        if (!db)
            return;
        // The last four columns cover four value types for the defaults. The data source and edit
        // state columns let a row pass as imported and be marked as edited.
        tracks = db->AddClass(L"Track", kvon::ClassType_Railway,
                              {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                               {kvon::CityObject::_ParentTable(), fdo::DataType_String},
                               {kvon::CityObject::_DataSourceID(), fdo::DataType_String},
                               {kvon::CityObject::_EditState(), fdo::DataType_Int32},
                               {L"Name", fdo::DataType_String},
                               {L"Gauge", fdo::DataType_Int64},
                               {L"Speed", fdo::DataType_Double},
                               {L"Electrified", fdo::DataType_Boolean}},
                              &error);
        EXPECT_GE(tracks, 0) << error.toStdString();
    }
};

// Turns the usage records into short strings such as "Track Create", in the order they were
// recorded. A record without an asset type is skipped, while one without an operation shows as
// "?", so a comparison fails visibly instead of dereferencing null.
std::vector<std::wstring> dgFeaturizerOperations()
{
    std::vector<std::wstring> out;
    for (const kvon::Analytics::Waypoint& w : kvon::Analytics::RecordedWaypoints())
        if (w.name() == L"Pravo.DrawToolUsed" && w.attribute(L"Pravo.AssetType")) {
            const auto* type = w.attribute(L"Pravo.AssetType");
            const auto* op = w.attribute(L"Pravo.Operation");
            out.push_back((type ? std::get<std::wstring>(*type) : L"?") + L" "
                          + (op ? std::get<std::wstring>(*op) : L"?"));
        }
    return out;
}

} // namespace

TEST(DesignGeometryFeaturizer, ANewFeatureTakesTheDefaultsItsClassHasAndAnEditedImportedOneIsMarked)
{
    DgFeaturizerModel model;
    ASSERT_GE(model.tracks, 0);
    // The comparison at the end is of the whole list, so records left by earlier tests in the same
    // process would break it.
    kvon::Analytics::ClearRecorded();
    // "Colour" has no column in the class, so the commit has to succeed without it. The other four
    // each match a column of a different type.
    const kvon::Dom defaults = kvon::Dom::FromJson(
        R"({"Name": "Siding", "Gauge": 1435, "Speed": 80.5, "Electrified": true, "Colour": "red"})");
    kvon::DesignGeometryFeaturizer featurizer(model.db.get(), short(model.tracks), std::wstring(), false, defaults);
    // The start point is in metres of EPSG:32633, where easting 500000 lies on the central
    // meridian.
    ASSERT_TRUE(featurizer.initializeDesignGeometry(Vec3d(500000, 5500000, 0)));
    ASSERT_EQ(featurizer.designGeometry()->getConstraintManager()->horizontal().setPoints(
                  {kvon::Vec2d(0, 0), kvon::Vec2d(100, 0)}),
              kvon::DesignGeom::StatusCode::Ok);
    // The two points just set are needed: with too few, the commit returns an invalid id and
    // writes nothing.
    const kvon::ClassFeatureID id = featurizer.commitDesignGeometry();
    ASSERT_TRUE(id.isValid());

    kvon::CityObject row(model.db.get(), model.tracks);
    ASSERT_TRUE(row.queryID(id.featureID));
    EXPECT_EQ(row.get(L"Name").AsString(), L"Siding");
    EXPECT_EQ(row.get(L"Gauge").AsInt64(), 1435);
    EXPECT_EQ(row.get(L"Speed").AsReal(), 80.5);
    EXPECT_TRUE(row.get(L"Electrified").AsBool());
    EXPECT_TRUE(row.get(kvon::CityObject::_EditState()).IsNull()) << "made here, not imported";
    // Now as if it came from a data source.
    row.set(kvon::CityObject::_DataSourceID(), fdo::Value(L"survey"));
    ASSERT_TRUE(row.update());
    row.endQuery();

    // The defaults are empty here, so the name checked after the edit can only come from the
    // stored row.
    kvon::DesignGeometryFeaturizer editor(model.db.get(), short(model.tracks), std::wstring(), false, kvon::Dom());
    ASSERT_TRUE(editor.initializeDesignGeometry(id));
    ASSERT_TRUE(editor.getDesignGeometry()->moveControlPoint(kvon::CONTROL_POINT_ID(1, 1, true, 0.0),
                                                             Vec3d(120, 0, 0)));
    // The same id coming back shows that the existing row was updated and no second one was added.
    ASSERT_EQ(editor.commitDesignGeometry(), id);
    kvon::CityObject edited(model.db.get(), model.tracks);
    ASSERT_TRUE(edited.queryID(id.featureID));
    EXPECT_EQ(edited.get(kvon::CityObject::_EditState()).AsInt64(), 1);
    EXPECT_EQ(edited.get(L"Name").AsString(), L"Siding") << "an edit keeps the row's values";

    // Exact equality also catches a surplus record: two commits that wrote must leave two entries,
    // the creation first.
    EXPECT_EQ(dgFeaturizerOperations(), (std::vector<std::wstring>{L"Track Create", L"Track Edit"}));
}

namespace {

// A profile that counts how often a commit asks it.
struct DgCountingProfile : kvon::IDesignGeometryFeaturizerProfile {
    int prepared = 0;
    // Null unless a test sets it, and handed out as the same shared pointer, so a test can compare
    // identity.
    std::shared_ptr<kvon::ModelCore::IProfileGeomManip> manip;
    void prepareCommit(kvon::IDesignGeometryDef* geometry) override
    {
        ++prepared;
        EXPECT_NE(geometry, nullptr);
    }
    std::shared_ptr<kvon::ModelCore::IProfileGeomManip> getProfileManip() override { return manip; }
};

} // namespace

TEST(DesignGeometryFeaturizer, AProfileIsAskedOnceBeforeACommitAndHandsOutItsManipulator)
{
    DgFeaturizerModel model;
    ASSERT_GE(model.tracks, 0);
    // Built without the profile argument, so there is no manipulator to hand out.
    kvon::DesignGeometryFeaturizer plain(model.db.get(), short(model.tracks), std::wstring(), false, kvon::Dom());
    EXPECT_EQ(plain.getProfileManip(), nullptr);

    auto profile = std::make_shared<DgCountingProfile>();
    profile->manip = std::make_shared<kvon::ProfileGeomManipForDrawWithElev>();
    kvon::DesignGeometryFeaturizer featurizer(model.db.get(), short(model.tracks), std::wstring(), false, kvon::Dom(),
                                              profile);
    EXPECT_EQ(featurizer.getProfileManip(), profile->manip);
    ASSERT_TRUE(featurizer.initializeDesignGeometry(Vec3d(500000, 5500000, 0)));
    // Too few points: nothing is written and the profile is not asked.
    EXPECT_FALSE(featurizer.commitDesignGeometry().isValid());
    EXPECT_EQ(profile->prepared, 0);
    ASSERT_EQ(featurizer.designGeometry()->getConstraintManager()->horizontal().setPoints(
                  {kvon::Vec2d(0, 0), kvon::Vec2d(100, 0)}),
              kvon::DesignGeom::StatusCode::Ok);
    EXPECT_TRUE(featurizer.commitDesignGeometry().isValid());
    // Two commits were called but the count is one, because the first was refused before the
    // profile was reached.
    EXPECT_EQ(profile->prepared, 1);
}

// Bound to a geometry until cleared; a refresh throws away the changes
// since it was loaded; a closed tool's new open outline becomes an area.
TEST(DesignGeometryFeaturizer, ItKeepsWhatItLoadedClosesANewOutlineAndForgetsAllWhenCleared)
{
    DgFeaturizerModel model;
    ASSERT_GE(model.tracks, 0);
    // The style "Rail" and the closed flag are given here so that the checks after clear() have
    // something other than the defaults to see reset.
    kvon::DesignGeometryFeaturizer drawn(model.db.get(), short(model.tracks), L"Rail", true, kvon::Dom());
    ASSERT_TRUE(drawn.initializeDesignGeometry(Vec3d(500000, 5500000, 0)));
    EXPECT_TRUE(drawn.isNewGeometry());
    EXPECT_TRUE(drawn.getMyDatabaseAssets().empty());
    // Three corners with the first not repeated. The outline is open as drawn, so the closing
    // point checked below has to come from the commit.
    ASSERT_EQ(drawn.designGeometry()->getConstraintManager()->horizontal().setPoints(
                  {kvon::Vec2d(0, 0), kvon::Vec2d(100, 0), kvon::Vec2d(100, 80)}),
              kvon::DesignGeom::StatusCode::Ok);
    const kvon::ClassFeatureID id = drawn.commitDesignGeometry();
    ASSERT_TRUE(id.isValid());
    EXPECT_FALSE(drawn.isNewGeometry());
    // The set was empty before the commit and now holds just the new row, as the geometry has
    // become a stored one.
    EXPECT_EQ(drawn.getMyDatabaseAssets(), (std::set<kvon::ClassFeatureID>{id}));
    {
        kvon::CityObject row(model.db.get(), model.tracks);
        ASSERT_TRUE(row.queryID(id.featureID));
        kvon::GeometryBuffer stored;
        ASSERT_TRUE(row.getGeometryBuffer(stored));
        EXPECT_EQ(stored.geom_type(), kvon::GeometryBuffer::GT_Polygon);
        ASSERT_GE(stored.point_count(), 3u);
        // For a closed ring the last stored point repeats the first, so three corners would give
        // at least four points.
        EXPECT_EQ(stored.GetPoint(stored.point_count() - 1), stored.GetPoint(0));
    }

    kvon::DesignGeometryFeaturizer editor(model.db.get(), short(model.tracks), std::wstring(), false, kvon::Dom());
    ASSERT_TRUE(editor.initializeDesignGeometry(id));
    const auto& horizontal = editor.designGeometry()->getConstraintManager()->horizontal();
    // Taken before the move, as the value the refresh has to bring back.
    const size_t loaded = horizontal.vertexCount();
    ASSERT_TRUE(editor.getDesignGeometry()->moveControlPoint(kvon::CONTROL_POINT_ID(1, 1, true, 0.0),
                                                             Vec3d(150, 0, 0)));
    ASSERT_EQ(editor.commitDesignGeometry(), id);
    // Back to the geometry as loaded, not as committed.
    const std::shared_ptr<kvon::DesignGeometryDef> held = editor.designGeometry();
    // The snapshot must be taken before the refresh. The object is changed in place, so reading it
    // afterwards would compare the refreshed state with itself.
    const kvon::Dom committed = held->toDom();
    editor.refreshDesignGeometry();
    EXPECT_EQ(editor.designGeometry(), held) << "refreshed in place";
    EXPECT_EQ(editor.designGeometry()->getConstraintManager()->horizontal().vertexCount(), loaded);
    // The vertex count alone would not show that the move was undone, since moving a point leaves
    // the count as it was. The serialized form does differ.
    EXPECT_NE(editor.designGeometry()->toDom().ToJson(), committed.ToJson());

    drawn.clear();
    EXPECT_FALSE(drawn.designGeometry());
    EXPECT_TRUE(drawn.isNewGeometry());
    EXPECT_EQ(drawn.classID(), -1);
    EXPECT_TRUE(drawn.assetStyle().empty());
    EXPECT_FALSE(drawn.closed());
    drawn.refreshDesignGeometry(); // nothing to refresh
    EXPECT_FALSE(drawn.designGeometry());
    // With no geometry held, a commit yields an invalid id, even though this featurizer committed
    // a valid row earlier.
    EXPECT_FALSE(drawn.commitDesignGeometry().isValid());
}
