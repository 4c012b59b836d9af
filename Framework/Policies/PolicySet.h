#pragma once

// The policies of one policy interface, one per feature class, with a
// default handler for the classes that have none. The concrete set decides
// in configure() which policies it installs.

#include <Oriv_CoreAPI/AssetPolicyRegistry.h>
#include <Oriv_Data/ClassTypes.h>

#include <map>
#include <memory>

namespace kvon {

template <class T>
class PolicySet : public IAssetPolicySet {
public:
    PolicySet() = default;
    // Copies share the policies; the policy objects are not copied.
    PolicySet(const PolicySet&) = default;
    PolicySet& operator=(const PolicySet&) = default;
    ~PolicySet() override = default;

    // Replaces a handler installed earlier for the class.
    void installPolicyHandler(ClassType classType, std::shared_ptr<T> handler)
    {
        m_handlers[classType] = std::move(handler);
    }

    // The class's handler, or the default handler when it has none.
    std::shared_ptr<T> operator[](ClassType classType) const
    {
        const auto found = m_handlers.find(classType);
        return found == m_handlers.end() ? m_defaultHandler : found->second;
    }

protected:
    std::shared_ptr<T> m_defaultHandler;
    std::map<ClassType, std::shared_ptr<T>> m_handlers;
};

} // namespace kvon
