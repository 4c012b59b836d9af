#pragma once

// Stopping a web feature service's requests from another thread (a Cancel
// button): while a ServiceAbortScope lives on a thread, each request that
// thread makes for a service ends, failed, as soon as the flag is set.

#include <atomic>

namespace fdo {

class ServiceAbortScope {
public:
    explicit ServiceAbortScope(const std::atomic<bool>& abort);
    ~ServiceAbortScope();
    ServiceAbortScope(const ServiceAbortScope&) = delete;
    ServiceAbortScope& operator=(const ServiceAbortScope&) = delete;

    // The calling thread's flag, null outside a scope.
    static const std::atomic<bool>* Current();

private:
    const std::atomic<bool>* m_before;
};

} // namespace fdo
