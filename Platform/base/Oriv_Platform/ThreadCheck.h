#pragma once

// The check behind "main thread only" in a header: ORIV_ASSERT_MAIN_THREAD()
// at an entry point finds a call from another thread than the one that owns
// the application object. In a sanitizer build it aborts with the
// function's name, so the test that made the call fails where it happened;
// otherwise it logs an error once per function and goes on. Without an
// application object every thread passes.

namespace kvon {

class ThreadCheck {
public:
    // True on the application object's thread, and when there is none.
    static bool IsMainThread();
    // Whether a call off the main thread aborts (sanitizer builds) rather than logs.
    static bool IsFatal();
    // Aborts or logs (once per function) that `function` ran off the main thread.
    static void ReportOffMainThread(const char* function);
};

} // namespace kvon

#define ORIV_ASSERT_MAIN_THREAD()                                                              \
    do {                                                                                       \
        if (!::kvon::ThreadCheck::IsMainThread())                                              \
            ::kvon::ThreadCheck::ReportOffMainThread(__PRETTY_FUNCTION__);                     \
    } while (0)
