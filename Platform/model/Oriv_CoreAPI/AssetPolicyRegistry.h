#pragma once

// The asset policies of the core model API: for each policy interface (how
// features highlight, select, ...) one policy set, registered by the library
// that implements it and configured on request.
//
// Every operation may be called from any thread.

#include <map>
#include <memory>
#include <mutex>
#include <typeindex>

namespace kvon {

// Base of every policy interface.
struct IAssetPolicy {
    virtual ~IAssetPolicy();
};

// The policies of one interface; configure() installs them afresh.
class IAssetPolicySet {
public:
    virtual ~IAssetPolicySet();
    virtual void configure() = 0;
};

class AssetPolicyRegistry {
public:
    static AssetPolicyRegistry& Instance();

    // Keeps `set` under the interface's type, replacing an earlier one; a
    // null set removes the entry.
    void setPolicySet(std::type_index type, std::shared_ptr<IAssetPolicySet> set);
    // Empty when none is registered under the type.
    std::shared_ptr<IAssetPolicySet> policySet(std::type_index type) const;

    // Runs configure() of every registered set, in type order. Sets may
    // register or replace sets while they configure.
    void configure();

    AssetPolicyRegistry(const AssetPolicyRegistry&) = delete;
    AssetPolicyRegistry& operator=(const AssetPolicyRegistry&) = delete;

private:
    AssetPolicyRegistry();
    ~AssetPolicyRegistry();

    mutable std::mutex m_mutex;
    std::map<std::type_index, std::shared_ptr<IAssetPolicySet>> m_sets;
};

} // namespace kvon
