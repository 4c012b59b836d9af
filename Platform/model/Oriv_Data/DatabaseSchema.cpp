#include <Oriv_Data/DatabaseSchema.h>

#include <Oriv_Data/GeoPackage.h>

#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/ModelPaths.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace kvon {

std::wstring DatabaseSchema::FilesPath(const std::wstring& dbPath)
{
    const QFileInfo fi(QString::fromStdWString(dbPath));
    QString name = fi.fileName();
    if (name.endsWith(QLatin1String(".sqlite"), Qt::CaseInsensitive))
        name.chop(7);
    return (QDir::cleanPath(fi.absolutePath()) + QLatin1Char('/') + name + QLatin1String(".files/")).toStdWString();
}

std::wstring DatabaseSchema::UnverPath(const std::wstring& filesPath)
{
    std::wstring out = filesPath;
    if (!out.empty() && out.back() != L'/')
        out += L'/';
    return out + UNVER_PATH;
}

std::wstring DatabaseSchema::ModelLibraryPath(const std::wstring& filesPath)
{
    std::wstring out = filesPath;
    if (!out.empty() && out.back() != L'/')
        out += L'/';
    return out + UNVER_CONTENT_PATH;
}

DbVersion DatabaseSchema::CurrentVersion()
{
    return DbVersion(15, 0, 0);
}

namespace {

// Checks leave no trace: no side files beside a model nobody has open (a
// model in a folder that cannot be written is checked all the same).
std::unique_ptr<fdo::Database> schemaOpenReadOnly(const std::wstring& dbPath)
{
    if (!QFileInfo(QString::fromStdWString(dbPath)).isFile())
        return nullptr;
    return fdo::Database::Open(dbPath, fdo::Database::Open_ReadOnly | fdo::Database::Open_NoSideFiles, nullptr);
}

bool schemaReadMeta(const fdo::Database& db, const char* key, std::wstring& out)
{
    fdo::Statement st = db.Prepare("SELECT value FROM kvon_meta WHERE key = ?");
    if (!st.isValid() || !st.bind(1, fdo::Value(key)) || !st.step())
        return false;
    out = st.text(0);
    return true;
}

} // namespace

bool DatabaseSchema::GetDBSchemaVersion(const std::wstring& dbPath, DbVersion& out)
{
    auto db = schemaOpenReadOnly(dbPath);
    std::wstring text;
    return db && schemaReadMeta(*db, "SchemaVersion", text)
           && DbVersion::fromString(QString::fromStdWString(text).toStdString(), out);
}

int DatabaseSchema::ValidateModel(const std::wstring& dbPath, std::wstring* details, UnreadableReason* reason)
{
    const auto db = schemaOpenReadOnly(dbPath);
    if (!db) {
        if (reason)
            *reason = CannotOpen;
        if (details)
            *details = QStringLiteral("Cannot open %1").arg(QString::fromStdWString(dbPath)).toStdWString();
        return Unreadable;
    }
    return ValidateModel(*db, dbPath, details, reason);
}

int DatabaseSchema::ValidateModel(const fdo::Database& connection, const std::wstring& dbPath, std::wstring* details,
                                  UnreadableReason* reason)
{
    auto result = [&](int code, const QString& text) {
        if (details)
            *details = text.toStdWString();
        return code;
    };
    auto unreadable = [&](UnreadableReason why, const QString& text) {
        if (reason)
            *reason = why;
        return result(Unreadable, text);
    };
    const QString path = QString::fromStdWString(dbPath);
    const fdo::Database* db = &connection;
    {
        // A file that is not SQLite fails here, not at open; so does one
        // whose schema pages are damaged.
        fdo::Statement st = db->Prepare("SELECT COUNT(*) FROM sqlite_master");
        if (!st.isValid() || !st.step()) {
            if ((sqlite3_errcode(db->Handle()) & 0xff) == SQLITE_CORRUPT)
                return unreadable(Damaged, QStringLiteral("%1 is damaged: %2")
                                               .arg(path, QString::fromStdWString(db->LastError())));
            return unreadable(NotAModel, QStringLiteral("%1 is not a model database").arg(path));
        }
    }
    if (!db->HasTable(L"kvon_meta") || !db->HasTable(L"kvon_class"))
        return unreadable(NotAModel, QStringLiteral("%1 is not a model database").arg(path));

    std::wstring text;
    DbVersion version;
    if (!schemaReadMeta(*db, "SchemaVersion", text)
        || !DbVersion::fromString(QString::fromStdWString(text).toStdString(), version))
        return result(UnknownVersion, QStringLiteral("Unknown schema version"));
    if (version > CurrentVersion())
        return result(NewerVersion, QStringLiteral("Schema version %1 is newer than %2")
                                        .arg(QString::fromStdString(version.toString()),
                                             QString::fromStdString(CurrentVersion().toString())));

    std::wstring cs;
    schemaReadMeta(*db, "CoordinateSystem", cs);
    const std::shared_ptr<SRSCoordSys> sys = SRSCoordSys::Create(cs);
    if (!sys || sys->IsArbitrary())
        return result(BadCoordinateSystem,
                      QStringLiteral("Coordinate system '%1' is not geolocated").arg(QString::fromStdWString(cs)));

    const QString files = QString::fromStdWString(FilesPath(dbPath));
    const QFileInfo filesInfo(QDir::cleanPath(files)); // "x/" of a file would read as missing
    // A link would have the side files read and written wherever it points,
    // and the undo journal take in every file there.
    if (filesInfo.isSymLink())
        return result(DamagedSupportFiles, QStringLiteral("%1 is a link, not a folder").arg(files));
    if (filesInfo.exists() && !filesInfo.isDir())
        return result(DamagedSupportFiles, QStringLiteral("%1 is not a folder").arg(files));
    // ModelSettings.json does not decide: every value in it has a default,
    // so opening sets a damaged one aside and goes on with the defaults.
    return result(Valid, QString());
}

bool DatabaseSchema::NeedsUpgrade(const std::wstring& dbPath)
{
    DbVersion v;
    if (!GetDBSchemaVersion(dbPath, v))
        return false;
    if (v < CurrentVersion())
        return true;
    // A model made before feature geometry had its GeoPackage tables, or
    // before its geometry columns were declared with their types.
    auto db = schemaOpenReadOnly(dbPath);
    return db && (!GeoPackage::HasTables(*db) || !GeoPackage::GeometryColumnsDeclared(*db));
}

bool DatabaseSchema::CreateFeatureIndices(const fdo::Database& connection, const fdo::DatabaseDef& schema)
{
    bool ok = true;
    for (int t = 0; t < schema.Count(); ++t) {
        const fdo::TableDef& def = schema[t];
        for (const fdo::ColumnDef& column : def.Columns()) {
            if (!column.Lookup)
                continue;
            const std::wstring index = L"kvon_lookup_" + def.Name() + L"_" + column.Name;
            const std::string sql = "CREATE INDEX IF NOT EXISTS " + fdo::Expression::QuoteIdentifier(index)
                                    + " ON " + fdo::Expression::QuoteIdentifier(def.Name()) + '('
                                    + fdo::Expression::QuoteIdentifier(column.Name) + ')';
            ok = connection.Exec(sql) && ok;
        }
    }
    return ok;
}

} // namespace kvon
