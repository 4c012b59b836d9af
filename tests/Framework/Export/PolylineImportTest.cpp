// Feature files read for import: Shapefiles written here with OGR and one of
// our own model files; their points come back as one plan polyline.

#include <Framework/Import/FDO22DPolyline.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_FeatureStore/DatabaseFdo.h>

#include "ImportShapefile.h"

#include <common/LogCapture.h>
#include <common/TileMeshModel.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using Points = std::vector<kvon::Vec<2, double>>;

using oriv::test::writeShapefile;

TEST(PolylineImport, PointsOfEveryGeometryInReadingOrder)
{
    QTemporaryDir dir;
    const QString lines = writeShapefile(dir, "lines.shp", wkbLineString,
                                          {{"LINESTRING (1 2, 3 4, 5 6)"}, {""}, {"LINESTRING (7 8, 9 10, 11 12)"}});
    oriv::test::LogCapture log(kvon::Log::Warning);
    Points points{{99, 99}};
    kvon::FDO22DPolyline::Load2DPolylineGeometry(lines.toStdWString(), points);
    EXPECT_EQ(points, (Points{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}}))
        << "the list replaced; the feature without geometry adds nothing";
    EXPECT_EQ(log.count(), 0u);

    const QString solid = writeShapefile(dir, "solid.shp", wkbLineString25D, {{"LINESTRING (1 2 30, 3 4 40)"}});
    points.clear();
    kvon::FDO22DPolyline::Load2DPolylineGeometry(solid.toStdWString(), points);
    EXPECT_EQ(points, (Points{{1, 2}, {3, 4}}));
    EXPECT_EQ(log.count(kvon::Log::Warning, L"3D geometry found in a row."), 1u);
}

TEST(PolylineImport, FilesWithoutPointsAndFilesThatCannotBeRead)
{
    QTemporaryDir dir;
    oriv::test::LogCapture log(kvon::Log::Warning);
    const QString empty = writeShapefile(dir, "empty.shp", wkbLineString, {{""}, {""}});
    Points points{{1, 1}};
    kvon::FDO22DPolyline::Load2DPolylineGeometry(empty.toStdWString(), points);
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(log.count(kvon::Log::Warning, L"No valid points found in row."), 1u);

    const struct {
        const char* name;
        const char* content;
    } unreadable[] = {{"missing.shp", nullptr}, {"broken.shp", "not a shapefile"}, {"model.sdf", "SDF"}};
    for (const auto& u : unreadable) {
        const QString path = dir.filePath(u.name);
        if (u.content) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(u.content);
        }
        log.clear();
        Points kept{{5, 6}};
        kvon::FDO22DPolyline::Load2DPolylineGeometry(path.toStdWString(), kept);
        EXPECT_EQ(kept, (Points{{5, 6}})) << u.name;
        EXPECT_EQ(log.count(kvon::Log::Warning, L"Could not connect to file database " + path.toStdWString() + L"."),
                  1u)
            << u.name;
    }
    fdo::DatabaseFdo sdf;
    EXPECT_FALSE(sdf.Connect(dir.filePath("model.sdf").toStdWString(), nullptr, nullptr, false, true));
    EXPECT_EQ(sdf.LastError(), L"SDF files are not supported.");
    fdo::DatabaseFdo writing;
    EXPECT_FALSE(writing.Connect(empty.toStdWString(), nullptr, nullptr, false, false)) << "read-only";
}

TEST(PolylineImport, OurModelFilesAreReadWithTheirAttributesAndCoordinateSystem)
{
    oriv::test::TileMeshModel model;
    ASSERT_TRUE(model.db) << model.error.toStdString();
    const kvon::ClassID roads = model.addClass(L"Roads", kvon::ClassType_Road, {{L"Lanes", fdo::DataType_Int32}});
    kvon::GeometryBuffer line(3, kvon::GeometryBuffer::Dim_XY, false);
    line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    line.MoveTo(model.X0, model.Y0);
    line.LineTo(model.X0 + 10, model.Y0 + 20);
    model.add(roads, line, [](kvon::CityObject& row) { row.set(L"Lanes", fdo::Value(4)); });
    const std::wstring path = model.db->FileName();
    model.db.reset();

    fdo::DatabaseFdo db;
    ASSERT_TRUE(db.Connect(path, nullptr, nullptr, false, true)) << QString::fromStdWString(db.LastError()).toStdString();
    int found = -1;
    for (int table = 0; table < db.Count(); ++table)
        if (db.GetTableDef(table)->Name() == L"Roads")
            found = table;
    ASSERT_GE(found, 0);
    EXPECT_NE(db.CoordSysWkt(found).find("32633"), std::string::npos);
    EXPECT_EQ(db.RowCount(found), 1);
    ASSERT_TRUE(db.BeginRead(found));
    fdo::Row row;
    ASSERT_TRUE(db.ReadNext(row));
    EXPECT_EQ(row.Get(L"Lanes").AsInt64(), 4);
    EXPECT_FALSE(db.ReadNext(row));
    db.Disconnect();

    Points points;
    kvon::FDO22DPolyline::Load2DPolylineGeometry(path, points);
    EXPECT_EQ(points, (Points{{model.X0, model.Y0}, {model.X0 + 10, model.Y0 + 20}}));
}
