#include "AssetHighlightPolicy.h"

#include <Oriv_Platform/Log.h>

#include <algorithm>

namespace kvon {

std::shared_ptr<AssetHighlightPolicy> AssetHighlightPolicy::Instance()
{
    // Never destroyed: policies installed by plug-ins must not be released
    // after their libraries have been unloaded at exit.
    static const auto* instance = new std::shared_ptr<AssetHighlightPolicy>(std::make_shared<AssetHighlightPolicy>());
    return *instance;
}

AssetHighlightPolicy::AssetHighlightPolicy() = default;

AssetHighlightPolicy::AssetHighlightPolicy(const AssetHighlightPolicy&) : PolicySet<IAssetHighlightPolicy>()
{
    if (Log::DoAdd(Log::Error))
        Log::Add(Log::Error, L"Attempt to copy AssetHighlightPolicy singleton", "Policies\\AssetHighlightPolicy", 48,
                 "kvon::AssetHighlightPolicy::AssetHighlightPolicy");
}

AssetHighlightPolicy::~AssetHighlightPolicy() = default;

AssetHighlightPolicy& AssetHighlightPolicy::operator=(const AssetHighlightPolicy& other)
{
    if (this == &other)
        return *this;
    PolicySet<IAssetHighlightPolicy>::operator=(other);
    m_customHighlightColors = other.m_customHighlightColors;
    m_configCallbacks = other.m_configCallbacks;
    m_customSelectClasses = other.m_customSelectClasses;
    m_customSelectActions = other.m_customSelectActions;
    m_reactSelectActions = other.m_reactSelectActions;
    return *this;
}

void AssetHighlightPolicy::initDefaultPolicies()
{
    m_handlers.clear();
    m_defaultHandler.reset();
}

void AssetHighlightPolicy::configure()
{
    initDefaultPolicies();
    // A copy: a callback may register further callbacks; they run next time.
    const std::vector<std::function<void()>> callbacks = m_configCallbacks;
    for (const std::function<void()>& callback : callbacks) {
        if (callback)
            callback();
    }
}

void AssetHighlightPolicy::registerConfigCb(const std::function<void()>& callback)
{
    m_configCallbacks.push_back(callback);
}

void AssetHighlightPolicy::registerCustomHighlightColor(ClassType classType, HighlightColorMode mode)
{
    if (mode != HighlightColorMode_None) {
        m_customHighlightColors.emplace_back(classType, mode);
        return;
    }
    const auto first = std::find_if(m_customHighlightColors.begin(), m_customHighlightColors.end(),
                                    [classType](const auto& pair) { return pair.first == classType; });
    if (first != m_customHighlightColors.end())
        m_customHighlightColors.erase(first);
}

HighlightColorMode AssetHighlightPolicy::getRegisteredForCustomHighlightColor(ClassType& classType) const
{
    if (m_customHighlightColors.empty())
        return HighlightColorMode_None;
    // The most recent class-wide registration wins while it stands.
    const auto& last = m_customHighlightColors.back();
    if (last.second == HighlightColorMode_Policy) {
        classType = last.first;
        return HighlightColorMode_Policy;
    }
    for (const auto& pair : m_customHighlightColors) {
        if (pair.first == classType)
            return pair.second;
    }
    return HighlightColorMode_None;
}

void AssetHighlightPolicy::registerCustomSelectAction(ClassType current, ClassType picked, ClassType target)
{
    m_customSelectActions[current][picked] = target;
}

ClassType AssetHighlightPolicy::getRegisteredCustomSelectAction(ClassType current, ClassType picked) const
{
    const auto byCurrent = m_customSelectActions.find(current);
    if (byCurrent == m_customSelectActions.end())
        return 0;
    const auto byPicked = byCurrent->second.find(picked);
    return byPicked == byCurrent->second.end() ? 0 : byPicked->second;
}

void AssetHighlightPolicy::registerReactSelectAction(ClassType picked, ClassType reacting, int priority)
{
    m_reactSelectActions[picked][reacting] = priority;
}

bool AssetHighlightPolicy::getReactRegisteredSelectAction(ClassType picked,
                                                          std::vector<std::pair<ClassType, int>>& reacting) const
{
    const auto found = m_reactSelectActions.find(picked);
    if (found == m_reactSelectActions.end())
        return false;
    reacting.assign(found->second.begin(), found->second.end()); // ascending class
    std::stable_sort(reacting.begin(), reacting.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    return true;
}

void AssetHighlightPolicy::registerForCustomSelect(const std::wstring& tableName)
{
    m_customSelectClasses.insert(tableName);
}

const std::set<std::wstring>& AssetHighlightPolicy::getRegisteredForCustomSelect() const
{
    return m_customSelectClasses;
}

} // namespace kvon
