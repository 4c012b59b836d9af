#pragma once

// Internal to the service registries: the on/off switch of one registered
// callback. Once close() returns, the callback is not running and does not
// start again, so its owner may be destroyed right after removing it. A
// callback that removes itself (or whose removal happens further down its own
// call) is not waited for: that thread is inside it.

#include <atomic>

namespace kvon::detail {

class CallbackGate {
public:
    CallbackGate() = default;
    CallbackGate(const CallbackGate&) = delete;
    CallbackGate& operator=(const CallbackGate&) = delete;

    // One call through the gate. `once` closes the gate as the call passes,
    // so at most one call of a one-shot callback ever runs.
    class Call {
    public:
        Call(CallbackGate& gate, bool once = false);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;
        // Whether the callback may run.
        explicit operator bool() const { return m_open; }

    private:
        CallbackGate& m_gate;
        bool m_open;
    };

    // Returns whether this call closed it.
    bool close();
    bool isOpen() const { return m_open.load(); }

private:
    std::atomic<bool> m_open{true};
    std::atomic<int> m_running{0};
};

} // namespace kvon::detail
