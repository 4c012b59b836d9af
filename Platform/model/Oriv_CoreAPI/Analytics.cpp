#include "Analytics.h"

#include <Oriv_Platform/Log.h>

#include <QObject>
#include <QPointer>

#include <deque>
#include <mutex>

namespace kvon {
namespace Analytics {

namespace {

struct AnalyticsState {
    std::mutex mutex;
    bool initialized = false;
    bool useDialogs = true;
    QPointer<QObject> parent;
    SessionData session;
    int localeId = 0;
    std::wstring locale;
    std::wstring quasilId;
    std::deque<Waypoint> waypoints;
    std::deque<CommandRecord> commands;
    std::deque<int> usage;
    std::deque<DocumentRecord> documents;
};

AnalyticsState& analyticsState()
{
    static AnalyticsState state;
    return state;
}

// GUI thread only, as its only callers.
ConsentPresenter& analyticsConsentPresenter()
{
    static ConsentPresenter presenter;
    return presenter;
}

template <typename T>
void appendBounded(std::deque<T>& records, T record)
{
    records.push_back(std::move(record));
    while (records.size() > RecordLimit)
        records.pop_front();
}

} // namespace

Waypoint::Waypoint(const wchar_t* name, const wchar_t* state)
    : m_name(name ? name : L"")
    , m_state(state ? state : L"")
{
}

Waypoint::Waypoint(std::wstring name, std::wstring state)
    : m_name(std::move(name))
    , m_state(std::move(state))
{
}

void Waypoint::addAttribute(const std::wstring& key, bool value)
{
    m_attributes.emplace_back(key, Value(value));
}

void Waypoint::addAttribute(const std::wstring& key, int value)
{
    m_attributes.emplace_back(key, Value(int64_t(value)));
}

void Waypoint::addAttribute(const std::wstring& key, long value)
{
    m_attributes.emplace_back(key, Value(int64_t(value)));
}

void Waypoint::addAttribute(const std::wstring& key, long long value)
{
    m_attributes.emplace_back(key, Value(int64_t(value)));
}

void Waypoint::addAttribute(const std::wstring& key, double value)
{
    m_attributes.emplace_back(key, Value(value));
}

void Waypoint::addAttribute(const std::wstring& key, const std::wstring& value)
{
    m_attributes.emplace_back(key, Value(value));
}

void Waypoint::addAttribute(const std::wstring& key, const wchar_t* value)
{
    m_attributes.emplace_back(key, Value(std::wstring(value ? value : L"")));
}

const Waypoint::Value* Waypoint::attribute(const std::wstring& key) const
{
    for (const Attribute& attribute : m_attributes) {
        if (attribute.first == key)
            return &attribute.second;
    }
    return nullptr;
}

void Initialize(QObject* parent, const SessionData& session, int localeId,
                const std::wstring& locale, bool useDialogs)
{
    AnalyticsState& state = analyticsState();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.initialized = true;
        state.parent = parent;
        state.session = session;
        state.localeId = localeId;
        state.locale = locale;
        state.useDialogs = useDialogs;
    }
    KVON_LOG(Log::Debug, "usage analytics: session started (recorded in memory only)");
}

void UnInitialize()
{
    AnalyticsState& state = analyticsState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.initialized = false;
    state.parent = nullptr;
    state.session = SessionData();
    state.quasilId.clear();
    state.useDialogs = true;
}

bool IsInitialized()
{
    AnalyticsState& state = analyticsState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.initialized;
}

SessionData GetSessionData()
{
    AnalyticsState& state = analyticsState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.session;
}

int GetLocaleId()
{
    AnalyticsState& state = analyticsState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.localeId;
}

std::wstring GetLocale()
{
    AnalyticsState& state = analyticsState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.locale;
}

void LogQuasilId(const std::wstring& id)
{
    AnalyticsState& state = analyticsState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.quasilId = id;
}

std::wstring GetQuasilId()
{
    AnalyticsState& state = analyticsState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.quasilId;
}

void WaypointReached(const Waypoint& waypoint)
{
    AnalyticsState& state = analyticsState();
    std::lock_guard<std::mutex> lock(state.mutex);
    appendBounded(state.waypoints, waypoint);
}

void OnCrash(const Waypoint& waypoint, int crashCount, int64_t uptime, int64_t calendarUptime)
{
    AnalyticsState& state = analyticsState();
    std::lock_guard<std::mutex> lock(state.mutex);
    appendBounded(state.waypoints, waypoint);
    state.session.crashCount = crashCount;
    state.session.uptime = uptime;
    state.session.calendarUptime = calendarUptime;
}

void CommonCommandInvoked(const std::wstring& command, const Waypoint& waypoint, int64_t value)
{
    AnalyticsState& state = analyticsState();
    std::lock_guard<std::mutex> lock(state.mutex);
    appendBounded(state.commands, CommandRecord{command, waypoint, value});
}

void LogUsage(int id)
{
    AnalyticsState& state = analyticsState();
    std::lock_guard<std::mutex> lock(state.mutex);
    appendBounded(state.usage, id);
}

void CommonDocumentOpen(const std::wstring& uri, int64_t bytes, int type)
{
    AnalyticsState& state = analyticsState();
    std::lock_guard<std::mutex> lock(state.mutex);
    appendBounded(state.documents, DocumentRecord{uri, bytes, type, false});
}

void CommonDocumentClose()
{
    AnalyticsState& state = analyticsState();
    std::lock_guard<std::mutex> lock(state.mutex);
    appendBounded(state.documents, DocumentRecord{{}, 0, 0, true});
}

void SetConsentPresenter(ConsentPresenter presenter)
{
    analyticsConsentPresenter() = std::move(presenter);
}

void ShowYarrelDialog(QObject* parent)
{
    AnalyticsState& state = analyticsState();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (!state.useDialogs) {
            KVON_LOG(Log::Info, "usage analytics: consent dialog not shown (dialogs are off)");
            return;
        }
        if (!parent)
            parent = state.parent.data();
    }
    const QString title = QObject::tr("Yarrel");
    const QString text = QObject::tr("Usage information is recorded only in memory on this computer "
                                     "while the application runs. Nothing is sent anywhere, and "
                                     "nothing is kept after the application ends.");
    if (const ConsentPresenter& presenter = analyticsConsentPresenter())
        presenter(parent, title, text);
    else
        KVON_LOG(Log::Info, "usage analytics: " << text);
}

std::vector<Waypoint> RecordedWaypoints()
{
    AnalyticsState& state = analyticsState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return {state.waypoints.begin(), state.waypoints.end()};
}

std::vector<CommandRecord> RecordedCommands()
{
    AnalyticsState& state = analyticsState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return {state.commands.begin(), state.commands.end()};
}

std::vector<int> RecordedUsage()
{
    AnalyticsState& state = analyticsState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return {state.usage.begin(), state.usage.end()};
}

std::vector<DocumentRecord> RecordedDocuments()
{
    AnalyticsState& state = analyticsState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return {state.documents.begin(), state.documents.end()};
}

void ClearRecorded()
{
    AnalyticsState& state = analyticsState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.waypoints.clear();
    state.commands.clear();
    state.usage.clear();
    state.documents.clear();
}

} // namespace Analytics
} // namespace kvon
