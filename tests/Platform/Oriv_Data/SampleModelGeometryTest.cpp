#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_Data/SpatialObject.h>

#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/DbPool.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvon;

namespace {

struct SampleLayer {
    const wchar_t* name;
    ClassType type;
    int64_t count; // of 1000 features
    GeometryBuffer::GeometryType geometry;
    bool is3D;
    const char* ogrGeometry;
};

const SampleLayer kSampleLayers[] = {
    {L"Terrain", 102, 200, GeometryBuffer::GT_Point, true, "3D Point"},
    {L"Building", 208, 500, GeometryBuffer::GT_Polygon, false, "Polygon"},
    {L"Road", 205, 100, GeometryBuffer::GT_LineString, true, "3D Line String"},
    {L"DrainagePipe", 209, 100, GeometryBuffer::GT_LineString, true, "3D Line String"},
    {L"DrainageStructure", 210, 100, GeometryBuffer::GT_Point, true, "3D Point"},
};

TEST(SampleModelGeometry, LayersOfRealGeometryOverTheArea)
{
    QTemporaryDir dir;
    QString error;
    SampleModelOptions options;
    ASSERT_TRUE(CreateSampleModel(dir.path(), "Geo", options, &error)) << error.toStdString();
    ASSERT_TRUE(CreateSampleModel(dir.path(), "Again", options, &error)) << error.toStdString();
    options.features = 0;
    EXPECT_FALSE(CreateSampleModel(dir.path(), "None", options, &error));

    auto db = Database::Open(dir.filePath("Geo.sqlite").toStdWString(), &error);
    auto again = Database::Open(dir.filePath("Again.sqlite").toStdWString(), &error);
    ASSERT_TRUE(db && again) << error.toStdString();
    EXPECT_FALSE(db->CanUndo());
    {
        // A new model's content is its start: one revision, no change kept.
        fdo::DbHandle h = db->GetPooledConnection();
        fdo::Statement st = h->Prepare("SELECT COUNT(*), SUM(length(changeset)) FROM kvon_rev");
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.int64(0), 1);
        EXPECT_EQ(st.int64(1), 0);
    }
    EXPECT_EQ(db->GetCoordinateSystemCode(), L"EPSG:32633");
    EXPECT_EQ(db->GetMetaValue("UserCS"), L"EPSG:32633") << "coordinates are read in the sample's own metres";
    const BBox2d area(Vec2d(500000, 5500000), Vec2d(503000, 5503000));
    for (const SampleLayer& l : kSampleLayers) {
        SCOPED_TRACE(QString::fromWCharArray(l.name).toStdString());
        EXPECT_EQ(db->GetClassType(l.name), l.type);
        SpatialObject t(db.get(), l.name), same(again.get(), l.name);
        EXPECT_EQ(t.queryCount(), l.count);
        ASSERT_TRUE(t.querySequential());
        ASSERT_TRUE(same.querySequential());
        GeometryBuffer g;
        while (t.readNext()) {
            ASSERT_TRUE(t.getGeometryBuffer(g));
            EXPECT_EQ(g.geom_type(), l.geometry);
            EXPECT_EQ(g.Is3D(), l.is3D);
            EXPECT_TRUE(area.contains(g.GetBBox2d()));
            EXPECT_EQ(t.getExtent().min, g.GetBBox2d().min);
            // The same options make the same model.
            ASSERT_TRUE(same.readNext());
            EXPECT_EQ(same.getGeometry(), t.getGeometry());
        }
    }
    // Roads lie on the surface; roofs stand above it.
    SpatialObject road(db.get(), L"Road");
    ASSERT_TRUE(road.querySequential() && road.readNext());
    GeometryBuffer g;
    ASSERT_TRUE(road.getGeometryBuffer(g));
    const Vec3d p = g.GetPoint(g.point_count() - 1);
    EXPECT_NEAR(p.z, SampleModelElevation(SampleModelOptions(), p.x, p.y) + 0.3, 1e-9);
    SpatialObject building(db.get(), L"Building");
    ASSERT_TRUE(building.querySequential() && building.readNext());
    EXPECT_GT(building.get(L"RoofHeight").AsReal(), 255.0 + building.get(L"Height").AsReal());
}

// GIS programs open the model as a GeoPackage: each class a layer with its
// geometry type, feature count and extent in the model's coordinate system.
TEST(SampleModelGeometry, OgrinfoListsEachClassAsALayer)
{
    const QString ogrinfo = QStandardPaths::findExecutable(QStringLiteral("ogrinfo"));
    ASSERT_FALSE(ogrinfo.isEmpty()) << "ogrinfo (gdal-bin) is missing: scripts/setup installs it";
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(CreateSampleModel(dir.path(), "Geo", SampleModelOptions(), &error)) << error.toStdString();
    const QString path = dir.filePath("Geo.sqlite");
    std::map<std::wstring, BBox2d> extents;
    {
        auto db = Database::Open(path.toStdWString(), &error);
        ASSERT_TRUE(db) << error.toStdString();
        for (const SampleLayer& l : kSampleLayers)
            extents[l.name] = SpatialObject(db.get(), l.name).queryExtent();
    }
    Database::CloseAllFreeConnections(nullptr);

    for (const SampleLayer& l : kSampleLayers) {
        const QString layer = QString::fromWCharArray(l.name);
        SCOPED_TRACE(layer.toStdString());
        QProcess p;
        p.start(ogrinfo, {QStringLiteral("-ro"), QStringLiteral("-so"), path, layer});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        ASSERT_EQ(p.exitCode(), 0) << out.toStdString() << p.readAllStandardError().toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("Layer name: ") + layer)) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("Geometry: %1\n").arg(QLatin1String(l.ogrGeometry))))
            << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("Feature Count: %1\n").arg(l.count))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("UTM zone 33N"))) << out.toStdString();
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Extent: \\(([-\\d.]+), ([-\\d.]+)\\) - \\(([-\\d.]+), ([-\\d.]+)\\)"))
                .match(out);
        ASSERT_TRUE(m.hasMatch()) << out.toStdString();
        // From the index: the exact extent rounded outwards to 32-bit floats.
        const BBox2d& e = extents[l.name];
        const BBox2d listed(Vec2d(m.captured(1).toDouble(), m.captured(2).toDouble()),
                            Vec2d(m.captured(3).toDouble(), m.captured(4).toDouble()));
        EXPECT_TRUE(listed.contains(e)) << out.toStdString();
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(listed.min[i], e.min[i], 1.0);
            EXPECT_NEAR(listed.max[i], e.max[i], 1.0);
        }
    }
    // Read-only: the model is still as it was.
    EXPECT_EQ(DatabaseSchema::ValidateModel(path.toStdWString(), nullptr), 0);
}

} // namespace
