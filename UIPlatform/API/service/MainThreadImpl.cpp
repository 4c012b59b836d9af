#include "MainThreadImpl.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <boost/thread/once.hpp>

namespace kvon {
namespace {

boost::once_flag g_eventTypeOnce = BOOST_ONCE_INIT;
int g_eventType = 0;

void registerEventType()
{
    g_eventType = QEvent::registerEventType(-1);
}

class CallbackEvent : public QEvent {
public:
    CallbackEvent(std::shared_ptr<MainThreadImpl> dispatcher, std::unique_ptr<AsyncCallback> callback)
        : QEvent(static_cast<QEvent::Type>(MainThreadImpl::EventType()))
        , m_dispatcher(std::move(dispatcher))
        , m_callback(std::move(callback))
    {
    }

    std::shared_ptr<MainThreadImpl> m_dispatcher;
    std::unique_ptr<AsyncCallback> m_callback;
};

int qtPriority(MainThread::Priority priority)
{
    switch (priority) {
    case MainThread::Low: return Qt::LowEventPriority;
    case MainThread::Normal: return Qt::NormalEventPriority;
    case MainThread::High: return Qt::HighEventPriority;
    }
    return Qt::NormalEventPriority;
}

} // namespace

int MainThreadImpl::EventType()
{
    boost::call_once(g_eventTypeOnce, &registerEventType);
    return g_eventType;
}

void MainThreadImpl::Initialize()
{
    if (MainThread::IsInitialized())
        return;
    // The last reference may be dropped inside the dispatcher's own event
    // handler or on a worker thread: delete on the object's thread, later.
    std::shared_ptr<MainThreadImpl> impl(new MainThreadImpl, [](MainThreadImpl* p) {
        if (QCoreApplication::instance())
            p->deleteLater();
        else
            delete p;
    });
    MainThread::Initialize(std::move(impl));
}

MainThreadImpl::MainThreadImpl()
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        m_appDestroyed = QObject::connect(app, &QObject::destroyed, app,
                                          [] { MainThread::Uninitialize(false); },
                                          Qt::DirectConnection);
    }
}

MainThreadImpl::~MainThreadImpl()
{
    QObject::disconnect(m_appDestroyed);
}

void MainThreadImpl::invokeAsync(std::unique_ptr<AsyncCallback> callback, MainThread::Priority priority)
{
    auto* e = new CallbackEvent(shared_from_this(), std::move(callback));
    QCoreApplication::postEvent(this, e, qtPriority(priority));
}

bool MainThreadImpl::currentThreadIsMainThread()
{
    return thread() == QThread::currentThread();
}

void MainThreadImpl::notifyWaitingForDestruction()
{
    if (currentThreadIsMainThread())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool MainThreadImpl::event(QEvent* e)
{
    if (e->type() != static_cast<QEvent::Type>(EventType()))
        return QObject::event(e);
    auto* ce = static_cast<CallbackEvent*>(e);
    std::unique_ptr<AsyncCallback> callback = std::move(ce->m_callback);
    // Drop the event's hold on the dispatcher before running user code: the
    // callback may be the last thing that keeps it.
    std::shared_ptr<MainThreadImpl> self = std::move(ce->m_dispatcher);
    (*callback)();
    return true;
}

} // namespace kvon
