#include "MainThread.h"

#include "Log.h"

#include <mutex>

namespace kvon {
namespace {

std::mutex g_mutex;
std::shared_ptr<MainThread::Impl> g_impl;

std::shared_ptr<MainThread::Impl> current()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_impl;
}

} // namespace

AsyncCallback::~AsyncCallback() = default;
MainThread::Impl::~Impl() = default;

bool MainThread::Initialize(std::shared_ptr<Impl> impl)
{
    if (!impl)
        return false;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_impl)
        return false;
    g_impl = std::move(impl);
    return true;
}

void MainThread::Uninitialize(bool wait)
{
    std::shared_ptr<Impl> impl;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        impl = std::move(g_impl);
        g_impl.reset();
    }
    if (impl && wait)
        impl->notifyWaitingForDestruction();
}

bool MainThread::IsInitialized()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_impl != nullptr;
}

bool MainThread::InvokeAsync(std::unique_ptr<AsyncCallback> callback, Priority priority)
{
    if (!callback)
        return false;
    std::shared_ptr<Impl> impl = current();
    if (!impl) {
        KVON_LOG(Log::Warning, L"MainThread::InvokeAsync: no main-thread dispatcher is installed; the callback is dropped");
        return false;
    }
    impl->invokeAsync(std::move(callback), priority);
    return true;
}

bool MainThread::CurrentThreadIsMainThread()
{
    std::shared_ptr<Impl> impl = current();
    return impl && impl->currentThreadIsMainThread();
}

void MainThread::NotifyWaitingForDestruction()
{
    if (std::shared_ptr<Impl> impl = current())
        impl->notifyWaitingForDestruction();
}

} // namespace kvon
