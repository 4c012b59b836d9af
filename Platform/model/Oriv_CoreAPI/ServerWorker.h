#pragma once

// Runs a call to a server on a detached thread of its own while the calling
// thread keeps handling its events, so that a server that accepts and never
// answers cannot freeze it: cancel (from those events: a Cancel button, or
// from another thread) ends the wait within a moment. A driver call that
// cannot be stopped goes on alone on its worker, and what it gives is
// dropped.

#include <atomic>
#include <functional>

namespace kvon {
namespace api {

class ServerWorker {
public:
    // False when the wait was cancelled first. `work` gets the flag that
    // tells it to stop, and must hold what it uses by value (results through
    // a shared pointer): it may outlive this call.
    bool run(std::function<void(const std::atomic<bool>& abort)> work);
    void cancel() { m_cancel = true; }
    // The last run was cancelled.
    bool cancelled() const { return m_cancel; }

private:
    std::atomic<bool> m_cancel{false};
};

} // namespace api
} // namespace kvon
