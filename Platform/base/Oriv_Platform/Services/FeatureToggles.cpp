/*
 * Answers whether a toggle is on from two maps, run-time overrides before configured defaults, and
 * tells subscribers about changes. The first use of the instance loads the INI file beside the
 * executable, if there is one. Each change to either map goes through changeAndNotify, which
 * compares the states before and after under the mutex and emits once it is released. A new change
 * path must use it too, or subscribers miss the change.
 */
#include "FeatureToggles.h"

#include <Oriv_Platform/Log.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <unordered_map>
#include <vector>

namespace kvon {
namespace {

// The application folder: the executable's, also before the QCoreApplication exists.
QString featureTogglesAppFolder()
{
    // applicationDirPath needs the application object; before it exists, the folder comes from the
    // link to the running executable.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

// "true", "on", "yes", "1" and "false", "off", "no", "0", any case.
bool parseFeatureToggleState(const QString& text, bool* state)
{
    // When the text is none of the known words, *state is left untouched and the result is false.
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("on") || t == QLatin1String("yes") || t == QLatin1String("1"))
        *state = true;
    else if (t == QLatin1String("false") || t == QLatin1String("off") || t == QLatin1String("no") || t == QLatin1String("0"))
        *state = false;
    else
        return false;
    return true;
}

} // namespace

FeatureToggles& FeatureToggles::instance()
{
    static FeatureToggles toggles;
    return toggles;
}

FeatureToggles::FeatureToggles()
{
    const QString path = featureTogglesAppFolder() + QStringLiteral("/FeatureToggles.ini");
    // A missing file is normal and skipped here, since loadConfiguration would log it as an error.
    if (QFileInfo(path).isFile())
        loadConfiguration(path);
}

FeatureToggles::~FeatureToggles() = default;

std::string FeatureToggles::featureName(std::type_index group)
{
    // The names are written out by hand, so a new group type needs its own entry before the
    // templated calls can tell it apart.
    static const std::unordered_map<std::type_index, std::string> names = {
        {typeid(AOI), "AOI"},
        {typeid(ArcGIS), "ArcGIS"},
        {typeid(Bridges), "Bridges"},
        {typeid(CDG), "CDG"},
        {typeid(ComponentRoads), "ComponentRoads"},
        {typeid(Flowgram), "Flowgram"},
        {typeid(Intersection), "Intersection"},
        {typeid(RoadSideGrading), "RoadSideGrading"},
        {typeid(Site), "Site"},
        {typeid(Tessaly), "Tessaly"},
        {typeid(UI), "UI"},
    };
    auto it = names.find(group);
    return it == names.end() ? std::string() : it->second;
}

bool FeatureToggles::isEnabled(const std::string& name, int value, bool defaultValue) const
{
    const Key key(name, value);
    std::lock_guard<std::mutex> lock(m_mutex);
    // An override wins even when it says off: with an override of false and a configured true, the
    // answer is false.
    if (auto it = m_overrides.find(key); it != m_overrides.end())
        return it->second;
    if (auto it = m_configured.find(key); it != m_configured.end())
        return it->second;
    return defaultValue;
}

// The caller must hold m_mutex, which is not recursive. A toggle found in neither map counts as
// off, since a caller's default is not known here.
bool FeatureToggles::knownStateLocked(const Key& key) const
{
    if (auto it = m_overrides.find(key); it != m_overrides.end())
        return it->second;
    if (auto it = m_configured.find(key); it != m_configured.end())
        return it->second;
    return false;
}

template <typename Change>
void FeatureToggles::changeAndNotify(Change&& change)
{
    // Gathered under the lock and emitted after it, so a slot may ask for or change toggles
    // without deadlock.
    std::vector<std::pair<signals::signal<void(bool)>*, bool>> changed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::map<Key, bool> before;
        // Just the toggles with a signal are compared, as the others have nobody to tell.
        for (const auto& entry : m_signals)
            before[entry.first] = knownStateLocked(entry.first);
        // Runs with the mutex held, so it must not call a method that locks, such as isEnabled.
        change();
        for (const auto& entry : m_signals) {
            const bool now = knownStateLocked(entry.first);
            // Overriding a configured true with true changes no state and emits nothing;
            // overriding it with false emits false.
            if (now != before[entry.first])
                changed.emplace_back(entry.second.get(), now);
        }
    }
    // Signals are never removed, so the pointers stay valid without the lock.
    for (const auto& [signal, state] : changed)
        signal->emit(true, state);
}

void FeatureToggles::setEnabled(const std::string& name, int value, bool enabled)
{
    changeAndNotify([&] { m_overrides[Key(name, value)] = enabled; });
}

void FeatureToggles::clearOverride(const std::string& name, int value)
{
    // The toggle falls back to its configured default, or to off for the signal. Erasing an
    // override that was never set does nothing.
    changeAndNotify([&] { m_overrides.erase(Key(name, value)); });
}

bool FeatureToggles::loadConfiguration(const QString& path)
{
    // Parsed into a local map first, so other threads keep seeing the old defaults until the whole
    // set is swapped in.
    std::map<Key, bool> configured;
    bool ok = QFileInfo(path).isFile() && QFileInfo(path).isReadable();
    if (ok) {
        QSettings file(path, QSettings::IniFormat);
        ok = file.status() == QSettings::NoError;
        for (const QString& key : file.allKeys()) {
            // "Group/number"; anything else is not a toggle.
            const int slash = key.lastIndexOf(QLatin1Char('/'));
            bool isNumber = false;
            // For "UI/0" the slash is at 2, the group is "UI" and the number 0. The last slash
            // counts, so a group name may itself contain slashes.
            const int value = key.mid(slash + 1).toInt(&isNumber);
            bool state = false;
            // A slash position of -1 or 0 means the key has no group name. A bad entry is skipped
            // and does not make the load fail.
            if (slash <= 0 || !isNumber || !parseFeatureToggleState(file.value(key).toString(), &state)) {
                KVON_LOG(Log::Warning, "FeatureToggles: ignored the entry '" << key << "' of " << path);
                continue;
            }
            configured[Key(key.left(slash).toStdString(), value)] = state;
        }
    }
    if (!ok) {
        KVON_LOG(Log::Error, "FeatureToggles: cannot read the configuration " << path);
        // Entries read before the error was noticed are dropped too, and the empty set then
        // replaces the old defaults.
        configured.clear();
    } else {
        KVON_LOG(Log::Info, "FeatureToggles: " << configured.size() << " defaults from " << path);
    }
    // Overrides are untouched, so a toggle that has one keeps its state and emits nothing,
    // whatever the file says.
    changeAndNotify([&] { m_configured = std::move(configured); });
    return ok;
}

signals::signal<void(bool)>& FeatureToggles::toggleChangedSignal(const std::string& name, int value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Creates an empty slot on the first request, filled below. Later requests return the same
    // signal, whose address stays fixed because the map holds it by pointer.
    auto& signal = m_signals[Key(name, value)];
    if (!signal)
        signal = std::make_unique<signals::signal<void(bool)>>();
    return *signal;
}

} // namespace kvon
