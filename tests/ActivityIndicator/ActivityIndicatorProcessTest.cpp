// The program as a real process: started by the application's notifier, or
// directly with a command line of the test's making.

#include "RingFixture.h"

#include "../Framework/KvonMainWindow/MainWindowTestApp.h"

#include <ActivityIndicator/ActivityIndicator.h>

#include <Framework/ActivityIndicator/ExternalProgressNotifier.h>

#include <common/OrphanSegment.h>
#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSharedMemory>

#include <memory>

namespace {

namespace ring = kvon::ProgressExchangeRing;
using kvon::ActivityIndicator;
using kvon::ExternalProgressNotifier;

// A pid of 0 means that no indicator was found, which is what findIndicator's callers test for.
// The argv holds the program path, the application's pid, the key suffix and then the Base64
// texts.
struct IndicatorProcess {
    qint64 pid = 0;
    QList<QByteArray> argv;
};

// The running indicator whose second argument is the key suffix.
IndicatorProcess findIndicator(const QString& keySuffix)
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        // Names such as "self" or "sys" do not convert to a number and are skipped.
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        // The process may have ended since the directory was listed, so a file that cannot be
        // opened is passed over and is not an error.
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        // The kernel ends each argument with a NUL, so "a\0b\0" splits into "a", "b" and an empty
        // tail. Just one empty entry is dropped, which keeps an argument that is itself empty.
        QList<QByteArray> argv = cmdline.readAll().split('\0');
        if (!argv.isEmpty() && argv.last().isEmpty())
            argv.removeLast();
        // The size test comes first because it guards argv[0] and argv[2]. Comparing the suffix
        // keeps out an indicator that serves another ring.
        if (argv.size() > 2 && argv[0].endsWith("TerrovanActivityIndicator") && argv[2] == keySuffix.toUtf8())
            return IndicatorProcess{pid, argv};
    }
    return IndicatorProcess();
}

class ActivityIndicatorProcessTest : public oriv::test::MainWindowFixture {};

TEST_F(ActivityIndicatorProcessTest, RunsWhileTheNotifierFeedsItAndEndsWhenTheRingCloses)
{
    ASSERT_TRUE(QDir::isAbsolutePath(ExternalProgressNotifier::ProgramPath()));
    ASSERT_TRUE(QFile::exists(ExternalProgressNotifier::ProgramPath()));
    // The literal is split because a hex escape takes in every hex digit that follows: "\x9fe"
    // would be read as one escape.
    const QString title = QString::fromUtf8("Terrovan - Stra\xc3\x9f" "e");
    // The title has to be set before the notifier exists, since the program receives it on its
    // command line at the start.
    window->setWindowTitle(title);

    auto notifier = std::make_unique<ExternalProgressNotifier>(app.get());
    ASSERT_TRUE(notifier->hasRing());
    // Kept as a copy, because the notifier is gone by the time the segment is looked up at the
    // end.
    const QString key = notifier->key();
    // sizeof counts the prefix's closing NUL, so one is taken off: a prefix of 4 characters has a
    // sizeof of 5, and the suffix starts at 4.
    const QString suffix = key.mid(int(sizeof(ring::KeyPrefix)) - 1);

    IndicatorProcess indicator;
    ASSERT_TRUE(oriv::test::waitFor([&] { return (indicator = findIndicator(suffix)).pid > 0; }))
        << "the program was not started";
    EXPECT_EQ(indicator.argv[0], ExternalProgressNotifier::ProgramPath().toUtf8()) << "started by its absolute path";
    // An assertion, because the lines below index up to argv[5].
    ASSERT_EQ(indicator.argv.size(), 6);
    EXPECT_EQ(indicator.argv[1].toLongLong(), QCoreApplication::applicationPid());
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(indicator.argv[3])), title);
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(indicator.argv[4])), QStringLiteral("Opening Model"));
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(indicator.argv[5])),
              QStringLiteral("If the model needs an upgrade the process may take longer than expected.\n"
                             "Please do not quit Terrovan. Your model will open when upgrade is complete."));
    // A UTF-8 byte such as 0xc3 fails on either kind of char: as a signed value it is negative, as
    // an unsigned one it is 195. A space fails too, also in the program's path.
    for (const QByteArray& argument : indicator.argv)
        for (const char c : argument)
            EXPECT_TRUE(c > 0x20 && c < 0x7f) << "every argument is plain ASCII: " << argument.constData();

    // The program takes what the application writes.
    notifier->setStage(L"Upgrading model");
    notifier->setStepCount(2);
    notifier->stepDone();
    // The observer is a further holder of the segment, and keeps it in existence until it
    // detaches.
    QSharedMemory observer(notifier->key());
    ASSERT_TRUE(observer.attach());
    // A failed lock counts as "not yet", so waitFor simply asks again. The lock is released before
    // the answer is returned.
    const auto consumed = [&] {
        if (!observer.lock())
            return false;
        const bool done = ring::IsEmpty(observer.constData());
        observer.unlock();
        return done;
    };
    EXPECT_TRUE(oriv::test::waitFor(consumed, std::chrono::seconds(20)));
    // Checked before the notifier goes. A program that had already ended by itself would otherwise
    // satisfy the next wait.
    EXPECT_TRUE(ActivityIndicator::IsProcessAlive(indicator.pid)) << "it runs while the ring is live";

    notifier.reset();
    EXPECT_TRUE(oriv::test::waitFor([&] { return !ActivityIndicator::IsProcessAlive(indicator.pid); },
                                    std::chrono::seconds(20)))
        << "the program did not end when the ring closed";
    // Without this the test itself would be the last holder, and the segment would still be there.
    observer.detach();
    EXPECT_FALSE(oriv::test::segmentRemains(key)) << "the ring went with its last holder";
}

// Started directly; the exit code is always 0. -1 when it has not ended
// after 20 s (a watchdog against a program that never ends).
int runIndicator(const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(ExternalProgressNotifier::ProgramPath(), arguments);
    // This is also false when the program could not be started, so -1 covers that case too.
    if (!process.waitForFinished(20000)) {
        process.kill();
        // Collects the killed child before QProcess is destroyed.
        process.waitForFinished();
        return -1;
    }
    // After a crash the exit code means nothing, so -2 stands for it and cannot be mistaken for
    // the expected 0.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

TEST(ActivityIndicatorProgramTest, EndsAtOnceWithoutARing)
{
    // The pid belongs to this running test, so in the second run a missing application cannot be
    // the reason for ending.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    EXPECT_EQ(runIndicator({}), 0);
    EXPECT_EQ(runIndicator({pid, QStringLiteral("no-such-ring")}), 0);
}

TEST(ActivityIndicatorProgramTest, TakesWaitingRecordsAndEndsWhenTheApplicationIsGone)
{
    oriv::test::TestRing testRing;
    ASSERT_TRUE(testRing.valid());
    testRing.push(ring::Description, QStringLiteral("Upgrading"));
    testRing.push(ring::Total, QString(), 5);

    // A process id that names no running application.
    QProcess ended;
    ended.start(QStringLiteral("/bin/true"), QStringList());
    ASSERT_TRUE(ended.waitForStarted());
    // Read while QProcess still knows it: processId() is 0 once the process has finished.
    const qint64 endedPid = ended.processId();
    // Waiting also reaps the child, so that no zombie keeps the pid in the process table.
    ended.waitForFinished();

    EXPECT_EQ(runIndicator({QString::number(endedPid), testRing.suffix}), 0);
    EXPECT_EQ(testRing.readIndex(), 2u) << "waiting records are taken before the program ends";
}

// Indexes past the ring were once taken as endless records: the program
// spun at full load and outlived its application. It refuses such a ring
// and ends, here while the application (this test) still runs.
TEST(ActivityIndicatorProgramTest, RefusesARingWithDamagedIndexes)
{
    // An index in range is 0 to 511. Each case puts one index beyond that and leaves the other
    // valid.
    struct Case {
        quint64 write, read;
    } const cases[] = {{1000, 0}, {3, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "write " << c.write << ", read " << c.read);
        oriv::test::TestRing testRing;
        ASSERT_TRUE(testRing.valid());
        for (int i = 0; i < 3; ++i)
            testRing.push(ring::Step);
        // Done after the pushes, because a push moves the write index on.
        testRing.withData([&](void* d) {
            ring::WriteU64(d, ring::WriteIndexOffset, c.write);
            ring::WriteU64(d, ring::ReadIndexOffset, c.read);
        });

        // A spinning program never ends while we run: runIndicator's watchdog
        // then answers -1.
        EXPECT_EQ(runIndicator({QString::number(QCoreApplication::applicationPid()), testRing.suffix}), 0);
        // Taking even one record would have moved the read index away from the damaged value.
        EXPECT_EQ(testRing.readIndex(), c.read) << "nothing was taken";
    }
}

} // namespace
