#include "AssetPolicyRegistry.h"

#include <vector>

namespace kvon {

IAssetPolicy::~IAssetPolicy() = default;
IAssetPolicySet::~IAssetPolicySet() = default;

AssetPolicyRegistry::AssetPolicyRegistry() = default;
AssetPolicyRegistry::~AssetPolicyRegistry() = default;

AssetPolicyRegistry& AssetPolicyRegistry::Instance()
{
    static AssetPolicyRegistry registry;
    return registry;
}

void AssetPolicyRegistry::setPolicySet(std::type_index type, std::shared_ptr<IAssetPolicySet> set)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (set)
        m_sets[type] = std::move(set);
    else
        m_sets.erase(type);
}

std::shared_ptr<IAssetPolicySet> AssetPolicyRegistry::policySet(std::type_index type) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_sets.find(type);
    return found == m_sets.end() ? nullptr : found->second;
}

void AssetPolicyRegistry::configure()
{
    // Configure outside the lock, so a set may use the registry meanwhile.
    std::vector<std::shared_ptr<IAssetPolicySet>> sets;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& entry : m_sets)
            sets.push_back(entry.second);
    }
    for (const auto& set : sets)
        set->configure();
}

} // namespace kvon
