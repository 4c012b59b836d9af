#pragma once

// Checks that describe one fact of the whole application exist once per
// process: IFeatureOpCheckSingleton<T, Base> creates T on first use,
// initialises it exactly once and offers static shortcuts. The instance is
// never destroyed. Get may be called from any thread.

#include <Oriv_Application/FeatureOpCheckSequence.h>
#include <Oriv_Application/IFeatureOpCheck.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace kvon {

// The one T of the process, created on demand under a spin lock.
template <class T>
struct singleton {
    std::atomic<T*> instance{nullptr};
    std::atomic<char> lock{0};
};

template <class T, class Base>
class IFeatureOpCheckSingleton : public Base {
public:
    static T& Get()
    {
        for (;;) {
            if (T* existing = _instance.instance.load()) {
                // An initImpl that throws leaves the flag unset: the next Get tries again.
                std::call_once(_once, [existing] { existing->initialize(); });
                return *existing;
            }
            if (_instance.lock.exchange(1) == 1)
                continue;
            struct Unlock {
                ~Unlock() { _instance.lock.store(0); }
            } unlock;
            if (!_instance.instance.load())
                _instance.instance.exchange(new T);
        }
    }

    static bool IsTrue() { return Get().isTrue(); }
    static bool IsFalse() { return Get().isFalse(); }
    static bool IsPending() { return Get().isPending(); }
    static const std::shared_ptr<Platform::Properties::Property>& Passed() { return Get().passed(); }

    // Runs initImpl of the existing instance once more (it creates none);
    // the connections of the earlier run stay.
    static void ResetForUT()
    {
        if (T* existing = _instance.instance.load())
            existing->initialize();
    }

protected:
    IFeatureOpCheckSingleton() = default;
    ~IFeatureOpCheckSingleton() override = default;

    void initialize() { initImpl(); }

private:
    virtual void initImpl() = 0;

    inline static singleton<T> _instance;
    inline static std::once_flag _once;
};

} // namespace kvon
