#pragma once

// Usage analytics: way points (a name, a state name and typed attributes)
// reported as the user works. There is no collection service here: reported
// way points are kept in memory, for this process only, and never leave the
// computer. The most recent ones can be read back (RecordedWaypoints,
// RecordedCommands), which is what the consent dialog tells the user.
//
// Every function may be called from any thread except ShowYarrelDialog and
// SetConsentPresenter (GUI thread).

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class QObject;

namespace kvon {
namespace Analytics {

class Waypoint {
public:
    using Value = std::variant<bool, int64_t, double, std::wstring>;
    using Attribute = std::pair<std::wstring, Value>;

    // Null texts count as empty: an empty way point carries no name.
    Waypoint(const wchar_t* name = nullptr, const wchar_t* state = nullptr);
    Waypoint(std::wstring name, std::wstring state);

    // Attributes keep the order they were added in; a key added twice is
    // kept twice, as reported.
    void addAttribute(const std::wstring& key, bool value);
    void addAttribute(const std::wstring& key, int value);
    void addAttribute(const std::wstring& key, long value);
    void addAttribute(const std::wstring& key, long long value);
    void addAttribute(const std::wstring& key, double value);
    void addAttribute(const std::wstring& key, const std::wstring& value);
    void addAttribute(const std::wstring& key, const wchar_t* value);

    const std::wstring& name() const { return m_name; }
    const std::wstring& state() const { return m_state; }
    const std::vector<Attribute>& attributes() const { return m_attributes; }
    // The first attribute of that key, or null.
    const Value* attribute(const std::wstring& key) const;

private:
    std::wstring m_name;
    std::wstring m_state;
    std::vector<Attribute> m_attributes;
};

// One command run through the action registry.
struct CommandRecord {
    std::wstring command;
    Waypoint waypoint;
    int64_t value = 0;
};

// The crash-report counters handed over at start.
struct SessionData {
    int crashCount = 0;
    int64_t uptime = 0;
    int64_t calendarUptime = 0;
};

// Opens the analytics session of this process. `parent` (may be null) is
// the default parent of the consent dialog; with useDialogs false the
// dialog is never shown. A second call replaces the session's data.
void Initialize(QObject* parent, const SessionData& session, int localeId,
                const std::wstring& locale, bool useDialogs);
// Ends the session; recorded way points stay readable.
void UnInitialize();
bool IsInitialized();
SessionData GetSessionData();
int GetLocaleId();
std::wstring GetLocale();

// The signed-in user's identity, kept with the session (empty: none).
void LogQuasilId(const std::wstring& id);
std::wstring GetQuasilId();

// Records the way point (also outside a session).
void WaypointReached(const Waypoint& waypoint);
// Records the way point of a crash and takes its counters over as the
// session's (also outside a session).
void OnCrash(const Waypoint& waypoint, int crashCount, int64_t uptime, int64_t calendarUptime);
// Records a command run by name with its (possibly empty) way point.
void CommonCommandInvoked(const std::wstring& command, const Waypoint& waypoint, int64_t value);

// A numbered usage event (any thread).
void LogUsage(int id);
// A document was opened (its URI, size on disk and document type) or the
// open one closed.
void CommonDocumentOpen(const std::wstring& uri, int64_t bytes, int type);
void CommonDocumentClose();

// Shows the consent dialog's title and text over a parent (may be null) and
// returns when the user closed it. The UI installs one: this library shows
// nothing itself.
using ConsentPresenter = std::function<void(QObject* parent, const QString& title, const QString& text)>;
// An empty presenter uninstalls.
void SetConsentPresenter(ConsentPresenter presenter);

// The consent dialog: tells the user what is recorded and that nothing is
// sent, through the installed presenter (logged without one). `parent` null
// uses the session's parent (which may be null too). Shows nothing while the
// session has dialogs switched off.
void ShowYarrelDialog(QObject* parent);

// The most recent records, oldest first; at most RecordLimit of each kind
// are kept, older ones are dropped.
constexpr size_t RecordLimit = 4096;
std::vector<Waypoint> RecordedWaypoints();
std::vector<CommandRecord> RecordedCommands();
// Usage events, oldest first.
std::vector<int> RecordedUsage();
// Document opens and closes, oldest first; a close has an empty URI and
// `closed` set.
struct DocumentRecord {
    std::wstring uri;
    int64_t bytes = 0;
    int type = 0;
    bool closed = false;
};
std::vector<DocumentRecord> RecordedDocuments();
void ClearRecorded();

} // namespace Analytics
} // namespace kvon
