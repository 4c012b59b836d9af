#include <Framework/CrashReport/VeltoWrapper.h>

#include <Framework/KvonApplication/TestKvonApp.h>
#include <Oriv_CoreAPI/Analytics.h>
#include "common/LogCapture.h"
#include <Oriv_Platform/Log.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QFile>
#include <QSettings>
#include <QXmlStreamReader>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

using kvon::VeltoWrapper;

TEST(VeltoWrapper, WithoutTheApplicationThereIsNoSessionData)
{
    // No application object: nothing to count and nothing to read.
    VeltoWrapper::Initialize();
    VeltoWrapper::Uninitialize();
    int crashes = 7;
    long long uptime = 7, calendarUptime = 7;
    std::wstring senderId = L"stale";
    EXPECT_FALSE(VeltoWrapper::GetSessionData(crashes, uptime, calendarUptime, senderId));
    EXPECT_EQ(crashes, 0);
    EXPECT_EQ(uptime, 0);
    EXPECT_EQ(calendarUptime, 0);
    EXPECT_TRUE(senderId.empty());
}

// Each test makes its own application in a private application folder.
using VeltoWrapperTest = kapptest::KvonAppTest;

TEST_F(VeltoWrapperTest, CountsStartsAndCleanClosesInTheUserSettings)
{
    presetUserSettings({{QStringLiteral("Velto/SessionStartCount"), 4}}, {QStringLiteral("G1")});
    kapptest::TestKvonApp& application = loadedApp({QStringLiteral("G1")});
    VeltoWrapper::Initialize();
    VeltoWrapper::Initialize();
    VeltoWrapper::Uninitialize();
    QSettings* settings = application.UserSettings();
    EXPECT_EQ(settings->value(QStringLiteral("Velto/SessionStartCount")).toLongLong(), 6);
    EXPECT_EQ(settings->value(QStringLiteral("Velto/SessionCleanCloseCount")).toLongLong(), 1);
    // No crash is ever counted here.
    EXPECT_FALSE(settings->contains(QStringLiteral("Velto/CrashCount")));
}

TEST_F(VeltoWrapperTest, SessionDataComesFromTheStoredCounters)
{
    presetUserSettings({{QStringLiteral("Velto/CrashCount"), 3},
                        {QStringLiteral("Velto/Uptime"), 5000000000LL},
                        {QStringLiteral("Velto/CalUptime"), 7}});
    loadedApp();
    int crashes = -1;
    long long uptime = -1, calendarUptime = -1;
    std::wstring senderId;
    ASSERT_TRUE(VeltoWrapper::GetSessionData(crashes, uptime, calendarUptime, senderId));
    EXPECT_EQ(crashes, 3);
    EXPECT_EQ(uptime, 5000000000LL);
    EXPECT_EQ(calendarUptime, 7);
    EXPECT_TRUE(senderId.empty());
}

TEST_F(VeltoWrapperTest, AbsentCountersReadAsZero)
{
    loadedApp();
    int crashes = -1;
    long long uptime = -1, calendarUptime = -1;
    ASSERT_TRUE(VeltoWrapper::GetSessionData(crashes, uptime, calendarUptime));
    EXPECT_EQ(crashes, 0);
    EXPECT_EQ(uptime, 0);
    EXPECT_EQ(calendarUptime, 0);
}

namespace {

void veltoTestWrite(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

namespace {

// A child process that stands in for the program: with no handler before
// ours it installs the filter and dies of a segmentation fault.
void veltoCrashingChild(const QString& logs, void (*before)(int, siginfo_t*, void*))
{
    struct sigaction previous {};
    if (before) {
        previous.sa_sigaction = before;
        previous.sa_flags = SA_SIGINFO;
    } else {
        previous.sa_handler = SIG_DFL; // a sanitizer's own handler stays out of the first case
    }
    sigemptyset(&previous.sa_mask);
    sigaction(SIGSEGV, &previous, nullptr);
    kvon::Log::SetLogFile(QDir(logs).filePath(QStringLiteral("Vrex_crashed.log")).toStdWString());
    VeltoWrapper::SetAndSuppressUnhandledExceptionFilter();
    if (!VeltoWrapper::IsCrashReportingAvailable())
        _exit(3);
    // The model the session had open; a line break in it stays on one line.
    VeltoWrapper::SetActiveModelName(QStringLiteral("Harbour\nRoad"));
    std::raise(SIGSEGV);
    _exit(0); // not reached
}

// A handler there before ours (a sanitizer's, which prints the crash's
// stack) is called with the signal after the marker is written.
void veltoEarlierHandler(int signal, siginfo_t* info, void* context)
{
    _exit(signal == SIGSEGV && info && info->si_signo == SIGSEGV && context ? 42 : 43);
}

} // namespace

// A real crash: a child process of this test dies of a segmentation fault
// and leaves its marker; nothing is reported before the next start. A
// handler installed before ours still gets the signal.
TEST_F(VeltoWrapperTest, AFatalSignalLeavesAMarkerAndTheProcessStillDies)
{
    loadedApp();
    EXPECT_FALSE(VeltoWrapper::IsCrashReportingAvailable());
    const QString marker = VeltoWrapper::CrashFolder() + QStringLiteral("/pending.crash");
    for (const bool earlierHandler : {false, true}) {
        SCOPED_TRACE(earlierHandler ? "a handler before ours" : "no handler before ours");
        QFile::remove(marker);
        // Only the child installs the filter: the handlers stay out of this
        // process and the tests after this one.
        QTemporaryDir logs;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            veltoCrashingChild(logs.path(), earlierHandler ? veltoEarlierHandler : nullptr);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (earlierHandler) {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 42) << "the earlier handler was not called with the signal";
        } else {
            ASSERT_TRUE(WIFSIGNALED(status)) << "the child exited with " << WEXITSTATUS(status);
            EXPECT_EQ(WTERMSIG(status), SIGSEGV);
        }
        QFile file(marker);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        EXPECT_TRUE(text.startsWith("signal=" + QByteArray::number(SIGSEGV) + "\nstart="));
        // The marker names the crashed session's model and log for the next start's report.
        EXPECT_TRUE(text.endsWith("\nmodel=Harbour Road\nlog=Vrex_crashed.log\n")) << text.toStdString();
        // The crashed session's log itself ends saying so.
        QFile log(logs.filePath(QStringLiteral("Vrex_crashed.log")));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(log.readAll().endsWith("[Fatal] The program ended unexpectedly (signal " +
                                           QByteArray::number(SIGSEGV) +
                                           "); the next start writes the crash report\n"));
    }
}

// A memory fault the sanitizer reports ends the process without a signal:
// the log still ends saying how, and the next start reports it.
TEST_F(VeltoWrapperTest, ASanitizersReportLeavesTheLogsLastLineAndAMarker)
{
#if defined(__SANITIZE_ADDRESS__)
    loadedApp();
    const QString marker = VeltoWrapper::CrashFolder() + QStringLiteral("/pending.crash");
    QFile::remove(marker);
    QTemporaryDir logs;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        kvon::Log::SetLogFile(QDir(logs.path()).filePath(QStringLiteral("Vrex_faulted.log")).toStdWString());
        VeltoWrapper::SetAndSuppressUnhandledExceptionFilter();
        int* volatile freed = new int(1);
        delete freed;
        const int read = *freed; // a use after free: the sanitizer ends the process
        _exit(read == 1 ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    QFile log(logs.filePath(QStringLiteral("Vrex_faulted.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().endsWith("[Fatal] The program ended on a memory fault the sanitizer reported on the "
                                       "standard error; the next start writes the crash report\n"));
    QFile file(marker);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("signal=0\nstart="));
#else
    GTEST_SKIP() << "built without the address sanitizer";
#endif
}

// The next start has begun a log of its own before it writes the report:
// the report carries the crashed session's log, named by the marker or, from
// a marker that names none, the newest log other than the new session's.
TEST_F(VeltoWrapperTest, TheReportCarriesTheCrashedSessionsLogNotTheNewOne)
{
    loadedApp();
    QTemporaryDir logs;
    const QString crashed = logs.filePath(QStringLiteral("Vrex_1.log"));
    const QString other = logs.filePath(QStringLiteral("Vrex_0.log"));
    const QString current = logs.filePath(QStringLiteral("Vrex_2.log"));
    veltoTestWrite(other, "an older session\n");
    veltoTestWrite(crashed, "the crashed session's last line\n");
    for (const QString& path : {other, crashed}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(path == other ? -120 : -60),
                         QFileDevice::FileModificationTime);
    }
    ASSERT_TRUE(kvon::Log::SetLogFile(current.toStdWString()));
    KVON_LOG(kvon::Log::Info, "the new session's first line");
    VeltoWrapper::SetLogPath(logs.path());
    const QString marker = VeltoWrapper::CrashFolder() + QStringLiteral("/pending.crash");
    const struct {
        QByteArray marker;
        QString reported;
    } cases[] = {
        {"signal=11\nstart=1000\ncrash=2000\ncpu=1\nlog=Vrex_0.log\n", QStringLiteral("Vrex_0.log")},
        {"signal=11\nstart=1000\ncrash=3000\ncpu=1\n", QStringLiteral("Vrex_1.log")},
        // A name that is not a plain log file of the folder is not followed.
        {"signal=11\nstart=1000\ncrash=4000\ncpu=1\nlog=../Vrex_0.log\n", QStringLiteral("Vrex_1.log")},
    };
    for (const auto& c : cases) {
        veltoTestWrite(marker, c.marker);
        const QString path = VeltoWrapper::WritePendingCrashReport();
        ASSERT_FALSE(path.isEmpty()) << c.marker.toStdString();
        QFile report(path);
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&report);
        QString file;
        while (!xml.atEnd())
            if (xml.readNext() && xml.isStartElement() && xml.name() == QLatin1String("Log"))
                file = xml.attributes().value(QStringLiteral("file")).toString();
        EXPECT_EQ(file, c.reported) << c.marker.toStdString();
    }
    kvon::Log::SetLogFile(std::wstring());
    VeltoWrapper::SetLogPath(QString());
}

// The next start counts the crash and writes the report. Text from the log
// and the application goes in escaped: markup in it stays text.
TEST_F(VeltoWrapperTest, NextStartWritesTheReportWithTheLogTailEscaped)
{
    presetUserSettings({{QStringLiteral("Velto/CrashCount"), 2}, {QStringLiteral("Velto/CalUptime"), 5}});
    kapptest::TestKvonApp& application = loadedApp();
    QTemporaryDir logs;
    const QByteArray logText = "line one\n\"/><Injected a=\"1\"/><![CDATA[ ]]> & done\x01\n";
    veltoTestWrite(logs.filePath(QStringLiteral("old.log")), "older");
    QFile::setPermissions(logs.filePath(QStringLiteral("old.log")), QFile::ReadOwner | QFile::WriteOwner);
    QFile old(logs.filePath(QStringLiteral("old.log")));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    old.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    old.close();
    veltoTestWrite(logs.filePath(QStringLiteral("terrovan.log")), logText);
    veltoTestWrite(logs.filePath(QStringLiteral("notes.txt")), "not a log");
    VeltoWrapper::SetLogPath(logs.path());
    const QString marker = VeltoWrapper::CrashFolder() + QStringLiteral("/pending.crash");
    veltoTestWrite(marker, "signal=11\nstart=1000000\ncrash=1061000\ncpu=250\nmodel=Quay <\"North\">\n");

    kapptest::LogCapture log;
    VeltoWrapper::Initialize();
    EXPECT_FALSE(QFile::exists(marker));
    QSettings* settings = application.UserSettings();
    EXPECT_EQ(settings->value(QStringLiteral("Velto/CrashCount")).toInt(), 3);
    EXPECT_EQ(settings->value(QStringLiteral("Velto/CalUptime")).toLongLong(), 5 + 61000LL * 10000);
    EXPECT_EQ(settings->value(QStringLiteral("Velto/Uptime")).toLongLong(), 250LL * 10000);
    EXPECT_EQ(settings->value(QStringLiteral("Velto/CustomerErrorReport/EnableRoundtrip")).toInt(), 1);
    // The usage programme hears of the crash with its counters.
    const std::vector<kvon::Analytics::Waypoint> waypoints = kvon::Analytics::RecordedWaypoints();
    ASSERT_FALSE(waypoints.empty());
    EXPECT_EQ(waypoints.back().name(), L"COMMON.CRASH");
    EXPECT_TRUE(waypoints.back().state().empty());
    EXPECT_EQ(kvon::Analytics::GetSessionData().crashCount, 3);
    EXPECT_EQ(kvon::Analytics::GetSessionData().calendarUptime, 5 + 61000LL * 10000);

    const QStringList reports =
        QDir(VeltoWrapper::CrashFolder()).entryList({QStringLiteral("Terrovan_crash_*.xml")}, QDir::Files);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(log.count(3, QStringLiteral("report written to")), 1);
    QFile report(VeltoWrapper::CrashFolder() + QLatin1Char('/') + reports.first());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&report);
    QStringList elements;
    QString logRead, sessionLength, count, model;
    while (!xml.atEnd()) {
        if (!xml.readNext() || !xml.isStartElement())
            continue;
        elements << xml.name().toString();
        if (xml.name() == QLatin1String("ProductInformation"))
            sessionLength = xml.attributes().value(QStringLiteral("current_session_length")).toString();
        if (xml.name() == QLatin1String("Crash")) {
            count = xml.attributes().value(QStringLiteral("count")).toString();
            model = xml.attributes().value(QStringLiteral("model")).toString();
        }
        if (xml.name() == QLatin1String("Log")) {
            EXPECT_EQ(xml.attributes().value(QStringLiteral("file")), QLatin1String("terrovan.log"));
            logRead = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(elements, (QStringList{QStringLiteral("CrashReport"), QStringLiteral("ProductInformation"),
                                     QStringLiteral("Crash"), QStringLiteral("Log")}));
    EXPECT_EQ(sessionLength, QStringLiteral("61"));
    EXPECT_EQ(count, QStringLiteral("3"));
    EXPECT_EQ(model, QStringLiteral("Quay <\"North\">"));
    EXPECT_EQ(logRead, QString::fromUtf8(logText).remove(QChar(1)));

    // No marker, no report, no count.
    VeltoWrapper::Initialize();
    EXPECT_EQ(settings->value(QStringLiteral("Velto/CrashCount")).toInt(), 3);
    VeltoWrapper::SetLogPath(QString());
}
