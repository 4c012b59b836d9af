#pragma once

#include <Oriv_Platform/Log.h>

#include <mutex>
#include <string>
#include <vector>

namespace oriv::test {

// Collects every log entry of `level` or above while it lives.
class LogCapture {
public:
    explicit LogCapture(kvon::Log::Level level = kvon::Log::Trace)
    {
        m_id = kvon::Log::RegisterHandler(
            [this](const kvon::Log::Entry& e) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_entries.push_back(e);
            },
            level);
    }
    ~LogCapture() { kvon::Log::UnregisterCallback(m_id); }

    std::vector<kvon::Log::Entry> entries() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }

    bool contains(const std::wstring& text) const { return find(text); }

    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.clear();
    }

    size_t count() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries.size();
    }

    // How many entries of exactly `level` contain `text`.
    size_t count(kvon::Log::Level level, const std::wstring& text) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (const auto& e : m_entries)
            n += e.level == level && e.message.find(text) != std::wstring::npos;
        return n;
    }

    // Whether an entry's message contains `text`; copies the first such entry to `out`.
    bool find(const std::wstring& text, kvon::Log::Entry* out = nullptr) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& e : m_entries)
            if (e.message.find(text) != std::wstring::npos) {
                if (out)
                    *out = e;
                return true;
            }
        return false;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<kvon::Log::Entry> m_entries;
    kvon::Log::HandlerId m_id = 0;
};

} // namespace oriv::test
