#pragma once

// Internal to the Geo folder: a small thread-safe cache of the answers last
// asked for, newest first. PROJ may take tens or hundreds of milliseconds to
// find a system or a transformation (database searches), and callers ask for
// the same ones again and again.

#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace kvon {

template <typename Value>
class SrsLruCache {
public:
    explicit SrsLruCache(size_t capacity) : m_capacity(capacity) {}

    bool find(const std::string& key, Value* value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_index.find(key);
        if (it == m_index.end())
            return false;
        m_entries.splice(m_entries.begin(), m_entries, it->second);
        *value = it->second->second;
        return true;
    }

    void insert(const std::string& key, const Value& value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_index.find(key);
        if (it != m_index.end()) {
            m_entries.erase(it->second);
            m_index.erase(it);
        }
        m_entries.emplace_front(key, value);
        m_index[key] = m_entries.begin();
        if (m_entries.size() > m_capacity) {
            m_index.erase(m_entries.back().first);
            m_entries.pop_back();
        }
    }

    // The values are released outside the lock (their destructors may take
    // other locks).
    void clear()
    {
        std::list<std::pair<std::string, Value>> entries;
        std::lock_guard<std::mutex> lock(m_mutex);
        entries.swap(m_entries);
        m_index.clear();
    }

private:
    const size_t m_capacity;
    std::mutex m_mutex;
    std::list<std::pair<std::string, Value>> m_entries;
    std::unordered_map<std::string, typename std::list<std::pair<std::string, Value>>::iterator> m_index;
};

} // namespace kvon
