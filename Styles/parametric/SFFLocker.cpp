#include "SFFLocker.h"

namespace kvon {

SFFLocker::SFFLocker() : m_impl(std::make_shared<Impl>()) {}

SFFLocker& SFFLocker::Instance()
{
    static SFFLocker locker; // made once, also under concurrent first calls
    return locker;
}

std::shared_ptr<SFFLocker::Lock> SFFLocker::lockSFF(const std::wstring& path, bool wait, bool shared)
{
    std::unique_lock<std::mutex> lock(m_impl->mutex);
    auto free = [&] { return shared ? m_impl->exclusive.count(path) == 0 : m_impl->holders.count(path) == 0; };
    if (!free()) {
        if (!wait)
            return nullptr;
        m_impl->changed.wait(lock, free);
    }
    ++m_impl->holders[path];
    if (!shared)
        m_impl->exclusive.insert(path);
    return std::make_shared<Lock>(path, m_impl, shared);
}

SFFLocker::Lock::Lock(std::wstring path, std::shared_ptr<Impl> impl, bool shared)
    : m_path(std::move(path)), m_impl(std::move(impl)), m_shared(shared)
{
}

SFFLocker::Lock::~Lock()
{
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        auto it = m_impl->holders.find(m_path);
        if (it != m_impl->holders.end() && --it->second <= 0)
            m_impl->holders.erase(it);
        if (!m_shared)
            m_impl->exclusive.erase(m_path);
    }
    m_impl->changed.notify_all();
}

} // namespace kvon
