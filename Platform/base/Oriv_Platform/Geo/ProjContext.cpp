#include "ProjContext.h"

#include <Oriv_Platform/Files/DynamicLib.h>
#include <Oriv_Platform/Log.h>

#include <mutex>
#include <vector>

namespace kvon {
namespace {

// Contexts of ended threads, ready for new ones. Never destroyed: objects may
// still name a context after its thread ended (they are reassigned before
// any use), and threads of the task pool end during static destruction.
struct ProjContextPool {
    std::mutex mutex;
    std::vector<PJ_CONTEXT*> idle;
};

ProjContextPool& projContextPool()
{
    static auto* pool = new ProjContextPool;
    return *pool;
}

thread_local std::string t_lastProjMessage;

// PROJ writes its messages to standard error by default; they go to the log,
// and the last one explains the next failure.
void projLogToKvon(void*, int level, const char* message)
{
    if (!message)
        return;
    if (level <= PJ_LOG_ERROR)
        t_lastProjMessage = message;
    KVON_LOG(level <= PJ_LOG_ERROR ? Log::Debug : Log::Trace, "PROJ: " << message);
}

PJ_CONTEXT* makeProjContext()
{
    if (!ProjContext::functions())
        return nullptr;
    PJ_CONTEXT* ctx = Proj().context_create();
    if (!ctx) {
        KVON_LOG(Log::Error, "coordinate systems: PROJ could not create a context");
        return nullptr;
    }
    Proj().log_func(ctx, nullptr, &projLogToKvon);
    Proj().log_level(ctx, PJ_LOG_ERROR);
    return ctx;
}

struct ThreadProjContext {
    PJ_CONTEXT* ctx = nullptr;

    ~ThreadProjContext()
    {
        if (!ctx)
            return;
        ProjContextPool& pool = projContextPool();
        std::lock_guard<std::mutex> lock(pool.mutex);
        pool.idle.push_back(ctx);
    }
};

} // namespace

const ProjFunctions* ProjContext::functions()
{
    // Loaded once; a library that cannot be loaded is not tried again. PROJ's
    // network and TLS libraries bind on first call, as they did linked. Its
    // tree of some 40 libraries binds thousands of symbols among themselves
    // at load (most are linked to bind at once): looked for in that tree
    // first, not after all of the program's libraries, the load takes half
    // as long, and start-up waits for it.
    static const ProjFunctions* const table = DynamicLib::LoadTableBeside<ProjFunctions>(
        reinterpret_cast<const void*>(&ProjContext::functions), L"libOriv_ProjGeodesy.so", "oriv_proj_functions",
        L"The coordinate-system library (PROJ)", DynamicLib::Binding::OnFirstCallOwnFirst);
    return table;
}

PJ_CONTEXT* ProjContext::current()
{
    thread_local ThreadProjContext threadContext;
    if (!threadContext.ctx) {
        ProjContextPool& pool = projContextPool();
        {
            std::lock_guard<std::mutex> lock(pool.mutex);
            if (!pool.idle.empty()) {
                threadContext.ctx = pool.idle.back();
                pool.idle.pop_back();
            }
        }
        if (!threadContext.ctx)
            threadContext.ctx = makeProjContext();
    }
    return threadContext.ctx;
}

void ProjContext::resetError()
{
    t_lastProjMessage.clear();
}

std::string ProjContext::lastError(PJ_CONTEXT* ctx)
{
    if (!t_lastProjMessage.empty())
        return t_lastProjMessage;
    const int code = ctx ? Proj().context_errno(ctx) : 0;
    if (code == 0)
        return "unknown error";
    const char* text = Proj().context_errno_string(ctx, code);
    return text ? std::string(text) : "error " + std::to_string(code);
}

std::string ProjContext::databasePath()
{
    PJ_CONTEXT* ctx = current();
    const char* path = ctx ? Proj().context_get_database_path(ctx) : nullptr;
    return path ? std::string(path) : std::string();
}

} // namespace kvon
