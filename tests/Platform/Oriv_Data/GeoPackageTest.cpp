/*
 * Checks that a model file is also a valid GeoPackage, and that its metadata, spatial index and
 * row extents follow the stored geometry through inserts, updates, removals, undo, redo and
 * upgrades. Rows are written through CityObject on a temporary model, and the index is then read
 * back with plain SQL, so the two sides are compared independently. The upgrade tests first turn a
 * new file into an older form, and they close the model and its idle connections before
 * UpgradeModel works on the path. The last test hands the closed file to external GDAL tools and
 * judges it by their output.
 */
#include "StoreTestModel.h"

#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Data/GeoPackage.h>
#include <Oriv_Data/DiffStat.h>

#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

#include <map>

using kvon::BBox2d;
using kvon::GeometryBuffer;
using kvon::GeoPackage;
using kvon::Vec2d;
using storetest::TempModel;

namespace {

// Only four corners are given; Close() supplies the fifth point that the buffer is sized for.
// Heights are 1 on the lower edge and 2 on the upper, so a comparison of whole buffers also
// notices lost or swapped z values.
GeometryBuffer gpkgSquare(double x, double y, double size)
{
    GeometryBuffer g(5, GeometryBuffer::Dim_XYZ, false);
    g.SetGeometryType(GeometryBuffer::GT_Polygon);
    g.MoveTo(x, y, 1);
    g.LineTo(x + size, y, 1);
    g.LineTo(x + size, y + size, 2);
    g.LineTo(x, y + size, 2);
    g.Close();
    return g;
}

GeometryBuffer gpkgPoint(double x, double y, double z)
{
    GeometryBuffer g(1, GeometryBuffer::Dim_XYZ, false);
    g.SetGeometryType(GeometryBuffer::GT_Point);
    g.MoveTo(x, y, z);
    return g;
}

// Sets no extent on purpose: whatever extent the row has afterwards was derived from the geometry
// during insert(). Returns the new row's ID, which is also its key in the index. Nothing is
// committed here, so a test that needs an undo step calls CommitChanges itself.
int64_t gpkgAdd(TempModel& m, const GeometryBuffer& g)
{
    kvon::CityObject t(m.db.get(), m.parcel);
    t.set(L"Name", std::wstring(L"p"));
    t.setGeometryBuffer(g);
    return t.insert();
}

// The index entries of the class: id -> box (the index keeps 32-bit floats,
// rounded outwards).
std::map<int64_t, BBox2d> gpkgIndex(const fdo::Database& db, const std::wstring& table)
{
    // Rows without an index entry are simply absent from the map, so callers can test for them
    // with count() or size().
    std::map<int64_t, BBox2d> out;
    fdo::Statement st = db.Prepare("SELECT id, minx, miny, maxx, maxy FROM "
                                   + fdo::Expression::QuoteIdentifier(GeoPackage::RTreeName(table)));
    while (st.step())
        out[st.int64(0)] = BBox2d(Vec2d(st.value(1).AsReal(), st.value(2).AsReal()),
                                  Vec2d(st.value(3).AsReal(), st.value(4).AsReal()));
    return out;
}

std::map<int64_t, BBox2d> gpkgIndex(TempModel& m)
{
    // The handle stays in scope for the whole query, as the overload only borrows the connection.
    fdo::DbHandle h = m.db->GetPooledConnection();
    return gpkgIndex(*h, L"Parcel");
}

// Compares each side with a tolerance of 1 because of the index's 32-bit floats: near 5,500,000
// neighbouring floats are 0.5 apart, so an outward rounded edge can lie beside the exact
// coordinate.
bool gpkgNear(const BBox2d& a, const BBox2d& b)
{
    return std::abs(a.min.x - b.min.x) < 1 && std::abs(a.min.y - b.min.y) < 1 && std::abs(a.max.x - b.max.x) < 1
           && std::abs(a.max.y - b.max.y) < 1;
}

// Looks at a model straight after creation, before a row is written, so everything found here
// comes from creating the file and its class.
TEST(GeoPackage, NewModelCarriesTheMetadataOfEveryClass)
{
    TempModel m;
    fdo::DbHandle h = m.db->GetPooledConnection();
    const fdo::Database& db = *h;
    auto scalar = [&](const std::string& sql) {
        fdo::Statement st = db.Prepare(sql);
        // A query without a row gives a default Value instead of reading a column where there is
        // none, so a missing metadata row shows up as a failed comparison.
        return st.step() ? st.value(0) : fdo::Value();
    };
    EXPECT_EQ(scalar("PRAGMA application_id").AsInt64(), 0x47504B47);
    EXPECT_EQ(scalar("PRAGMA user_version").AsInt64(), 10300);
    EXPECT_EQ(scalar("SELECT organization || ':' || organization_coordsys_id FROM gpkg_spatial_ref_sys"
                     " WHERE srs_id = 32633").AsString(),
              L"EPSG:32633");
    EXPECT_NE(scalar("SELECT definition FROM gpkg_spatial_ref_sys WHERE srs_id = 32633").AsString().find(L"UTM"),
              std::wstring::npos);
    // A GeoPackage has to list these three systems whatever system its own layers use, so they are
    // expected beside the model's 32633.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM gpkg_spatial_ref_sys WHERE srs_id IN (-1, 0, 4326)").AsInt64(), 3);
    EXPECT_EQ(scalar("SELECT data_type || ',' || srs_id FROM gpkg_contents WHERE table_name = 'Parcel'").AsString(),
              L"features,32633");
    EXPECT_EQ(scalar("SELECT column_name || ',' || geometry_type_name FROM gpkg_geometry_columns"
                     " WHERE table_name = 'Parcel'").AsString(),
              L"Geometry,GEOMETRY");
    EXPECT_EQ(scalar("SELECT extension_name FROM gpkg_extensions WHERE table_name = 'Parcel'").AsString(),
              L"gpkg_rtree_index");
    EXPECT_TRUE(GeoPackage::HasRTree(db, L"Parcel"));
    // Counts all triggers on the table without looking at their names, so adding or removing any
    // trigger on a class table changes this number.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'Parcel'").AsInt64(),
              6);
    EXPECT_FALSE(kvon::DatabaseSchema::NeedsUpgrade(m.path));

    // Codes to reference system ids.
    EXPECT_EQ(GeoPackage::SrsIdForCode(L"EPSG:2056"), 2056);
    EXPECT_EQ(GeoPackage::SrsIdForCode(L"LL84"), 4326);
    // A code without an EPSG number maps to -1, the GeoPackage id for an undefined Cartesian
    // system.
    EXPECT_EQ(GeoPackage::SrsIdForCode(L"XY-M"), -1);
}

// Takes one model through a chain of writes in which each step relies on the index contents left
// by the one before; reordering the steps changes the expected counts.
TEST(GeoPackage, IndexAndExtentFollowTheGeometryOfEveryWrite)
{
    TempModel m;
    const int64_t a = gpkgAdd(m, gpkgSquare(500000, 5500000, 10));
    const int64_t b = gpkgAdd(m, gpkgSquare(500100, 5500100, 20));
    const int64_t plain = m.add(L"extent only", 7, 7); // no geometry: not indexed, extent kept
    ASSERT_GT(a, 0);
    ASSERT_GT(plain, 0);

    kvon::CityObject t(m.db.get(), m.parcel);
    ASSERT_TRUE(t.queryID(a));
    EXPECT_EQ(t.getExtent().min, Vec2d(500000, 5500000));
    EXPECT_EQ(t.getExtent().max, Vec2d(500010, 5500010));
    GeometryBuffer read;
    ASSERT_TRUE(t.getGeometryBuffer(read));
    EXPECT_EQ(read, gpkgSquare(500000, 5500000, 10));
    ASSERT_TRUE(t.queryID(plain));
    EXPECT_FALSE(t.getGeometryBuffer(read));
    EXPECT_EQ(t.getExtent().min, Vec2d(7, 7));

    auto index = gpkgIndex(m);
    // Three rows exist but only two have geometry, so the row with a bare extent must not be
    // counted.
    ASSERT_EQ(index.size(), 2u);
    // contains() is the stricter check: rounding may enlarge the indexed box but never shrink it,
    // or a spatial query could miss the row.
    EXPECT_TRUE(index[a].contains(BBox2d(Vec2d(500000, 5500000), Vec2d(500010, 5500010))));
    EXPECT_TRUE(gpkgNear(index[b], BBox2d(Vec2d(500100, 5500100), Vec2d(500120, 5500120))));

    // Moved through a raw blob: index and extent follow.
    ASSERT_TRUE(t.queryID(a));
    // Goes round setGeometryBuffer and hands over serialised bytes, so the extent can only come
    // from reading the blob. The square starts at 600000, 5600000 with size 5, which gives the
    // maximum 600005, 5600005 expected below.
    const std::vector<uint8_t> moved = gpkgSquare(600000, 5600000, 5).SaveToDaz(32633);
    t.setGeometry(QByteArray(reinterpret_cast<const char*>(moved.data()), static_cast<int>(moved.size())));
    ASSERT_TRUE(t.update());
    ASSERT_TRUE(t.queryID(a));
    EXPECT_EQ(t.getExtent().max, Vec2d(600005, 5600005));
    EXPECT_TRUE(gpkgNear(gpkgIndex(m)[a], BBox2d(Vec2d(600000, 5600000), Vec2d(600005, 5600005))));

    // A blob that does not read stays out of the index; the extent stays as set.
    t.setGeometry(QByteArray("not a geometry"));
    ASSERT_TRUE(t.update());
    EXPECT_EQ(gpkgIndex(m).count(a), 0u);
    ASSERT_TRUE(t.queryID(a));
    EXPECT_EQ(t.getExtent().max, Vec2d(600005, 5600005));

    // Cleared geometry and removed rows leave the index.
    ASSERT_TRUE(t.queryID(b));
    t.setGeometryBuffer(GeometryBuffer());
    ASSERT_TRUE(t.update());
    // Row a dropped out with its unreadable blob and the extent-only row was never in, so the
    // entry of b was the last one.
    EXPECT_TRUE(gpkgIndex(m).empty());
    const int64_t c = gpkgAdd(m, gpkgSquare(1, 1, 1));
    EXPECT_EQ(gpkgIndex(m).count(c), 1u);
    ASSERT_TRUE(t.removeID(c));
    EXPECT_TRUE(gpkgIndex(m).empty());

    // A point is stored without an envelope (it would only repeat the point)
    // and indexed at its place all the same.
    const int64_t p = gpkgAdd(m, gpkgPoint(500050, 5500060, 7));
    ASSERT_TRUE(t.queryID(p));
    const QByteArray blob = t.getGeometry();
    // 37 bytes in all: the 8-byte GeoPackage header, 5 bytes of WKB for byte order and geometry
    // type, and three 8-byte doubles for x, y and z. An envelope would add its own doubles after
    // the header.
    ASSERT_EQ(blob.size(), 8 + 5 + 24);
    // The flags byte of the header: the lowest bit means little-endian, and the clear envelope
    // bits say that no envelope follows.
    EXPECT_EQ(blob[3], 0x01);
    ASSERT_TRUE(t.getGeometryBuffer(read));
    EXPECT_EQ(read, gpkgPoint(500050, 5500060, 7));
    EXPECT_EQ(t.getExtent().min, Vec2d(500050, 5500060));
    EXPECT_TRUE(gpkgNear(gpkgIndex(m)[p], BBox2d(Vec2d(500050, 5500060), Vec2d(500050, 5500060))));
}

// Uses two commits, one for the insert and one for the move, so that undo can be checked step by
// step: first back to the old place, then back to no row at all.
TEST(GeoPackage, UndoAndRedoKeepTheIndexInStepWithTheRows)
{
    TempModel m;
    const int64_t a = gpkgAdd(m, gpkgSquare(500000, 5500000, 10));
    ASSERT_TRUE(m.db->CommitChanges("Add", 0));
    const auto before = gpkgIndex(m);

    {
        kvon::CityObject t(m.db.get(), m.parcel);
        ASSERT_TRUE(t.queryID(a));
        t.setGeometryBuffer(gpkgSquare(501000, 5501000, 10));
        ASSERT_TRUE(t.update());
    }
    ASSERT_TRUE(m.db->CommitChanges("Move", 0));
    const auto after = gpkgIndex(m);
    // Makes sure the move reached the index; if both boxes were equal, the comparisons after undo
    // and redo would prove nothing.
    ASSERT_NE(after.at(a).min, before.at(a).min);

    kvon::DiffStat diff;
    ASSERT_TRUE(m.db->UndoCommit(diff));
    kvon::CityObject t(m.db.get(), m.parcel);
    GeometryBuffer g;
    ASSERT_TRUE(t.queryID(a));
    ASSERT_TRUE(t.getGeometryBuffer(g));
    EXPECT_EQ(g, gpkgSquare(500000, 5500000, 10));
    // Exact equality works here without a tolerance: the same coordinates round to the same
    // floats, so a restored entry has to match the earlier one.
    EXPECT_EQ(gpkgIndex(m).at(a).min, before.at(a).min);
    EXPECT_EQ(gpkgIndex(m).at(a).max, before.at(a).max);

    ASSERT_TRUE(m.db->RedoCommit(diff));
    EXPECT_EQ(gpkgIndex(m).at(a).min, after.at(a).min);

    // Undo of the insert takes the entry out again.
    ASSERT_TRUE(m.db->UndoCommit(diff));
    ASSERT_TRUE(m.db->UndoCommit(diff));
    EXPECT_TRUE(gpkgIndex(m).empty());
    ASSERT_TRUE(m.db->RedoCommit(diff));
    // Only the insert has been redone; the move is still undone, and one row means one entry.
    EXPECT_EQ(gpkgIndex(m).size(), 1u);
}

// A model as it was before feature geometry: no GeoPackage tables, indexes
// or triggers, rows with extents and some with geometry blobs.
void gpkgMakeOlder(TempModel& m)
{
    // The writer connection is shared with the model, so the store lock is held for the whole
    // conversion.
    std::lock_guard<std::recursive_mutex> lock(m.db->StoreLock());
    const fdo::Database& w = m.db->WriterConnection();
    std::vector<std::string> drops;
    {
        // AND binds tighter than OR, so this picks triggers named rtree... and tables named
        // gpkg.... The index is itself a table named rtree..., which neither half matches, and so
        // it is dropped separately below.
        fdo::Statement st = w.Prepare("SELECT type, name FROM sqlite_master WHERE name LIKE 'rtree%'"
                                      " AND type IN ('trigger') OR (type = 'table' AND name LIKE 'gpkg%')");
        // The statements are collected first and run after this block has closed the query,
        // because SQLite refuses to drop a table while a SELECT is still open on the connection.
        while (st.step())
            drops.push_back("DROP " + QString::fromStdWString(st.text(0)).toUpper().toStdString() + " "
                            + fdo::Expression::QuoteIdentifier(st.text(1)));
    }
    // A failing ASSERT leaves only this helper and the calling test goes on; the test's own
    // NeedsUpgrade check then shows whether the model really looks old.
    for (const std::string& d : drops)
        ASSERT_TRUE(w.Exec(d)) << d;
    ASSERT_TRUE(w.Exec("DROP TABLE \"rtree_Parcel_Geometry\""));
    ASSERT_TRUE(w.Exec("PRAGMA application_id = 0"));
    ASSERT_TRUE(w.Exec("PRAGMA user_version = 0"));
}

// Covers both kinds of old row: one with a geometry blob, which has to enter the rebuilt index,
// and one with only an extent, which has to keep it and stay out.
TEST(GeoPackage, UpgradeOfAnOlderModelBuildsTheIndexAndKeepsExtents)
{
    TempModel m;
    const int64_t withGeometry = gpkgAdd(m, gpkgSquare(500000, 5500000, 10));
    const int64_t extentOnly = m.add(L"old", 100, 200);
    ASSERT_TRUE(m.db->FlushUndoStack());
    gpkgMakeOlder(m);
    ASSERT_TRUE(m.db->SetMetaValue("SchemaVersion", L"14.2.0"));
    // UpgradeModel works on the path, not on the open model, so the model is closed first and the
    // idle pooled connections after it.
    m.db.reset();
    kvon::Database::CloseAllFreeConnections(nullptr);
    ASSERT_TRUE(kvon::DatabaseSchema::NeedsUpgrade(m.path));

    QString error;
    ASSERT_TRUE(GeoPackage::UpgradeModel(m.path, &error)) << error.toStdString();
    EXPECT_FALSE(kvon::DatabaseSchema::NeedsUpgrade(m.path));
    m.reopen();
    EXPECT_EQ(m.db->GetVersion(), kvon::DatabaseSchema::CurrentVersion());
    const auto index = gpkgIndex(m);
    ASSERT_EQ(index.size(), 1u);
    EXPECT_TRUE(gpkgNear(index.at(withGeometry), BBox2d(Vec2d(500000, 5500000), Vec2d(500010, 5500010))));
    kvon::CityObject t(m.db.get(), m.parcel);
    ASSERT_TRUE(t.queryID(extentOnly));
    EXPECT_EQ(t.getExtent().min, Vec2d(100, 200));
    {
        fdo::DbHandle h = m.db->GetPooledConnection();
        fdo::Statement st = h->Prepare("SELECT geometry_type_name, z FROM gpkg_geometry_columns");
        ASSERT_TRUE(st.step());
        // A new class is registered as GEOMETRY, but the upgrade looks at the rows: the only
        // geometry is a polygon with heights, hence POLYGON and z = 1.
        EXPECT_EQ(st.text(0), L"POLYGON");
        EXPECT_EQ(st.int64(1), 1);
    }

    // The triggers work after the upgrade, and a second upgrade changes nothing.
    const int64_t added = gpkgAdd(m, gpkgSquare(0, 0, 1));
    EXPECT_EQ(gpkgIndex(m).size(), 2u);
    m.db.reset();
    kvon::Database::CloseAllFreeConnections(nullptr);
    // The file is already current now. Running the upgrade again must succeed and leave the same
    // two entries, neither duplicated nor lost.
    ASSERT_TRUE(GeoPackage::UpgradeModel(m.path, &error)) << error.toStdString();
    m.reopen();
    EXPECT_EQ(gpkgIndex(m).count(added), 1u);
    EXPECT_EQ(gpkgIndex(m).size(), 2u);
}

} // namespace

namespace {

// Runs a program; its exit code, with what it printed in `out`.
int gpkgRun(const QString& program, const QStringList& args, QString& out)
{
    QProcess p;
    // Error output is merged into the same text, because the callers search it for error lines.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // Waits up to 10 seconds for the start and 120 for the end. Failing either gives -1 and leaves
    // `out` as it was; a crash also gives -1, but with the output filled in.
    if (!p.waitForStarted(10000) || !p.waitForFinished(120000))
        return -1;
    out = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Makes the model look as models did before the geometry columns carried
// their type names and the crash record had rowids.
void gpkgMakeUntyped(const std::wstring& path)
{
    std::wstring error;
    std::unique_ptr<fdo::Database> w = fdo::Database::Open(path, fdo::Database::Open_ReadWrite, &error);
    ASSERT_TRUE(w);
    // The schema version is read in a block of its own so that the query is closed before the
    // schema is edited.
    int64_t cookie = 0;
    {
        fdo::Statement st = w->Prepare("PRAGMA schema_version");
        ASSERT_TRUE(st.step());
        cookie = st.int64(0);
    }
    ASSERT_TRUE(w->Exec("PRAGMA writable_schema = ON"));
    // Edits the stored CREATE TABLE text in place, without touching the rows. The nested replace
    // covers both typed forms: '"Geometry" GEOMETRY' and '"Geometry" POLYGON' each become
    // '"Geometry" BLOB', and text without a match stays as it is.
    ASSERT_TRUE(w->Exec("UPDATE sqlite_master SET sql = replace(replace(sql, '\"Geometry\" POLYGON', '\"Geometry\" BLOB'),"
                        " '\"Geometry\" GEOMETRY', '\"Geometry\" BLOB') WHERE name = 'Parcel'"));
    // A direct edit of sqlite_master does not count as a schema change by itself; raising the
    // version makes connections drop their cached schema and read the edited one.
    ASSERT_TRUE(w->Exec("PRAGMA schema_version = " + std::to_string(cookie + 1)));
    ASSERT_TRUE(w->Exec("PRAGMA writable_schema = OFF"));
    ASSERT_TRUE(w->Exec("DROP TABLE kvon_pending; CREATE TABLE kvon_pending(tbl TEXT NOT NULL, id INTEGER NOT NULL,"
                        " existed INTEGER NOT NULL, before BLOB, PRIMARY KEY(tbl, id)) WITHOUT ROWID"));
}

} // namespace

// GIS tools read a model file as a GeoPackage: the validator finds nothing
// but the file name's extension (model files keep theirs), and a plain copy
// of every table succeeds; an older model gets there through its upgrade.
TEST(GeoPackage, AValidatorAndAPlainCopyAcceptNewAndUpgradedModels)
{
    // The system interpreter comes first, as the GDAL modules are installed for it by the
    // distribution; another python3 found earlier on the PATH may lack them.
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                  : QStringLiteral("python3");
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "upgraded" : "new");
        TempModel m;
        gpkgAdd(m, gpkgSquare(500000, 5500000, 10));
        gpkgAdd(m, gpkgSquare(500020, 5500000, 10));
        gpkgAdd(m, gpkgPoint(500040, 5500005, 3)); // without an envelope
        ASSERT_TRUE(m.db->FlushUndoStack());
        {
            // The block ends the lock before the model it was taken from is reset. The layer
            // information is brought up to date with the two squares and the point while the model
            // is still open.
            std::lock_guard<std::recursive_mutex> lock(m.db->StoreLock());
            ASSERT_TRUE(GeoPackage::UpdateLayerInfo(m.db->WriterConnection(), L"Parcel"));
        }
        m.db.reset();
        kvon::Database::CloseAllFreeConnections(nullptr);
        EXPECT_FALSE(kvon::DatabaseSchema::NeedsUpgrade(m.path));
        if (older) {
            gpkgMakeUntyped(m.path);
            ASSERT_TRUE(kvon::DatabaseSchema::NeedsUpgrade(m.path));
            QString error;
            ASSERT_TRUE(GeoPackage::UpgradeModel(m.path, &error)) << error.toStdString();
            EXPECT_FALSE(kvon::DatabaseSchema::NeedsUpgrade(m.path));
            m.reopen(); // renews the crash record
            EXPECT_EQ(kvon::CityObject(m.db.get(), m.parcel).queryID(1), true);
            m.db.reset();
            kvon::Database::CloseAllFreeConnections(nullptr);
        }
        const QString file = QString::fromStdWString(m.path);
        QString out;
        // With -k the validator carries on after its first finding, so the loop below sees all of
        // them and not just the expected one.
        const int validated = gpkgRun(python, {QStringLiteral("-m"), QStringLiteral("osgeo_utils.samples.validate_gpkg"),
                                               QStringLiteral("-k"), file}, out);
        // Only -1 means that the tool did not run. Other exit codes are accepted, since the file
        // extension alone already counts as a finding; the output lines decide.
        ASSERT_NE(validated, -1) << "the GeoPackage validator (python3-gdal) does not run";
        // A missing Python module ends with an ordinary exit code, so it has to be recognised by
        // its message.
        ASSERT_FALSE(out.contains(QLatin1String("No module named"))) << out.toStdString();
        for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            EXPECT_TRUE(line.startsWith(QLatin1String("Req 3:"))) << line.toStdString();

        const QString copy = m.dir.filePath(QStringLiteral("copy.gpkg"));
        EXPECT_EQ(gpkgRun(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("GPKG"), copy, file}, out), 0)
            << out.toStdString();
        // The text is checked as well as the exit code, as ogr2ogr can report an error for a part
        // of the data and still finish.
        EXPECT_FALSE(out.contains(QLatin1String("ERROR"))) << out.toStdString();
        EXPECT_TRUE(QFileInfo::exists(copy));
    }
}
