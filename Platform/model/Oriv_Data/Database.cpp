/*
 * Opens, creates and closes a model's SQLite database and gives out its class catalogue, stored
 * values, coordinate systems, undo journal and proposals. Open first runs the read-only checks of
 * dataRefusal, then makes the writer connection, loads the catalogue and starts the journal, in
 * that order, since each step uses the one before. Methods take storeLock around the writer and
 * the journal, the catalogue has its own reader-writer lock, and other readers get pooled
 * connections. Coordinate systems are built on first demand, and diffs are turned into the metric
 * frame before callers see them.
 */
#include <Oriv_Data/Database.h>

#include <Oriv_Data/ChangeJournal.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/ClassExtents.h>
#include <Oriv_Data/ProposalStore.h>
#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Data/GeoPackage.h>
#include <Oriv_Data/JsonRegister.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Data/SchemaInfo.h>
#include <Oriv_Data/ToolTipProcessor.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_Data/FrameConversion.h>
#include <Oriv_Data/GitCommitId.h>
#include <Oriv_Data/ModelBoundary.h>

#include <Oriv_FeatureStore/DbPool.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Geo/MetricFrame.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/ModelPaths.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <limits>
#include <set>
#include <shared_mutex>

namespace kvon {

// One class of the catalogue. The definition is shared and constant, so a caller who got it from
// GetTableDef can go on using it after the catalogue lock is released.
struct DataClassInfo {
    ClassID id = -1;
    std::wstring name;
    ClassType type = ClassType_Unknown;
    std::shared_ptr<const fdo::TableDef> def;
};

namespace {

// Counts up for the life of the process, so a model closed and opened again gets a new number, and
// data kept under the old one, such as the extents of ClassExtents, cannot be taken for its own.
std::atomic<int64_t> g_dataNextDatabaseId{1};

// Base columns of every class table, in table order.
const std::vector<fdo::ColumnDef>& dataBaseColumns()
{
    // AddClass writes no catalogue rows for these seven. It and loadCatalogue put them in front of
    // a class's own columns, so the first own column has index 7. AddClass also relies on ID being
    // at index 0.
    static const std::vector<fdo::ColumnDef> cols = {
        {L"ID", fdo::DataType_Int64},     {L"Guid", fdo::DataType_String},
        {L"Geometry", fdo::DataType_BLOB}, {L"MinX", fdo::DataType_Double},
        {L"MinY", fdo::DataType_Double},  {L"MaxX", fdo::DataType_Double},
        {L"MaxY", fdo::DataType_Double},
    };
    return cols;
}

// The catalogue keeps names and types; the extended attributes are known by name.
fdo::ColumnDef dataCatalogueColumn(const std::wstring& name, fdo::DataType type)
{
    // Both the loading of a model and AddClass build their columns here, so a JSON column is
    // described the same way when it is made and after the model is reopened, though kvon_column
    // has no field for it.
    fdo::ColumnDef column(name, type);
    if (type == fdo::DataType_String && name == CityFeature::_ExtendedAttributes())
        column.JsonClassType = JsonRegister::StoredClass;
    return column;
}

// Names starting with sqlite_ are reserved by SQLite and kvon_ is the prefix of the store's own
// tables, so a class named Kvon_Roads is refused whatever the case of its letters. Spaces and
// quotes pass, since AddClass quotes the names it puts into SQL.
bool dataValidName(const std::wstring& name)
{
    if (name.empty() || name.size() > 128)
        return false;
    for (wchar_t c : name)
        if (c < 0x20 || c == 0x7f)
            return false;
    const QString q = QString::fromStdWString(name);
    return !q.startsWith(QLatin1String("kvon_"), Qt::CaseInsensitive)
           && !q.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

// The key on class_id and name lets a class have a column name once; ordinal keeps the order in
// which its columns are read back. The journal's tables are made separately, by ChangeJournal.
const char* kDataMetaSql = "CREATE TABLE kvon_meta(key TEXT PRIMARY KEY, value TEXT);"
                           "CREATE TABLE kvon_class(class_id INTEGER PRIMARY KEY, name TEXT UNIQUE NOT NULL,"
                           " class_type INTEGER NOT NULL, display_name TEXT);"
                           "CREATE TABLE kvon_column(class_id INTEGER NOT NULL, ordinal INTEGER NOT NULL,"
                           " name TEXT NOT NULL, data_type INTEGER NOT NULL, display_name TEXT,"
                           " category TEXT, priority INTEGER, unit_type INTEGER,"
                           " PRIMARY KEY(class_id, name));";

// The tables and columns the store and its journal use; a model may have more.
const struct {
    const char* table;
    std::vector<const char*> columns;
} kDataRequiredTables[] = {
    {"kvon_meta", {"key", "value"}},
    {"kvon_class", {"class_id", "name", "class_type", "display_name"}},
    {"kvon_column", {"class_id", "ordinal", "name", "data_type", "display_name"}},
    {"kvon_undo", {"step", "text", "undo_type", "changeset", "state", "commit_id"}},
    {"kvon_undo_file", {"step", "path", "before_sha1", "after_sha1"}},
    {"kvon_blob", {"sha1", "data"}},
    {"kvon_manifest", {"path", "sha1", "size", "mtime"}},
};

// What is missing of kDataRequiredTables (empty: nothing).
QString dataMissingTables(const fdo::Database& db)
{
    for (const auto& required : kDataRequiredTables) {
        fdo::Statement st = db.Prepare("SELECT name FROM pragma_table_info(?)");
        if (!st.bind(1, fdo::Value(required.table)))
            return QStringLiteral("its tables cannot be read: %1").arg(QString::fromStdWString(db.LastError()));
        std::set<std::string> have;
        while (st.step())
            have.insert(st.value(0).AsUtf8());
        if (st.failed())
            return QStringLiteral("its tables cannot be read: %1").arg(QString::fromStdWString(db.LastError()));
        if (have.empty())
            return QStringLiteral("the table %1 is missing").arg(QLatin1String(required.table));
        for (const char* column : required.columns)
            if (!have.count(column))
                return QStringLiteral("the table %1 has no column %2")
                    .arg(QLatin1String(required.table), QLatin1String(column));
    }
    return QString();
}

// SQLite matches column names without regard to ASCII case.
std::string dataFoldedName(std::string name)
{
    // Only A to Z are folded: "HEIGHT" becomes "height", while the bytes of other UTF-8 letters
    // stay as they are.
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return name;
}

// What the class catalogue names that its tables lack (empty: nothing): a
// column missing from its table would fail every read and write of the class.
QString dataCatalogueMismatch(const fdo::Database& db)
{
    std::vector<std::pair<int64_t, std::string>> classes;
    fdo::Statement st = db.Prepare("SELECT class_id, name FROM kvon_class ORDER BY class_id");
    while (st.step())
        classes.emplace_back(st.int64(0), st.value(1).AsUtf8());
    if (st.failed())
        return QStringLiteral("its class catalogue cannot be read: %1").arg(QString::fromStdWString(db.LastError()));
    // Prepared once for all classes: a model has dozens.
    fdo::Statement info = db.Prepare("SELECT name FROM pragma_table_info(?)");
    fdo::Statement cols = db.Prepare("SELECT name FROM kvon_column WHERE class_id = ? ORDER BY ordinal");
    for (const auto& [classId, table] : classes) {
        info.reset();
        info.bind(1, fdo::Value(table));
        std::set<std::string> have;
        while (info.step())
            have.insert(dataFoldedName(info.value(0).AsUtf8()));
        if (info.failed())
            return QStringLiteral("its tables cannot be read: %1").arg(QString::fromStdWString(db.LastError()));
        const QString shown = QString::fromStdString(table);
        if (have.empty())
            return QStringLiteral("the table %1 is missing").arg(shown);
        // The base columns have no catalogue rows but belong to each class definition, so they are
        // looked for together with the named ones. A catalogue entry "Height" is satisfied by a
        // table column "height".
        std::vector<std::string> named;
        for (const fdo::ColumnDef& base : dataBaseColumns())
            named.push_back(QString::fromStdWString(base.Name).toStdString());
        cols.reset();
        cols.bind(1, fdo::Value(static_cast<long long>(classId)));
        while (cols.step())
            named.push_back(cols.value(0).AsUtf8());
        if (cols.failed())
            return QStringLiteral("its class catalogue cannot be read: %1")
                .arg(QString::fromStdWString(db.LastError()));
        for (const std::string& column : named)
            if (!have.count(dataFoldedName(column)))
                return QStringLiteral("the table %1 has no column %2").arg(shown, QString::fromStdString(column));
    }
    return QString();
}

// SQLite's first complaint about the pages of the file (empty: none). The
// quick check reads every page but does not compare indexes with their
// tables, which keeps it a small part of opening.
QString dataQuickCheck(const fdo::Database& db)
{
    // The argument 1 stops the check at its first complaint. A sound file gives the one row "ok";
    // when no row can be read at all, the connection's error is the answer.
    fdo::Statement st = db.Prepare("PRAGMA quick_check(1)");
    if (!st.step())
        return QString::fromStdWString(db.LastError());
    QString first = QString::fromStdWString(st.text(0));
    if (first == QLatin1String("ok"))
        return QString();
    // One line for the message: "*** in database main ***\nPage 7: ..." -> "Page 7: ..."
    first.remove(QStringLiteral("*** in database main ***"));
    return first.simplified();
}

// Models this user's program closed cleanly, by path, with the file's
// identity and state then. A file that still matches was last written by us
// and was sound, so opening need not read its every page again; a file
// copied, received or changed since (another inode, size or time) is
// checked. Kept in the user's own data folder, never beside the model.
QString dataCheckedStampsFile()
{
    // The platform's data folder is named after the application, so without a name there is no
    // folder of its own and nothing is remembered. dataCheckedBefore then answers false, which
    // costs a full check but skips none.
    if (QCoreApplication::applicationName().isEmpty())
        return QString();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/CheckedModels.ini");
}

QString dataCheckedKey(const QString& path)
{
    // QSettings reads a slash in a key as a group separator, so the path is stored as the 40 hex
    // digits of its hash. Open and the destructor both pass the absolute path and so reach the
    // same entry.
    return QString::fromLatin1(
        QCryptographicHash::hash(QFileInfo(path).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex());
}

// The file's identity and state; empty when it is not a regular file or its
// write-ahead log is still there (open elsewhere, or left by a crash).
QString dataFileStamp(const QString& path)
{
    File::Stamp st;
    // With a -wal file beside it, the database file alone may lack the latest commits, so its size
    // and time do not tell what a reader would find.
    if (!File::GetStamp(path.toStdWString(), st) || QFileInfo::exists(path + QStringLiteral("-wal")))
        return QString();
    // Device 5, inode 77, size 4096 and a time of 100 s and 7 ns give "5:77:4096:100.000000007".
    // dataCheckedBefore compares the whole text, so a difference in one part brings the check
    // back.
    return QStringLiteral("%1:%2:%3:%4.%5")
        .arg(qulonglong(st.device))
        .arg(qulonglong(st.inode))
        .arg(qlonglong(st.size))
        .arg(qlonglong(st.modifiedSeconds))
        .arg(qlonglong(st.modifiedNanoseconds), 9, 10, QLatin1Char('0'));
}

bool dataCheckedBefore(const QString& path)
{
    // An empty stamp is refused before the comparison, since a model without an entry also reads
    // as empty text and would otherwise count as checked.
    const QString file = dataCheckedStampsFile();
    const QString stamp = dataFileStamp(path);
    if (file.isEmpty() || stamp.isEmpty())
        return false;
    QSettings stamps(file, QSettings::IniFormat);
    return stamps.value(dataCheckedKey(path)).toString() == stamp;
}

// `stamp` empty: forgets the model (it is about to change).
void dataSetCheckedStamp(const QString& path, const QString& stamp)
{
    const QString file = dataCheckedStampsFile();
    if (file.isEmpty())
        return;
    QSettings stamps(file, QSettings::IniFormat);
    const QString key = dataCheckedKey(path);
    if (stamp.isEmpty()) {
        if (stamps.contains(key))
            stamps.remove(key);
    } else {
        stamps.setValue(key, stamp);
    }
}

// Whether files can be made in `dir`: a real attempt (an unnamed file that
// never shows in the folder), so a read-only mount, an immutable folder and
// missing rights count for root too. Falls back to the permissions where the
// file system has no unnamed files.
bool dataFolderWritable(const QString& dir)
{
    const QByteArray native = QFile::encodeName(dir);
#ifdef O_TMPFILE
    const int fd = ::open(native.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    // These errors settle the answer. Others, for example from a file system that does not know
    // O_TMPFILE, say nothing about the folder, so the permission test below decides.
    if (errno == EACCES || errno == EPERM || errno == EROFS || errno == ENOENT || errno == ENOTDIR)
        return false;
#endif
    return ::access(native.constData(), W_OK) == 0;
}

// Why the model at `path` must not be opened as `mode` asks (empty: it may).
// Reads only, through a connection that leaves no side files.
QString dataRefusal(const QString& path, Database::OpenMode mode)
{
    // One connection validates and probes: each new one parses the whole
    // schema again, and a model has hundreds of tables and triggers.
    std::wstring openError;
    const auto probe = QFileInfo(path).isFile()
                           ? fdo::Database::Open(path.toStdWString(),
                                                 fdo::Database::Open_ReadOnly | fdo::Database::Open_NoSideFiles,
                                                 &openError)
                           : nullptr;
    std::wstring details;
    const int validity = probe ? DatabaseSchema::ValidateModel(*probe, path.toStdWString(), &details)
                               : DatabaseSchema::ValidateModel(path.toStdWString(), &details);
    // A bad coordinate system is let through, so such a model still opens; a result other than
    // these two ends here with the text ValidateModel gave.
    if (validity != DatabaseSchema::Valid && validity != DatabaseSchema::BadCoordinateSystem)
        return QString::fromStdWString(details);
    if (!probe)
        return openError.empty() ? QStringLiteral("Cannot open %1").arg(path) : QString::fromStdWString(openError);
    // The page check is the slow one and runs only for a mode that may write and a file without a
    // matching stamp. The tests after it go from the store's own tables to the classes, because
    // the second reads kvon_class and kvon_column, which the first has found present.
    QString damage = mode == Database::OpenMode::ReadOnly || dataCheckedBefore(path) ? QString() : dataQuickCheck(*probe);
    if (damage.isEmpty())
        damage = dataMissingTables(*probe);
    if (damage.isEmpty())
        damage = dataCatalogueMismatch(*probe);
    if (!damage.isEmpty())
        return QStringLiteral("The model database %1 is damaged (%2); it was not changed.").arg(path, damage);

    if (mode == Database::OpenMode::Edit) {
        // Only editing is held back: were the current version 3.2.0, a file at 3.1.4 would be
        // refused here, yet pass in Upgrade and ReadOnly mode. A version that is missing or cannot
        // be parsed is not refused at this point.
        DbVersion version;
        fdo::Statement st = probe->Prepare("SELECT value FROM kvon_meta WHERE key = 'SchemaVersion'");
        if (st.step() && DbVersion::fromString(st.value(0).AsUtf8(), version)
            && version < DatabaseSchema::CurrentVersion())
            return QStringLiteral("The model %1 has the schema version %2 and must be upgraded to %3 before it "
                                  "is opened for editing; it was not changed.")
                .arg(path, QString::fromStdString(version.toString()),
                     QString::fromStdString(DatabaseSchema::CurrentVersion().toString()));
    }

    if (mode != Database::OpenMode::ReadOnly) {
        // SQLite keeps its log beside the database; the files folder takes
        // the journal's files and the unversioned folder.
        QStringList folders{QFileInfo(path).absolutePath()};
        const QString files = QString::fromStdWString(DatabaseSchema::FilesPath(path.toStdWString()));
        // Only a files folder that exists is tested: the write test answers false for a missing
        // one and would refuse a model that merely has no such folder yet.
        if (QFileInfo(files).isDir())
            folders << QDir::cleanPath(files);
        // A folder that cannot be written refuses the open outright, whereas for a database file
        // that cannot be written Open falls back to reading in Edit mode.
        for (const QString& folder : folders)
            if (!dataFolderWritable(folder))
                return QStringLiteral("The folder %1 cannot be written, so the model %2 cannot be opened; it was "
                                      "not changed.")
                    .arg(folder, path);
    }
    return QString();
}

} // namespace

// The state of an open model. storeLock covers the writer and the journal, catalogueMutex the
// classes and the schema, csMutex the coordinate system fields; the paths, id, version, csCode and
// readOnly are set in Open and not changed afterwards.
struct Database::Impl {
    std::wstring dbPath;
    std::wstring filesPath;
    std::wstring unverPath;
    int64_t id = 0;

    std::unique_ptr<fdo::Database> writer;
    // Recursive because methods that hold it call others that take it: UndoCommit, for one, asks
    // for the metric frame, whose first loading reads a stored value under the same lock.
    mutable std::recursive_mutex storeLock;
    bool readOnly = false; // the writer connection cannot write
    bool stampOnClose = false; // checked when opened for writing: remembered as sound when closed

    mutable std::shared_mutex catalogueMutex;
    std::vector<DataClassInfo> classes; // by class id (database order)
    fdo::DatabaseDef schema;

    DbVersion version;
    std::wstring csCode;
    mutable std::mutex csMutex;
    mutable bool csLoaded = false;
    mutable std::shared_ptr<SRSCoordSys> cs;
    mutable std::shared_ptr<SRSCoordSys> workingCs; // the frame's system, else cs
    mutable std::shared_ptr<const MetricFrame> frame;

    std::unique_ptr<ModelSettings> settings;
    std::unique_ptr<ToolTipProcessor> tooltips;
    std::unique_ptr<SchemaInfo> schemaInfo;
    std::unique_ptr<ChangeJournal> journal;

    // The caller holds catalogueMutex and must be done with the pointer before letting it go: it
    // points into the vector, and AddClass may move the elements when it appends one.
    const DataClassInfo* findLocked(ClassID cid) const
    {
        for (const auto& c : classes)
            if (c.id == cid)
                return &c;
        return nullptr;
    }
    const DataClassInfo* findLocked(const std::wstring& name) const
    {
        for (const auto& c : classes)
            if (c.name == name)
                return &c;
        return nullptr;
    }

    bool loadCatalogue(QString* error);
    std::wstring readMeta(const std::string& key, bool* found = nullptr) const;
};

std::wstring Database::Impl::readMeta(const std::string& key, bool* found) const
{
    // A missing key and an empty value both read as empty text; found tells them apart, which
    // HasMetaValue uses.
    std::lock_guard<std::recursive_mutex> lock(storeLock);
    fdo::Statement st = writer->Prepare("SELECT value FROM kvon_meta WHERE key = ?");
    st.bind(1, fdo::Value(key));
    const bool has = st.step();
    if (found)
        *found = has;
    return has ? st.text(0) : std::wstring();
}

bool Database::Impl::loadCatalogue(QString* error)
{
    // The list is built completely before the exclusive lock is taken, so readers wait only for
    // the swap and do not see a class without its definition.
    std::vector<DataClassInfo> list;
    fdo::Statement st = writer->Prepare("SELECT class_id, name, class_type FROM kvon_class ORDER BY class_id");
    if (!st.isValid()) {
        if (error)
            *error = QStringLiteral("The model has no class catalogue");
        return false;
    }
    while (st.step()) {
        DataClassInfo c;
        c.id = static_cast<ClassID>(st.int64(0));
        c.name = st.text(1);
        c.type = static_cast<ClassType>(st.int64(2));
        list.push_back(std::move(c));
    }
    // The file's tables in one read: a look-up by name scans the schema table.
    std::set<std::wstring> tables;
    {
        fdo::Statement names = writer->Prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
        while (names.step())
            tables.insert(names.text(0));
    }
    // The ordinal order keeps each own column at the index it had when AddClass made the class.
    fdo::Statement cols = writer->Prepare("SELECT name, data_type FROM kvon_column WHERE class_id = ? ORDER BY ordinal");
    for (auto& c : list) {
        auto def = std::make_shared<fdo::TableDef>(c.name);
        for (const auto& base : dataBaseColumns())
            def->AddColumn(base);
        cols.reset();
        cols.bind(1, fdo::Value(static_cast<int>(c.id)));
        while (cols.step())
            def->AddColumn(dataCatalogueColumn(cols.text(0), static_cast<fdo::DataType>(cols.int64(1))));
        GeoPackage::DescribeSpatialIndex(*def, tables.count(GeoPackage::RTreeName(c.name)) > 0);
        c.def = def;
    }
    std::unique_lock<std::shared_mutex> lock(catalogueMutex);
    classes = std::move(list);
    // The schema shares its definitions with the class list, so both are replaced together under
    // the same lock.
    schema = fdo::DatabaseDef();
    for (const auto& c : classes)
        schema.Add(c.def);
    return true;
}

Database::Database(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

Database::~Database()
{
    {
        // The journal and the writer close first, then the pooled readers. SQLite folds the
        // write-ahead log into the database and deletes it when the last connection closes, and
        // the stamp below can be taken only after that.
        std::lock_guard<std::recursive_mutex> lock(d->storeLock);
        d->journal.reset(); // the session must go before its connection
        d->writer.reset();
    }
    fdo::DbPool::CloseAllFreeConnections(d->dbPath.c_str());
    ClassExtents::Forget(Id());
    // When another program still has the model open, the log remains, dataFileStamp answers empty
    // and the entry stays removed, so the next opening for writing checks the file again.
    if (d->stampOnClose) {
        const QString path = QString::fromStdWString(d->dbPath);
        dataSetCheckedStamp(path, dataFileStamp(path));
    }
}

std::unique_ptr<Database> Database::Open(const std::wstring& dbPath, QString* error, OpenMode mode)
{
    const QString shownPath = QFileInfo(QString::fromStdWString(dbPath)).absoluteFilePath();
    // The pool, the stamps and the folder names work with this absolute path, so a relative and a
    // full spelling of one path meet in the same connections and the same entry.
    const std::wstring path = shownPath.toStdWString();
    auto fail = [error](const QString& text) -> std::unique_ptr<Database> {
        if (error)
            *error = text;
        return nullptr;
    };
    const QString refusal = dataRefusal(shownPath, mode);
    if (!refusal.isEmpty())
        return fail(refusal);

    auto impl = std::make_unique<Impl>();
    impl->dbPath = path;
    impl->filesPath = DatabaseSchema::FilesPath(path);
    impl->unverPath = DatabaseSchema::UnverPath(impl->filesPath);
    impl->id = g_dataNextDatabaseId++;

    std::wstring openError;
    const int readOnlyFlags = fdo::Database::Open_ReadOnly | fdo::Database::Open_NoSideFiles;
    impl->writer = fdo::Database::Open(path, mode == OpenMode::ReadOnly ? readOnlyFlags : fdo::Database::Open_ReadWrite,
                                       &openError);
    if (impl->writer && impl->writer->IsReadOnly() && mode != OpenMode::ReadOnly) {
        // Opening touched nothing yet. A file the user may read but not
        // write opens read-only (the document then allows no edits); an
        // upgrade must write.
        if (mode == OpenMode::Upgrade)
            return fail(QStringLiteral("The model database %1 cannot be written, so it cannot be upgraded; it was not "
                                       "changed.")
                            .arg(shownPath));
        KVON_LOG(Log::Warning, "The model database " << shownPath << " cannot be written; it is opened read-only");
        // Opened anew rather than kept, because the read-only flags also leave out the side files,
        // as the pooled readers of such a model do. The failure test that follows covers both
        // attempts.
        impl->writer = fdo::Database::Open(path, readOnlyFlags, &openError);
    }
    if (!impl->writer)
        return fail(QString::fromStdWString(openError));
    // Asked of the connection and not taken from the mode, because an Edit open may have fallen
    // back to reading.
    impl->readOnly = impl->writer->IsReadOnly();
    // WAL: readers on other connections go on while the writer writes.
    // Its commits are not synced one by one (an edit writes many rows, each
    // its own commit): a crash of the program keeps every one, a power cut
    // may lose the last ones but never damages the file; a checkpoint, and
    // closing the model, syncs them.
    if (!impl->readOnly && impl->writer->Exec("PRAGMA journal_mode=WAL"))
        impl->writer->Exec("PRAGMA synchronous=NORMAL");
    if (!impl->loadCatalogue(error))
        return nullptr;
    // The refusal check above read every page; until something changes the
    // file, the first flush need not read them again.
    int64_t checkedChanges = -1;
    int64_t checkedVersion = -1;
    // Notes the file's state before the journal is set up. If the state is still the same at the
    // end of Open, nothing has changed the file since, and the journal is told that it is checked.
    const bool checked = mode != OpenMode::ReadOnly && !impl->readOnly
                         && ChangeJournal::FileState(*impl->writer, checkedChanges, checkedVersion);

    // Text that cannot be parsed leaves the version at 0.0.0, as fromString writes its result only
    // on success.
    DbVersion::fromString(QString::fromStdWString(impl->readMeta("SchemaVersion")).toStdString(), impl->version);
    impl->csCode = impl->readMeta("CoordinateSystem");

    if (!impl->readOnly)
        QDir().mkpath(QString::fromStdWString(impl->unverPath));

    // Until it is closed cleanly the file counts as unchecked.
    impl->stampOnClose = checked;
    // The entry goes before the model is handed out, not at closing: after a crash there is then
    // no stamp to match, and the next opening for writing reads every page.
    if (checked)
        dataSetCheckedStamp(shownPath, QString());

    // From here on a failed return destroys the Database, so its destructor closes the connection;
    // before this point the connection goes with impl.
    std::unique_ptr<Database> db(new Database(std::move(impl)));
    // The Impl stays at this address when its unique_ptr is moved, so the look-up given to the
    // journal may hold the plain pointer; the journal is destroyed by the Database's destructor
    // and does not outlive it.
    Impl* p = db->d.get();
    p->settings = std::make_unique<ModelSettings>(p->filesPath + MODEL_SETTINGS_FILE);
    // A damaged settings file is set aside and the defaults used; an open
    // that only reads leaves it where it is.
    p->settings->load(nullptr, mode == OpenMode::ReadOnly || p->readOnly);
    p->tooltips = std::make_unique<ToolTipProcessor>(db.get());
    p->schemaInfo = std::make_unique<SchemaInfo>(db.get());
    p->journal = std::make_unique<ChangeJournal>(
        *p->writer, p->filesPath, [p](const std::wstring& name) -> std::shared_ptr<const fdo::TableDef> {
            std::shared_lock<std::shared_mutex> lock(p->catalogueMutex);
            const DataClassInfo* c = p->findLocked(name);
            return c ? c->def : nullptr;
        });
    if (!p->journal->isValid()) {
        if (error)
            *error = QStringLiteral("The change journal of the model cannot be started: %1")
                         .arg(QString::fromStdString(p->journal->lastError()));
        return nullptr;
    }
    int64_t changes = -1;
    int64_t version = -1;
    if (checked && ChangeJournal::FileState(*p->writer, changes, version) && changes == checkedChanges
        && version == checkedVersion)
        p->journal->fileCheckedNow();
    return db;
}

std::unique_ptr<Database> Database::Create(const std::wstring& dbPath, const std::wstring& coordinateSystemCode,
                                           QString* error)
{
    const QString path = QFileInfo(QString::fromStdWString(dbPath)).absoluteFilePath();
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return nullptr;
    };
    if (!path.endsWith(QLatin1String(".sqlite"), Qt::CaseInsensitive))
        return fail(QStringLiteral("A model database must end with .sqlite: %1").arg(path));
    // An existing file must not get past this test: the clean-up below deletes the database at
    // this path, which must therefore be one that this call made.
    if (QFileInfo::exists(path))
        return fail(QStringLiteral("The model already exists: %1").arg(path));
    const QString filesPath = QString::fromStdWString(DatabaseSchema::FilesPath(path.toStdWString()));
    const QString unverPath = QString::fromStdWString(DatabaseSchema::UnverPath(filesPath.toStdWString()));
    if (!QDir().mkpath(unverPath))
        return fail(QStringLiteral("Cannot create the model folder %1").arg(filesPath));
    // Settings already in the folder are kept; only a missing file gets the empty JSON object.
    const QString settingsPath = filesPath + QString::fromWCharArray(MODEL_SETTINGS_FILE);
    if (!SideFile::IsFile(settingsPath.toStdWString()) && !SideFile::Write(settingsPath.toStdWString(), "{}\n"))
        return fail(QStringLiteral("Cannot write %1").arg(settingsPath));

    {
        std::wstring openError;
        auto conn = fdo::Database::Open(path.toStdWString(), fdo::Database::Open_Create, &openError);
        if (!conn)
            return fail(QString::fromStdWString(openError));
        // The journal mode cannot be switched to WAL inside a transaction, so that comes first.
        // The rest is one transaction, and each step runs only while ok holds, so a failed step
        // keeps COMMIT from running.
        bool ok = conn->Exec("PRAGMA journal_mode=WAL") && conn->Exec("BEGIN IMMEDIATE")
                  && conn->Exec(kDataMetaSql) && conn->Exec(ChangeJournal::CreateTablesSql());
        ok = ok && GeoPackage::CreateTables(*conn, coordinateSystemCode);
        const std::string insertMeta = "INSERT INTO kvon_meta(key, value) VALUES(?, ?)";
        ok = ok && conn->Exec(insertMeta, {fdo::Value("SchemaVersion"),
                                           fdo::Value(DatabaseSchema::CurrentVersion().toString())});
        ok = ok && conn->Exec(insertMeta, {fdo::Value("CoordinateSystem"), fdo::Value(coordinateSystemCode)});
        ok = ok && conn->Exec(insertMeta, {fdo::Value("BaselineId"), fdo::Value(ChangeJournal::NewBaselineId())});
        ok = ok && ChangeJournal::WriteBaselineManifest(*conn, filesPath.toStdWString());
        ok = ok && conn->Exec("COMMIT");
        if (!ok) {
            // The message is fetched first, as it belongs to the connection, and the connection is
            // closed before its files are deleted. The model folder and the settings file stay.
            const QString why = QString::fromStdWString(conn->LastError());
            conn.reset();
            QFile::remove(path);
            QFile::remove(path + QLatin1String("-wal"));
            QFile::remove(path + QLatin1String("-shm"));
            return fail(QStringLiteral("Cannot create the model database: %1").arg(why));
        }
    }
    // The connection that made the tables is closed by the end of the block; the new model then
    // passes the same checks and set-up as an existing one.
    return Open(path.toStdWString(), error);
}

// ---- Class catalogue ----

ClassType Database::GetClassType(const std::wstring& className) const
{
    std::shared_lock<std::shared_mutex> lock(d->catalogueMutex);
    const DataClassInfo* c = d->findLocked(className);
    return c ? c->type : ClassType_Unknown;
}

ClassType Database::GetClassType(ClassID id) const
{
    std::shared_lock<std::shared_mutex> lock(d->catalogueMutex);
    const DataClassInfo* c = d->findLocked(id);
    return c ? c->type : ClassType_Unknown;
}

ClassID Database::GetClassID(const std::wstring& className) const
{
    std::shared_lock<std::shared_mutex> lock(d->catalogueMutex);
    const DataClassInfo* c = d->findLocked(className);
    return c ? c->id : ClassID(-1);
}

std::vector<ClassID> Database::GetClassIDs(ClassType type) const
{
    std::shared_lock<std::shared_mutex> lock(d->catalogueMutex);
    // The ids come out in ascending order, since loading sorts by them and AddClass appends a
    // number above the others.
    std::vector<ClassID> out;
    for (const auto& c : d->classes)
        if (c.type == type)
            out.push_back(c.id);
    return out;
}

std::vector<ClassID> Database::GetAllClassIDs() const
{
    std::shared_lock<std::shared_mutex> lock(d->catalogueMutex);
    std::vector<ClassID> out;
    for (const auto& c : d->classes)
        out.push_back(c.id);
    return out;
}

std::wstring Database::GetDBClassName(ClassID id) const
{
    std::shared_lock<std::shared_mutex> lock(d->catalogueMutex);
    const DataClassInfo* c = d->findLocked(id);
    return c ? c->name : std::wstring();
}

bool Database::HasTable(const std::wstring& className) const
{
    // Asks the catalogue, not SQLite, so the store's own kvon_ tables count as missing.
    return GetClassID(className) != -1;
}

int Database::TableCount() const
{
    std::shared_lock<std::shared_mutex> lock(d->catalogueMutex);
    return static_cast<int>(d->classes.size());
}

std::shared_ptr<const fdo::TableDef> Database::GetTableDef(ClassID id) const
{
    std::shared_lock<std::shared_mutex> lock(d->catalogueMutex);
    const DataClassInfo* c = d->findLocked(id);
    return c ? c->def : nullptr;
}

// Checks the names and types first, then makes the table, its index and its catalogue rows inside
// one savepoint, and changes the catalogue in memory only after all of that has succeeded. A
// failure thus leaves the catalogue in memory as it was and rolls the tables back.
ClassID Database::AddClass(const std::wstring& className, ClassType type,
                           const std::vector<fdo::ColumnDef>& columns, QString* error)
{
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return ClassID(-1);
    };
    if (d->readOnly)
        return fail(QStringLiteral("The model is read-only"));
    if (!dataValidName(className))
        return fail(QStringLiteral("Invalid class name"));
    auto def = std::make_shared<fdo::TableDef>(className);
    for (const auto& base : dataBaseColumns())
        def->AddColumn(base);
    for (const auto& col : columns) {
        // Repeats are looked for among the base columns too, so an own column called Guid is
        // refused as well as one listed twice.
        if (!dataValidName(col.Name) || def->IndexOf(col.Name) >= 0)
            return fail(QStringLiteral("Invalid or repeated column name %1").arg(QString::fromStdWString(col.Name)));
        if (col.Type < fdo::DataType_Boolean || col.Type > fdo::DataType_CLOB)
            return fail(QStringLiteral("Invalid type of column %1").arg(QString::fromStdWString(col.Name)));
        fdo::ColumnDef added = dataCatalogueColumn(col.Name, col.Type);
        added.Lookup = col.Lookup;
        def->AddColumn(added);
    }

    // Held from the existence test to the end, so no second AddClass on this Database can take the
    // same name or number in between.
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    // The test is exact in case. With a class Road in the model, road passes here, but SQLite
    // refuses the second table and the savepoint undoes the attempt.
    if (GetClassID(className) != -1)
        return fail(QStringLiteral("The class %1 exists").arg(QString::fromStdWString(className)));
    const fdo::Database& w = *d->writer;
    // An empty catalogue gives 0 + 1 = 1; with the ids 1, 2 and 7 the new class gets 8.
    fdo::Statement next = w.Prepare("SELECT COALESCE(MAX(class_id), 0) + 1 FROM kvon_class");
    if (!next.step())
        return fail(QString::fromStdWString(w.LastError()));
    const int64_t newId = next.int64(0);
    next = fdo::Statement();
    if (newId > std::numeric_limits<ClassID>::max())
        return fail(QStringLiteral("Too many classes"));

    // ID never reuses a number (AUTOINCREMENT), also after undo of an insert.
    std::string ddl = "CREATE TABLE " + fdo::Expression::QuoteIdentifier(className)
                      + "(\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT";
    // The geometry column is declared with its GeoPackage type name (which
    // keeps blobs as they are), so GIS programs take the declaration as the
    // layer's type.
    for (int i = 1; i < def->ColumnCount(); ++i)
        ddl += ", " + fdo::Expression::QuoteIdentifier((*def)[i].Name) + ' '
               + ((*def)[i].Name == L"Geometry" ? "GEOMETRY" : fdo::SqlAffinity((*def)[i].Type));
    // The loop began at 1 because ID, at index 0, is already in the text. For a class Road the
    // statement starts with CREATE TABLE "Road"("ID" INTEGER PRIMARY KEY AUTOINCREMENT, and its
    // geometry column reads "Geometry" GEOMETRY.
    ddl += ')';
    const std::string index = "CREATE INDEX " + fdo::Expression::QuoteIdentifier(L"kvon_guid_" + className)
                              + " ON " + fdo::Expression::QuoteIdentifier(className) + "(\"Guid\")";

    // A savepoint works with and without a transaction already open on the writer, where BEGIN
    // would fail inside one.
    bool ok = w.Exec("SAVEPOINT kvon_add_class") && w.Exec(ddl) && w.Exec(index)
              && w.Exec("INSERT INTO kvon_class(class_id, name, class_type) VALUES(?, ?, ?)",
                        {fdo::Value(static_cast<long long>(newId)), fdo::Value(className), fdo::Value(type)});
    ok = ok && GeoPackage::AddClass(w, className, d->csCode) && GeoPackage::DescribeSpatialIndex(w, *def);
    // Models made before the catalogue kept categories, priorities and unit
    // types keep their columns as they were.
    bool described = false;
    if (ok) {
        // These three columns are not among the required ones of kDataRequiredTables, so a model
        // without them opens and the shorter insert below is used. The count must be 3, as the
        // long insert names all of them.
        fdo::Statement info = w.Prepare("SELECT COUNT(*) FROM pragma_table_info('kvon_column')"
                                        " WHERE name IN ('category', 'priority', 'unit_type')");
        described = info.step() && info.int64(0) == 3;
    }
    for (size_t i = 0; ok && i < columns.size(); ++i) {
        // Ordinals count the own columns from 0, not the whole table: the second own column has
        // ordinal 1 and index 8 in the definition.
        const fdo::Value cid(static_cast<long long>(newId)), ordinal(static_cast<long long>(i));
        const fdo::Value name(columns[i].Name), type(static_cast<int>(columns[i].Type));
        ok = described ? w.Exec("INSERT INTO kvon_column(class_id, ordinal, name, data_type, category, priority,"
                                " unit_type) VALUES(?, ?, ?, ?, ?, ?, ?)",
                                {cid, ordinal, name, type, fdo::Value(SchemaInfo::DefaultCategory(columns[i].Name)),
                                 fdo::Value(static_cast<long long>(
                                     SchemaInfo::DefaultPriority(columns[i].Name, static_cast<int>(i)))),
                                 fdo::Value(static_cast<int>(SchemaInfo::DefaultUnitType(columns[i].Name)))})
                       : w.Exec("INSERT INTO kvon_column(class_id, ordinal, name, data_type) VALUES(?, ?, ?, ?)",
                                {cid, ordinal, name, type});
    }
    ok = ok && (!d->journal || d->journal->watchTables()); // its rows join the journal's crash record
    if (!ok) {
        // Read before the rollback, since the next statement on the connection can replace the
        // message.
        const QString why = QString::fromStdWString(w.LastError());
        w.Exec("ROLLBACK TO kvon_add_class");
        // ROLLBACK TO undoes the changes but leaves the savepoint open; without the release, later
        // writes would stay inside it.
        w.Exec("RELEASE kvon_add_class");
        return fail(QStringLiteral("Cannot add the class: %1").arg(why));
    }
    w.Exec("RELEASE kvon_add_class");

    DataClassInfo info;
    info.id = static_cast<ClassID>(newId);
    info.name = className;
    info.type = type;
    info.def = def;
    // Taken only now, because GetClassID above and the journal's look-up take the same lock
    // shared, and one thread must not lock a shared_mutex twice.
    std::unique_lock<std::shared_mutex> cat(d->catalogueMutex);
    d->classes.push_back(info);
    d->schema.Add(def);
    cat.unlock();
    d->schemaInfo->clearCache(); // its columns join the names read
    return info.id;
}

bool Database::SetDisplayName(const std::wstring& className, const std::wstring& column,
                              const std::wstring& displayName)
{
    const ClassID cid = GetClassID(className);
    if (cid == -1)
        return false;
    const fdo::Value text = displayName.empty() ? fdo::Value::Null() : fdo::Value(displayName);
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    const fdo::Database& w = *d->writer;
    // An UPDATE that matches no row still succeeds in SQLite, so for a column the count of changed
    // rows tells whether it exists. The base columns get no rows in kvon_column from AddClass and
    // so give false. The class needs no count, as its id was just found.
    const bool ok = column.empty()
                        ? w.Exec("UPDATE kvon_class SET display_name = ? WHERE class_id = ?",
                                 {text, fdo::Value(static_cast<int>(cid))})
                        : w.Exec("UPDATE kvon_column SET display_name = ? WHERE class_id = ? AND name = ?",
                                 {text, fdo::Value(static_cast<int>(cid)), fdo::Value(column)})
                              && w.Changes() == 1;
    d->schemaInfo->clearCache();
    return ok;
}

bool Database::AddChildRelationship(ClassType parentType, const std::wstring& childClass, uint32_t flags)
{
    if (GetClassID(childClass) == -1 || IsReadOnly())
        return false;
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    const fdo::Database& w = *d->writer;
    // The table is made on first use. Parent type and child class form the key, so a second call
    // for the same pair replaces its flags. These are widened to 64 bits: 0x80000000 is stored as
    // 2147483648 and not as a negative number.
    const bool ok = w.Exec("CREATE TABLE IF NOT EXISTS kvon_relationship(parent_type INTEGER NOT NULL,"
                           " child_class TEXT NOT NULL, flags INTEGER NOT NULL, PRIMARY KEY(parent_type, child_class))")
                    && w.Exec("INSERT OR REPLACE INTO kvon_relationship(parent_type, child_class, flags) VALUES(?, ?, ?)",
                              {fdo::Value(static_cast<int>(parentType)), fdo::Value(childClass),
                               fdo::Value(static_cast<int64_t>(flags))});
    d->schemaInfo->clearCache();
    return ok;
}

const SchemaInfo* Database::GetSchemaInfo() const
{
    return d->schemaInfo.get();
}

// ---- Model values ----

namespace {
// "<longitude> <latitude>" in the stored system.
const char* const kMetricFrameOriginKey = "MetricFrameOrigin";
} // namespace

void Database::loadCoordinateSystems() const
{
    // Held while the origin and the boundary are read, and not recursive: code called from here
    // must not ask for the coordinate systems of this Database, or the thread would wait for
    // itself.
    std::lock_guard<std::mutex> lock(d->csMutex);
    if (d->csLoaded)
        return;
    // Set before the work, so a system that cannot be built is tried once and then stays null for
    // this Database.
    d->csLoaded = true;
    if (!d->csCode.empty())
        d->cs = SRSCoordSys::Create(d->csCode);
    // A geographic model is worked in metres around the origin it keeps,
    // else the middle of its boundary (read as stored), else longitude and
    // latitude 0.
    if (d->cs && d->cs->IsGeographic()) {
        // "11.5 48.25" gives the origin (11.5, 48.25). A missing key splits into one empty part,
        // so both flags stay false; a single unreadable number also drops both, and the boundary
        // decides.
        const QStringList kept = QString::fromStdWString(GetMetaValue(kMetricFrameOriginKey)).split(QLatin1Char(' '));
        bool x = false, y = false;
        Vec2d origin(kept.size() == 2 ? kept[0].toDouble(&x) : 0.0, kept.size() == 2 ? kept[1].toDouble(&y) : 0.0);
        if (!x || !y) {
            const BBox2d boundary = ModelBoundary::StoredExtent(this);
            origin = boundary.isEmpty() ? Vec2d(0.0, 0.0) : boundary.center();
        }
        d->frame = MetricFrame::Create(d->cs, origin);
    }
    // A model that is not geographic has no frame and works in its stored system; without a
    // coordinate system code both pointers are null.
    d->workingCs = d->frame ? d->frame->FrameSystem() : d->cs;
}

bool Database::KeepMetricFrameOrigin()
{
    const MetricFrame* frame = GetMetricFrame();
    if (!frame)
        return true;
    const Vec2d origin = frame->Origin();
    // Seventeen significant digits give the same double back when read, so the frame does not
    // shift between openings. Unless it is stored, the origin follows the middle of the boundary,
    // and a changed boundary would move the working coordinates at the next opening.
    return SetMetaValue(kMetricFrameOriginKey, QStringLiteral("%1 %2")
                                                   .arg(origin.x, 0, 'g', 17)
                                                   .arg(origin.y, 0, 'g', 17)
                                                   .toStdWString());
}

std::shared_ptr<SRSCoordSys> Database::GetCoordinateSystem() const
{
    loadCoordinateSystems();
    return d->workingCs;
}

std::shared_ptr<SRSCoordSys> Database::GetStoredCoordinateSystem() const
{
    loadCoordinateSystems();
    return d->cs;
}

const MetricFrame* Database::GetMetricFrame() const
{
    loadCoordinateSystems();
    // The frame is built once and not replaced, so the plain pointer holds as long as the
    // Database.
    return d->frame.get();
}

std::wstring Database::GetCoordinateSystemCode() const
{
    return d->csCode;
}

std::wstring Database::GetWorkingCoordinateSystemCode() const
{
    const MetricFrame* frame = GetMetricFrame();
    return frame ? frame->FrameSystem()->GetCode(true) : d->csCode;
}

bool Database::IsTessalyMode() const
{
    // Only the stored text 1 counts; a missing key reads as empty text and gives false.
    return GetMetaValue("TessalyMode") == L"1";
}

std::wstring Database::FileName() const { return d->dbPath; }
std::wstring Database::FilesPath() const { return d->filesPath; }
std::wstring Database::UnverPath() const { return d->unverPath; }
DbVersion Database::GetVersion() const { return d->version; }

const fdo::DatabaseDef& Database::Schema() const
{
    return d->schema;
}

std::wstring Database::GetMetaValue(const std::string& key) const
{
    return d->readMeta(key);
}

bool Database::HasMetaValue(const std::string& key) const
{
    bool found = false;
    d->readMeta(key, &found);
    return found;
}

bool Database::SetMetaValue(const std::string& key, const std::wstring& value)
{
    if (d->readOnly)
        return false;
    // Writes to the database only. The version and the coordinate system code were read in Open,
    // so a new value for those keys shows at the next opening.
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    return d->writer->Exec("INSERT INTO kvon_meta(key, value) VALUES(?, ?) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           {fdo::Value(key), fdo::Value(value)});
}

bool Database::RemoveMetaValue(const std::string& key)
{
    if (d->readOnly)
        return false;
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    return d->writer->Exec("DELETE FROM kvon_meta WHERE key = ?", {fdo::Value(key)});
}

// ---- Connections ----

fdo::DbHandle Database::GetPooledConnection() const
{
    // Readers of a read-only model get the same flags as its writer, so that they too make no
    // files beside it. Changes belong on WriterConnection, since that is the connection the
    // journal was given.
    return fdo::DbHandle(fdo::DbPool::GetConnection(
        d->dbPath, d->readOnly ? fdo::Database::Open_ReadOnly | fdo::Database::Open_NoSideFiles
                               : fdo::Database::Open_ReadWrite));
}

void Database::CloseAllFreeConnections(const wchar_t* path)
{
    fdo::DbPool::CloseAllFreeConnections(path);
}

std::recursive_mutex& Database::StoreLock() const
{
    return d->storeLock;
}

fdo::Database& Database::WriterConnection() const
{
    // The caller must hold StoreLock for as long as it uses the connection or a statement made
    // from it.
    return *d->writer;
}

// ---- Files folder ----

ModelSettings* Database::GetModelSettings() const
{
    return d->settings.get();
}

bool Database::ReloadModelSettings()
{
    return d->settings->load();
}

ToolTipProcessor* Database::GetToolTipProcessor() const
{
    return d->tooltips.get();
}

void Database::CloseIdleReaders() const
{
    fdo::DbPool::CloseAllFreeConnections(d->dbPath.c_str());
}

int64_t Database::Id() const
{
    return d->id;
}

bool Database::IsReadOnly() const
{
    return d->readOnly;
}

// ---- Journal ----

// A read-only model has nothing to commit, undo or redo: those answer false.
bool Database::CommitChanges(const std::string& utf8Text, int undoType)
{
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    return !d->readOnly && d->journal->commit(utf8Text, undoType);
}

bool Database::UndoCommit(DiffStat& diff)
{
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    if (d->readOnly) {
        // Cleared so that the caller does not apply entries left from an earlier call.
        diff.clear();
        return false;
    }
    const bool ok = d->journal->undo(diff);
    // Callers work in metres around the frame's origin, so the stored coordinates in the diff are
    // converted before it is handed back, even when the undo failed. A model that is not
    // geographic passes null as its frame.
    FrameConversion::DiffToFrame(GetMetricFrame(), diff);
    return ok;
}

bool Database::RedoCommit(DiffStat& diff)
{
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    if (d->readOnly) {
        diff.clear();
        return false;
    }
    const bool ok = d->journal->redo(diff);
    FrameConversion::DiffToFrame(GetMetricFrame(), diff);
    return ok;
}

std::string Database::UndoMessage() const
{
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    return d->readOnly ? std::string() : d->journal->undoMessage();
}

std::string Database::RedoMessage() const
{
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    return d->readOnly ? std::string() : d->journal->redoMessage();
}

bool Database::CanUndo() const
{
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    return !d->readOnly && d->journal->canUndo();
}

bool Database::CanRedo() const
{
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    return !d->readOnly && d->journal->canRedo();
}

bool Database::HasPendingChanges() const
{
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    // Works for a read-only model as well, since Open starts a journal in each mode.
    return d->journal->hasPendingChanges();
}

bool Database::FlushUndoStack()
{
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    return !d->readOnly && d->journal->flush();
}

std::vector<std::wstring> Database::TakeChangesKeptWithoutUndo()
{
    // Asks the class and not this model's journal, so the answer is not tied to one Database
    // object.
    return ChangeJournal::TakeKeptWithoutStep();
}

bool Database::WatchJournalTables()
{
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    return d->journal->watchTables();
}

bool Database::LastCommitId(GitCommitId& out) const
{
    // Emptied first, so a failure does not leave an earlier id with the caller.
    out = GitCommitId();
    std::string hex;
    {
        std::lock_guard<std::recursive_mutex> lock(d->storeLock);
        if (!d->journal->lastCommitId(hex))
            return false;
    }
    return out.set(hex);
}

// ---- Proposals ----

ProposalStore Database::proposalStore() const
{
    // Made anew for each call and used at once. No lock is taken here, so the callers hold
    // storeLock while they use the store; the look-up takes the catalogue lock for the time of the
    // search and holds a plain pointer that must not outlive the Database.
    Impl* p = d.get();
    return ProposalStore(*p->writer, *p->journal, [p](const std::wstring& name) -> std::shared_ptr<const fdo::TableDef> {
        std::shared_lock<std::shared_mutex> lock(p->catalogueMutex);
        const DataClassInfo* c = p->findLocked(name);
        return c ? c->def : nullptr;
    });
}

std::vector<std::wstring> Database::ListProposals(std::wstring* active) const
{
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    std::vector<std::wstring> names;
    std::wstring current;
    // A list that broke off is dropped, so the caller does not get a part of the proposals; the
    // name in active is handed out in both cases.
    if (!ProposalStore::List(*d->writer, names, current))
        names.clear();
    if (active)
        *active = current;
    return names;
}

std::wstring Database::ActiveProposal() const
{
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    return ProposalStore::Active(*d->writer);
}

bool Database::CreateProposal(const std::wstring& name)
{
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    return !d->readOnly && proposalStore().Create(name);
}

bool Database::SwitchToProposal(const std::wstring& name, DiffStat& diff)
{
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    const bool ok = !d->readOnly && proposalStore().Switch(name, diff);
    FrameConversion::DiffToFrame(GetMetricFrame(), diff);
    return ok;
}

bool Database::MergeProposal(const std::wstring& from, DiffStat& diff, IDiffReadCallback* conflicts)
{
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    const MetricFrame* frame = GetMetricFrame();
    // The conflict reader is wrapped only when there is both a frame and a reader; otherwise the
    // caller's own pointer, which may be null, goes to Merge. The wrapper lives to the end of the
    // method and so outlasts the merge that uses it.
    std::unique_ptr<FrameConversion::DiffReader> converted =
        frame && conflicts ? std::make_unique<FrameConversion::DiffReader>(*frame, *conflicts) : nullptr;
    const bool ok = !d->readOnly && proposalStore().Merge(from, diff, converted ? converted.get() : conflicts);
    FrameConversion::DiffToFrame(GetMetricFrame(), diff);
    return ok;
}

bool Database::DeleteProposal(const std::wstring& name)
{
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    return !d->readOnly && proposalStore().Delete(name);
}

bool Database::DiffRevisions(const std::wstring& from, const std::wstring& to, IDiffReadCallback& reader)
{
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    // With a frame, the caller's reader gets its coordinates through the converting wrapper;
    // without one it is passed on directly. There is no read-only test here, so revisions can be
    // compared in a read-only model too.
    if (const MetricFrame* frame = GetMetricFrame()) {
        FrameConversion::DiffReader converted(*frame, reader);
        return proposalStore().Diff(from, to, converted);
    }
    return proposalStore().Diff(from, to, reader);
}

bool Database::ResolveRevision(const std::wstring& ref, GitCommitId& out) const
{
    out = GitCommitId();
    std::string hex;
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    // The id is set only after the name was resolved to its hex text, and the answer is true only
    // if that text was accepted as an id.
    return ProposalStore::Resolve(*d->writer, ref, hex) && out.set(hex);
}

bool Database::MergeBase(const std::wstring& a, const std::wstring& b, GitCommitId& out) const
{
    out = GitCommitId();
    std::string ha, hb, base;
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    // Both names are resolved to ids first, because the search for the common base works on ids.
    // The chain stops at the first step that fails and then answers false.
    return ProposalStore::Resolve(*d->writer, a, ha) && ProposalStore::Resolve(*d->writer, b, hb)
           && ProposalStore::MergeBase(*d->writer, ha, hb, base) && out.set(base);
}

bool Database::RevisionInfo(const GitCommitId& id, int64_t& time, std::string& text) const
{
    std::lock_guard<std::recursive_mutex> lock(d->storeLock);
    return ProposalStore::RevisionInfo(*d->writer, id.toString(), time, text);
}

} // namespace kvon
