#pragma once

#include <memory>
#include <vector>

namespace kvon {

class AActivityItem;

// A source of activity items, registered with the activity stream.
class AActivityProvider {
public:
    AActivityProvider() = default;
    AActivityProvider(const AActivityProvider&) = default;
    AActivityProvider& operator=(const AActivityProvider&) = default;
    virtual ~AActivityProvider();

    // Appends the provider's current items.
    virtual void appendActivities(std::vector<std::shared_ptr<AActivityItem>>& items) = 0;
};

} // namespace kvon
