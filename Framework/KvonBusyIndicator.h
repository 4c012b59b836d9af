#pragma once

// Tells the user that the application is busy (or, while a question is
// asked in the middle of busy work, that it waits for them), without the
// framework touching the cursor itself: the window installs an
// implementation. Without one nothing is shown.
//
// Main thread only.

#include <Framework/KvonInstalledService.h>

#include <memory>

namespace kvon {

class KvonBusyIndicator : public KvonInstalledService<KvonBusyIndicator> {
public:
    enum class State { Busy, WaitingForUser };

    KvonBusyIndicator() = default;
    KvonBusyIndicator(const KvonBusyIndicator&) = delete;
    KvonBusyIndicator& operator=(const KvonBusyIndicator&) = delete;
    virtual ~KvonBusyIndicator();

    // States stack: pop returns to the one before.
    virtual void push(State state) = 0;
    virtual void pop() = 0;

    // A state through the installed indicator for the life of a scope.
    class Scope {
    public:
        explicit Scope(State state = State::Busy);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::shared_ptr<KvonBusyIndicator> m_indicator;
    };
};

} // namespace kvon
