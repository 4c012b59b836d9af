/*
 * Keeps a data source of the model as one row of kvon_datasource and ties the features imported
 * from it to that row by its guid. Plain settings have columns of their own; the coordinate
 * system, link, tooltip and placement travel as JSON in the mapping column, which readRow takes as
 * text, applyStoredMapping unpacks and save merges and writes back. The model is reached through a
 * weak link, so methods that need the database have to cope with none. Stores, imports and
 * removals hold the database's store lock and write through its writer connection. An import of a
 * file row copies the files first, then changes record and row in one transaction, and takes the
 * copies away if that fails.
 */
#include "DataImportConfig.h"

#include "CoreModel.h"
#include "DataImportTransaction.h"
#include "DataProviderRegistry.h"
#include "FdoServerDataProvider.h"
#include "IDataProvider.h"
#include "SelectionSet.h"

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/ServerConnection.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QDir>
#include <QFileInfo>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <initializer_list>
#include <mutex>

namespace kvon {
namespace api {

namespace {

// Creates the record table on the first store: models made before data
// sources were kept have none. Under the store lock, on the writer.
bool dataImportEnsureTable(Database& db)
{
    // A table that already exists is left as it is, so one without the mapping column does not
    // gain it here; UpgradeRecordTable adds it. The journal tables are watched on each call, also
    // when nothing was created.
    return db.WriterConnection().Exec("CREATE TABLE IF NOT EXISTS kvon_datasource("
                                      "id INTEGER PRIMARY KEY AUTOINCREMENT,"
                                      " guid TEXT NOT NULL UNIQUE,"
                                      " name TEXT NOT NULL DEFAULT '',"
                                      " description TEXT NOT NULL DEFAULT '',"
                                      " source TEXT NOT NULL DEFAULT '',"
                                      " target_class TEXT NOT NULL DEFAULT '',"
                                      " render_priority INTEGER NOT NULL DEFAULT 0,"
                                      " visible INTEGER NOT NULL DEFAULT 1,"
                                      " imported INTEGER NOT NULL DEFAULT 0,"
                                      " mapping TEXT NOT NULL DEFAULT '')")
           && db.WatchJournalTables();
}

// Shared by writeMapping and readMapping. These names are stored in models: with a changed one,
// the values kept under the old name are no longer found.
const char kDataImportSrcCSKey[] = "srcCS";
const char kDataImportPlacementKey[] = "placement";
const char kDataImportDateKey[] = "dateOfImport";

QJsonArray dataImportNumbers(std::initializer_list<double> values)
{
    QJsonArray array;
    for (const double value : values)
        array.append(value);
    return array;
}

// The numbers of `key`, as many as `out` takes; false, nothing read, for
// another count or a value that is no number.
bool dataImportReadNumbers(const QJsonObject& object, const char* key, std::initializer_list<double*> out)
{
    // A missing key or a value that is no array reads as an empty array, so the count test turns
    // it down too.
    const QJsonArray array = object.value(QLatin1String(key)).toArray();
    if (array.size() != int(out.size()))
        return false;
    // All values are tested before the first is written: [1, "x", 3] leaves the three outputs as
    // they were instead of half changed.
    for (const QJsonValue& value : array)
        if (!value.isDouble())
            return false;
    int i = 0;
    for (double* value : out)
        *value = array.at(i++).toDouble();
    return true;
}

// A class that can name a copied source file: its rows keep the file and
// the data source.
bool dataImportHoldsFileRows(const Database& db, const std::wstring& className)
{
    // An unknown class gives -1 and so no table definition, which counts as not fitting.
    const ClassID id = db.GetClassID(className);
    const std::shared_ptr<const fdo::TableDef> def = id == -1 ? nullptr : db.GetTableDef(id);
    return def && def->IndexOf(CityObject::_Uri()) >= 0 && def->IndexOf(CityObject::_DataSourceID()) >= 0;
}

QJsonObject dataImportParseMapping(const std::wstring& text)
{
    // Text that is empty or no JSON object gives an empty object, not an error: readMapping then
    // falls back to its defaults and save starts a new mapping.
    return QJsonDocument::fromJson(QString::fromStdWString(text).toUtf8()).object();
}

} // namespace

DataImportConfig::DataImportConfig(CoreModel* model)
{
    // Without a model the link stays empty, and coreModel and database return null.
    if (model)
        m_model = model->m_recordLink;
}

DataImportConfig::~DataImportConfig() = default;

CoreModel* DataImportConfig::coreModel() const
{
    // The lock lasts for this call alone; the pointer returned does not keep the model alive, so
    // it should not be stored.
    const std::shared_ptr<CoreModel*> model = m_model.lock();
    return model ? *model : nullptr;
}

Database* DataImportConfig::database() const
{
    const std::shared_ptr<CoreModel*> model = m_model.lock();
    return model ? (*model)->Db() : nullptr;
}

// The connection string reads "File=<path>", with ";DataStore=<name>" after it for one store
// inside the file. The result holds one path at most, and none for a source that is no file.
std::vector<std::wstring> DataImportConfig::sourceFiles() const
{
    static const std::wstring fileKey = L"File=";
    if (connectionString.compare(0, fileKey.size(), fileKey) != 0)
        return {};
    // The last separator: a path may hold ';'.
    const size_t store = connectionString.rfind(L";DataStore=");
    // For "File=a.gdb;DataStore=x" the separator is at 10 and the key is 5 long, so 5 characters
    // are taken: "a.gdb". Without a store the rest of the string is the path.
    std::wstring path = connectionString.substr(
        fileKey.size(), store == std::wstring::npos ? std::wstring::npos : store - fileKey.size());
    if (path.empty())
        return {};
    return {path};
}

void DataImportConfig::getSourceFiles(const std::function<void(const wchar_t*)>& sink) const
{
    if (!sink)
        return;
    // The text belongs to a temporary list that ends with the loop; a sink that needs it longer
    // must copy it.
    for (const std::wstring& path : sourceFiles())
        sink(path.c_str());
}

// Empty when the connection names a data store, as the source is then a part of the file and not
// the whole of it.
std::wstring DataImportConfig::wholeSourceFile() const
{
    if (connectionString.find(L";DataStore=") != std::wstring::npos)
        return std::wstring();
    const std::vector<std::wstring> files = sourceFiles();
    return files.empty() ? std::wstring() : files.front();
}

// Points the record at another file and keeps the data store: "File=a.gdb;DataStore=x" with
// "b.gdb" becomes "File=b.gdb;DataStore=x".
bool DataImportConfig::setSourceFiles(const std::vector<std::wstring>& paths)
{
    const std::vector<std::wstring> current = sourceFiles();
    // As sourceFiles gives one path at most, this accepts exactly one new path, not empty, and
    // refuses a source that is no file.
    if (paths.size() != current.size() || paths.empty() || paths.front().empty())
        return false;
    const size_t store = connectionString.rfind(L";DataStore=");
    const std::wstring rest = store == std::wstring::npos ? std::wstring() : connectionString.substr(store);
    connectionString = L"File=" + paths.front() + rest;
    // sourcePath follows when it named the same file; one that differs is kept. The old path was
    // read above, before connectionString changed.
    if (sourcePath == current.front())
        sourcePath = paths.front();
    return true;
}

// A source without files, such as a server, counts as available: there is no file to miss, and no
// connection is tried here.
bool DataImportConfig::sourceAvailable() const
{
    for (const std::wstring& path : sourceFiles())
        if (!File::Exists(path))
            return false;
    return true;
}

// Answers that no credentials are needed and leaves the argument untouched.
bool DataImportConfig::needsConnectionCredentials(std::wstring&) const
{
    return false;
}

// Reports success without using the arguments or writing to the output string.
bool DataImportConfig::setConnectionCredentials(const std::wstring&, const std::wstring&, std::wstring*,
                                                ServerWorker*)
{
    return true;
}

void DataImportConfig::initializeForUI(ServerWorker*) {}

// Names the classes features can be imported into, until the sink returns false. Nothing is named
// while no model is open.
void DataImportConfig::potentialTargetClasses(const std::function<bool(const wchar_t*)>& sink) const
{
    const Database* db = database();
    if (!db || !sink)
        return;
    for (const ClassID id : db->GetAllClassIDs()) {
        // Image, overlay and point-cloud classes name files, they take no features;
        // junctions are made by the road topology from the roads, bridges
        // and tunnels with their parts by the structure generator, drainage
        // basins from a sketch with their design values.
        const ClassType type = db->GetClassType(id);
        if (type == ClassType_TerrainTexture || type == ClassType_PlatformPointCloud
            || type == ClassType_PlatformTerrainOverlay || type == ClassType_PlatformModel3D
            || type == ClassType_Intersection || type == ClassType_IntersectionRegion
            || type == ClassType_DrainageBasin
            || Bridge::IsComponentClassType(type, false) || Tunnel::IsComponentClassType(type, false))
            continue;
        // Without the data source column a row could not carry the record's guid, and queryExtent,
        // addFeaturesTo and the removals could not find it again.
        const std::shared_ptr<const fdo::TableDef> def = db->GetTableDef(id);
        if (!def || def->IndexOf(CityObject::_DataSourceID()) < 0)
            continue;
        if (!sink(db->GetDBClassName(id).c_str()))
            return;
    }
}

// Narrows the classes of one type to those whose rows can hold both the file and the data source,
// the same test chooseFileRowTarget applies.
void DataImportConfig::fileRowTargetClasses(int type, const std::function<bool(const wchar_t*)>& sink) const
{
    const Database* db = database();
    if (!db || !sink)
        return;
    for (const ClassID id : db->GetClassIDs(type))
        if (dataImportHoldsFileRows(*db, db->GetDBClassName(id)) && !sink(db->GetDBClassName(id).c_str()))
            return;
}

// Goes from the specific to the general: feature server, database server, then the file's
// extension. Both server tests require that the connection names no file.
std::string DataImportConfig::sourceTypeName() const
{
    const std::vector<std::wstring> files = sourceFiles();
    // 14 is the length of "FeatureServer=", so this compares the prefix alone; the two must change
    // together.
    if (files.empty() && connectionString.compare(0, 14, L"FeatureServer=") == 0)
        return "Web Feature Service";
    fdo::ServerConnection server;
    if (files.empty() && fdo::ServerConnection::FromSource(connectionString, server)
        && fdo::ServerConnection::IsServerProvider(server.provider))
        return QString::fromStdWString(FdoServerDataProvider::FriendlyName(server.provider)).toStdString();
    if (files.empty())
        return "Unknown";
    std::wstring name;
    // The callback asks for more while the name is empty, so the first provider with a name for
    // this extension decides.
    DataProviderRegistry::Instance().Enumerate(File::GetExtensionName(files.front(), true),
                                               [&name](const std::shared_ptr<IDataProvider>& provider) {
                                                   name = provider->getFriendlyName();
                                                   return name.empty();
                                               });
    // An extension no provider gives a name for still has a readable answer.
    return name.empty() ? std::string("File") : QString::fromStdWString(name).toStdString();
}

// Covers the features in the model, not the source's own extent. It is empty for a record that has
// no guid yet or no valid target class.
BBox2d DataImportConfig::queryExtent() const
{
    const Database* db = database();
    if (!db || m_guid.empty() || targetClassName.empty())
        return {};
    CityObject table(db, targetClassName);
    if (!table.isValid())
        return {};
    return table.queryExtent(CityObject::CreateFilterByDataSourceID(m_guid));
}

// Columns are read by position, so the query must select them in the table's order: id, guid,
// name, description, source, target class, priority, visible, imported, mapping.
void DataImportConfig::readRow(const fdo::Statement& row)
{
    m_id = row.int64(0);
    m_guid = row.text(1);
    name = row.text(2);
    description = row.text(3);
    connectionString = row.text(4);
    targetClassName = row.text(5);
    renderPriority = row.int64(6);
    visible = row.int64(7) != 0;
    m_imported = row.int64(8) != 0;
    // Kept as text and not parsed here: the members it describes stay as they are until
    // applyStoredMapping runs.
    m_storedMapping = row.text(9);
}

// Call after readRow, which supplies the text.
void DataImportConfig::applyStoredMapping()
{
    readMapping(dataImportParseMapping(m_storedMapping));
}

// Changes the object in place instead of building a new one, because save passes in the stored
// mapping and keys not handled here must survive.
void DataImportConfig::writeMapping(QJsonObject& mapping) const
{
    // The object may still hold the system stored before, so an unset one has to be removed;
    // otherwise it would come back on the next load.
    if (srcCS)
        mapping.insert(QLatin1String(kDataImportSrcCSKey), QString::fromStdWString(srcCS->GetCode(true)));
    else
        mapping.remove(QLatin1String(kDataImportSrcCSKey));
    mapping.insert(QStringLiteral("link"), QString::fromStdWString(link));
    mapping.insert(QStringLiteral("toolTip"), QString::fromStdWString(toolTip));
    mapping.insert(QStringLiteral("proximity"), proximity);
    if (m_dateOfImport.empty())
        mapping.remove(QLatin1String(kDataImportDateKey));
    else
        mapping.insert(QLatin1String(kDataImportDateKey), QString::fromStdWString(m_dateOfImport));
    // Where the user placed it stays with it until the import.
    if (getGeoLocationCapabilities() == 0) {
        // A source that cannot be placed must not keep a placement stored earlier.
        mapping.remove(QLatin1String(kDataImportPlacementKey));
        return;
    }
    QJsonObject placement;
    placement.insert(QStringLiteral("coordinateSystem"), QString::fromStdWString(coordinateSystem));
    placement.insert(QStringLiteral("anchor"), int(anchorType));
    // The arrays carry no names, so the order of the numbers here and in readMapping must stay the
    // same.
    placement.insert(QStringLiteral("position"), dataImportNumbers({position.x, position.y, position.z}));
    placement.insert(QStringLiteral("offset"), dataImportNumbers({translationX, translationY, verticalOffset}));
    placement.insert(QStringLiteral("rotation"), dataImportNumbers({rotationX, rotationY, rotationZ}));
    placement.insert(QStringLiteral("scale"), dataImportNumbers({scaleX, scaleY, scaleZ}));
    placement.insert(QStringLiteral("placed"), placed);
    mapping.insert(QLatin1String(kDataImportPlacementKey), placement);
}

// The counterpart of writeMapping. Missing texts become empty and a missing proximity 0, while a
// missing placement leaves the placement members as they are.
void DataImportConfig::readMapping(const QJsonObject& mapping)
{
    srcCS = SRSCoordSys::Create(mapping.value(QLatin1String(kDataImportSrcCSKey)).toString().toStdWString());
    link = mapping.value(QStringLiteral("link")).toString().toStdWString();
    toolTip = mapping.value(QStringLiteral("toolTip")).toString().toStdWString();
    proximity = mapping.value(QStringLiteral("proximity")).toDouble(0.0);
    m_dateOfImport = mapping.value(QLatin1String(kDataImportDateKey)).toString().toStdWString();
    const QJsonValue stored = mapping.value(QLatin1String(kDataImportPlacementKey));
    if (!stored.isObject())
        return;
    const QJsonObject placement = stored.toObject();
    coordinateSystem = placement.value(QStringLiteral("coordinateSystem")).toString().toStdWString();
    // A negative number is raised to 0 before the cast; -1 would otherwise turn into the largest
    // unsigned value.
    anchorType = unsigned(std::max(0, placement.value(QStringLiteral("anchor")).toInt(0)));
    // Each group stands alone: one with a wrong count or a value that is no number keeps its
    // present values, and the others are still read. That is why the results are not used.
    dataImportReadNumbers(placement, "position", {&position.x, &position.y, &position.z});
    dataImportReadNumbers(placement, "offset", {&translationX, &translationY, &verticalOffset});
    dataImportReadNumbers(placement, "rotation", {&rotationX, &rotationY, &rotationZ});
    dataImportReadNumbers(placement, "scale", {&scaleX, &scaleY, &scaleZ});
    placed = placement.value(QStringLiteral("placed")).toBool(false);
}

// False also when the table itself is missing, so callers ask HasTable first to tell the two cases
// apart.
bool DataImportConfig::hasMappingColumn(const fdo::Database& connection)
{
    fdo::Statement st = connection.Prepare("SELECT 1 FROM pragma_table_info('kvon_datasource') WHERE name = 'mapping'");
    return st.step();
}

// Looks without changing the model: the file is opened read-only and without side files. One that
// cannot be opened is reported as needing no upgrade.
bool DataImportConfig::RecordTableNeedsUpgrade(const std::wstring& dbPath)
{
    const std::unique_ptr<fdo::Database> db =
        fdo::Database::Open(dbPath, fdo::Database::Open_ReadOnly | fdo::Database::Open_NoSideFiles, nullptr);
    return db && db->HasTable(L"kvon_datasource") && !hasMappingColumn(*db);
}

// Can be called repeatedly: a model without the table, or with the column already there, succeeds
// unchanged. A missing table is made complete by the first store.
bool DataImportConfig::UpgradeRecordTable(const std::wstring& dbPath, QString* error)
{
    std::wstring why;
    const std::unique_ptr<fdo::Database> db = fdo::Database::Open(dbPath, fdo::Database::Open_ReadWrite, &why);
    // The tests run from left to right, so the column is added when the table exists and lacks it.
    // SQLite needs the default for a NOT NULL column added to a table; rows already there get an
    // empty mapping.
    if (db && (!db->HasTable(L"kvon_datasource") || hasMappingColumn(*db)
               || db->Exec("ALTER TABLE kvon_datasource ADD COLUMN mapping TEXT NOT NULL DEFAULT ''")))
        return true;
    // An open database means the ALTER failed and holds the reason itself; otherwise the reason is
    // the one from opening.
    if (error)
        *error = QStringLiteral("The data sources of the model cannot keep their mappings: %1")
                     .arg(QString::fromStdWString(db ? db->LastError() : why));
    return false;
}

// A target already chosen is kept and merely tested; an empty one takes the first class of the
// type that fits. False when none fits.
bool DataImportConfig::chooseFileRowTarget(const Database& db, int type)
{
    const auto fits = [&db](const std::wstring& className) { return dataImportHoldsFileRows(db, className); };
    if (targetClassName.empty())
        for (ClassID cls : db.GetClassIDs(type))
            if (fits(db.GetDBClassName(cls))) {
                targetClassName = db.GetDBClassName(cls);
                break;
            }
    // Tested again because a name set beforehand has not passed the loop and may belong to a class
    // without the two columns.
    return !targetClassName.empty() && fits(targetClassName);
}

// A copy's folder, and those above it, once empty, up to the files folder's
// own folders (a source's folder inside "Models" goes, "Models" stays); none
// reached through a link.
static void dataImportRemoveEmptyFolders(const QString& folder, const QString& filesRoot)
{
    const QString root = QDir::cleanPath(filesRoot);
    const std::wstring base = root.toStdWString();
    QString at = QDir::cleanPath(folder);
    // The slash in the prefix keeps a sibling such as "files2" from passing as a folder inside
    // "files".
    while (at.startsWith(root + QLatin1Char('/'))) {
        const QString parent = QFileInfo(at).absolutePath();
        const std::wstring here = at.toStdWString();
        // With "Models/a/b" under the root, "b" and then "a" go when empty; at "Models" the parent
        // is the root and the walk ends. A folder that still holds something ends it sooner.
        if (QDir::cleanPath(parent) == root || !SideFile::ListFiles(here, std::wstring(), base, true).empty()
            || !SideFile::ListFolders(here, base, true).empty() || !SideFile::RemoveFolder(here, base))
            return;
        at = QDir::cleanPath(parent);
    }
}

// The first of `files` is the main file, whose path becomes the row's uri; the rest are its side
// files. targetClassName must name a class that passed chooseFileRowTarget. `added` and `removed`
// are added to, not reset, and change after the commit.
bool DataImportConfig::importFileRow(Database& db, const QStringList& files, const QString& folderName,
                                     const BBox2d& box, BBox2d& extent, uint64_t& added, uint64_t& removed,
                                     bool keepExisting, const std::function<QStringList(const QString&)>& filesOf,
                                     const std::function<void(CityObject&)>& fillRow)
{
    // Copy first; the copies go again if anything after fails. Every file
    // goes through the side-file layer: a link anywhere below the files
    // folder (its "Models" folder to elsewhere) refuses the import.
    const QString filesRoot = QString::fromStdWString(db.FilesPath());
    const std::wstring root = db.FilesPath();
    const QString folder = filesRoot + folderName;
    if (files.isEmpty())
        return importFailed(L"The data source names no file.");
    if (!SideFile::MakeFolder(folder.toStdWString(), root))
        return importFailed(L"The model's files folder cannot be written: the folder '" + folder.toStdWString()
                            + L"' cannot be made, or a folder on its way is a link.");
    const QFileInfo main(files.front());
    const std::wstring sourceRoot = main.absolutePath().toStdWString();
    QString stem = main.completeBaseName();
    // A taken name gets a number starting at 2: "house.obj" becomes "house (2).obj", then "house
    // (3).obj". An earlier import's main file is thus not overwritten.
    for (int n = 2; QFileInfo::exists(QDir(folder).filePath(stem + QLatin1Char('.') + main.suffix())); ++n)
        stem = main.completeBaseName() + QStringLiteral(" (%1)").arg(n);
    QStringList copied;
    // Files go before folders, since a folder is removed once empty. The list holds what this call
    // copied, so files that were there before stay.
    const auto removeCopies = [&copied, &filesRoot, &root] {
        for (const QString& file : copied)
            SideFile::Remove(file.toStdWString(), root);
        for (const QString& file : copied)
            dataImportRemoveEmptyFolders(QFileInfo(file).absolutePath(), filesRoot);
    };
    for (const QString& file : files) {
        // Side files of the source's name follow its new name; others (a
        // model's material files and images) keep their place beside it.
        const QFileInfo side(file);
        QString target;
        // With the new stem "house (2)", "house.mtl" becomes "house (2).mtl" and "house.obj.xml"
        // becomes "house (2).obj.xml".
        if (side.absolutePath() == main.absolutePath() && side.fileName().startsWith(main.completeBaseName())) {
            target = QDir(folder).filePath(stem + side.fileName().mid(main.completeBaseName().size()));
        } else {
            // The path relative to the main file is kept, so "textures/wall.png" is still found
            // from the copy. A path that climbs out, or stays absolute as on another Windows
            // drive, has no place below the folder.
            const QString relative = QDir(main.absolutePath()).relativeFilePath(side.absoluteFilePath());
            if (relative.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(relative)) {
                removeCopies();
                return importFailed(L"'" + file.toStdWString() + L"' lies outside the folder of '"
                                    + main.fileName().toStdWString() + L"'.");
            }
            target = QDir(folder).filePath(relative);
        }
        // Named twice; or a file of an earlier import in a shared folder.
        if (copied.contains(target) || SideFile::IsFile(target.toStdWString(), root))
            continue;
        std::string why;
        if (!SideFile::CopyIn(file.toStdWString(), sourceRoot, target.toStdWString(), root, SideFile::ImportCap, &why)) {
            removeCopies();
            return importFailed(L"'" + file.toStdWString() + L"' cannot be copied into the model's files folder: "
                                + QString::fromStdString(why).toStdWString());
        }
        // Listed once the copy has succeeded, so removeCopies deals with finished copies.
        copied.append(target);
    }
    // Stored relative to the files folder, so the row does not depend on where the model lies.
    const std::wstring uri = (folderName + QLatin1Char('/') + stem + QLatin1Char('.') + main.suffix()).toStdWString();

    // The lock is recursive because save and ensureRecordTable take it again below.
    std::lock_guard<std::recursive_mutex> lock(db.StoreLock());
    DataImportTransaction transaction(db.WriterConnection());
    // The table is made sure of before the transaction begins, so rolling back the import does not
    // take it away again.
    if (!ensureRecordTable(db) || !transaction.begin()) {
        removeCopies();
        return importFailed(L"The model cannot be written.");
    }
    // Taken before markImported sets the flag: whether old rows exist depends on the earlier
    // value. Rolling back the database does not reset the members save changes, so they are
    // restored from this copy.
    const StoredState stored = storedState();
    const bool storedImported = stored.imported;
    const auto rollBack = [&](const std::wstring& why) {
        transaction.rollback();
        restoreStoredState(stored);
        removeCopies();
        return importFailed(why);
    };
    markImported();
    // Comes before the row is written, because a new record gets its guid here and the filter and
    // the row below need it. No signal is sent, as the transaction may still be rolled back.
    if (!save(false))
        return rollBack(L"The data source could not be stored in the model.");
    CityObject table(&db, targetClassName);
    const fdo::Expression mine = CityObject::CreateFilterByDataSourceID(guid());
    std::vector<std::wstring> oldFiles;
    uint64_t deleted = 0;
    // The old uris are read before the rows are deleted; afterwards nothing would tell which files
    // belonged to them.
    if (!keepExisting && storedImported) {
        if (table.querySequential(mine))
            while (table.readNext())
                oldFiles.push_back(table.getUri());
        table.endQuery();
        // The area of the old rows counts as changed too, even where the new file does not cover
        // it.
        extent.extend(table.queryExtent(mine));
        if (!table.remove(mine))
            return rollBack(L"The file imported before could not be removed.");
        deleted = oldFiles.size();
    }
    table.clearPending();
    table.set(CityObject::_DataSourceID(), guid());
    table.set(CityObject::_Uri(), uri);
    // The name column is optional for a target class, unlike the other two, which
    // chooseFileRowTarget asks for.
    if (table.getTableDef()->IndexOf(CityObject::_Name()) >= 0)
        table.set(CityObject::_Name(), name);
    table.setExtent(box);
    // Runs after the common columns are set and before the insert, so the caller can add its own
    // to the same row.
    if (fillRow)
        fillRow(table);
    if (table.insert() < 0)
        return rollBack(L"The data source's file could not be written into the model.");
    if (!transaction.commit())
        return rollBack(L"The model cannot be written.");
    // The files of the replaced rows, now that the change holds.
    for (const std::wstring& old : oldFiles)
        if (File::IsPathInsideFolder(old) && old != uri && filesOf)
            for (const QString& file : filesOf(QString::fromStdWString(File::ConcatPaths(db.FilesPath(), old)))) {
                // Reached for old uris inside the model's files, and not for the uri just written,
                // whose files are in use. Without `filesOf` the old files stay on disk.
                SideFile::Remove(file.toStdWString(), root);
                dataImportRemoveEmptyFolders(QFileInfo(file).absolutePath(), filesRoot);
            }
    extent.extend(box);
    ++added;
    removed += deleted;
    return true;
}

// Changes the members alone; the flag and the date, in UTC, reach the model with the next save.
void DataImportConfig::markImported()
{
    m_imported = true;
    m_dateOfImport = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdWString();
}

bool DataImportConfig::save(bool notify)
{
    // Held to the end of the call, as the signal below still goes through the model.
    const std::shared_ptr<CoreModel*> model = m_model.lock();
    Database* db = model ? (*model)->Db() : nullptr;
    if (!db)
        return false;
    {
        std::lock_guard<std::recursive_mutex> lock(db->StoreLock());
        const fdo::Database& writer = db->WriterConnection();
        if (!dataImportEnsureTable(*db))
            return false;
        // Given once and then kept: imported rows refer to the record by it, and a new one would
        // cut them off.
        if (m_guid.empty())
            m_guid = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdWString();
        // Starting from the stored mapping keeps keys that writeMapping does not know.
        QJsonObject mapping = dataImportParseMapping(m_storedMapping);
        writeMapping(mapping);
        const std::wstring mappingText =
            QString::fromUtf8(QJsonDocument(mapping).toJson(QJsonDocument::Compact)).toStdWString();
        const std::vector<fdo::Value> values{fdo::Value(m_guid),
                                             fdo::Value(name),
                                             fdo::Value(description),
                                             fdo::Value(connectionString),
                                             fdo::Value(targetClassName),
                                             fdo::Value(static_cast<long long>(renderPriority)),
                                             fdo::Value(visible),
                                             fdo::Value(m_imported),
                                             fdo::Value(mappingText)};
        // An id of 0 marks a record without a row; AUTOINCREMENT hands out ids from 1.
        if (m_id == 0) {
            if (!writer.Exec("INSERT INTO kvon_datasource(guid, name, description, source, target_class,"
                             " render_priority, visible, imported, mapping) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)",
                             values))
                return false;
            m_id = writer.LastInsertRowId();
        } else {
            std::vector<fdo::Value> binds = values;
            // The id is the tenth value, for the WHERE clause after the nine columns.
            binds.emplace_back(static_cast<long long>(m_id));
            if (!writer.Exec("UPDATE kvon_datasource SET guid = ?, name = ?, description = ?, source = ?,"
                             " target_class = ?, render_priority = ?, visible = ?, imported = ?, mapping = ?"
                             " WHERE id = ?",
                             binds))
                return false;
            // An UPDATE that matches no row is no error in SQL, so the count is what shows that
            // the record was deleted meanwhile.
            if (writer.Changes() != 1) {
                KVON_LOG(Log::Warning, "The data source " << m_id << " is no longer in the model; not saved.");
                return false;
            }
        }
        // Updated after the write succeeded, so a failed save leaves the text last stored as the
        // base for the next one.
        m_storedMapping = mappingText;
    }
    // Sent after the block has released the lock taken here, so listeners do not run under it on a
    // plain save.
    if (notify)
        (*model)->dataSourceChanged.emit(true);
    return true;
}

bool DataImportConfig::ensureRecordTable(Database& db)
{
    // Checks first, so a model that has the table is not written to.
    std::lock_guard<std::recursive_mutex> lock(db.StoreLock());
    return db.WriterConnection().HasTable(L"kvon_datasource") || dataImportEnsureTable(db);
}

void DataImportConfig::addFeaturesTo(SelectionSet& selection) const
{
    const Database* db = database();
    // Without a database or a class name the id is -1, and the selection stays as it is.
    const ClassID classID = db && !targetClassName.empty() ? db->GetClassID(targetClassName) : -1;
    if (classID >= 0 && !m_guid.empty())
        selection.combineFilter(SelectionSet::Add, classID, CityObject::CreateFilterByDataSourceID(m_guid));
}

Database* DataImportConfig::databaseToImportInto()
{
    // Clears what the last attempt left, so a reason found afterwards belongs to this one.
    m_failedReason.clear();
    m_invalidPoints = false;
    Database* db = database();
    if (!db)
        importFailed(L"The model is not open.");
    else if (db->IsReadOnly())
        importFailed(L"The model cannot be written.");
    else
        return db;
    return nullptr;
}

// Returns false in every case, so a caller can record the reason and leave with one return
// statement.
bool DataImportConfig::importFailed(const std::wstring& reason)
{
    m_failedReason = reason;
    KVON_LOG(Log::Warning, "Import of '" << name << "' failed: " << reason);
    return false;
}

// Keeps the record, marked as not imported, so that it can be imported again.
bool DataImportConfig::removeFeatures(BBox2d& extent, uint64_t& removed, bool silent)
{
    return removeInTransaction(extent, removed, silent, false);
}

// Deletes the record together with its features.
bool DataImportConfig::remove(BBox2d& extent, uint64_t& removed, bool silent)
{
    return removeInTransaction(extent, removed, silent, true);
}

// The features of the record (and with `record` the record itself) in one
// transaction: all of it goes, or nothing.
bool DataImportConfig::removeInTransaction(BBox2d& extent, uint64_t& removed, bool, bool record)
{
    Database* db = databaseToImportInto();
    if (!db)
        return false;
    std::lock_guard<std::recursive_mutex> lock(db->StoreLock());
    DataImportTransaction transaction(db->WriterConnection());
    if (!transaction.begin())
        return importFailed(L"The model cannot be written.");
    // Collected in locals, so the caller's extent and count do not change unless the commit
    // succeeds.
    BBox2d touched;
    uint64_t count = 0;
    CityObject table(db, targetClassName);
    if (!m_guid.empty() && table.isValid()) {
        const fdo::Expression mine = CityObject::CreateFilterByDataSourceID(m_guid);
        touched = table.queryExtent(mine);
        // Counted before the rows are gone; a negative count means the query failed, and nothing
        // is deleted then.
        const int64_t before = table.queryCount(mine);
        if (before < 0 || !table.remove(mine))
            return importFailed(L"The features of '" + name + L"' could not be removed.");
        count = static_cast<uint64_t>(before);
    }
    const bool wasImported = m_imported;
    // Cleared before save, which writes the flag into the row, and put back below if the change
    // does not hold.
    m_imported = false;
    bool stored = true;
    if (m_id != 0)
        stored = record ? db->WriterConnection().Exec("DELETE FROM kvon_datasource WHERE id = ?",
                                                      {fdo::Value(static_cast<long long>(m_id))})
                        : save(false);
    if (!stored || !transaction.commit()) {
        m_imported = wasImported;
        return importFailed(L"The data source '" + name + L"' could not be changed in the model.");
    }
    // The row is gone: with the id at 0 a later save inserts a new one instead of updating a
    // missing row. The guid is kept.
    if (record)
        m_id = 0;
    extent.extend(touched);
    removed += count;
    return true;
}

// Refuses and leaves the extent and counts untouched; an actual import has to come from a more
// specific configuration.
bool DataImportConfig::import(BBox2d&, uint64_t&, uint64_t&, uint64_t&, bool, bool)
{
    return importFailed(L"The data source '" + name + L"' has no features to import.");
}

} // namespace api
} // namespace kvon
