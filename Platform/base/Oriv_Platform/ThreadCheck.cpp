/*
 * Compares the current thread with the one the Qt application object lives on, and reports calls
 * made from elsewhere.
 */
#include "ThreadCheck.h"

#include "Log.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

namespace kvon {

bool ThreadCheck::IsMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// Settled at compile time, by AddressSanitizer alone: GCC defines a macro for it, Clang answers
// through __has_feature.
bool ThreadCheck::IsFatal()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

void ThreadCheck::ReportOffMainThread(const char* function)
{
    const std::string name = function ? function : "?";
    if (IsFatal()) {
        std::fprintf(stderr, "main-thread-only function called off the main thread: %s\n", name.c_str());
        // Flushed by hand, since abort need not flush streams.
        std::fflush(stderr);
        std::abort();
    }
    static std::mutex mutex;
    static std::set<std::string> reported;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The insert fails for a name already reported. The mutex is released before logging.
        if (!reported.insert(name).second)
            return;
    }
    KVON_LOG(Log::Error, "main-thread-only function called off the main thread: " << name);
}

} // namespace kvon
