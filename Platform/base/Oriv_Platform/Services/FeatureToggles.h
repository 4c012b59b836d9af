#pragma once

// Development toggles, asked at each use. A toggle is a group name (from one
// of the group types below) and a number. Its state is, in this order: the
// override set at run time, the default configured in "FeatureToggles.ini"
// of the application folder (read on first use), or the caller's default.
//
//   [UI]
//   0=true
//
// Any thread may ask and change; change signals are emitted on the changing
// thread.

#include <signals.h>

#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace kvon {

class FeatureToggles {
public:
    // The toggle groups; only their type matters.
    enum class AOI : int {};
    enum class ArcGIS : int {};
    enum class Bridges : int {};
    enum class CDG : int {};
    enum class ComponentRoads : int {};
    enum class Flowgram : int {};
    enum class Intersection : int {};
    enum class RoadSideGrading : int {};
    enum class Site : int {};
    enum class Tessaly : int {};
    enum class UI : int {};

    static FeatureToggles& instance();

    // The group name of a group type ("UI" for UI); empty for other types.
    static std::string featureName(std::type_index group);
    template <typename Group>
    static std::string featureName()
    {
        return featureName(typeid(Group));
    }

    bool isEnabled(const std::string& name, int value, bool defaultValue = false) const;
    template <typename Group>
    static bool isEnabled(int value, bool defaultValue = false)
    {
        return instance().isEnabled(featureName<Group>(), value, defaultValue);
    }

    // Overrides the configured default until cleared.
    void setEnabled(const std::string& name, int value, bool enabled);
    void clearOverride(const std::string& name, int value);

    // Replaces the configured defaults with those of an INI file; false, and
    // no default left, when the file cannot be read.
    bool loadConfiguration(const QString& path);

    // Emitted with the new state when a toggle's state changes through
    // setEnabled, clearOverride or loadConfiguration. The signal lives as long
    // as the process.
    signals::signal<void(bool)>& toggleChangedSignal(const std::string& name, int value);

    FeatureToggles(const FeatureToggles&) = delete;
    FeatureToggles& operator=(const FeatureToggles&) = delete;

private:
    using Key = std::pair<std::string, int>;

    FeatureToggles();
    ~FeatureToggles();

    // The state without a caller's default: override, else configured, else off.
    bool knownStateLocked(const Key& key) const;
    // Applies `change` under the lock and emits the signals of toggles whose
    // state it changed.
    template <typename Change>
    void changeAndNotify(Change&& change);

    mutable std::mutex m_mutex;
    std::map<Key, bool> m_configured;
    std::map<Key, bool> m_overrides;
    std::map<Key, std::unique_ptr<signals::signal<void(bool)>>> m_signals;
};

} // namespace kvon
