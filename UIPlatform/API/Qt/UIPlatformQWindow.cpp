#include <UIPlatform/API/Qt/UIPlatformQWindow.h>

#include <UIPlatform/API/Screen.h>
#include <UIPlatform/API/VirtualDesktop.h>

#include <QApplication>
#include <QCloseEvent>
#include <QMoveEvent>
#include <QResizeEvent>

namespace kvon {
namespace uiplatform {
namespace qt {

UIPlatformQWindow::UIPlatformQWindow(QWidget* parent, Qt::WindowFlags flags, bool translucent,
                                     bool keepParentless, bool parentDirectly)
    : UIPlatformShadedQWidget(nullptr, flags)
    , m_keepParentless(keepParentless)
    , m_parentDirectly(parentDirectly)
    , m_parent(parent)
{
    if (translucent)
        setAttribute(Qt::WA_TranslucentBackground);
}

UIPlatformQWindow::~UIPlatformQWindow()
{
    dropParentConnection();
}

QWidget* UIPlatformQWindow::getParent() const
{
    return m_parent.data();
}

QWidget* UIPlatformQWindow::FindToplevelWidget(QWidget* widget)
{
    QWidget* top = widget ? widget->window() : nullptr;
    if (top && top->isWindow())
        return top;
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget* candidate : topLevels) {
        if (candidate->inherits("QMainWindow"))
            return candidate;
    }
    return top;
}

QPoint UIPlatformQWindow::getDefaultPosition()
{
    if (QWidget* top = FindToplevelWidget(getParent())) {
        const QPoint pos = top->pos();
        return QPoint(pos.x() + (top->width() - width()) / 2, pos.y() + (top->height() - height()) / 2);
    }
    const BBox<2, int> area = coordinates::VirtualDesktop::PrimaryScreen().desktopAvailableBounds();
    const int areaWidth = area.max[0] - area.min[0];
    const int areaHeight = area.max[1] - area.min[1];
    return QPoint(area.min[0] + (areaWidth - width()) / 2, area.min[1] + (areaHeight - height()) / 2);
}

QWidget* UIPlatformQWindow::attachWidget() const
{
    // Qt clears guarded pointers only after a widget has announced its
    // destruction, so while parentDestroyed runs the logical parent may still
    // be set although it is going.
    const auto goesWithDyingParent = [this](const QObject* object) {
        for (const QObject* o = object; o && m_dyingParent; o = o->parent()) {
            if (o == m_dyingParent)
                return true;
        }
        return false;
    };
    QWidget* logicalParent = getParent();
    if (goesWithDyingParent(logicalParent))
        logicalParent = nullptr;
    QWidget* attach = m_parentDirectly ? logicalParent : FindToplevelWidget(logicalParent);
    if (goesWithDyingParent(attach))
        attach = nullptr;
    // Never a parent inside the window itself.
    if (attach && (attach->window() == this || isAncestorOf(attach)))
        attach = nullptr;
    return attach;
}

void UIPlatformQWindow::dropParentConnection()
{
    if (m_parentConnection)
        QObject::disconnect(m_parentConnection);
    m_parentConnection = QMetaObject::Connection();
}

void UIPlatformQWindow::setVisible(bool visible)
{
    if (isVisible() == visible) {
        if (!visible)
            QWidget::setVisible(false);
        return;
    }

    bool cancel = false;
    visibilityChanging.emit(true, visible, &cancel);
    if (cancel)
        return;

    if (!isWindow()) {
        QWidget::setVisible(visible);
        return;
    }

    if (visible) {
        if (!m_keepParentless) {
            if (QWidget* attach = attachWidget()) {
                dropParentConnection();
                // Its own flags keep it a window, owned by and above the other one.
                QWidget::setParent(attach->window(), windowFlags());
                m_parentConnection =
                    connect(attach, &QObject::destroyed, this, &UIPlatformQWindow::parentDestroyed);
            }
        }
        QWidget::setVisible(true);
        if (!testAttribute(Qt::WA_ShowWithoutActivating))
            activateWindow();
        return;
    }

    if (parentWidget()) {
        dropParentConnection();
        QWidget::setVisible(false);
        QWidget::setParent(nullptr, windowFlags());
    } else {
        QWidget::setVisible(false);
    }
}

void UIPlatformQWindow::parentDestroyed(QObject* object)
{
    const bool wasVisible = isVisible();
    dropParentConnection();
    // Hidden first, so that leaving the parent does not run setVisible(false)
    // and its notification.
    QWidget::setVisible(false);
    QWidget::setParent(nullptr, windowFlags());
    if (wasVisible) {
        QObject* const outer = m_dyingParent;
        m_dyingParent = object;
        show();
        m_dyingParent = outer;
    }
}

bool UIPlatformQWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        activated.emit(true);
        break;
    case QEvent::WindowDeactivate:
        deactivated.emit(true);
        break;
    default:
        break;
    }
    return UIPlatformShadedQWidget::event(event);
}

void UIPlatformQWindow::moveEvent(QMoveEvent* event)
{
    moved.emit(true, event->oldPos(), event->pos());
    UIPlatformShadedQWidget::moveEvent(event);
}

void UIPlatformQWindow::resizeEvent(QResizeEvent* event)
{
    resized.emit(true, event->oldSize(), event->size());
    UIPlatformShadedQWidget::resizeEvent(event);
}

void UIPlatformQWindow::closeEvent(QCloseEvent* event)
{
    closed.emit(true);
    event->accept();
}

} // namespace qt
} // namespace uiplatform
} // namespace kvon
