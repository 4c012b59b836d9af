// A child process edits a model (rows through DatabaseTable, files of the
// files folder, steps, undo, redo) and is killed at a random moment. After
// every kill the model must open sound, hold every edit the child made
// durable, and undo and redo its whole history.
//
// The child is this test program again, started with a filter that names
// JournalKillChild; that test does nothing unless the environment names a
// model. It logs "B <op>" before each operation and "S <state>" after it.

#include "JournalSnapshot.h"
#include "StoreTestModel.h"

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/DiffStat.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <cstdio>
#include <random>

using journaltest::Snapshot;

namespace {

const char kKillModelVar[] = "ORIV_JOURNAL_KILL_MODEL";
const char kKillLogVar[] = "ORIV_JOURNAL_KILL_LOG";
const char kKillSeedVar[] = "ORIV_JOURNAL_KILL_SEED";
const char kKillReady[] = "ORIV-JOURNAL-CHILD-READY";

// The files the child writes; the state compares only these.
QStringList killFiles()
{
    return {QStringLiteral("notes/a.txt"), QStringLiteral("notes/b.txt"), QStringLiteral("c.txt")};
}

struct KillLog {
    Snapshot last;         // the state after the last operation that completed
    QList<QByteArray> op;  // the operation under way when killed (empty: none)
};

KillLog killReadLog(const QString& path, const Snapshot& start)
{
    KillLog log;
    log.last = start;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return log;
    const QByteArray all = f.readAll();
    const QList<QByteArray> lines = all.left(all.lastIndexOf('\n') + 1).split('\n'); // whole lines only
    for (const QByteArray& line : lines) {
        if (line.startsWith("B ")) {
            log.op = line.mid(2).split(' ');
        } else if (line.startsWith("S ")) {
            log.last = journaltest::decode(line.mid(2));
            log.op.clear();
        }
    }
    return log;
}

// Keys whose values differ between two states.
std::vector<std::string> killChangedKeys(const Snapshot& a, const Snapshot& b)
{
    std::vector<std::string> keys;
    for (const auto& e : a)
        if (!b.count(e.first) || b.at(e.first) != e.second)
            keys.push_back(e.first);
    for (const auto& e : b)
        if (!a.count(e.first))
            keys.push_back(e.first);
    return keys;
}

// A row or file operation under way at the kill either happened whole or not at all.
void killExpectWholeOrNothing(const QList<QByteArray>& op, const Snapshot& last, const Snapshot& now)
{
    const std::vector<std::string> keys = killChangedKeys(last, now);
    if (keys.empty())
        return;
    const std::string what = op.join(' ').toStdString();
    ASSERT_EQ(keys.size(), 1u) << what << journaltest::differences(last, now);
    const std::string& key = keys.front();
    const bool inNow = now.count(key) != 0;
    const std::string token = op.value(op.size() - 1).toStdString();
    if (op[0] == "insert") {
        EXPECT_TRUE(key.rfind("row:Parcel/", 0) == 0 && !last.count(key) && inNow
                    && now.at(key).find("\x1ft" + token + "\x1f") != std::string::npos)
            << what << journaltest::differences(last, now);
    } else if (op[0] == "update") {
        EXPECT_TRUE(key == "row:Parcel/" + op[1].toStdString() && inNow
                    && now.at(key).find("\x1ft" + token + "\x1f") != std::string::npos)
            << what << journaltest::differences(last, now);
    } else if (op[0] == "delete") {
        EXPECT_TRUE(key == "row:Parcel/" + op[1].toStdString() && !inNow) << what;
    } else if (op[0] == "file") {
        EXPECT_TRUE(key == "file:" + op[1].toStdString() && inNow && now.at(key) == token) << what;
    } else if (op[0] == "rmfile") {
        EXPECT_TRUE(key == "file:" + op[1].toStdString() && !inNow) << what;
    } else {
        ADD_FAILURE() << what << " changed the model" << journaltest::differences(last, now);
    }
}

} // namespace

TEST(JournalKillChild, EditsUntilKilled)
{
    const QString model = qEnvironmentVariable(kKillModelVar);
    if (model.isEmpty())
        GTEST_SKIP() << "runs only as the child of JournalKill";
    QFile log(qEnvironmentVariable(kKillLogVar));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered));
    const unsigned seed = qEnvironmentVariable(kKillSeedVar).toUInt();
    std::mt19937 rng(seed);
    QString error;
    auto db = kvon::Database::Open(model.toStdWString(), &error);
    ASSERT_TRUE(db) << error.toStdString();
    const kvon::ClassID parcel = db->GetClassID(L"Parcel");
    const QStringList files = killFiles();
    auto note = [&log](const QByteArray& line) { log.write(line + '\n'); };

    std::printf("%s\n", kKillReady);
    std::fflush(stdout);
    QElapsedTimer clock;
    clock.start();
    for (int n = 1; clock.elapsed() < 30000; ++n) { // until killed; bounded if the parent is gone
        const QByteArray token = 'k' + QByteArray::number(seed) + '_' + QByteArray::number(n);
        const QString file = files[static_cast<int>(rng() % files.size())];
        kvon::DatabaseTable t(db.get(), parcel);
        const std::vector<int64_t> ids = t.queryIDs();
        const int64_t id = ids.empty() ? -1 : ids[rng() % ids.size()];
        int dice = static_cast<int>(rng() % 100);
        if (ids.empty())
            dice = 0;
        else if (ids.size() > 25 && dice < 30)
            dice = 55;
        kvon::DiffStat diff;
        if (dice < 30) {
            note("B insert " + token);
            t.set(L"Name", QString::fromLatin1(token).toStdWString());
            t.set(L"Area", static_cast<double>(n));
            t.setExtent(kvon::BBox2d(kvon::Vec2d(n, 0), kvon::Vec2d(n + 1, 1)));
            ASSERT_GT(t.insert(), 0);
        } else if (dice < 50) {
            note("B update " + QByteArray::number(static_cast<qlonglong>(id)) + ' ' + token);
            ASSERT_TRUE(t.queryID(id));
            t.set(L"Name", QString::fromLatin1(token).toStdWString());
            ASSERT_TRUE(t.update());
        } else if (dice < 60) {
            note("B delete " + QByteArray::number(static_cast<qlonglong>(id)));
            ASSERT_TRUE(t.removeID(id));
        } else if (dice < 70) {
            note("B file " + file.toUtf8() + ' ' + token);
            const QString abs = QString::fromStdWString(db->FilesPath()) + file;
            QDir().mkpath(QFileInfo(abs).absolutePath());
            QSaveFile out(abs);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(token) == token.size() && out.commit());
        } else if (dice < 74) {
            note("B rmfile " + file.toUtf8());
            QFile::remove(QString::fromStdWString(db->FilesPath()) + file);
        } else if (dice < 84) {
            note("B commit");
            ASSERT_TRUE(db->CommitChanges("Step " + token.toStdString(), 0));
        } else if (dice < 93) {
            note("B undo");
            db->UndoCommit(diff); // false when there is nothing to undo
        } else {
            note("B redo");
            db->RedoCommit(diff);
        }
        note("S " + journaltest::encode(journaltest::snapshot(*db, files)));
    }
}

TEST(JournalKill, EveryKillLeavesAModelThatHoldsItsEditsAndUndoes)
{
    storetest::TempModel m;
    const QStringList files = killFiles();
    Snapshot base = journaltest::snapshot(*m.db, files);
    for (int i = 0; i < 5; ++i)
        m.add(L"Seed" + std::to_wstring(i), i, i);
    ASSERT_TRUE(m.db->CommitChanges("Seed", 0));
    Snapshot start = journaltest::snapshot(*m.db, files);
    m.db.reset();

    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString logPath = m.dir.filePath(QStringLiteral("child.log"));
    std::mt19937 rng(20261217);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        QFile::remove(logPath);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kKillModelVar), QString::fromStdWString(m.path));
        env.insert(QString::fromLatin1(kKillLogVar), logPath);
        env.insert(QString::fromLatin1(kKillSeedVar), QString::number(round + 1));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(program, {QStringLiteral("--gtest_filter=JournalKillChild.EditsUntilKilled")});
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray out;
        while (!out.contains(kKillReady) && child.waitForReadyRead(20000))
            out += child.readAllStandardOutput();
        ASSERT_TRUE(out.contains(kKillReady)) << out.toStdString();
        const int delay = std::uniform_int_distribution<int>(3, 200)(rng);
        ASSERT_FALSE(child.waitForFinished(delay)) << "the child ended early:\n"
                                                   << (out + child.readAllStandardOutput()).toStdString();
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));

        const KillLog log = killReadLog(logPath, start);
        m.reopen();
        {
            std::lock_guard<std::recursive_mutex> lock(m.db->StoreLock());
            fdo::Statement check = m.db->WriterConnection().Prepare("PRAGMA integrity_check");
            ASSERT_TRUE(check.step());
            EXPECT_EQ(check.text(0), L"ok");
        }
        EXPECT_FALSE(m.db->HasPendingChanges());

        // Nothing the child made durable is lost; what it was doing happened whole or not at all.
        const Snapshot now = journaltest::snapshot(*m.db, files);
        const QByteArray op = log.op.value(0);
        kvon::DiffStat diff;
        if (op == "undo" || op == "redo") {
            if (now != log.last) { // it happened: taking it back gives the state before it
                ASSERT_TRUE(op == "undo" ? m.db->RedoCommit(diff) : m.db->UndoCommit(diff));
                EXPECT_EQ(journaltest::snapshot(*m.db, files), log.last)
                    << journaltest::differences(journaltest::snapshot(*m.db, files), log.last);
                ASSERT_TRUE(op == "undo" ? m.db->UndoCommit(diff) : m.db->RedoCommit(diff));
            }
        } else if (!op.isEmpty() && op != "commit") {
            killExpectWholeOrNothing(log.op, log.last, now);
        } else {
            EXPECT_EQ(now, log.last) << journaltest::differences(log.last, now);
        }

        // Every step undoes back to where the history starts and redoes back to now.
        int steps = 0;
        while (steps < 5000 && m.db->UndoCommit(diff))
            ++steps;
        EXPECT_EQ(journaltest::snapshot(*m.db, files), base)
            << journaltest::differences(journaltest::snapshot(*m.db, files), base);
        for (int i = 0; i < steps; ++i)
            ASSERT_TRUE(m.db->RedoCommit(diff)) << "step " << i << " of " << steps;
        start = journaltest::snapshot(*m.db, files);
        EXPECT_EQ(start, now) << journaltest::differences(start, now);
        if (round % 5 == 4) { // keeps the history, and so the test, short
            ASSERT_TRUE(m.db->FlushUndoStack());
            base = start;
        }
        m.db.reset();
        if (HasFatalFailure())
            return;
    }
}
