#pragma once

#include <QString>

#include <string>

namespace kvon {

// The crash-report hand-off and its session counters. The counters live in
// the application's user settings under "Velto/": sessions started, sessions
// closed cleanly, crashes and accumulated uptimes.
//
// This platform has no crash-report sender program. Once the host installs
// the filter, a fatal signal leaves a small marker in the crash folder; the
// next start (Initialize) counts the crash, reports it to the usage
// programme ("COMMON.CRASH") and writes the report there: an
// XML file with the product information, the crash context and the tail of
// the newest log file. Nothing is sent anywhere and no program is started.
class VeltoWrapper {
public:
    // Counts a session start ("Velto/SessionStartCount"); nothing without the
    // application object or its user settings.
    static void Initialize();
    // Counts a clean close ("Velto/SessionCleanCloseCount"); same conditions.
    static void Uninitialize();

    // Sets the outputs to 0, then reads "Velto/CrashCount", "Velto/Uptime" and
    // "Velto/CalUptime" (default 0). False without the application object or
    // its user settings.
    static bool GetSessionData(int& crashCount, long long& uptime, long long& calendarUptime);
    // The same, and the crash-report sender's id for this session: always
    // empty here, as there is no sender.
    static bool GetSessionData(int& crashCount, long long& uptime, long long& calendarUptime,
                               std::wstring& senderSessionId);

    // Whether crashes are caught: once the filter is installed.
    static bool IsCrashReportingAvailable();

    // Catches fatal signals (segmentation fault, bus error, floating-point
    // error, illegal instruction, abort) unless a debugger is attached. The
    // handler writes the marker and lets the signal end the process.
    static void SetAndSuppressUnhandledExceptionFilter();

    // The folder of the application's log files, whose newest file goes with
    // a crash report; empty until set.
    static void SetLogPath(const QString& folder);
    static const QString& LogPath();

    // The name of the active model, empty without one, as the crash handler
    // holds it: a crash report names the model the crashed session had open.
    static void SetActiveModelName(const QString& name);
    static QString ActiveModelName();

    // Where crash markers and reports are kept: "CrashReports" in the
    // application's local data folder.
    static QString CrashFolder();
    // When the previous session crashed: counts the crash, writes its report
    // into the crash folder and removes the marker. The report's path, or
    // empty when there was no crash or it could not be written.
    static QString WritePendingCrashReport();

    // Settings keys of the counters, in the application's user settings.
    static const QString CustomerErrorReportGroup; // "Velto/CustomerErrorReport"
    static const QString SessionStartCountKey;     // "Velto/SessionStartCount"
    static const QString SessionCleanCloseCountKey; // "Velto/SessionCleanCloseCount"
    static const QString CrashCountKey;            // "Velto/CrashCount"
    static const QString UptimeKey;                // "Velto/Uptime", processor time, 100 ns units
    static const QString CalUptimeKey;             // "Velto/CalUptime", wall-clock time, 100 ns units

private:
    static QString s_logPath;
};

} // namespace kvon
