/*
 * Lists themes by weak reference under a mutex and drops expired entries whenever a theme is added
 * or the cache is cleared, so being listed does not keep a theme alive.
 */
#include "ThemeCache.h"

#include "ATheme.h"

#include <algorithm>

namespace kvon::api {

void ThemeCache::add(const std::shared_ptr<ATheme>& theme)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_themes.erase(std::remove_if(m_themes.begin(), m_themes.end(), [](const auto& t) { return t.expired(); }),
                   m_themes.end());
    m_themes.push_back(theme);
}

void ThemeCache::clear()
{
    // These strong pointers outlive the lock, so the themes are marked, and a last reference is
    // let go, without the cache's mutex held.
    std::vector<std::shared_ptr<ATheme>> live;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& weak : m_themes)
            if (auto theme = weak.lock())
                live.push_back(std::move(theme));
        m_themes.clear();
        for (const auto& theme : live)
            m_themes.push_back(theme);
    }
    for (const auto& theme : live)
        theme->setNeedsRefresh(true);
}

size_t ThemeCache::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return size_t(std::count_if(m_themes.begin(), m_themes.end(), [](const auto& t) { return !t.expired(); }));
}

} // namespace kvon::api
