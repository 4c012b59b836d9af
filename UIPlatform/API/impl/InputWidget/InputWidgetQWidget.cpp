#include <UIPlatform/API/impl/InputWidget/InputWidgetQWidget.h>

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLayout>
#include <QPointer>

namespace kvon {

InputWidgetQWidget::InputWidgetQWidget(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("InputWidgetQWidget"));
    setMovable(false);
    setAllowedAreas(Qt::NoToolBarArea);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

InputWidgetQWidget::~InputWidgetQWidget() = default;

QWidget* InputWidgetQWidget::findWidgetBeneath() const
{
    const QRect r(mapToGlobal(QPoint(0, 0)), frameGeometry().size());
    const QRect grown = r.adjusted(-2, -2, 2, 2);
    const QPoint probes[] = {grown.topLeft(), grown.topRight(), grown.bottomLeft(), grown.bottomRight()};
    const QPoint tests[] = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), r.center()};
    QWidget* best = nullptr;
    int bestCount = 0;
    for (const QPoint& probe : probes) {
        QWidget* candidate = QApplication::widgetAt(probe);
        // Never this window or its own fields: that would send the event
        // back in here.
        if (!candidate || candidate == best || candidate->window() == this)
            continue;
        const QRect area(candidate->mapToGlobal(QPoint(0, 0)), candidate->frameGeometry().size());
        int count = 0;
        for (const QPoint& test : tests)
            if (test.x() >= area.left() && test.x() <= area.left() + area.width() && test.y() >= area.top() &&
                test.y() <= area.top() + area.height())
                ++count;
        if (count > bestCount) {
            best = candidate;
            bestCount = count;
        }
    }
    return best;
}

bool InputWidgetQWidget::event(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange)
        activeWindowChanged.emit(true, isActiveWindow());
    const bool result = QToolBar::event(event);
    if (event->isAccepted() || m_forwarding)
        return result;
    QWidget* beneath = findWidgetBeneath();
    if (!beneath)
        return result;
    // What lies beneath may close the field (Return ends a drawing there),
    // and this widget with it.
    const QPointer<InputWidgetQWidget> self(this);
    m_forwarding = true;
    const bool forwarded = QCoreApplication::instance()->notify(beneath, event);
    if (self)
        m_forwarding = false;
    return forwarded;
}

void InputWidgetQWidget::moveEvent(QMoveEvent* event)
{
    QToolBar::moveEvent(event);
    if (!avoidMovedOverCursor)
        return;
    const QPoint c = QCursor::pos();
    const QRect r = QRect(pos(), frameGeometry().size()).adjusted(-10, -10, 10, 10);
    if (!(c.x() >= r.left() && c.x() <= r.left() + r.width() && c.y() >= r.top() && c.y() <= r.top() + r.height()))
        return;
    const int top = c.y() > r.center().y() ? c.y() + 10 - r.height() : c.y() + 10;
    move(x(), top);
}

} // namespace kvon
