#pragma once

// The checked state of the design-geometry display check boxes ("Show Road
// Geometry", "Show Superelevation", ...), kept by key for the process with
// the drawing levels whose display follows each. States stored at the
// model-session level go when the model session ends. Any thread.

#include <Oriv_Json/Dom.h>

#include <map>
#include <mutex>
#include <string>

namespace kvon {

class FeaturePropertySystemCheckboxStateSerializer {
public:
    enum class SerializationLevel : int { Process = 0, ModelSession = 1 };

    static FeaturePropertySystemCheckboxStateSerializer& Instance();

    // The stored state, or `defaultValue` when none is stored.
    bool getCheckboxState(const std::string& key, bool defaultValue) const;
    // The drawing levels stored with the key; null when none is stored.
    Dom getCheckboxLevels(const std::string& key) const;
    // Stores a state with its level list; with `keepStored` a state stored
    // already stays (a check box registering itself), the levels are taken.
    void setCheckboxState(const std::string& key, SerializationLevel level, const Dom& levels, bool value,
                          bool keepStored);
    void clearModelSessionCheckboxes();

    FeaturePropertySystemCheckboxStateSerializer(const FeaturePropertySystemCheckboxStateSerializer&) = delete;
    FeaturePropertySystemCheckboxStateSerializer& operator=(const FeaturePropertySystemCheckboxStateSerializer&) = delete;

private:
    FeaturePropertySystemCheckboxStateSerializer() = default;

    struct State {
        SerializationLevel level = SerializationLevel::Process;
        Dom levels;
        bool value = false;
    };
    mutable std::mutex m_mutex;
    std::map<std::string, State> m_states;
};

} // namespace kvon
