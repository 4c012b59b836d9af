#include "VeltoWrapper.h"

#include <Framework/KvonApplication.h>

#include <Oriv_Platform/Log.h>

#include <QSettings>

namespace kvon {

namespace {

QSettings* veltoUserSettings()
{
    const KvonApplication* app = KvonApplication::Instance();
    return app ? app->UserSettings() : nullptr;
}

void veltoCount(const char* key)
{
    if (QSettings* settings = veltoUserSettings()) {
        const QString name = QLatin1String(key);
        settings->setValue(name, settings->value(name, 0).toLongLong() + 1);
    }
}

} // namespace

void VeltoWrapper::Initialize()
{
    KVON_LOG(Log::Info, "VeltoWrapper: crash reports are not available on this platform (there is no "
                        "crash-report sender); only the session counters are kept.");
    veltoCount("Velto/SessionStartCount");
}

void VeltoWrapper::Uninitialize()
{
    veltoCount("Velto/SessionCleanCloseCount");
}

bool VeltoWrapper::GetSessionData(int& crashCount, long long& uptime, long long& calendarUptime)
{
    crashCount = 0;
    uptime = 0;
    calendarUptime = 0;
    QSettings* settings = veltoUserSettings();
    if (!settings)
        return false;
    crashCount = settings->value(QStringLiteral("Velto/CrashCount"), 0).toInt();
    uptime = settings->value(QStringLiteral("Velto/Uptime"), 0).toLongLong();
    calendarUptime = settings->value(QStringLiteral("Velto/CalUptime"), 0).toLongLong();
    return true;
}

bool VeltoWrapper::GetSessionData(int& crashCount, long long& uptime, long long& calendarUptime,
                                  std::wstring& senderSessionId)
{
    senderSessionId.clear();
    return GetSessionData(crashCount, uptime, calendarUptime);
}

bool VeltoWrapper::IsCrashReportingAvailable()
{
    return false;
}

} // namespace kvon
