// A model stored in longitude and latitude: its rows are read, written and
// filtered in metres of its frame, while the file keeps degrees.

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_Data/ModelBoundary.h>

#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Geo/MetricFrame.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvon;

namespace {

// A temporary model file with one class, "Building", for tests that compare what the model reports
// with what the file holds. `dir` is declared before `db`, so it is destroyed after it and the
// file is closed before its directory is removed.
struct GeoModel {
    QTemporaryDir dir;
    std::wstring path;
    std::unique_ptr<Database> db;
    // Stays -1 if the model could not be created. The ID remains usable after reopen(), which does
    // not look it up again.
    ClassID cls = -1;

    explicit GeoModel(const std::wstring& system, const BBox2d& boundary = BBox2d())
    {
        path = dir.filePath(QStringLiteral("Geo.sqlite")).toStdWString();
        QString error;
        db = Database::Create(path, system, &error);
        if (!db) {
            // ASSERT macros return from the function and do not compile in a constructor, so the
            // failure is recorded by hand and the constructor left with `db` null.
            ADD_FAILURE() << error.toStdString();
            return;
        }
        cls = db->AddClass(L"Building", ClassType_Building, {{L"Name", fdo::DataType_String}}, &error);
        if (!boundary.isEmpty())
            db->SetMetaValue(ModelBoundary::MetaKey, ModelBoundary::MetaValue(db.get(), GeometryBuffer(boundary), true));
        // Tests start from a model loaded from its file, with the class and the boundary already
        // in it, and not from the state left by Create.
        reopen();
    }

    // Closes the old model before opening the file again, so that nothing held in memory by the
    // first one can hide what was really stored.
    void reopen()
    {
        db.reset();
        QString error;
        db = Database::Open(path, &error);
        ASSERT_TRUE(db) << error.toStdString();
    }

    // The first row's extent columns and the index's box, as the file keeps them.
    std::vector<double> fileColumns()
    {
        // Reads through a separate read-only connection, past the model's conversion to metres.
        // The six values are MinX, MinY, MaxX, MaxY, then minx and maxy of the index. The join
        // skips rows that are not indexed, so an empty result means either no such row or a file
        // that did not open; callers check for size 6 first.
        std::vector<double> out;
        std::wstring error;
        const auto file = fdo::Database::Open(path, fdo::Database::Open_ReadOnly, &error);
        if (!file)
            return out;
        fdo::Statement st = file->Prepare("SELECT b.MinX, b.MinY, b.MaxX, b.MaxY, r.minx, r.maxy FROM \"Building\" b "
                                          "JOIN \"rtree_Building_Geometry\" r ON r.id = b.ID ORDER BY b.ID");
        if (st.step())
            for (int i = 0; i < 6; ++i)
                out.push_back(st.value(i).AsReal());
        return out;
    }
};

// The ring is closed by repeating the first corner as fifth point. The numbers carry no unit of
// their own: the model takes them in its working coordinates, which are metres for a geographic
// model.
GeometryBuffer geoSquare(double x, double y, double size)
{
    GeometryBuffer square(5, GeometryBuffer::Dim_XYZ, false);
    square.SetGeometryType(GeometryBuffer::GT_Polygon);
    square.AddPoint(true, Vec3d(x, y, 2.0));
    square.AddPoint(false, Vec3d(x + size, y, 2.0));
    square.AddPoint(false, Vec3d(x + size, y + size, 2.0));
    square.AddPoint(false, Vec3d(x, y + size, 2.0));
    square.AddPoint(false, Vec3d(x, y, 2.0));
    return square;
}

// A square of 20 m drawn 100 m east of the frame's origin (the middle of
// the boundary) is kept as degrees there, reads back in metres, is found by
// a filter in metres, and an undo reports it in metres.
TEST(GeographicModel, RowsInMetresFileInDegrees)
{
    GeoModel m(L"LL84", BBox2d(Vec2d(15.0, 47.85), Vec2d(15.04, 47.877)));
    ASSERT_TRUE(m.db->GetMetricFrame());
    // The model has two systems: the stored one in degrees, and the one callers work in, which is
    // the metric frame.
    EXPECT_TRUE(m.db->GetStoredCoordinateSystem()->IsGeographic());
    EXPECT_FALSE(m.db->GetCoordinateSystem()->IsGeographic());
    EXPECT_NEAR(m.db->GetMetricFrame()->Origin().x, 15.02, 1e-9);
    // The boundary reads in the frame: about 3 km across around 0.
    const BBox2d boundary = ModelBoundary::Extent(m.db.get());
    EXPECT_NEAR(boundary.center().x, 0.0, 20.0);
    // 0.04 degrees of longitude at latitude 47.8635 is about 0.04 * 111320 * 0.671 = 2987 m, which
    // lies within the tolerance of 60.
    EXPECT_NEAR(boundary.max.x - boundary.min.x, 3000.0, 60.0);

    int64_t id = -1;
    {
        CityObject t(m.db.get(), m.cls);
        t.set(L"Name", fdo::Value(L"A"));
        t.setGeometryBuffer(geoSquare(100.0, 0.0, 20.0));
        id = t.insert();
        ASSERT_GT(id, 0);
        EXPECT_NEAR(t.getExtent().min.x, 100.0, 1e-6) << "the inserted row reads in metres";
    }
    ASSERT_TRUE(m.db->CommitChanges("Add", 0));
    m.reopen();

    const std::vector<double> file = m.fileColumns();
    ASSERT_EQ(file.size(), 6u);
    // One degree of longitude shrinks with the cosine of the latitude, here to about 74,700 m, so
    // 100 m east is about 0.00134 degrees and the column should hold about 15.02134.
    EXPECT_NEAR(file[0], 15.02 + 100.0 / (111320.0 * std::cos(47.8635 * M_PI / 180.0)), 1e-5);
    EXPECT_NEAR(file[1], 47.8635, 1e-3);
    EXPECT_NEAR((file[3] - file[1]) * 111200.0, 20.0, 0.2) << "20 m of latitude in degrees";
    // The index keeps 32-bit floats, whose spacing at these values is under 0.000004 degrees, so
    // the tolerance of 1e-5 leaves room for outward rounding.
    EXPECT_NEAR(file[4], file[0], 1e-5) << "the spatial index has the degrees too";
    EXPECT_NEAR(file[5], file[3], 1e-5);

    CityObject t(m.db.get(), m.cls);
    ASSERT_TRUE(t.queryID(id));
    GeometryBuffer read;
    ASSERT_TRUE(t.getGeometryBuffer(read));
    // Point 2 is the corner opposite the start: 100 + 20 east and 0 + 20 north. The height of 2 is
    // not part of the conversion.
    const Vec3d corner = read.GetPoint(2);
    EXPECT_NEAR(corner.x, 120.0, 1e-3);
    EXPECT_NEAR(corner.y, 20.0, 1e-3);
    EXPECT_NEAR(corner.z, 2.0, 1e-6);
    EXPECT_NEAR(t.getExtent().max.y, 20.0, 1e-3);

    using fdo::Expression;
    // The row covers 100 to 120 east and 0 to 20 north. This window lies inside it, and the next
    // one starts 10 m beyond its eastern edge. A filter taken as degrees would not find the row.
    EXPECT_EQ(t.queryIDs(Expression::CreateExtentFilter(L"Geometry", BBox2d(Vec2d(110, 5), Vec2d(111, 6)))),
              std::vector<int64_t>{id});
    EXPECT_TRUE(t.queryIDs(Expression::CreateExtentFilter(L"Geometry", BBox2d(Vec2d(130, 5), Vec2d(140, 6)))).empty());
    // This square runs from 115 to 125 and 15 to 25, so it overlaps just the row's north-eastern
    // corner.
    EXPECT_EQ(t.queryIDs(Expression::CreateSpatialFilter(L"Geometry", geoSquare(115.0, 15.0, 10.0))),
              std::vector<int64_t>{id});
    const BBox2d all = t.queryExtent();
    EXPECT_NEAR(all.min.x, 100.0, 0.01);
    EXPECT_NEAR(all.max.y, 20.0, 0.01);

    // Moved 50 m north in metres, then undone: the diff is in metres.
    ASSERT_TRUE(t.queryID(id));
    t.setGeometryBuffer(geoSquare(100.0, 50.0, 20.0));
    ASSERT_TRUE(t.update());
    t.endQuery();
    ASSERT_TRUE(m.db->CommitChanges("Move", 0));
    DiffStat diff;
    ASSERT_TRUE(m.db->UndoCommit(diff));
    EXPECT_NEAR(diff.extent.min.y, 0.0, 0.01);
    // The diff's extent joins both places of the row: 0 to 20 north after the undo and 50 to 70
    // before it, together 0 to 70.
    EXPECT_NEAR(diff.extent.max.y, 70.0, 0.01);
    ASSERT_EQ(diff.rows.size(), 1u);
    // The reported row carries the restored state, so its MinY is 0 and not 50.
    EXPECT_NEAR(diff.rows[0][0].Get(L"MinY").AsReal(), 0.0, 0.01);
}

// A design definition's geometry is anchored at a place kept in degrees;
// its vertices stay metres from there.
TEST(GeographicModel, DesignGeometryAnchorInDegrees)
{
    GeoModel m(L"LL84", BBox2d(Vec2d(15.0, 47.85), Vec2d(15.04, 47.877)));
    QString error;
    const ClassID definitions = m.db->AddClass(L"Definitions", ClassType_ConstrainedDefinition,
                                               {{L"DesignGeometry", fdo::DataType_String}}, &error);
    ASSERT_GE(definitions, 0) << error.toStdString();
    const std::string json = R"({"Version":1,"ReferencePoint":[100.0,-40.0,7.5],"Vertices":[{"X":0.0,"Y":0.0},{"X":80.0,"Y":0.0}]})";
    int64_t id = -1;
    {
        CityObject t(m.db.get(), definitions);
        t.set(L"DesignGeometry", fdo::Value(json));
        id = t.insert();
        ASSERT_GT(id, 0);
    }
    ASSERT_TRUE(m.db->CommitChanges("Add", 0));
    {
        std::wstring why;
        const auto file = fdo::Database::Open(m.path, fdo::Database::Open_ReadOnly, &why);
        ASSERT_TRUE(file);
        // Reads the JSON as stored, past the model, to see which of its numbers were converted.
        fdo::Statement st = file->Prepare("SELECT json_extract(\"DesignGeometry\", '$.ReferencePoint[0]'), "
                                          "json_extract(\"DesignGeometry\", '$.ReferencePoint[1]'), "
                                          "json_extract(\"DesignGeometry\", '$.Vertices[1].X') FROM \"Definitions\"");
        ASSERT_TRUE(st.step());
        // From the origin 15.02, 47.8635 the anchor lies 100 m east, about 0.00134 degrees, and 40
        // m south, about 0.00036 degrees.
        EXPECT_NEAR(st.value(0).AsReal(), 15.0213, 1e-3);
        EXPECT_NEAR(st.value(1).AsReal(), 47.8632, 1e-3);
        // Compared exactly: a vertex is an offset from the anchor, and converting it as a position
        // would distort the shape.
        EXPECT_EQ(st.value(2).AsReal(), 80.0);
    }
    CityObject t(m.db.get(), definitions);
    ASSERT_TRUE(t.queryID(id));
    bool ok = false;
    const Dom read = Dom::FromJson(t.get(L"DesignGeometry").AsUtf8(), &ok);
    ASSERT_TRUE(ok);
    // A tolerance of 1e-6 m is about 1e-11 degrees, so the anchor has to be written to the JSON
    // with nearly full double precision to pass.
    EXPECT_NEAR(read["ReferencePoint"][0].asDouble(), 100.0, 1e-6);
    EXPECT_NEAR(read["ReferencePoint"][1].asDouble(), -40.0, 1e-6);
    EXPECT_EQ(read["ReferencePoint"][2].asDouble(), 7.5);
}

// A projected model works in its own coordinates, exactly as stored.
TEST(GeographicModel, ProjectedModelsHaveNoFrame)
{
    GeoModel m(L"EPSG:32633");
    EXPECT_EQ(m.db->GetMetricFrame(), nullptr);
    // Without a frame both calls give the same system, so no conversion stands between the caller
    // and the file.
    EXPECT_EQ(m.db->GetCoordinateSystem(), m.db->GetStoredCoordinateSystem());
    CityObject t(m.db.get(), m.cls);
    t.setGeometryBuffer(geoSquare(501500.0, 5301500.0, 20.0));
    ASSERT_GT(t.insert(), 0);
    ASSERT_TRUE(m.db->CommitChanges("Add", 0));
    const std::vector<double> file = m.fileColumns();
    ASSERT_EQ(file.size(), 6u);
    // Exact equality is possible because the extent columns are doubles. The two index values in
    // the result are left unchecked, as they are rounded to floats.
    EXPECT_EQ(file[0], 501500.0);
    EXPECT_EQ(file[3], 5301520.0);
}

// Without a boundary the frame stands at longitude and latitude 0; once its
// origin is kept, a boundary given later does not move it.
TEST(GeographicModel, AKeptOriginStays)
{
    GeoModel m(L"LL84");
    ASSERT_TRUE(m.db->GetMetricFrame());
    EXPECT_EQ(m.db->GetMetricFrame()->Origin(), Vec2d(0.0, 0.0));
    // Records the origin while it is still 0, 0, before the boundary arrives.
    ASSERT_TRUE(m.db->KeepMetricFrameOrigin());
    const BBox2d later(Vec2d(15.0, 47.85), Vec2d(15.04, 47.877));
    ASSERT_TRUE(m.db->SetMetaValue(ModelBoundary::MetaKey, ModelBoundary::MetaValue(m.db.get(), GeometryBuffer(later), true)));
    m.reopen();
    // In RowsInMetresFileInDegrees the same boundary puts the origin at its middle, 15.02 east.
    // That it stays at 0, 0 here shows that the kept origin takes precedence on opening.
    EXPECT_EQ(m.db->GetMetricFrame()->Origin(), Vec2d(0.0, 0.0));
    // The boundary itself was stored all the same, and StoredExtent gives it in the file's
    // degrees, without the frame.
    EXPECT_NEAR(ModelBoundary::StoredExtent(m.db.get()).min.x, 15.0, 1e-9);
}

} // namespace
