#pragma once

// Process-wide locks on generated files: many readers or one writer per
// path. A lock is released when its last shared pointer goes.

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace kvon {

class SFFLocker {
public:
    struct Impl {
        std::mutex mutex;
        std::map<std::wstring, int> holders;
        std::set<std::wstring> exclusive;
        std::condition_variable changed;
    };

    class Lock {
    public:
        Lock(std::wstring path, std::shared_ptr<Impl> impl, bool shared);
        virtual ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        const std::wstring& path() const { return m_path; }

    private:
        std::wstring m_path;
        std::shared_ptr<Impl> m_impl;
        bool m_shared;
    };

    static SFFLocker& Instance();
    // Empty when `wait` is false and the path is held in a conflicting way.
    std::shared_ptr<Lock> lockSFF(const std::wstring& path, bool wait, bool shared);

private:
    SFFLocker();
    std::shared_ptr<Impl> m_impl;
};

} // namespace kvon
