/*
 * Saves a model's database and files in a temporary folder before an upgrade and puts them back
 * when the object is destroyed, unless the upgrade was marked as kept. backup() fills the shared
 * private state that restore() later works from, so it has to succeed first. Both directions use
 * the same database copy, while files are copied on the way out and swapped by recorded renames on
 * the way back. The unversioned folder is left out of both walks, so its content stays as the
 * upgrade left it.
 */
#include <Oriv_Data/RollbackUpgrade.h>

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <utility>
#include <vector>

namespace kvon {

namespace {

// The leading slash lets both names be appended straight to the folder's path.
const char kRollbackDatabaseName[] = "/database.sqlite";
const char kRollbackFilesName[] = "/files";
// How long a restore or backup waits for another connection's lock.
const int kRollbackBusyMs = 5000;

// Copies a whole database with SQLite's online backup in a single step, so
// the target is written in one transaction: it holds the old or the new
// content, never a mix. `source` is only read.
bool rollbackCopyDatabase(const QString& source, const QString& target, bool sourceReadOnly, QString& error)
{
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    const QByteArray sourceName = QFile::encodeName(source);
    const QByteArray targetName = QFile::encodeName(target);
    // The source is opened without SQLITE_OPEN_CREATE, so a missing file is an error and not a new
    // empty database. If this open fails, the second is skipped and `to` stays null.
    bool ok = sqlite3_open_v2(sourceName.constData(), &from,
                              sourceReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr)
                  == SQLITE_OK
              && sqlite3_open_v2(targetName.constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                     == SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(from, kRollbackBusyMs);
        sqlite3_busy_timeout(to, kRollbackBusyMs);
        sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
        if (!backup) {
            ok = false;
        } else {
            int rc = SQLITE_OK;
            // The first try comes at once and the last when `waited` reaches 5000, after 100
            // sleeps of 50 ms. Any result other than busy or locked ends the loop immediately.
            for (int waited = 0;; waited += 50) {
                rc = sqlite3_backup_step(backup, -1);
                if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || waited >= kRollbackBusyMs)
                    break;
                sqlite3_sleep(50);
            }
            ok = rc == SQLITE_DONE;
            if (!ok)
                error = QString::fromUtf8(sqlite3_errstr(rc));
            // Finishing also rolls back a copy that did not reach SQLITE_DONE, and it has to come
            // before the connections are closed.
            sqlite3_backup_finish(backup);
        }
    }
    // sqlite3_backup_init leaves its error on the target connection, so `to` is asked first;
    // `from` serves when the target was never opened.
    if (!ok && error.isEmpty())
        error = QString::fromUtf8(sqlite3_errmsg(to ? to : from));
    // SQLite can return a handle even from a failed open, so both are closed on every path;
    // closing null does nothing.
    sqlite3_close(from);
    sqlite3_close(to);
    return ok;
}

// Builds paths in the form of `excluded`, without a leading slash: "" and "a" give "a", then "a"
// and "b" give "a/b".
QString rollbackJoin(const QString& rel, const QString& name)
{
    return rel.isEmpty() ? name : rel + QLatin1Char('/') + name;
}

// Whether the entry at `rel` holds the left-out folder further down.
bool rollbackHoldsExcluded(const QString& rel, const QString& excluded)
{
    // The added slash keeps the match to whole folder names: with "cache/tmp" left out, "cache"
    // holds it but "cac" does not.
    return !excluded.isEmpty() && excluded.startsWith(rel + QLatin1Char('/'));
}

QFileInfoList rollbackEntries(const QString& folder)
{
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
}

// Copies the content of `from` into `to` without the folder `excluded`
// (relative to the top of the walk; empty: nothing is left out).
bool rollbackCopyTree(const QString& from, const QString& to, const QString& rel, const QString& excluded)
{
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo& entry : rollbackEntries(from)) {
        const QString entryRel = rollbackJoin(rel, entry.fileName());
        if (entryRel == excluded)
            continue;
        const QString target = to + QLatin1Char('/') + entry.fileName();
        bool ok = false;
        // isDir() follows links, so a link to a folder is ruled out here and handled as a single
        // entry instead of being walked.
        if (entry.isDir() && !entry.isSymLink()) {
            ok = rollbackHoldsExcluded(entryRel, excluded)
                     ? rollbackCopyTree(entry.filePath(), target, entryRel, excluded)
                     : File::CopyContent(entry.filePath().toStdWString(), target.toStdWString(), true,
                                         File::Files | File::Folders);
        } else {
            ok = File::Copy(entry.filePath().toStdWString(), target.toStdWString(), false);
        }
        if (!ok) {
            KVON_LOG(Log::Error, "Cannot copy " << entry.filePath() << " to " << target);
            return false;
        }
    }
    return true;
}

// Renames done by a swap: (from, to); an empty `from` is a folder made at `to`.
using RollbackMoves = std::vector<std::pair<QString, QString>>;

// Moves the content of `from` into `to`, leaving `excluded` (and the
// folders above it) where they are. Same file system: renames only.
bool rollbackMoveTree(const QString& from, const QString& to, const QString& rel, const QString& excluded,
                      RollbackMoves& done)
{
    for (const QFileInfo& entry : rollbackEntries(from)) {
        const QString entryRel = rollbackJoin(rel, entry.fileName());
        if (entryRel == excluded)
            continue;
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() && !entry.isSymLink() && rollbackHoldsExcluded(entryRel, excluded)) {
            // The folder may be there already: the first pass of a restore leaves the folders
            // above `excluded` in place, and the second pass moves into them.
            if (!QFileInfo(target).isDir()) {
                if (!QDir().mkdir(target))
                    return false;
                done.emplace_back(QString(), target);
            }
            if (!rollbackMoveTree(entry.filePath(), target, entryRel, excluded, done))
                return false;
            continue;
        }
        if (!QDir().rename(entry.filePath(), target)) {
            KVON_LOG(Log::Error, "Cannot move " << entry.filePath() << " to " << target);
            return false;
        }
        // Recorded after the rename succeeded, so that after a failure the list holds exactly what
        // has to be undone.
        done.emplace_back(entry.filePath(), target);
    }
    return true;
}

// Goes backwards, because a folder made by the swap can be removed only once the entries moved
// into it later are out again. A failed step is logged and the rest still run.
void rollbackUndoMoves(const RollbackMoves& done)
{
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
        const bool ok = it->first.isEmpty() ? QDir().rmdir(it->second) : QDir().rename(it->second, it->first);
        if (!ok)
            KVON_LOG(Log::Error, "Cannot put back " << (it->first.isEmpty() ? it->second : it->first));
    }
}

} // namespace

struct RollbackUpgrade::Private {
    std::unique_ptr<QTemporaryDir> dir; // the saved copy; null without one
    QString dbPath;
    QString filesPath;                  // absolute, no trailing separator
    QString excluded;                   // the unversioned folder, relative to filesPath
    // When false, a restore stages an empty folder, so files that appeared since the backup are
    // moved out.
    bool hadFiles = false;
    bool kept = false;
};

RollbackUpgrade::RollbackUpgrade()
    : d(std::make_unique<Private>())
{
}

// Runs restore() while the private state still exists. With `kept` set, the saved copy is simply
// deleted along with its QTemporaryDir.
RollbackUpgrade::~RollbackUpgrade()
{
    if (d->dir && !d->kept)
        restore();
}

bool RollbackUpgrade::backup(const std::wstring& dbPath, const std::wstring& filesPath,
                             const std::wstring& unverPath)
{
    // A second backup would replace the state from before the upgrade, so it is refused.
    if (d->dir) {
        KVON_LOG(Log::Warning, "The model is backed up already: " << QString::fromStdWString(dbPath));
        return false;
    }
    const QString db = QString::fromStdWString(File::AbsoluteFilePath(dbPath));
    const QString files = QString::fromStdWString(File::AbsoluteFilePath(filesPath));
    if (db.isEmpty() || files.isEmpty() || !File::IsFile(dbPath)) {
        KVON_LOG(Log::Error, "No model database to back up at " << db);
        return false;
    }
    QString excluded;
    // An unversioned folder outside the files folder leaves `excluded` empty. With files in
    // "/m/files" and the folder "/m/files/x/tmp" it becomes "x/tmp".
    if (!unverPath.empty() && File::IsRootFolderOf(filesPath, unverPath))
        excluded = QDir(files).relativeFilePath(QString::fromStdWString(File::AbsoluteFilePath(unverPath)));

    // QTemporaryDir makes the folder readable by this user only.
    auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/oriv-rollback-XXXXXX"));
    if (!dir->isValid()) {
        KVON_LOG(Log::Error, "Cannot make a folder for the backup of " << db << ": " << dir->errorString());
        return false;
    }
    QString error;
    if (!rollbackCopyDatabase(db, dir->path() + QLatin1String(kRollbackDatabaseName), true, error)) {
        KVON_LOG(Log::Error, "Cannot back up the model database " << db << ": " << error);
        return false;
    }
    const bool hadFiles = QFileInfo(files).isDir();
    if (hadFiles && !rollbackCopyTree(files, dir->path() + QLatin1String(kRollbackFilesName), QString(), excluded)) {
        KVON_LOG(Log::Error, "Cannot back up the model files of " << db);
        return false;
    }

    // The state is set only after every copy succeeded. On an earlier return the local `dir`
    // deletes the partial copy and hasBackup() stays false.
    d->dir = std::move(dir);
    d->dbPath = db;
    d->filesPath = files;
    d->excluded = excluded;
    d->hadFiles = hadFiles;
    return true;
}

bool RollbackUpgrade::hasBackup() const
{
    return d->dir != nullptr;
}

void RollbackUpgrade::setKept(bool kept)
{
    d->kept = kept;
}

bool RollbackUpgrade::isKept() const
{
    return d->kept;
}

std::wstring RollbackUpgrade::backupFolder() const
{
    return d->dir ? d->dir->path().toStdWString() : std::wstring();
}

// Needs a backup, since the saved folder is used at once. The files are swapped first and the
// database is copied last: renames can be undone, and a failed database copy leaves the old
// content in place.
bool RollbackUpgrade::restore()
{
    const QString saved = d->dir->path();
    const auto fail = [this, &saved](const QString& why) {
        // The saved copy is what is left of the model before the upgrade.
        d->dir->setAutoRemove(false);
        KVON_LOG(Log::Error, "The upgrade of the model " << d->dbPath << " could not be rolled back (" << why
                                                         << "); the model before the upgrade is kept in "
                                                         << saved);
        return false;
    };

    // The saved files are staged beside the files folder, on its file
    // system, so that swapping them in takes renames only.
    const QFileInfo filesInfo(d->filesPath);
    if (!QDir().mkpath(filesInfo.absolutePath()))
        return fail(QStringLiteral("no model folder"));
    QTemporaryDir work(filesInfo.absolutePath() + QStringLiteral("/.") + filesInfo.fileName()
                       + QStringLiteral(".rollback-XXXXXX"));
    if (!work.isValid())
        return fail(work.errorString());
    // "new" receives the saved files and "old" the upgraded ones; both go away with `work` on
    // return.
    const QString staged = work.path() + QStringLiteral("/new");
    const QString displaced = work.path() + QStringLiteral("/old");
    const bool stagedOk = d->hadFiles ? File::CopyContent((saved + QLatin1String(kRollbackFilesName)).toStdWString(),
                                                          staged.toStdWString(), true, File::Files | File::Folders)
                                      : QDir().mkpath(staged);
    if (!stagedOk || !QDir().mkpath(displaced) || !QDir().mkpath(d->filesPath))
        return fail(QStringLiteral("the saved files could not be staged"));

    RollbackMoves moves;
    // The current files must move out first to free their names. For a file "a" the list holds
    // (files/a, old/a), then (new/a, files/a), and undoing it from the end frees files/a before
    // old/a returns there.
    if (!rollbackMoveTree(d->filesPath, displaced, QString(), d->excluded, moves)
        || !rollbackMoveTree(staged, d->filesPath, QString(), d->excluded, moves)) {
        rollbackUndoMoves(moves);
        return fail(QStringLiteral("the files could not be swapped"));
    }
    QString error;
    if (!rollbackCopyDatabase(saved + QLatin1String(kRollbackDatabaseName), d->dbPath, false, error)) {
        rollbackUndoMoves(moves);
        return fail(error);
    }
    KVON_LOG(Log::Info, "The upgrade of the model " << d->dbPath << " was rolled back");
    // Deletes the saved copy and clears hasBackup(), so the destructor does not restore again and
    // a new backup() is accepted.
    d->dir.reset();
    return true;
}

} // namespace kvon
