/*
 * Remembers which source property was bound to which target, so that the bindings can be undone
 * together.
 */
#pragma once

#include "IViewModelHelper.h"

#include <utility>
#include <vector>

namespace kvon {

class SimpleViewModelHelper : public IViewModelHelper {
public:
    SimpleViewModelHelper() = default;
    SimpleViewModelHelper(const SimpleViewModelHelper& other);
    SimpleViewModelHelper& operator=(const SimpleViewModelHelper& other);
    ~SimpleViewModelHelper() override;

    void recordConnection(const PropertyPtr& source, Platform::Properties::Property* target) override;
    void releaseConnections() override;

    size_t recordedConnectionCount() const { return m_connections.size(); }

private:
    // The source is held weakly, so a record does not keep it alive. The target serves only as the
    // key for unbind and is not dereferenced.
    std::vector<std::pair<std::weak_ptr<Platform::Properties::Property>, Platform::Properties::Property*>>
        m_connections;
};

} // namespace kvon
