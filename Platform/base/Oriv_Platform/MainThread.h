#pragma once

// Brings work back to the GUI thread. The platform only routes: the
// application installs the delivery (an Impl) with Initialize.

#include <memory>
#include <type_traits>
#include <utility>

namespace kvon {

class AsyncCallback {
public:
    virtual ~AsyncCallback();
    virtual void operator()() = 0;
};

// Any callable, a std::packaged_task among them.
template <typename F>
class AsyncCallbackImpl : public AsyncCallback {
public:
    explicit AsyncCallbackImpl(F function)
        : m_function(std::move(function))
    {
    }
    void operator()() override { m_function(); }

private:
    F m_function;
};

class MainThread {
public:
    enum Priority { Low = 0, Normal = 1, High = 2 };

    class Impl {
    public:
        virtual void invokeAsync(std::unique_ptr<AsyncCallback> callback, Priority priority) = 0;
        virtual bool currentThreadIsMainThread() = 0;
        virtual void notifyWaitingForDestruction() = 0;
        virtual ~Impl();
    };

    // The first installation wins: false, and nothing changes, when one is in place.
    static bool Initialize(std::shared_ptr<Impl> impl);
    // Removes the installed delivery. With wait, the calling (main) thread first
    // lets the delivery run what is already posted.
    static void Uninitialize(bool wait);
    static bool IsInitialized();

    // Never runs the callback before returning. Without an installed delivery
    // the callback is dropped unrun, a warning is logged and false returned.
    static bool InvokeAsync(std::unique_ptr<AsyncCallback> callback, Priority priority = Normal);

    template <typename F, typename = std::enable_if_t<!std::is_convertible_v<F, std::unique_ptr<AsyncCallback>>>>
    static bool InvokeAsync(F&& function, Priority priority = Normal)
    {
        return InvokeAsync(std::unique_ptr<AsyncCallback>(
                               new AsyncCallbackImpl<std::decay_t<F>>(std::forward<F>(function))),
                           priority);
    }

    // False without an installed delivery.
    static bool CurrentThreadIsMainThread();
    static void NotifyWaitingForDestruction();
};

} // namespace kvon
