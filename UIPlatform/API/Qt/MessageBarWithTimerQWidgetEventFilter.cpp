/*
 * Holds a single QObject event filter in a file-level pointer and turns move and resize events of
 * any QMainWindow into one notification. The pointer is set only between install() and
 * uninstall(), and both do nothing when called twice in a row.
 */
#include <UIPlatform/API/Qt/MessageBarWithTimerQWidgetEventFilter.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>

namespace kvon {

namespace {
MessageBarWithTimerQWidgetEventFilter* g_messageBarFilter = nullptr;
}

MessageBarWithTimerQWidgetEventFilter::MessageBarWithTimerQWidgetEventFilter() = default;

MessageBarWithTimerQWidgetEventFilter::~MessageBarWithTimerQWidgetEventFilter() = default;

void MessageBarWithTimerQWidgetEventFilter::install()
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is nothing to watch.
    if (g_messageBarFilter || !app)
        return;
    g_messageBarFilter = new MessageBarWithTimerQWidgetEventFilter;
    app->installEventFilter(g_messageBarFilter);
}

void MessageBarWithTimerQWidgetEventFilter::uninstall()
{
    if (!g_messageBarFilter)
        return;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(g_messageBarFilter);
    // Deleted only after its removal from the application; the pointer is then cleared so that a
    // later install() can create a new filter.
    delete g_messageBarFilter;
    g_messageBarFilter = nullptr;
}

MessageBarWithTimerQWidgetEventFilter* MessageBarWithTimerQWidgetEventFilter::Instance()
{
    return g_messageBarFilter;
}

bool MessageBarWithTimerQWidgetEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The filter sees the events of every object in the application's thread, so the cheap type
    // test comes first and the meta-object cast, null for anything but a QMainWindow, second.
    if ((type == QEvent::Move || type == QEvent::Resize) && QMainWindow::staticMetaObject.cast(watched))
        mainWindowGeometryChanged.emit(true);
    return false;
}

void installMessageBarFilter()
{
    MessageBarWithTimerQWidgetEventFilter::install();
}

void removeMessageBarFilter()
{
    MessageBarWithTimerQWidgetEventFilter::uninstall();
}

} // namespace kvon
