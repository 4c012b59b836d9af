// What Database::Open refuses (damaged, older, unwritable folders) and what
// it opens read-only, each time leaving the model's files exactly as they were.

#include "StoreTestModel.h"

#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Data/DiffStat.h>

#include <common/FolderSnapshot.h>
#include <common/RootOverride.h>
#include <common/TestSupport.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>

using namespace kvon;
using oriv::test::folderSnapshot;
using oriv::test::folderSnapshotDifference;
using oriv::test::WithoutRootOverride;
using storetest::TempModel;

namespace {

// A closed model with committed parcels, a committed file in its files
// folder and one undone step (so undo and redo both have something to do).
struct OpenChecksModel {
    TempModel m;
    QString path;   // Town.sqlite
    QString folder; // the folder that holds it
    QString files;  // Town.files, no trailing "/"

    // Commits the parcels, then the notes file, then one more parcel that is undone again, so the
    // table holds just the given number of rows: 60 by default, 3 where a test asks for a small
    // model. The page-damage helper needs a file of more than 12 pages, and the tests that call it
    // keep the default.
    explicit OpenChecksModel(int parcels = 60)
    {
        path = QString::fromStdWString(m.path);
        folder = m.dir.path();
        files = QDir::cleanPath(m.filesPath());
        for (int i = 0; i < parcels; ++i)
            m.add(L"P" + std::to_wstring(i), i * 10.0, 0);
        EXPECT_TRUE(m.db->CommitChanges("Parcels", 0));
        QFile notes(m.filesPath() + "notes.txt");
        EXPECT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("notes");
        notes.close();
        EXPECT_TRUE(m.db->CommitChanges("Notes", 0));
        m.add(L"Last", 0, 100);
        EXPECT_TRUE(m.db->CommitChanges("Last", 0));
        DiffStat diff;
        EXPECT_TRUE(m.db->UndoCommit(diff));
        m.db.reset();
    }

    // SQL on a plain connection (closing it leaves no side files).
    void exec(const std::string& sql) const
    {
        std::wstring error;
        auto conn = fdo::Database::Open(m.path, fdo::Database::Open_ReadWrite, &error);
        // A failed ASSERT leaves only this function: the calling test is marked as failed but goes
        // on.
        ASSERT_TRUE(conn) << QString::fromStdWString(error).toStdString();
        ASSERT_TRUE(conn->Exec(sql)) << sql;
    }
    std::string integrityCheck() const
    {
        auto conn = fdo::Database::Open(m.path, fdo::Database::Open_ReadWrite, nullptr);
        fdo::Statement st = conn->Prepare("PRAGMA integrity_check(1)");
        // Returns text instead of asserting, because ASSERT needs a void function. A sound file
        // gives the single row "ok"; if no row comes, the answer still differs from "ok".
        return st.step() ? st.value(0).AsUtf8() : "<no answer>";
    }
    std::unique_ptr<Database> open(QString& error, Database::OpenMode mode = Database::OpenMode::Edit) const
    {
        return Database::Open(m.path, &error, mode);
    }
};

// Overwrites the last pages of the file with noise, as a torn disk write would.
void openChecksOverwriteLastPages(const QString& path, int pages)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Counts in pages of 4096 bytes: 3 pages are 12288 bytes, and the file must then be longer
    // than 49152. The noise thus stays in the last quarter, away from the file header.
    const qint64 bytes = qint64(pages) * 4096;
    ASSERT_GT(file.size(), 4 * bytes);
    QByteArray noise(int(bytes), '\0');
    // A xorshift generator with a fixed seed, so the noise is the same in each run. The seed must
    // not be 0, from which the shifts would give only zeros.
    quint32 x = 2463534242u;
    for (char& c : noise) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = char(x);
    }
    ASSERT_TRUE(file.seek(file.size() - bytes));
    ASSERT_EQ(file.write(noise), bytes);
}

// chmod that undoes itself, so a temporary folder can be cleaned up.
class OpenChecksChmod {
public:
    OpenChecksChmod(const QString& path, mode_t mode) : m_path(QFile::encodeName(path))
    {
        struct stat st {};
        // The old mode is read before it is changed. The mask drops the file type bits that stat
        // adds: 0100644 is kept as 0644, which chmod can take back.
        m_ok = ::stat(m_path.constData(), &st) == 0;
        m_old = st.st_mode & 07777;
        EXPECT_TRUE(m_ok && ::chmod(m_path.constData(), mode) == 0) << m_path.constData();
    }
    ~OpenChecksChmod()
    {
        // Without a successful stat m_old is still 0, and setting that would take every permission
        // away.
        if (m_ok)
            ::chmod(m_path.constData(), m_old);
    }

private:
    QByteArray m_path;
    mode_t m_old = 0;
    bool m_ok = false;
};

} // namespace

TEST(DatabaseOpenChecks, DamagedModelsAreRefusedAndLeftAsTheyWere)
{
    // Gives a damage step that drops one table. The returned lambda keeps just the pointer, which
    // is enough for string literals, as they live as long as the program.
    const auto drop = [](const char* table) {
        return [table](OpenChecksModel& c) { c.exec(std::string("DROP TABLE ") + table); };
    };
    const struct {
        const char* name;
        QString says;
        std::function<void(OpenChecksModel&)> damage;
    } cases[] = {
        {"garbage in the last pages", "is damaged (",
         [](OpenChecksModel& c) {
             openChecksOverwriteLastPages(c.path, 3);
             ASSERT_NE(c.integrityCheck(), "ok");
             // Its meta values still read: only the page check finds it.
             EXPECT_EQ(DatabaseSchema::ValidateModel(c.m.path, nullptr), DatabaseSchema::Valid);
         }},
        {"kvon_undo dropped", "is damaged (the table kvon_undo is missing)", drop("kvon_undo")},
        {"kvon_undo_file dropped", "is damaged (the table kvon_undo_file is missing)", drop("kvon_undo_file")},
        {"kvon_blob dropped", "is damaged (the table kvon_blob is missing)", drop("kvon_blob")},
        {"kvon_manifest dropped", "is damaged (the table kvon_manifest is missing)", drop("kvon_manifest")},
        {"a journal column dropped", "is damaged (the table kvon_manifest has no column mtime)",
         [](OpenChecksModel& c) { c.exec("ALTER TABLE kvon_manifest DROP COLUMN mtime"); }},
        {"a catalogued column dropped from its table", "is damaged (the table Parcel has no column Area)",
         [](OpenChecksModel& c) { c.exec("ALTER TABLE Parcel DROP COLUMN Area"); }},
        {"a column in the catalogue only", "is damaged (the table Parcel has no column Owner)",
         [](OpenChecksModel& c) {
             // Copies the catalogue row of Name under the new name Owner, so class and data type
             // are real and only the column in the table is lacking.
             c.exec("INSERT INTO kvon_column(class_id, ordinal, name, data_type) SELECT class_id, 9, 'Owner', "
                    "data_type FROM kvon_column WHERE name = 'Name'");
         }},
        {"a catalogued class without its table", "is damaged (the table Parcel is missing)",
         [](OpenChecksModel& c) { c.exec("ALTER TABLE Parcel RENAME TO Parcel_old"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenChecksModel model;
        c.damage(model);
        // Taken after the damage and before the open, so that a difference can come only from
        // Database::Open.
        const auto before = folderSnapshot(model.folder);
        QString error;
        EXPECT_FALSE(model.open(error));
        // For the dropped kvon_undo the message reads "The model database", the path, "is damaged
        // (the table kvon_undo is missing)" and "; it was not changed." Start and end are compared
        // separately, so for the overwritten pages the finding inside the brackets stays free.
        EXPECT_TRUE(error.startsWith("The model database " + model.path + " " + c.says)) << error.toStdString();
        EXPECT_TRUE(error.endsWith("; it was not changed.")) << error.toStdString();
        EXPECT_EQ(folderSnapshotDifference(before, folderSnapshot(model.folder)), "");
    }
}

TEST(DatabaseOpenChecks, AnOlderModelOpensForEditingOnlyForTheUpgrade)
{
    OpenChecksModel model(3);
    // Only the version value is changed; the tables keep their present form, so the version alone
    // must decide the refusal.
    model.exec("UPDATE kvon_meta SET value = '14.0.0' WHERE key = 'SchemaVersion'");
    ASSERT_TRUE(DatabaseSchema::NeedsUpgrade(model.m.path));
    const auto before = folderSnapshot(model.folder);

    QString error;
    EXPECT_FALSE(model.open(error));
    EXPECT_EQ(error, "The model " + model.path
                         + " has the schema version 14.0.0 and must be upgraded to 15.0.0 before it is opened for "
                           "editing; it was not changed.");
    // Reading (model lists) needs no upgrade and writes nothing, side files included.
    {
        // The block closes this model before the folder is compared and before the same file is
        // opened for writing.
        auto db = model.open(error, Database::OpenMode::ReadOnly);
        ASSERT_TRUE(db) << error.toStdString();
        EXPECT_TRUE(db->IsReadOnly());
        EXPECT_EQ(db->GetVersion(), DbVersion(14, 0, 0));
        EXPECT_EQ(CityObject(db.get(), db->GetClassID(L"Parcel")).queryCount(), 3);
    }
    EXPECT_EQ(folderSnapshotDifference(before, folderSnapshot(model.folder)), "");

    auto db = model.open(error, Database::OpenMode::Upgrade);
    ASSERT_TRUE(db) << error.toStdString();
    EXPECT_FALSE(db->IsReadOnly());
    EXPECT_TRUE(db->SetMetaValue("SchemaVersion", L"15.0.0"));
}

TEST(DatabaseOpenChecks, AnUnwritableDatabaseOpensReadOnlyAndNoCommitAnswersTrue)
{
    OpenChecksModel model;
    const OpenChecksChmod readOnly(model.path, 0444);
    const WithoutRootOverride guard;
    // Permission bits do not bind every user, root for one. If the file can be written after all,
    // the test has nothing to check and is skipped.
    if (!guard.refusesWrite(model.path))
        GTEST_SKIP() << "the file's permission bits are not enforced here";
    const auto before = folderSnapshot(model.folder);

    QString error;
    // Upgrade must write, so it fails outright, while Edit below falls back to a read-only model.
    EXPECT_FALSE(model.open(error, Database::OpenMode::Upgrade));
    EXPECT_EQ(error, "The model database " + model.path + " cannot be written, so it cannot be upgraded; it was "
                                                          "not changed.");
    {
        auto db = model.open(error);
        ASSERT_TRUE(db) << error.toStdString();
        EXPECT_TRUE(db->IsReadOnly());
        EXPECT_TRUE(db->GetPooledConnection()->IsReadOnly());
        const ClassID parcel = db->GetClassID(L"Parcel");
        EXPECT_EQ(CityObject(db.get(), parcel).queryCount(), 60);

        // insert and AddClass answer with a negative ID, the other calls with false. A true from a
        // commit would let the caller believe that the row had been stored.
        CityObject row(db.get(), parcel);
        row.set(L"Name", std::wstring(L"New"));
        EXPECT_LT(row.insert(), 0);
        EXPECT_FALSE(db->CommitChanges("Nothing was written", 0));
        DiffStat diff;
        EXPECT_FALSE(db->UndoCommit(diff));
        EXPECT_FALSE(db->RedoCommit(diff));
        // False although the model holds both committed steps and an undone one: without write
        // access neither can be applied.
        EXPECT_FALSE(db->CanUndo());
        EXPECT_FALSE(db->CanRedo());
        EXPECT_FALSE(db->FlushUndoStack());
        EXPECT_FALSE(db->SetMetaValue("Description", L"x"));
        EXPECT_LT(db->AddClass(L"Other", ClassType_Building, {}), 0);
    }
    EXPECT_EQ(folderSnapshotDifference(before, folderSnapshot(model.folder)), "");
}

TEST(DatabaseOpenChecks, AnUnwritableFolderIsNamedAndNothingChanges)
{
    // A file that is read-only by itself is not among the cases, as such a model opens read-only.
    // With its folder locked too, the open fails and the message names the folder.
    const struct {
        const char* name;
        bool fileReadOnly;
        bool folderReadOnly;
        bool filesReadOnly;
    } cases[] = {
        {"folder", false, true, false},
        {"folder and file", true, true, false},
        {"files folder", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenChecksModel model(3);
        const QString& files = model.files;
        // Declared after the model, so the old modes are back before the model's temporary folder
        // is removed.
        std::vector<std::unique_ptr<OpenChecksChmod>> modes;
        if (c.fileReadOnly)
            modes.push_back(std::make_unique<OpenChecksChmod>(model.path, 0444));
        if (c.folderReadOnly)
            modes.push_back(std::make_unique<OpenChecksChmod>(model.folder, 0555));
        if (c.filesReadOnly)
            modes.push_back(std::make_unique<OpenChecksChmod>(files, 0555));
        const WithoutRootOverride guard;
        // The folder the message has to name: the model's own if it is locked, else the files
        // folder, which lies inside it.
        const QString unwritable = c.folderReadOnly ? model.folder : files;
        if (!guard.refusesWrite(unwritable))
            GTEST_SKIP() << "the folder's permission bits are not enforced here";
        const auto before = folderSnapshot(model.folder);

        for (const auto mode : {Database::OpenMode::Edit, Database::OpenMode::Upgrade}) {
            QString error;
            EXPECT_FALSE(model.open(error, mode));
            EXPECT_EQ(error, "The folder " + unwritable + " cannot be written, so the model " + model.path
                                 + " cannot be opened; it was not changed.");
        }
        // Checks and reading leave nothing behind either.
        EXPECT_EQ(DatabaseSchema::ValidateModel(model.m.path, nullptr), DatabaseSchema::Valid);
        QString error;
        // The returned model is a temporary that closes at the end of this statement, before the
        // folder is compared.
        EXPECT_TRUE(model.open(error, Database::OpenMode::ReadOnly)) << error.toStdString();
        EXPECT_EQ(folderSnapshotDifference(before, folderSnapshot(model.folder)), "");
    }
}

// A model whose files folder is a link (to a folder of the user's, say)
// would have its side files read and written there, and its undo journal
// would take in every file it finds: the model is refused instead, by name.
TEST(DatabaseOpenChecks, AFilesFolderThatIsALinkIsRefusedAndNothingOutsideIsTouched)
{
    OpenChecksModel model(3);
    QTemporaryDir outside;
    const QString target = outside.filePath("users-own");
    // The real files folder moves outside and a link takes its name, so its files are still found
    // through it and only the link itself can be the reason to refuse.
    ASSERT_TRUE(QDir().rename(model.files, target));
    QFile own(target + "/private.txt");
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("the user's own file");
    own.close();
    ASSERT_TRUE(QFile::link(target, model.files));
    const auto before = folderSnapshot(outside.path());
    const auto modelBefore = folderSnapshot(model.folder);

    std::wstring details;
    EXPECT_EQ(DatabaseSchema::ValidateModel(model.m.path, &details), DatabaseSchema::DamagedSupportFiles);
    // model.files has no trailing slash, the path in the message does.
    EXPECT_EQ(QString::fromStdWString(details), model.files + "/ is a link, not a folder");
    for (const auto mode : {Database::OpenMode::Edit, Database::OpenMode::ReadOnly}) {
        QString error;
        std::unique_ptr<Database> db = model.open(error, mode);
        EXPECT_FALSE(db);
        EXPECT_EQ(error, model.files + "/ is a link, not a folder");
        if (db) {
            // What the link gave away: the outside folder's files enter the journal.
            db->CommitChanges("Through the link", 0);
        }
    }
    EXPECT_EQ(folderSnapshotDifference(before, folderSnapshot(outside.path())), "");
    EXPECT_EQ(folderSnapshotDifference(modelBefore, folderSnapshot(model.folder)), "");
}

TEST(DatabaseOpenChecks, APathIsNeverReadAsOpenOptions)
{
    // SQLite reads "?", "#" and "%" in its file names as options; these are
    // part of the folder's name.
    QTemporaryDir parent;
    // Read as a URI, this would end at "a" and become an in-memory database: "?" starts the
    // options, "#" cuts off the rest, and "%41" stands for "A".
    const QString folder = parent.filePath("a?mode=memory&immutable=0#%41");
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::wstring path = (folder + "/Town.sqlite").toStdWString();
    QString error;
    {
        auto db = Database::Create(path, L"EPSG:32633", &error);
        ASSERT_TRUE(db) << error.toStdString();
        ASSERT_GE(db->AddClass(L"Parcel", ClassType_Building, {}), 0);
    }
    EXPECT_EQ(DatabaseSchema::ValidateModel(path, nullptr), DatabaseSchema::Valid);
    const auto before = folderSnapshot(parent.path());
    auto db = Database::Open(path, &error, Database::OpenMode::ReadOnly);
    ASSERT_TRUE(db) << error.toStdString();
    EXPECT_TRUE(db->HasTable(L"Parcel"));
    EXPECT_TRUE(db->GetPooledConnection()->HasTable(L"Parcel"));
    db.reset();
    EXPECT_EQ(folderSnapshotDifference(before, folderSnapshot(parent.path())), "");
}

// Opening for editing reads every page of a model only when it may have
// changed since this program last closed it: a model closed cleanly and left
// alone opens without that read (so the same damage, hidden under the old
// file time, passes), while a copied or touched one is read.
TEST(DatabaseOpenChecks, OnlyAModelThisProgramClosedAndNobodyChangedSkipsThePageCheck)
{
    oriv::test::app();
    // Sets access and modification time, in the order utimensat expects, down to the nanosecond
    // that stat gave.
    const auto restoreTime = [](const QString& path, const struct stat& was) {
        const struct timespec times[2] = {was.st_atim, was.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    };
    const struct {
        const char* name;
        bool opens;
        // Runs once the noise is written. "touched" does nothing more, because that write has
        // already moved the file time.
        std::function<void(OpenChecksModel&, const struct stat&)> after; // after the damage
    } cases[] = {
        {"left alone (its time restored)", true,
         [&](OpenChecksModel& c, const struct stat& was) { restoreTime(c.path, was); }},
        {"copied", false,
         [&](OpenChecksModel& c, const struct stat& was) {
             // The copy ends up with the same path, bytes, size and modification time but is
             // another file on disk, so these alone cannot be enough to skip the check.
             const QString copy = c.path + ".copy";
             ASSERT_TRUE(QFile::copy(c.path, copy));
             ASSERT_TRUE(QFile::remove(c.path));
             ASSERT_TRUE(QFile::rename(copy, c.path));
             restoreTime(c.path, was);
         }},
        {"touched", false, [](OpenChecksModel&, const struct stat&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenChecksModel model;
        {
            QString error;
            // This open reads the pages while they are sound, and the temporary closes at once;
            // only then can a later open skip the check.
            ASSERT_TRUE(model.open(error)) << error.toStdString(); // checked, then closed cleanly
        }
        struct stat was {};
        // Read after the close, which may write the file itself, and before the noise.
        ASSERT_EQ(::stat(QFile::encodeName(model.path).constData(), &was), 0);
        openChecksOverwriteLastPages(model.path, 3);
        c.after(model, was);
        QString error;
        // True for the first case in spite of the damage: it shows that the page check was
        // skipped, not that the model is sound.
        EXPECT_EQ(model.open(error) != nullptr, c.opens) << error.toStdString();
        if (!c.opens) {
            EXPECT_TRUE(error.contains("is damaged (")) << error.toStdString();
        }
    }
}
