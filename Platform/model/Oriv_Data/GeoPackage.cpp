#include <Oriv_Data/GeoPackage.h>

#include <Oriv_Data/DatabaseSchema.h>

#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QRegularExpression>

#include <set>

namespace kvon {

namespace {

const char* kGpkgTablesSql =
    "CREATE TABLE IF NOT EXISTS gpkg_spatial_ref_sys(srs_name TEXT NOT NULL, srs_id INTEGER NOT NULL PRIMARY KEY,"
    " organization TEXT NOT NULL, organization_coordsys_id INTEGER NOT NULL, definition TEXT NOT NULL,"
    " description TEXT);"
    "CREATE TABLE IF NOT EXISTS gpkg_contents(table_name TEXT NOT NULL PRIMARY KEY, data_type TEXT NOT NULL,"
    " identifier TEXT UNIQUE, description TEXT DEFAULT '',"
    " last_change DATETIME NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),"
    " min_x DOUBLE, min_y DOUBLE, max_x DOUBLE, max_y DOUBLE, srs_id INTEGER,"
    " CONSTRAINT fk_gc_r_srs_id FOREIGN KEY (srs_id) REFERENCES gpkg_spatial_ref_sys(srs_id));"
    "CREATE TABLE IF NOT EXISTS gpkg_geometry_columns(table_name TEXT NOT NULL, column_name TEXT NOT NULL,"
    " geometry_type_name TEXT NOT NULL, srs_id INTEGER NOT NULL, z TINYINT NOT NULL, m TINYINT NOT NULL,"
    " CONSTRAINT pk_geom_cols PRIMARY KEY (table_name, column_name),"
    " CONSTRAINT uk_gc_table_name UNIQUE (table_name),"
    " CONSTRAINT fk_gc_tn FOREIGN KEY (table_name) REFERENCES gpkg_contents(table_name),"
    " CONSTRAINT fk_gc_srs FOREIGN KEY (srs_id) REFERENCES gpkg_spatial_ref_sys(srs_id));"
    "CREATE TABLE IF NOT EXISTS gpkg_extensions(table_name TEXT, column_name TEXT, extension_name TEXT NOT NULL,"
    " definition TEXT NOT NULL, scope TEXT NOT NULL,"
    " CONSTRAINT ge_tce UNIQUE (table_name, column_name, extension_name));";

const std::wstring kGpkgGeometryColumn = L"Geometry";

std::string gpkgQ(const std::wstring& name)
{
    return fdo::Expression::QuoteIdentifier(name);
}

std::wstring gpkgWkt(const std::wstring& code)
{
    const std::shared_ptr<SRSCoordSys> cs = SRSCoordSys::Create(code);
    const std::wstring wkt = cs ? cs->GetWKT(1) : std::wstring();
    return wkt.empty() ? std::wstring(L"undefined") : wkt;
}

bool gpkgInsertSrs(const fdo::Database& w, const std::wstring& name, int32_t id, const std::wstring& organization,
                   int32_t orgId, const std::wstring& definition, const std::wstring& description)
{
    return w.Exec("INSERT OR IGNORE INTO gpkg_spatial_ref_sys(srs_name, srs_id, organization,"
                  " organization_coordsys_id, definition, description) VALUES(?, ?, ?, ?, ?, ?)",
                  {fdo::Value(name), fdo::Value(id), fdo::Value(organization), fdo::Value(orgId),
                   fdo::Value(definition), fdo::Value(description)});
}

bool gpkgCreateTables(const fdo::Database& w, const std::wstring& csCode)
{
    bool ok = w.Exec("PRAGMA application_id = " + std::to_string(GeoPackage::ApplicationId))
              && w.Exec("PRAGMA user_version = " + std::to_string(GeoPackage::UserVersion))
              && w.Exec(kGpkgTablesSql)
              && gpkgInsertSrs(w, L"Undefined cartesian SRS", -1, L"NONE", -1, L"undefined",
                               L"undefined cartesian coordinate reference system")
              && gpkgInsertSrs(w, L"Undefined geographic SRS", 0, L"NONE", 0, L"undefined",
                               L"undefined geographic coordinate reference system")
              && gpkgInsertSrs(w, L"WGS 84 geodetic", 4326, L"EPSG", 4326, gpkgWkt(L"EPSG:4326"),
                               L"longitude/latitude coordinates in decimal degrees on the WGS 84 spheroid");
    const int32_t id = GeoPackage::SrsIdForCode(csCode);
    if (ok && id != -1 && id != 0 && id != 4326) {
        const std::shared_ptr<SRSCoordSys> cs = SRSCoordSys::Create(csCode);
        const bool epsg = id != 100000;
        ok = gpkgInsertSrs(w, cs ? cs->GetName() : csCode, id, epsg ? L"EPSG" : L"NONE", epsg ? id : 100000,
                           gpkgWkt(csCode), L"the model's coordinate system");
    }
    return ok;
}

bool gpkgRegisterClass(const fdo::Database& w, const std::wstring& table, int32_t srsId)
{
    const std::string t = gpkgQ(table);
    const std::string rtree = gpkgQ(GeoPackage::RTreeName(table));
    auto trigger = [&](const char* suffix) { return gpkgQ(GeoPackage::RTreeName(table) + L"_" + QString::fromLatin1(suffix).toStdWString()); };
    // The triggers of the GeoPackage R*Tree extension, for the columns ID and Geometry.
    const std::string insertRow = "INSERT OR REPLACE INTO " + rtree
                                  + " VALUES (NEW.\"ID\", ST_MinX(NEW.\"Geometry\"), ST_MaxX(NEW.\"Geometry\"),"
                                    " ST_MinY(NEW.\"Geometry\"), ST_MaxY(NEW.\"Geometry\"));";
    const std::string present = "(NEW.\"Geometry\" NOT NULL AND NOT ST_IsEmpty(NEW.\"Geometry\"))";
    const std::string absent = "(NEW.\"Geometry\" ISNULL OR ST_IsEmpty(NEW.\"Geometry\"))";
    const std::string ddl =
        "CREATE VIRTUAL TABLE IF NOT EXISTS " + rtree + " USING rtree(id, minx, maxx, miny, maxy);"
        "CREATE TRIGGER IF NOT EXISTS " + trigger("insert") + " AFTER INSERT ON " + t + " WHEN " + present
        + " BEGIN " + insertRow + " END;"
        "CREATE TRIGGER IF NOT EXISTS " + trigger("update1") + " AFTER UPDATE OF \"Geometry\" ON " + t
        + " WHEN OLD.\"ID\" = NEW.\"ID\" AND " + present + " BEGIN " + insertRow + " END;"
        "CREATE TRIGGER IF NOT EXISTS " + trigger("update2") + " AFTER UPDATE OF \"Geometry\" ON " + t
        + " WHEN OLD.\"ID\" = NEW.\"ID\" AND " + absent + " BEGIN DELETE FROM " + rtree
        + " WHERE id = OLD.\"ID\"; END;"
        "CREATE TRIGGER IF NOT EXISTS " + trigger("update3") + " AFTER UPDATE ON " + t
        + " WHEN OLD.\"ID\" != NEW.\"ID\" AND " + present + " BEGIN DELETE FROM " + rtree
        + " WHERE id = OLD.\"ID\"; " + insertRow + " END;"
        "CREATE TRIGGER IF NOT EXISTS " + trigger("update4") + " AFTER UPDATE ON " + t
        + " WHEN OLD.\"ID\" != NEW.\"ID\" AND " + absent + " BEGIN DELETE FROM " + rtree
        + " WHERE id IN (OLD.\"ID\", NEW.\"ID\"); END;"
        "CREATE TRIGGER IF NOT EXISTS " + trigger("delete") + " AFTER DELETE ON " + t
        + " WHEN OLD.\"Geometry\" NOT NULL BEGIN DELETE FROM " + rtree + " WHERE id = OLD.\"ID\"; END;";
    return w.Exec("INSERT OR IGNORE INTO gpkg_contents(table_name, data_type, identifier, description, srs_id)"
                  " VALUES(?, 'features', ?, '', ?)",
                  {fdo::Value(table), fdo::Value(table), fdo::Value(srsId)})
           && w.Exec("INSERT OR IGNORE INTO gpkg_geometry_columns(table_name, column_name, geometry_type_name,"
                     " srs_id, z, m) VALUES(?, ?, 'GEOMETRY', ?, 2, 0)",
                     {fdo::Value(table), fdo::Value(kGpkgGeometryColumn), fdo::Value(srsId)})
           && w.Exec("INSERT OR IGNORE INTO gpkg_extensions(table_name, column_name, extension_name, definition,"
                     " scope) VALUES(?, ?, 'gpkg_rtree_index', 'http://www.geopackage.org/spec120/#extension_rtree',"
                     " 'write-only')",
                     {fdo::Value(table), fdo::Value(kGpkgGeometryColumn)})
           && w.Exec(ddl);
}

const char* gpkgTypeName(GeometryBuffer::GeometryType type)
{
    switch (type) {
    case GeometryBuffer::GT_Point: return "POINT";
    case GeometryBuffer::GT_LineString: return "LINESTRING";
    case GeometryBuffer::GT_Polygon: return "POLYGON";
    case GeometryBuffer::GT_MultiPoint: return "MULTIPOINT";
    case GeometryBuffer::GT_MultiLineString: return "MULTILINESTRING";
    case GeometryBuffer::GT_MultiPolygon: return "MULTIPOLYGON";
    case GeometryBuffer::GT_MultiGeometry: return "GEOMETRYCOLLECTION";
    default: return "GEOMETRY";
    }
}

// Declares the class table's geometry column with the layer's type name, as
// GeoPackage readers require. SQLite cannot alter a column's type; the
// declaration is text in the schema, and a type name only sets the column's
// affinity, which leaves blobs as they are: so the text is rewritten in place,
// and the schema cookie bumped so every connection reads it again.
bool gpkgDeclareGeometryType(const fdo::Database& w, const std::wstring& table, const std::string& type)
{
    std::wstring sql;
    {
        fdo::Statement st = w.Prepare("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?");
        if (!st.bind(1, fdo::Value(table)) || !st.step())
            return false;
        sql = st.text(0);
    }
    static const QRegularExpression column(QStringLiteral("([(,]\\s*\"Geometry\"\\s+)([A-Za-z]+)"));
    const QString text = QString::fromStdWString(sql);
    const QRegularExpressionMatch m = column.match(text);
    if (!m.hasMatch())
        return false;
    if (m.captured(2).compare(QString::fromStdString(type), Qt::CaseInsensitive) == 0)
        return true;
    QString declared = text;
    declared.replace(m.capturedStart(2), m.capturedLength(2), QString::fromStdString(type));
    int64_t cookie = 0;
    {
        fdo::Statement st = w.Prepare("PRAGMA schema_version");
        if (!st.step())
            return false;
        cookie = st.int64(0);
    }
    const bool ok = w.Exec("PRAGMA writable_schema = ON")
                    && w.Exec("UPDATE sqlite_master SET sql = ? WHERE type = 'table' AND name = ?",
                              {fdo::Value(declared.toStdWString()), fdo::Value(table)})
                    && w.Exec("PRAGMA schema_version = " + std::to_string(cookie + 1));
    w.Exec("PRAGMA writable_schema = OFF");
    return ok;
}

} // namespace

int32_t GeoPackage::SrsIdForCode(const std::wstring& csCode)
{
    const QString code = QString::fromStdWString(csCode).trimmed();
    if (code.compare(QLatin1String("LL84"), Qt::CaseInsensitive) == 0)
        return 4326;
    static const QRegularExpression epsg(QStringLiteral("^(?:EPSG:)?(\\d{1,9})$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = epsg.match(code);
    if (m.hasMatch())
        return m.captured(1).toInt();
    const std::shared_ptr<SRSCoordSys> cs = SRSCoordSys::Create(csCode);
    if (!cs || cs->IsArbitrary())
        return -1;
    const QRegularExpressionMatch named = epsg.match(QString::fromStdWString(cs->GetCode()));
    return named.hasMatch() ? named.captured(1).toInt() : 100000;
}

bool GeoPackage::CreateTables(const fdo::Database& w, const std::wstring& csCode)
{
    return gpkgCreateTables(w, csCode);
}

bool GeoPackage::HasTables(const fdo::Database& db)
{
    return db.HasTable(L"gpkg_contents") && db.HasTable(L"gpkg_geometry_columns")
           && db.HasTable(L"gpkg_spatial_ref_sys");
}

bool GeoPackage::AddClass(const fdo::Database& w, const std::wstring& table, const std::wstring& csCode)
{
    if (!HasTables(w))
        return true;
    return gpkgRegisterClass(w, table, SrsIdForCode(csCode));
}

std::wstring GeoPackage::RTreeName(const std::wstring& table)
{
    return L"rtree_" + table + L"_" + kGpkgGeometryColumn;
}

bool GeoPackage::DescribeSpatialIndex(const fdo::Database& db, fdo::TableDef& def)
{
    DescribeSpatialIndex(def, HasRTree(db, def.Name()));
    return true;
}

void GeoPackage::DescribeSpatialIndex(fdo::TableDef& def, bool hasRTree)
{
    if (hasRTree)
        def.SetSpatialIndex(kGpkgGeometryColumn, RTreeName(def.Name()));
}

bool GeoPackage::HasRTree(const fdo::Database& db, const std::wstring& table)
{
    fdo::Statement st = db.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    return st.bind(1, fdo::Value(RTreeName(table))) && st.step();
}

int32_t GeoPackage::SrsIdOfTable(const fdo::Database& db, const std::wstring& table, int32_t fallback)
{
    if (!db.HasTable(L"gpkg_geometry_columns"))
        return fallback;
    fdo::Statement st = db.Prepare("SELECT srs_id FROM gpkg_geometry_columns WHERE table_name = ?");
    if (!st.bind(1, fdo::Value(table)) || !st.step())
        return fallback;
    return static_cast<int32_t>(st.int64(0));
}

bool GeoPackage::UpdateLayerInfo(const fdo::Database& w, const std::wstring& table)
{
    std::set<int> types;
    bool allZ = true, anyZ = false, anyM = false, any = false;
    {
        fdo::Statement st = w.Prepare("SELECT \"Geometry\" FROM " + gpkgQ(table) + " WHERE \"Geometry\" NOT NULL");
        GeometryBuffer g;
        while (st.step()) {
            const QByteArray blob = st.value(0).AsBlob();
            if (!g.LoadFromDaz(blob.constData(), static_cast<size_t>(blob.size())))
                continue;
            any = true;
            types.insert(g.geom_type());
            allZ = allZ && g.Is3D();
            anyZ = anyZ || g.Is3D();
            anyM = anyM || (g.dimensionality() & GeometryBuffer::Dim_XYM) != 0;
        }
        if (st.failed())
            return false;
    }
    const std::string type = types.size() == 1 ? gpkgTypeName(static_cast<GeometryBuffer::GeometryType>(*types.begin()))
                                               : "GEOMETRY";
    const int z = !any ? 2 : allZ ? 1 : anyZ ? 2 : 0;
    return gpkgDeclareGeometryType(w, table, type)
           && w.Exec("UPDATE gpkg_geometry_columns SET geometry_type_name = ?, z = ?, m = ? WHERE table_name = ?",
                  {fdo::Value(type), fdo::Value(z), fdo::Value(anyM ? 2 : 0), fdo::Value(table)})
           && w.Exec("UPDATE gpkg_contents SET last_change = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE table_name = ?",
                     {fdo::Value(table)});
}

bool GeoPackage::GeometryColumnsDeclared(const fdo::Database& db)
{
    // A model made before the columns carried their type names declares them BLOB.
    fdo::Statement st = db.Prepare("SELECT 1 FROM gpkg_geometry_columns g, pragma_table_info(g.table_name) p"
                                   " WHERE p.name = g.column_name AND upper(p.type) <> upper(g.geometry_type_name)"
                                   " LIMIT 1");
    return st.isValid() && !st.step() && !st.failed();
}

bool GeoPackage::UpgradeModel(const std::wstring& dbPath, QString* error)
{
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        KVON_LOG(Log::Error, "Cannot upgrade " << QString::fromStdWString(dbPath) << ": " << text);
        return false;
    };
    std::wstring openError;
    std::unique_ptr<fdo::Database> w = fdo::Database::Open(dbPath, fdo::Database::Open_ReadWrite, &openError);
    if (!w)
        return fail(QString::fromStdWString(openError));
    if (!w->Exec("BEGIN IMMEDIATE"))
        return fail(QString::fromStdWString(w->LastError()));
    auto rollback = [&](const QString& what) {
        const QString why = what + QStringLiteral(": ") + QString::fromStdWString(w->LastError());
        w->Exec("ROLLBACK");
        return fail(why);
    };

    std::wstring csCode;
    {
        fdo::Statement st = w->Prepare("SELECT value FROM kvon_meta WHERE key = 'CoordinateSystem'");
        if (st.step())
            csCode = st.text(0);
    }
    std::vector<std::wstring> tables;
    {
        fdo::Statement st = w->Prepare("SELECT name FROM kvon_class ORDER BY class_id");
        if (!st.isValid())
            return rollback(QStringLiteral("no class catalogue"));
        while (st.step())
            tables.push_back(st.text(0));
    }
    if (!gpkgCreateTables(*w, csCode))
        return rollback(QStringLiteral("the GeoPackage tables"));
    const int32_t srsId = SrsIdForCode(csCode);
    for (const std::wstring& table : tables) {
        const std::string rtree = gpkgQ(RTreeName(table));
        // The index is derived: built again from the rows.
        const bool ok = gpkgRegisterClass(*w, table, srsId) && w->Exec("DELETE FROM " + rtree)
                        && w->Exec("INSERT INTO " + rtree
                                   + " SELECT \"ID\", ST_MinX(\"Geometry\"), ST_MaxX(\"Geometry\"),"
                                     " ST_MinY(\"Geometry\"), ST_MaxY(\"Geometry\") FROM "
                                   + gpkgQ(table) + " WHERE \"Geometry\" NOT NULL AND NOT ST_IsEmpty(\"Geometry\")")
                        && UpdateLayerInfo(*w, table);
        if (!ok)
            return rollback(QStringLiteral("the layer %1").arg(QString::fromStdWString(table)));
    }
    DbVersion version;
    {
        fdo::Statement st = w->Prepare("SELECT value FROM kvon_meta WHERE key = 'SchemaVersion'");
        if (st.step())
            DbVersion::fromString(QString::fromStdWString(st.text(0)).toStdString(), version);
    }
    if (version < DatabaseSchema::CurrentVersion()
        && !w->Exec("UPDATE kvon_meta SET value = ? WHERE key = 'SchemaVersion'",
                    {fdo::Value(DatabaseSchema::CurrentVersion().toString())}))
        return rollback(QStringLiteral("the schema version"));
    if (!w->Exec("COMMIT"))
        return rollback(QStringLiteral("commit"));
    return true;
}

} // namespace kvon
