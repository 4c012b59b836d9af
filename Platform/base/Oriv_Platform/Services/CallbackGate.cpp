#include "CallbackGate.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace kvon::detail {
namespace {
// The gates whose callbacks this thread is inside, innermost last.
thread_local std::vector<const CallbackGate*> t_gatesInCall;
} // namespace

CallbackGate::Call::Call(CallbackGate& gate, bool once)
    : m_gate(gate)
{
    // Counted before the gate is read: a close() that finds no call running
    // cannot miss one that is about to start.
    m_gate.m_running.fetch_add(1);
    m_open = once ? m_gate.m_open.exchange(false) : m_gate.m_open.load();
    t_gatesInCall.push_back(&m_gate);
}

CallbackGate::Call::~Call()
{
    t_gatesInCall.pop_back();
    m_gate.m_running.fetch_sub(1);
}

bool CallbackGate::close()
{
    const bool wasOpen = m_open.exchange(false);
    const int ownCalls =
        static_cast<int>(std::count(t_gatesInCall.begin(), t_gatesInCall.end(), this));
    while (m_running.load() > ownCalls)
        std::this_thread::yield();
    return wasOpen;
}

} // namespace kvon::detail
