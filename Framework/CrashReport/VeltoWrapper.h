#pragma once

#include <string>

namespace kvon {

// The crash-report hand-off and its session counters. The counters live in
// the application's user settings under "Velto/": sessions started, sessions
// closed cleanly, crashes and accumulated uptimes.
//
// This platform has no crash-report sender program, so nothing here catches
// crashes, writes dumps or sends reports: Initialize says so in the log and
// only counts the session start. The counters stay truthful (no crash is ever
// counted) and are still handed to the usage analytics.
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

    // Whether crashes are caught and reported: never on this platform.
    static bool IsCrashReportingAvailable();
};

} // namespace kvon
