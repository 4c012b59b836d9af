#pragma once

#include <Oriv_Platform/MainThread.h>

#include <QMetaObject>
#include <QObject>

#include <memory>

namespace kvon {

// Delivers MainThread callbacks as posted Qt events to an object living on
// the GUI thread. Each queued event holds the dispatcher, so it outlives the
// events still waiting for it.
class MainThreadImpl : public QObject,
                       public MainThread::Impl,
                       public std::enable_shared_from_this<MainThreadImpl> {
public:
    // Installs a dispatcher unless one is installed already. Call on the GUI
    // thread after the application object exists.
    static void Initialize();

    MainThreadImpl();
    ~MainThreadImpl() override;

    void invokeAsync(std::unique_ptr<AsyncCallback> callback, MainThread::Priority priority) override;
    bool currentThreadIsMainThread() override;
    void notifyWaitingForDestruction() override;

    bool event(QEvent* e) override;

    static int EventType();

private:
    QMetaObject::Connection m_appDestroyed;
};

} // namespace kvon
