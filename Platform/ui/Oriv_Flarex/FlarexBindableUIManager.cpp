/*
 * Keeps shared pointers to UIs in one vector, with one mutex held while that vector is read or
 * changed. Lookups hand out copies of the pointers, so callers work on a UI without holding the
 * lock; dispatch builds on this by finding first and running afterwards.
 */
#include "FlarexBindableUIManager.h"

#include <algorithm>

namespace kvon {

FlarexBindableUIManager& FlarexBindableUIManager::Instance()
{
    static FlarexBindableUIManager manager;
    return manager;
}

bool FlarexBindableUIManager::addUI(const std::shared_ptr<FlarexBindableUI>& ui)
{
    if (!ui)
        return false;
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Duplicates are judged by pointer, not by uid: two UIs with equal uids can both be
    // registered, and findUI then returns the one added earlier.
    if (std::find(m_uis.begin(), m_uis.end(), ui) != m_uis.end())
        return false;
    m_uis.push_back(ui);
    return true;
}

bool FlarexBindableUIManager::removeUI(const std::shared_ptr<FlarexBindableUI>& ui)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = std::find(m_uis.begin(), m_uis.end(), ui);
    if (found == m_uis.end())
        return false;
    m_uis.erase(found);
    return true;
}

bool FlarexBindableUIManager::removeUI(const std::shared_ptr<FlarexBindableUI>& ui, bool)
{
    return removeUI(ui);
}

std::shared_ptr<FlarexBindableUI> FlarexBindableUIManager::findUI(const std::wstring& uid) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // The lambda dereferences without a check because addUI lets no null pointer into the list.
    const auto found = std::find_if(m_uis.begin(), m_uis.end(),
                                    [&uid](const std::shared_ptr<FlarexBindableUI>& ui) { return ui->uid() == uid; });
    return found == m_uis.end() ? nullptr : *found;
}

std::vector<std::shared_ptr<FlarexBindableUI>> FlarexBindableUIManager::uis() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_uis;
}

bool FlarexBindableUIManager::dispatchCommand(const std::wstring& uid, const std::string& command, const Dom& args)
{
    // Run outside the lock: a handler may add or remove UIs.
    const std::shared_ptr<FlarexBindableUI> target = findUI(uid);
    // The local shared pointer keeps the UI alive through Exec even if its handler unregisters it.
    return target && target->Exec(command, args);
}

} // namespace kvon
