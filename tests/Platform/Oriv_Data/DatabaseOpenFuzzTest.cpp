// Damaged model databases at Database::Open: a small model with patches
// written over it must open (and read) or be refused, and a refused one
// keeps its bytes.

#include "StoreTestModel.h"

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_Data/GitCommitId.h>

#include <common/FuzzLoop.h>

#include <QFile>

#include <cstdlib>

using namespace kvon;
using oriv::test::fuzzApplyPatches;
using oriv::test::fuzzPatch;

namespace {

// An unreadable file gives empty bytes, which the size check in the test catches for the base.
QByteArray openFuzzBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A closed model with rows, a committed file and an undone step.
QByteArray openFuzzBase()
{
    storetest::TempModel m;
    for (int i = 0; i < 12; ++i)
        m.add(L"P" + std::to_wstring(i), i * 10.0, 0);
    m.db->CommitChanges("Parcels", 0);
    QFile notes(m.filesPath() + "notes.txt");
    if (notes.open(QIODevice::WriteOnly))
        notes.write("notes");
    notes.close();
    m.db->CommitChanges("Notes", 0);
    DiffStat diff;
    m.db->UndoCommit(diff);
    // The model is closed before its file is read, so that changes still in the write-ahead log
    // are in the main file too.
    m.db.reset();
    return openFuzzBytes(QString::fromStdWString(m.path));
}

} // namespace

TEST(DatabaseOpenFuzz, Mutations)
{
    const QByteArray base = openFuzzBase();
    // The seeds patch bytes as far in as the fourth page, 3 * 4096 + 3 = 12291; more than eight
    // pages keep these offsets inside the base and clear of its last page.
    ASSERT_GT(base.size(), 8 * 4096);

    // One model folder, its database replaced by every input.
    storetest::TempModel home;
    const std::wstring path = home.path;
    const QString file = QString::fromStdWString(path);
    home.db.reset();

    // Finds the first place where the version text stands. Its replacement has six characters too,
    // so no length in the record changes.
    const int version = base.indexOf("15.0.0");
    ASSERT_GT(version, 0);
    const int last = base.size() - 4096;
    std::vector<QByteArray> seeds{
        QByteArray(), // the model as it is
        fuzzPatch(version, "14.0.0"),
        fuzzPatch(18, QByteArray("\x01\x01", 2)), // not in WAL mode
        fuzzPatch(last, QByteArray(200, '\xa5')) + fuzzPatch(last + 2048, QByteArray(200, '\x5a')),
        fuzzPatch(4096, QByteArray("\x0d\x00\x00\x00\xff", 5)) + fuzzPatch(3 * 4096 + 3, "\x7f\xff"),
        fuzzPatch(base.size() / 2, QByteArray()), // cut in the middle
    };
    oriv::test::FuzzOptions options;
    options.maxSize = 4096;
    options.dictionary = {"kvon_undo", "kvon_manifest", "kvon_class", "SchemaVersion", "14.0.0", "15.0.0",
                          "EPSG:32633", "CREATE TABLE", "Parcel", QByteArray("\x02\x02", 2),
                          QByteArray("\x01\x01", 2), QByteArray("\x0d", 1), QByteArray("\x05", 1),
                          QByteArray("\x0a", 1), QByteArray("\x02", 1), QByteArray("\x00\x00\x00\x00", 4),
                          QByteArray("\xff\xff\xff\xff", 4), QByteArray("\x10\x00", 2)};
    oriv::test::fuzzLoop("DatabaseOpen", seeds, [&](const QByteArray& patches) {
        const QByteArray input = fuzzApplyPatches(base, patches);
        // SQLite would take a log left by the input before as belonging to the new file and mix
        // its pages in.
        for (const char* side : {"-wal", "-shm"})
            QFile::remove(file + QLatin1String(side));
        {
            QFile out(file);
            // The block closes and so flushes the file before Open reads it.
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(input) != input.size())
                abort();
        }
        QString error;
        std::unique_ptr<Database> db = Database::Open(path, &error);
        if (!db) {
            // Refusing never writes.
            if (openFuzzBytes(file) != input)
                abort();
            return;
        }
        // Damage that the open let pass may show only when rows are read. The values do not
        // matter, just that reading ends without a crash.
        for (const ClassID id : db->GetAllClassIDs()) {
            DatabaseTable table(db.get(), id);
            if (table.querySequential())
                while (table.readNext())
                    table.getRow();
        }
        GitCommitId id;
        db->LastCommitId(id);
        db->UndoMessage();
        db->CanRedo();
        // Released first, so that its connection is free and can be closed by the next call; one
        // left open would still hold the file that the next input overwrites.
        db.reset();
        Database::CloseAllFreeConnections(path.c_str());
    }, options);
}
