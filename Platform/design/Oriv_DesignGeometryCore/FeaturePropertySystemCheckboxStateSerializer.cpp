/*
 * Keeps check box states in one process-wide map, with a mutex taken by each method that touches
 * it. Readers get copies, so a result stays valid after the lock is released even if another
 * thread changes or clears the entry.
 */
#include "FeaturePropertySystemCheckboxStateSerializer.h"

namespace kvon {

FeaturePropertySystemCheckboxStateSerializer& FeaturePropertySystemCheckboxStateSerializer::Instance()
{
    static FeaturePropertySystemCheckboxStateSerializer instance;
    return instance;
}

bool FeaturePropertySystemCheckboxStateSerializer::getCheckboxState(const std::string& key, bool defaultValue) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_states.find(key);
    return it == m_states.end() ? defaultValue : it->second.value;
}

Dom FeaturePropertySystemCheckboxStateSerializer::getCheckboxLevels(const std::string& key) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_states.find(key);
    return it == m_states.end() ? Dom() : it->second.levels;
}

void FeaturePropertySystemCheckboxStateSerializer::setCheckboxState(const std::string& key, SerializationLevel level,
                                                                    const Dom& levels, bool value, bool keepStored)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_states.find(key);
    // The stored value and its level both stay, and just the drawing levels are taken: a box
    // stored as true that registers with false remains true.
    if (it != m_states.end() && keepStored) {
        it->second.levels = levels;
        return;
    }
    m_states[key] = State{level, levels, value};
}

void FeaturePropertySystemCheckboxStateSerializer::clearModelSessionCheckboxes()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // erase returns the following element, so the loop goes on without using the removed iterator.
    // Process-level states remain.
    for (auto it = m_states.begin(); it != m_states.end();)
        it = it->second.level == SerializationLevel::ModelSession ? m_states.erase(it) : std::next(it);
}

} // namespace kvon
