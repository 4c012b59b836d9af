/*
 * Runs an ActivityIndicator inside the test process, with a TestRing in the place of the
 * application that writes. Records go from push() through the shared segment to tick(), which
 * applies them to the indicator's progress and moves the read index on. start() has to succeed
 * before the dialog and the progress may be used. Most tests call tick() themselves and run no
 * event loop in between, so the indicator's timer does not interfere; they then compare the
 * progress, the read index and the quitRequested signal.
 */
#include "RingFixture.h"

#include <ActivityIndicator/ActivityIndicator.h>

#include <Framework/ProgressDialogEx.h>

#include <Oriv_Platform/Services/Progress.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace ring = kvon::ProgressExchangeRing;
using kvon::ActivityIndicator;

// The default parent is the test itself, which is alive, so an indicator made this way does not
// quit for want of its application. Title, caption and description keep their defaults.
ActivityIndicator::Arguments indicatorArguments(const QString& suffix, qint64 parent = QCoreApplication::applicationPid())
{
    ActivityIndicator::Arguments arguments;
    arguments.parentProcess = parent;
    arguments.keySuffix = suffix;
    return arguments;
}

// The id of a process that has ended (and was reaped).
qint64 endedProcessId()
{
    QProcess process;
    process.start(QStringLiteral("/bin/true"), QStringList());
    // The -1 is no process either: IsProcessAlive answers false for it, as for an ended one.
    if (!process.waitForStarted())
        return -1;
    // Taken before the wait, since QProcess forgets the id when the process finishes.
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

TEST(ActivityIndicatorArgumentsTest, ReadsTheCommandLine)
{
    struct Case {
        std::vector<const char*> argv;
        qint64 parent;
        QString suffix, title, caption, description;
    };
    // Missing texts come out empty. A parent that is missing or is not a number becomes -1, which
    // never counts as alive.
    const Case cases[] = {
        // Base64 of UTF-8; characters outside the alphabet are skipped.
        {{"p", "4242", "guid-1", "VGVycm92YW4gLSBTdHJhw59l", "T3Blbmlu\nZyBNb2RlbA==", "TGluZSAx*CkxpbmUgMg=="},
         4242, "guid-1", QString::fromUtf8("Terrovan - Stra\xc3\x9f" "e"), "Opening Model", "Line 1\nLine 2"},
        {{"p", "12", "guid-2"}, 12, "guid-2", "", "", ""},
        {{"p", "not a number", "guid-3"}, -1, "guid-3", "", "", ""},
        {{"p"}, -1, "", "", "", ""},
    };
    for (const Case& c : cases) {
        // Unlike the argv of main, the vector has no closing null pointer, so ParseArguments must
        // stop at the count.
        const ActivityIndicator::Arguments a =
            ActivityIndicator::ParseArguments(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(a.parentProcess, c.parent) << c.argv.size();
        EXPECT_EQ(a.keySuffix, c.suffix);
        EXPECT_EQ(a.title, c.title);
        EXPECT_EQ(a.caption, c.caption);
        EXPECT_EQ(a.description, c.description);
    }
}

TEST(ActivityIndicatorTest, TellsWhetherAProcessIsAlive)
{
    EXPECT_TRUE(ActivityIndicator::IsProcessAlive(QCoreApplication::applicationPid()));
    EXPECT_FALSE(ActivityIndicator::IsProcessAlive(0)) << "0 names a process group";
    // For POSIX kill, -1 addresses every process the caller may signal, so a bare probe with it
    // could succeed.
    EXPECT_FALSE(ActivityIndicator::IsProcessAlive(-1));
    const qint64 ended = endedProcessId();
    // A failed start gives -1, and the last check would then pass without having tested an ended
    // process.
    ASSERT_GT(ended, 0);
    EXPECT_FALSE(ActivityIndicator::IsProcessAlive(ended));
}

TEST(ActivityIndicatorTest, WithoutRingCreatesNothing)
{
    // Qt needs the application object before the first widget is made.
    oriv::test::app();
    ActivityIndicator indicator(indicatorArguments(QStringLiteral("no-such-ring")));
    EXPECT_FALSE(indicator.start());
    EXPECT_EQ(indicator.dialog(), nullptr);
    EXPECT_EQ(indicator.progress(), nullptr);
    EXPECT_FALSE(indicator.isRunning());
}

TEST(ActivityIndicatorTest, ShowsTheWindowWithWhatTheCommandLineGives)
{
    oriv::test::app();
    oriv::test::TestRing testRing;
    ASSERT_TRUE(testRing.valid());

    // Only two arguments: no caption, no description line, and the dialog
    // keeps its own window title.
    ActivityIndicator bare(indicatorArguments(testRing.suffix));
    ASSERT_TRUE(bare.start());
    ASSERT_TRUE(bare.dialog());
    EXPECT_TRUE(bare.dialog()->progressTitle().isEmpty());
    EXPECT_TRUE(bare.dialog()->progressDesc().isEmpty());
    // A dialog without any settings from the indicator, to compare the untouched window title
    // with.
    const kvon::ProgressDialogEx plain(QString(), nullptr, false);
    EXPECT_EQ(bare.dialog()->windowTitle(), plain.windowTitle());
    EXPECT_EQ(bare.dialog()->parentWidget(), nullptr);
    // The window type is only a part of the flags. Setting it must not wipe the others, which the
    // next check but two looks at.
    EXPECT_EQ(bare.dialog()->windowType(), Qt::Tool);
    EXPECT_TRUE(bare.dialog()->windowFlags() & Qt::FramelessWindowHint) << "the dialog's own flags stay";
    ASSERT_TRUE(bare.progress());
    EXPECT_TRUE(bare.isRunning());

    ActivityIndicator::Arguments full = indicatorArguments(testRing.suffix);
    full.title = QStringLiteral("Terrovan - Harbour");
    full.caption = QStringLiteral("Opening Model");
    full.description = QStringLiteral("Please wait.");
    // Attached to the same ring while the first indicator still lives. No records are pushed here,
    // so the two do not take them from each other.
    ActivityIndicator indicator(full);
    ASSERT_TRUE(indicator.start());
    EXPECT_EQ(indicator.dialog()->progressTitle(), full.caption);
    EXPECT_EQ(indicator.dialog()->progressDesc(), full.description);
    EXPECT_EQ(indicator.dialog()->windowTitle(), full.title);
    // The root progress is unfinished, so the window shows itself.
    EXPECT_TRUE(oriv::test::waitFor([&] { return indicator.dialog()->isVisible(); }));
}

// The records are pushed in the given order and taken in a single tick. The other fields are the
// state expected after it, not after each record.
struct RecordCase {
    // Also used as the suffix of the test's name, so it has to be unique and may hold only
    // letters, digits and underscores.
    const char* name;
    std::vector<ring::Record> records;
    std::wstring description;
    bool indeterminate;
    double percent;
};

// The case's name, not its bytes, in the test's listing.
void PrintTo(const RecordCase& c, std::ostream* os)
{
    *os << c.name;
}

class ActivityIndicatorRecords : public ::testing::TestWithParam<RecordCase> {};

TEST_P(ActivityIndicatorRecords, AreAppliedToTheProgress)
{
    oriv::test::app();
    oriv::test::TestRing testRing;
    ASSERT_TRUE(testRing.valid());
    ActivityIndicator indicator(indicatorArguments(testRing.suffix));
    ASSERT_TRUE(indicator.start());
    for (const ring::Record& r : GetParam().records)
        ASSERT_TRUE(testRing.push(r.command, r.text, static_cast<quint64>(r.value)));

    // One step is enough, as the cases hold far fewer records than a ring does.
    indicator.tick();

    EXPECT_TRUE(indicator.isRunning());
    // The unknown command has to be consumed as well; left in its slot it would block the records
    // behind it.
    EXPECT_EQ(testRing.readIndex(), testRing.writeIndex());
    const kvon::Progress& progress = *indicator.progress();
    EXPECT_EQ(progress.description(), GetParam().description);
    EXPECT_EQ(progress.isIndeterminate(), GetParam().indeterminate);
    EXPECT_DOUBLE_EQ(progress.percent(), GetParam().percent);
}

// Commands are plain numbers here: 0 sets the stage, 1 the detail, 2 the total, and 3 does one
// step. That also allows 7, which names no command.
ring::Record rec(qint32 command, const char* text = "", qint64 value = 0)
{
    return ring::Record{command, value, QString::fromUtf8(text)};
}

// One step of 4 gives 25 percent. After two steps of 4 a new total of 10 starts again at 0, not at
// 20. The last of 3 steps does not stay at 100: the detail goes, the stage remains and the
// progress is indeterminate again. The percent signs would be mangled if stage and detail were
// joined by chained QString::arg calls, since the second call would replace a "%2" that came with
// the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActivityIndicatorRecords,
    ::testing::Values(
        RecordCase{"DetailBeforeAnyStage", {rec(1, "Reading")}, L"Reading", true, 0},
        RecordCase{"EmptyDetailShowsTheEmptyStage", {rec(1, "Reading"), rec(1)}, L"", true, 0},
        RecordCase{"StageWithDetail", {rec(0, "Upgrading"), rec(1, "table 3")}, L"Upgrading (table 3)", true, 0},
        RecordCase{"StageWithPercentSigns", {rec(0, "100% %2"), rec(1, "%1")}, L"100% %2 (%1)", true, 0},
        RecordCase{"NewStageReplacesBoth", {rec(0, "Upgrading"), rec(1, "table 3"), rec(0, "Indexing")}, L"Indexing", true, 0},
        RecordCase{"TotalAndStep", {rec(2, "", 4), rec(3)}, L"", false, 25},
        RecordCase{"NewTotalRestartsTheValue", {rec(2, "", 4), rec(3), rec(3), rec(2, "", 10)}, L"", false, 0},
        RecordCase{"LastStepGoesBackToTheStage",
                   {rec(0, "Stage"), rec(1, "detail"), rec(2, "", 3), rec(3), rec(3), rec(3)}, L"Stage", true, 0},
        RecordCase{"UnknownCommandIsSkipped", {rec(0, "Stage"), rec(7, "other")}, L"Stage", true, 0}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

TEST(ActivityIndicatorTest, QuitsWhenTheMagicIsGoneWithoutTakingWaitingRecords)
{
    oriv::test::app();
    oriv::test::TestRing testRing;
    ASSERT_TRUE(testRing.valid());
    ActivityIndicator indicator(indicatorArguments(testRing.suffix));
    ASSERT_TRUE(indicator.start());
    QSignalSpy quit(&indicator, &ActivityIndicator::quitRequested);
    testRing.push(ring::Description, QStringLiteral("late"));
    // Set after the push, so that a record is surely waiting when the ring closes.
    testRing.setMagic(0);

    indicator.tick();
    // The second tick must not raise the signal again; the count below stays at 1.
    indicator.tick();

    EXPECT_EQ(quit.count(), 1);
    EXPECT_FALSE(indicator.isRunning());
    EXPECT_EQ(testRing.readIndex(), 0u);
    EXPECT_EQ(indicator.progress()->description(), L"");
}

TEST(ActivityIndicatorTest, QuitsOnAQuitRecordAndTakesNothingAfterIt)
{
    oriv::test::app();
    oriv::test::TestRing testRing;
    ASSERT_TRUE(testRing.valid());
    ActivityIndicator indicator(indicatorArguments(testRing.suffix));
    ASSERT_TRUE(indicator.start());
    QSignalSpy quit(&indicator, &ActivityIndicator::quitRequested);
    testRing.push(ring::Description, QStringLiteral("first"));
    testRing.push(ring::Quit);
    testRing.push(ring::Description, QStringLiteral("after"));

    indicator.tick();

    EXPECT_EQ(quit.count(), 1);
    // The quit record itself counts as taken, so the index is 2, and the third record stays in the
    // ring.
    EXPECT_EQ(testRing.readIndex(), 2u);
    EXPECT_EQ(indicator.progress()->description(), L"first");
}

TEST(ActivityIndicatorTest, AppliesWaitingRecordsThenQuitsWhenTheApplicationIsGone)
{
    oriv::test::app();
    oriv::test::TestRing testRing;
    ASSERT_TRUE(testRing.valid());
    // A parent that is gone does not keep start() from succeeding; it is noticed later, in a step.
    ActivityIndicator indicator(indicatorArguments(testRing.suffix, endedProcessId()));
    ASSERT_TRUE(indicator.start());
    QSignalSpy quit(&indicator, &ActivityIndicator::quitRequested);
    // Pushed before the event loop runs, so the record is already waiting at the timer's first
    // step.
    testRing.push(ring::Description, QStringLiteral("Upgrading"));

    // Driven by the indicator's own timer this time.
    ASSERT_TRUE(oriv::test::waitFor([&] { return quit.count() > 0; }));
    // The record was applied although the application was gone from the beginning, so a step takes
    // records before it acts on a missing parent.
    EXPECT_EQ(indicator.progress()->description(), L"Upgrading");
    EXPECT_EQ(testRing.readIndex(), 1u);
    EXPECT_FALSE(indicator.isRunning());
}

TEST(ActivityIndicatorTest, QuitsWhenTheHeaderTurnsDamaged)
{
    oriv::test::app();
    oriv::test::TestRing testRing;
    ASSERT_TRUE(testRing.valid());
    ActivityIndicator indicator(indicatorArguments(testRing.suffix));
    ASSERT_TRUE(indicator.start());
    QSignalSpy quit(&indicator, &ActivityIndicator::quitRequested);
    testRing.push(ring::Description, QStringLiteral("waiting"));
    // The ring was sound when start() attached to it. The damage has to be found by a later step.
    testRing.withData([](void* d) { ring::WriteU64(d, ring::ReadIndexOffset, 600); });

    indicator.tick();

    EXPECT_EQ(quit.count(), 1);
    EXPECT_FALSE(indicator.isRunning());
    EXPECT_EQ(testRing.readIndex(), 600u) << "no slot is taken from a damaged ring";
    EXPECT_EQ(indicator.progress()->description(), L"");
}

// A writer that refills the ring as fast as it is read must not hold one
// step (and with it the check of the application) forever.
TEST(ActivityIndicatorTest, AStepTakesAtMostOneRing)
{
    oriv::test::app();
    oriv::test::TestRing testRing;
    ASSERT_TRUE(testRing.valid());
    ActivityIndicator indicator(indicatorArguments(testRing.suffix));
    ASSERT_TRUE(indicator.start());
    // Not atomic: the writer thread changes it only after the filling loop below is done, and the
    // test reads it again only after join().
    int pushed = 0;
    // Ends when push refuses, so the step begins with a full ring.
    while (testRing.push(ring::Description, QStringLiteral("full")))
        ++pushed;

    std::atomic<bool> stop{false};
    std::atomic<bool> writing{false};
    std::thread writer([&] {
        // Without this limit a step that never stops taking would hang the test. So the refilling
        // ends after 3 s, the step returns, and the count below fails.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!stop && std::chrono::steady_clock::now() < deadline) {
            if (testRing.push(ring::Description, QStringLiteral("more")))
                ++pushed;
            writing = true;
        }
    });
    // Waits for the writer's first attempt, so that the step and the writer really overlap.
    while (!writing)
        std::this_thread::yield();
    indicator.tick();
    stop = true;
    writer.join();

    // The mask handles a write index that has wrapped: write 5 and read 500 give 17, which is
    // slots 500 to 511 and 0 to 4.
    const int waiting = int((testRing.writeIndex() - testRing.readIndex()) & ring::IndexMask);
    // What was pushed and is no longer waiting was taken by the one step: 600 pushed and 511
    // waiting would mean 89 taken.
    EXPECT_LE(pushed - waiting, ring::SlotCount);
    EXPECT_TRUE(indicator.isRunning());
}

} // namespace
