/*
 * Records a crash inside a signal handler and turns that record into an XML report at the next
 * start. SetAndSuppressUnhandledExceptionFilter fills fixed buffers and then hooks the signals; on
 * a crash the handler appends a last line to the log and writes a small key=value marker file.
 * Initialize, in the next session, reads that marker, adds to the counters kept in the user
 * settings, writes the report with the end of the crashed session's log, and removes the marker.
 * SetLogPath has to come before Initialize for the report to find a log. SetActiveModelName can be
 * called at any point to change the model name a crash would record.
 */
#include "VeltoWrapper.h"

#include <Oriv_CoreAPI/Analytics.h>

#include <Framework/KvonApplication.h>

#include <Oriv_Platform/Log.h>

#include <QDateTime>
#include <QHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QXmlStreamWriter>

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace kvon {

const QString VeltoWrapper::CustomerErrorReportGroup = QStringLiteral("Velto/CustomerErrorReport");
const QString VeltoWrapper::SessionStartCountKey = QStringLiteral("Velto/SessionStartCount");
const QString VeltoWrapper::SessionCleanCloseCountKey = QStringLiteral("Velto/SessionCleanCloseCount");
const QString VeltoWrapper::CrashCountKey = QStringLiteral("Velto/CrashCount");
const QString VeltoWrapper::UptimeKey = QStringLiteral("Velto/Uptime");
const QString VeltoWrapper::CalUptimeKey = QStringLiteral("Velto/CalUptime");
QString VeltoWrapper::s_logPath;

namespace {

// Null while there is no application object, so callers check the result and then skip their
// counters.
QSettings* veltoUserSettings()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->UserSettings() : nullptr;
}

// A missing key counts as 0, so the first call stores 1. Without settings the call does nothing.
void veltoCount(const QString& name)
{
    if (QSettings* settings = veltoUserSettings())
        settings->setValue(name, settings->value(name, 0).toLongLong() + 1);
}

// State of the signal handler: fixed before it is installed, so the handler
// itself only formats numbers and writes one file.
char s_veltoMarkerPath[4096];
// The file name of this session's log (no folder): the next start reports
// the crashed session's log, not the one it has just begun itself.
char s_veltoLogName[256];
// The whole path of this session's log: the handler appends its last line
// there, so a log that stops short says why.
char s_veltoLogPath[4096];
// The active model's name, set on the main thread: written into the slot the
// handler is not reading, then published, so the handler never sees half a name.
char s_veltoModelNames[2][256];
// Index, 0 or 1, of the name buffer the handler may read. Both buffers start zeroed, so before the
// first SetActiveModelName the name is empty and the marker gets no model line.
std::atomic<int> s_veltoModelSlot{0};
long long s_veltoStartMs = 0;
// Set last, once every handler is in place; it also stops a second installation.
std::atomic<bool> s_veltoInstalled{false};
// Never reset: the first crash to set it writes the marker, and later ones in the same process
// leave that marker alone.
std::atomic<bool> s_veltoHandling{false};
// The position of a signal here is also the position of its earlier handler in s_veltoPrevious, so
// both are walked with the same index.
const int kVeltoSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The handlers there before ours (a sanitizer's or a debugging tool's): each
// still gets the signal after the marker is written, with its context, so
// the stack it prints is the crash's own.
struct sigaction s_veltoPrevious[sizeof kVeltoSignals / sizeof kVeltoSignals[0]];

// Whole milliseconds, the rest cut off: 2 s and 345678901 ns give 2345.
long long veltoClockMs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Copies until the text ends or one byte of the buffer is left, so overlong text is cut and never
// overruns. No terminator is written: callers pass `length` on to write().
void veltoAppend(char* buffer, size_t& length, size_t capacity, const char* text)
{
    while (*text && length + 1 < capacity)
        buffer[length++] = *text++;
}

// Formats by hand because the printf family is not async-signal-safe.
void veltoAppendNumber(char* buffer, size_t& length, size_t capacity, long long value)
{
    char digits[24];
    int count = 0;
    // Negating in unsigned arithmetic keeps the smallest long long valid, whose positive
    // counterpart does not fit the signed type.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    // Digits come out lowest first: 305 is stored as 5, 0, 3 and copied backwards below. The loop
    // runs at least once, so 0 yields "0".
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude && count < 23);
    if (value < 0 && length + 1 < capacity)
        buffer[length++] = '-';
    while (count > 0 && length + 1 < capacity)
        buffer[length++] = digits[--count];
}

// One line at the end of the session's log; async-signal-safe.
void veltoLogEnd(const char* what, int signal)
{
    // An empty path means the session has no log file or its path did not fit the buffer; the
    // marker is still written.
    if (!s_veltoLogPath[0])
        return;
    char text[256];
    size_t length = 0;
    veltoAppend(text, length, sizeof text, "[Fatal] ");
    veltoAppend(text, length, sizeof text, what);
    // The sanitizer's callback passes 0, as there is no signal to name.
    if (signal > 0) {
        veltoAppend(text, length, sizeof text, " (signal ");
        veltoAppendNumber(text, length, sizeof text, signal);
        veltoAppend(text, length, sizeof text, ")");
    }
    veltoAppend(text, length, sizeof text, "; the next start writes the crash report\n");
    // Without O_CREAT a log that has been deleted stays deleted. O_APPEND puts the line after
    // whatever the logger has already written.
    const int fd = ::open(s_veltoLogPath, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd >= 0) {
        ssize_t written = ::write(fd, text, length);
        (void)written;
        ::close(fd);
    }
}

// The marker the next start reports from, and the log's last line;
// async-signal-safe: open, write and close only. Once per process.
void veltoRecordCrash(const char* what, int signal)
{
    // A second fault, on another thread or in an earlier handler called after ours, returns here
    // instead of truncating the marker of the first.
    if (s_veltoHandling.exchange(true))
        return;
    veltoLogEnd(what, signal);
    // Large enough for the whole marker: the model and log names are at most 255 bytes each, and
    // the numbers at most 20 characters.
    char text[1024];
    size_t length = 0;
    veltoAppend(text, length, sizeof text, "signal=");
    veltoAppendNumber(text, length, sizeof text, signal);
    veltoAppend(text, length, sizeof text, "\nstart=");
    veltoAppendNumber(text, length, sizeof text, s_veltoStartMs);
    veltoAppend(text, length, sizeof text, "\ncrash=");
    veltoAppendNumber(text, length, sizeof text, veltoClockMs(CLOCK_REALTIME));
    veltoAppend(text, length, sizeof text, "\ncpu=");
    veltoAppendNumber(text, length, sizeof text, veltoClockMs(CLOCK_PROCESS_CPUTIME_ID));
    veltoAppend(text, length, sizeof text, "\n");
    // Reads the published slot only; SetActiveModelName writes into the other one before it
    // switches the index.
    const char* model = s_veltoModelNames[s_veltoModelSlot.load()];
    if (model[0]) {
        veltoAppend(text, length, sizeof text, "model=");
        veltoAppend(text, length, sizeof text, model);
        veltoAppend(text, length, sizeof text, "\n");
    }
    if (s_veltoLogName[0]) {
        veltoAppend(text, length, sizeof text, "log=");
        veltoAppend(text, length, sizeof text, s_veltoLogName);
        veltoAppend(text, length, sizeof text, "\n");
    }
    // Truncating drops an older marker still lying there, so the file describes one crash only.
    // Mode 0600 lets only the user read it.
    const int fd = ::open(s_veltoMarkerPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ssize_t written = ::write(fd, text, length);
        (void)written;
        ::close(fd);
    }
}

#if defined(__SANITIZE_ADDRESS__)
// A sanitizer's report ends the process without a signal: its report went
// to the standard error only.
void veltoSanitizerDeath()
{
    veltoRecordCrash("The program ended on a memory fault the sanitizer reported on the standard error", 0);
}
#endif

// Writes the marker first, because the earlier handler or the default action may never return.
// Then it passes the signal to the handler found at installation, or ends the process with the
// default action when there was none or the signal was ignored.
void veltoSignalHandler(int signal, siginfo_t* info, void* context)
{
    veltoRecordCrash("The program ended unexpectedly", signal);
    for (size_t i = 0; i < sizeof kVeltoSignals / sizeof kVeltoSignals[0]; ++i) {
        if (kVeltoSignals[i] != signal)
            continue;
        const struct sigaction& previous = s_veltoPrevious[i];
        // Puts the earlier handler back before calling it. If that handler returns from a fault,
        // the faulting instruction runs again and the signal then goes to it directly, not through
        // this function.
        sigaction(signal, &previous, nullptr);
        if ((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction) {
            previous.sa_sigaction(signal, info, context);
            return;
        }
        // Reached for a handler of the one-argument kind. SIG_DFL and SIG_IGN are constants rather
        // than functions to call, so both fall through to the default action below.
        if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
            previous.sa_handler(signal);
            return;
        }
    }
    // The default action ends the process as the signal would have.
    std::signal(signal, SIG_DFL);
    // The signal is blocked while its own handler runs, so the raised one stays pending and ends
    // the process as this function returns.
    std::raise(signal);
}

// Linux lists the tracing process in this file, with 0 for none. Where the file cannot be opened
// the answer is false and the handlers are installed.
bool veltoDebuggerAttached()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed() != "0";
    return false;
}

// The handler's buffer and the reader in the next session both take the path from here, so they
// have to agree across sessions.
QString veltoMarkerPath()
{
    return VeltoWrapper::CrashFolder() + QStringLiteral("/pending.crash");
}

// The crashed session's log: the one its marker names, a plain "*.log"
// file of the folder; else the newest "*.log" other than this session's own
// (of equal times the first found stays).
QString veltoCrashedSessionLog(const QString& folder, const QString& named)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return QString();
    // The name comes from a file, so it is taken only as a plain name within the folder: one with
    // a slash or a leading dot falls through to the search for the newest log.
    if (!named.isEmpty() && !named.startsWith(QLatin1Char('.')) && !named.contains(QLatin1Char('/'))
        && named.endsWith(QLatin1String(".log"))) {
        const QFileInfo file(dir.filePath(named));
        if (file.isFile() && !file.isSymLink())
            return file.absoluteFilePath();
    }
    // This session's log is usually the newest by now, so it has to be left out of the search. If
    // it does not exist there is nothing to leave out.
    const QFileInfo own(QString::fromStdWString(Log::GetLogFile()));
    QFileInfo newest;
    for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.log")}, QDir::Files, QDir::Name))
        if ((!own.exists() || info != own) && (!newest.exists() || info.lastModified() > newest.lastModified()))
            newest = info;
    // An empty result makes the report go out without its Log element.
    return newest.exists() ? newest.absoluteFilePath() : QString();
}

// XML 1.0 has no place for most control characters: they are left out so
// the report always reads back.
QString veltoXmlText(const QString& text)
{
    // Works on UTF-16 units, so characters stored as surrogate pairs pass through unchanged. Tab,
    // line feed and carriage return are the control characters below 0x20 that XML 1.0 allows.
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text)
        if (c.unicode() >= 0x20 || c == QLatin1Char('\n') || c == QLatin1Char('\t') || c == QLatin1Char('\r'))
            if (c.unicode() != 0xFFFE && c.unicode() != 0xFFFF)
                clean.append(c);
    return clean;
}

// Bytes taken from the end of the log, where the last events before the crash are; it bounds the
// size of the report.
constexpr qint64 kVeltoLogTail = 64 * 1024;

} // namespace

// Counts this start before writing the report, so the report's session_start_count already
// includes the session that writes it.
void VeltoWrapper::Initialize()
{
    veltoCount(SessionStartCountKey);
    WritePendingCrashReport();
}

// A crashed session never gets here, so its start stays without a matching clean close.
void VeltoWrapper::Uninitialize()
{
    veltoCount(SessionCleanCloseCountKey);
}

// The outputs are zeroed first, so they are defined even when the result is false for want of
// settings. Both times are in units of 100 nanoseconds.
bool VeltoWrapper::GetSessionData(int& crashCount, long long& uptime, long long& calendarUptime)
{
    crashCount = 0;
    uptime = 0;
    calendarUptime = 0;
    QSettings* settings = veltoUserSettings();
    if (!settings)
        return false;
    crashCount = settings->value(CrashCountKey, 0).toInt();
    uptime = settings->value(UptimeKey, 0).toLongLong();
    calendarUptime = settings->value(CalUptimeKey, 0).toLongLong();
    return true;
}

// The sender's session id always comes back empty; the other values and the result are those of
// the overload above.
bool VeltoWrapper::GetSessionData(int& crashCount, long long& uptime, long long& calendarUptime,
                                  std::wstring& senderSessionId)
{
    senderSessionId.clear();
    return GetSessionData(crashCount, uptime, calendarUptime);
}

// Stays false when a debugger was attached or the crash folder could not be prepared, since no
// handler is installed then.
bool VeltoWrapper::IsCrashReportingAvailable()
{
    return s_veltoInstalled.load();
}

QString VeltoWrapper::CrashFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/CrashReports");
}

void VeltoWrapper::SetAndSuppressUnhandledExceptionFilter()
{
    // Installing twice would save our own handler as the earlier one, and a crash would then call
    // itself without end. Under a debugger the signals are left to it.
    if (s_veltoInstalled.load() || veltoDebuggerAttached())
        return;
    // Encoded now, since the handler can only hand ready bytes to open().
    const QByteArray marker = QFile::encodeName(veltoMarkerPath());
    // The terminator needs a byte too: a path of 4095 bytes still fits, one of 4096 is refused.
    if (!QDir().mkpath(CrashFolder()) || marker.size() >= static_cast<int>(sizeof s_veltoMarkerPath)) {
        KVON_LOG(Log::Warning, "VeltoWrapper: no crash folder at " << CrashFolder() << "; crashes are not caught.");
        return;
    }
    std::memcpy(s_veltoMarkerPath, marker.constData(), static_cast<size_t>(marker.size()) + 1);
    const QString logFile = QString::fromStdWString(Log::GetLogFile());
    const QByteArray logPath = QFile::encodeName(logFile);
    // A log path that is too long only costs the last log line; crashes are still caught.
    s_veltoLogPath[0] = '\0';
    if (!logFile.isEmpty() && logPath.size() < static_cast<int>(sizeof s_veltoLogPath))
        std::memcpy(s_veltoLogPath, logPath.constData(), static_cast<size_t>(logPath.size()) + 1);
    // A line break in the name would split the marker's log line in two. Such a name, or one that
    // is too long, is left empty, and the next start then searches for the newest log.
    const QByteArray logName = QFileInfo(logFile).fileName().toUtf8();
    s_veltoLogName[0] = '\0';
    if (!logName.contains('\n') && logName.size() < static_cast<int>(sizeof s_veltoLogName))
        std::memcpy(s_veltoLogName, logName.constData(), static_cast<size_t>(logName.size()) + 1);
    // Everything the handler reads is filled in before the first sigaction below, because a crash
    // can arrive as soon as that call returns.
    s_veltoStartMs = QDateTime::currentMSecsSinceEpoch();
    struct sigaction action {};
    action.sa_sigaction = veltoSignalHandler;
    // On the alternate stack where one is set (a sanitizer sets one), so an overflow is still caught.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // No further signals are blocked while the handler runs, only the one being handled.
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < sizeof kVeltoSignals / sizeof kVeltoSignals[0]; ++i)
        sigaction(kVeltoSignals[i], &action, &s_veltoPrevious[i]);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(&veltoSanitizerDeath);
#endif
    s_veltoInstalled = true;
}

// Returns the path of the report, or an empty string when there was no marker or the report could
// not be written. On failure the marker stays, so the next start tries again.
QString VeltoWrapper::WritePendingCrashReport()
{
    QFile marker(veltoMarkerPath());
    if (!marker.open(QIODevice::ReadOnly))
        return QString();
    QHash<QByteArray, long long> context;
    QString crashedLog, crashedModel;
    for (const QByteArray& line : marker.readAll().split('\n')) {
        // Splits at the first "=" only, so a model named "a=b" is read back whole. Lines without a
        // key, such as the empty one after the last line break, are skipped.
        const int eq = line.indexOf('=');
        if (eq > 0 && line.left(eq) == "log")
            crashedLog = QString::fromUtf8(line.mid(eq + 1));
        else if (eq > 0 && line.left(eq) == "model")
            crashedModel = QString::fromUtf8(line.mid(eq + 1));
        else if (eq > 0)
            context.insert(line.left(eq), line.mid(eq + 1).toLongLong());
    }
    marker.close();
    // A key missing from the marker reads as 0, which the code below treats as unknown.
    const long long startMs = context.value("start");
    const long long crashMs = context.value("crash");
    // A clock set back during the session would give a negative length; it counts as 0 instead.
    const long long sessionMs = crashMs > startMs && startMs > 0 ? crashMs - startMs : 0;

    // The persistent values, as the crashed session would have stored them.
    int crashCount = 0;
    long long uptime = 0, calendarUptime = 0, starts = 0, cleanCloses = 0;
    int localeId = 0;
    QString appName, buildNumber, version;
    if (QSettings* settings = veltoUserSettings()) {
        // Written only when absent, so a value already chosen is kept.
        if (!settings->contains(CustomerErrorReportGroup + QStringLiteral("/EnableRequiredSend")))
            settings->setValue(CustomerErrorReportGroup + QStringLiteral("/EnableRequiredSend"), 0);
        if (!settings->contains(CustomerErrorReportGroup + QStringLiteral("/EnableRoundtrip")))
            settings->setValue(CustomerErrorReportGroup + QStringLiteral("/EnableRoundtrip"), 1);
        crashCount = settings->value(CrashCountKey, 0).toInt() + 1;
        settings->setValue(CrashCountKey, crashCount);
        // 100-nanosecond units, as the counters always had.
        uptime = settings->value(UptimeKey, 0).toLongLong() + qMax(0LL, context.value("cpu")) * 10000;
        // A millisecond is 10000 units: a session of 1500 ms adds 15000000.
        calendarUptime = settings->value(CalUptimeKey, 0).toLongLong() + sessionMs * 10000;
        settings->setValue(UptimeKey, uptime);
        settings->setValue(CalUptimeKey, calendarUptime);
        starts = settings->value(SessionStartCountKey, 0).toLongLong();
        cleanCloses = settings->value(SessionCleanCloseCountKey, 0).toLongLong();
    }
    // The crashed session could not say so itself: this start does.
    Analytics::OnCrash(Analytics::Waypoint(L"COMMON.CRASH"), crashCount, uptime, calendarUptime);
    if (KvonApplication* app = KvonApplication::Instance()) {
        appName = app->GetApplicationName();
        buildNumber = QString::number(app->GetApplicationBuildNumber());
        version = app->GetLongAppVersion();
        localeId = app->getLocaleId();
    }

    const QString path =
        CrashFolder() + QStringLiteral("/Terrovan_crash_%1.xml").arg(crashMs > 0 ? crashMs : QDateTime::currentMSecsSinceEpoch());
    // QSaveFile writes to a temporary file and puts it in place at commit(), so an early return
    // leaves no half-written report under this name.
    QSaveFile report(path);
    // The folder is made before open(), which would fail without it.
    if (!QDir().mkpath(CrashFolder()) || !report.open(QIODevice::WriteOnly)) {
        KVON_LOG(Log::Warning, "VeltoWrapper: cannot write the crash report " << path);
        return QString();
    }
    // Every value goes through the XML writer, which escapes it.
    QXmlStreamWriter xml(&report);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    // CrashReport is the root; ProductInformation, Crash and the optional Log are its children.
    // Attributes have to follow their start element directly, before any text or child.
    xml.writeStartElement(QStringLiteral("CrashReport"));
    xml.writeStartElement(QStringLiteral("ProductInformation"));
    xml.writeAttribute(QStringLiteral("name"), veltoXmlText(appName));
    xml.writeAttribute(QStringLiteral("build_version"), veltoXmlText(buildNumber));
    xml.writeAttribute(QStringLiteral("registry_version"), veltoXmlText(version));
    xml.writeAttribute(QStringLiteral("registry_localeID"), QString::number(localeId));
    xml.writeAttribute(QStringLiteral("uptime"), QString::number(uptime));
    xml.writeAttribute(QStringLiteral("session_start_count"), QString::number(starts));
    xml.writeAttribute(QStringLiteral("session_clean_close_count"), QString::number(cleanCloses));
    // Whole seconds here, unlike the two uptimes: 2999 ms gives 2.
    xml.writeAttribute(QStringLiteral("current_session_length"), QString::number(sessionMs / 1000));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("Crash"));
    xml.writeAttribute(QStringLiteral("signal"), QString::number(context.value("signal")));
    xml.writeAttribute(QStringLiteral("count"), QString::number(crashCount));
    xml.writeAttribute(QStringLiteral("caluptime"), QString::number(calendarUptime));
    if (!crashedModel.isEmpty())
        xml.writeAttribute(QStringLiteral("model"), veltoXmlText(crashedModel));
    if (crashMs > 0)
        xml.writeAttribute(QStringLiteral("time"),
                           QDateTime::fromMSecsSinceEpoch(crashMs, Qt::UTC).toString(Qt::ISODateWithMs));
    xml.writeEndElement();
    // With no log folder set the result is empty, even if the marker names a log.
    const QString logPath = veltoCrashedSessionLog(s_logPath, crashedLog);
    QFile log(logPath);
    if (!logPath.isEmpty() && log.open(QIODevice::ReadOnly)) {
        // The cut can fall inside a line or a character; fromUtf8 replaces the broken bytes, so
        // the text can still be written.
        if (log.size() > kVeltoLogTail)
            log.seek(log.size() - kVeltoLogTail);
        xml.writeStartElement(QStringLiteral("Log"));
        xml.writeAttribute(QStringLiteral("file"), veltoXmlText(QFileInfo(logPath).fileName()));
        xml.writeCharacters(veltoXmlText(QString::fromUtf8(log.readAll())));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // The marker goes only once the report is on disk.
    if (xml.hasError() || !report.commit()) {
        KVON_LOG(Log::Warning, "VeltoWrapper: cannot write the crash report " << path);
        return QString();
    }
    QFile::remove(veltoMarkerPath());
    KVON_LOG(Log::Info, "VeltoWrapper: the previous session crashed; report written to " << path);
    return path;
}

void VeltoWrapper::SetActiveModelName(const QString& name)
{
    // One line of the marker: no line breaks, and no character cut in half.
    QByteArray utf8 = name.toUtf8();
    // A line break would end the marker's model line early, and the reader would take the rest of
    // the name for another line.
    utf8.replace('\n', ' ').replace('\r', ' ');
    const int room = static_cast<int>(sizeof s_veltoModelNames[0]) - 1;
    if (utf8.size() > room) {
        int cut = room;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. If the byte at 255, the first to
        // be dropped, is the second of a two-byte character, the cut moves back to 254 and the
        // whole character goes.
        while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
            --cut;
        utf8.truncate(cut);
    }
    // Works for one writing thread: the spare slot is filled, with its terminator, and only then
    // published by the store.
    const int next = 1 - s_veltoModelSlot.load();
    std::memcpy(s_veltoModelNames[next], utf8.constData(), static_cast<size_t>(utf8.size()) + 1);
    s_veltoModelSlot.store(next);
}

// The name as the marker would hold it, so possibly shortened and with line breaks turned into
// spaces.
QString VeltoWrapper::ActiveModelName()
{
    return QString::fromUtf8(s_veltoModelNames[s_veltoModelSlot.load()]);
}

// The folder searched for the crashed session's log; the log the signal handler writes to comes
// from Log::GetLogFile instead.
void VeltoWrapper::SetLogPath(const QString& folder)
{
    s_logPath = folder;
}

const QString& VeltoWrapper::LogPath()
{
    return s_logPath;
}

} // namespace kvon
