/*
 * Holds themes sorted by falling priority and decides which one colours a feature: the first
 * enabled theme of its class that has a colour for it. Changed data marks themes as due, and
 * updateClass later refreshes those that are enabled and reports their classes. One mutex guards
 * the list and a counter, which rises when the list changes or themes are refreshed, so that a
 * caller can compare two readings to notice a change.
 */
#include "Themings.h"

#include "ThemingItem.h"

#include <QString>

#include <algorithm>

namespace kvon::api {

Themings::Themings() = default;

Themings::~Themings() = default;

// Call with m_mutex held. The sort is stable, so themes of equal priority keep their order and the
// one listed first is still asked first.
void Themings::sortLocked()
{
    std::stable_sort(m_themes.begin(), m_themes.end(),
                     [](const Theme& a, const Theme& b) { return a->priority() > b->priority(); });
    ++m_changes;
}

void Themings::addTheme(const Theme& theme)
{
    if (!theme)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_themes.push_back(theme);
    sortLocked();
}

bool Themings::removeTheme(const std::wstring& id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = std::find_if(m_themes.begin(), m_themes.end(), [&](const Theme& t) { return t->id() == id; });
    if (it == m_themes.end())
        return false;
    m_themes.erase(it);
    ++m_changes;
    return true;
}

void Themings::updateTheme(const Theme& theme)
{
    if (!theme)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::wstring id = theme->id();
    const auto it = std::find_if(m_themes.begin(), m_themes.end(), [&](const Theme& t) { return t->id() == id; });
    if (it == m_themes.end())
        m_themes.push_back(theme);
    else
        *it = theme;
    // The replacement may have another priority, so its place is worked out again.
    sortLocked();
}

bool Themings::swapPriorities(const std::wstring& first, const std::wstring& second)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto find = [&](const std::wstring& id) {
        return std::find_if(m_themes.begin(), m_themes.end(), [&](const Theme& t) { return t->id() == id; });
    };
    const auto a = find(first), b = find(second);
    if (a == m_themes.end() || b == m_themes.end())
        return false;
    const uint32_t pa = (*a)->priority();
    (*a)->setPriority((*b)->priority());
    (*b)->setPriority(pa);
    sortLocked();
    return true;
}

bool Themings::ensureUniqueName(std::wstring& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return EnsureUniqueName(name, [&](const std::wstring& n) {
        return std::any_of(m_themes.begin(), m_themes.end(), [&](const Theme& t) { return t->name() == n; });
    });
}

// Returns true when the name was free and is unchanged, false when a number was added. With Roads
// and Roads (1) taken, Roads becomes Roads (2).
bool Themings::EnsureUniqueName(std::wstring& name, const std::function<bool(const std::wstring&)>& taken)
{
    if (!taken(name))
        return true;
    for (int n = 1;; ++n) {
        const std::wstring candidate = name + QStringLiteral(" (%1)").arg(n).toStdWString();
        if (!taken(candidate)) {
            name = candidate;
            return false;
        }
    }
}

uint32_t Themings::maxPriority() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    uint32_t max = 0;
    for (const Theme& t : m_themes)
        max = std::max(max, t->priority());
    return max;
}

std::vector<Themings::Theme> Themings::getThemes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_themes;
}

void Themings::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_themes.clear();
    ++m_changes;
}

void Themings::onFeaturesChanged(ClassID classId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A theme whose class number is still negative is marked whatever class changed, as its class
    // may exist by now.
    for (const Theme& t : m_themes)
        if (classId < 0 || t->classNumber() == classId || t->classNumber() < 0)
            t->setNeedsRefresh(true);
}

void Themings::onFeatureChanged(ClassID classId, int64_t)
{
    onFeaturesChanged(classId);
}

std::set<ClassID> Themings::updateClass(ClassID classId)
{
    // The due themes are copied out so that refresh, which can query the database, runs without
    // the list's lock; the shared pointers keep a theme alive if it is removed meanwhile.
    std::vector<Theme> due;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Theme& t : m_themes)
            if (t->enabled() && t->needsRefresh() && (classId < 0 || t->classNumber() == classId || t->classNumber() < 0))
                due.push_back(t);
    }
    std::set<ClassID> classes;
    for (const Theme& t : due) {
        t->refresh();
        // The class number is read after the refresh, which looks it up again; it can be -1 when
        // the class is unknown.
        classes.insert(t->classNumber());
    }
    // Counted even if a refresh failed, since that takes colours away.
    if (!due.empty()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_changes;
    }
    return classes;
}

bool Themings::featureColor(ClassID classId, int64_t featureId, Color& color) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A theme without a colour for the feature, for example because its value is null, lets the
    // next theme in the list try.
    for (const Theme& t : m_themes)
        if (t->enabled() && t->classNumber() == classId && t->featureColor(featureId, color))
            return true;
    return false;
}

std::set<ClassID> Themings::themedClasses() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::set<ClassID> classes;
    for (const Theme& t : m_themes)
        if (t->enabled() && t->classNumber() >= 0)
            classes.insert(t->classNumber());
    return classes;
}

uint64_t Themings::changeCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_changes;
}

} // namespace kvon::api
