#pragma once

// What the start-up tells the analytics: the session (crash count and
// uptimes from the crash reporter, locale, whether dialogs are on, the
// signed-in user) and the start-up and graphics settings as waypoints.
// Defaults stand in for settings that no store holds. Main thread only.

namespace kvon {

class KvonApplication;

class KvonAppStartupReport {
public:
    static void Report(const KvonApplication& app);

private:
    static void reportWaypoints(const KvonApplication& app);
};

} // namespace kvon
