#include "AccordionQWidget.h"

#include <QPropertyAnimation>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace kvon::uiplatform::qt {

AccordionQWidget::AccordionQWidget(QWidget* parent, Direction direction)
    : QWidget(parent)
    , m_direction(direction)
{
}

AccordionQWidget::~AccordionQWidget() = default;

void AccordionQWidget::setAccordionDirection(Direction direction)
{
    m_direction = direction;
    updateGeometry();
}

void AccordionQWidget::setAccordionSize(const QSize& size)
{
    m_accordionSize = size;
    updateGeometry();
}

QWidget* AccordionQWidget::content() const
{
    return findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

QSize AccordionQWidget::contentSize() const
{
    if (QWidget* widget = content())
        return widget->sizeHint();
    return childrenRect().size();
}

QSize AccordionQWidget::expandedSize() const
{
    QSize size = contentSize();
    if (axis() == 1)
        size.setHeight(height());
    else if (axis() == 2)
        size.setWidth(width());
    return size;
}

QSize AccordionQWidget::collapsedSize() const
{
    QSize size = expandedSize();
    if (axis() & 1)
        size.setWidth(0);
    if (axis() & 2)
        size.setHeight(0);
    return size;
}

void AccordionQWidget::expand()
{
    m_accordionSize = expandedSize();
    updateGeometry();
}

void AccordionQWidget::collapse()
{
    m_accordionSize = collapsedSize();
    updateGeometry();
}

double AccordionQWidget::scale() const
{
    const QSize current = size();
    const QSize expanded = expandedSize();
    switch (axis()) {
    case 1:
        return expanded.width() == 0 ? 0.0 : static_cast<double>(current.width()) / expanded.width();
    case 2:
        return expanded.height() == 0 ? 0.0 : static_cast<double>(current.height()) / expanded.height();
    case 3: {
        const double divisor = std::hypot(expanded.width(), expanded.height());
        return divisor == 0.0 ? 0.0 : std::hypot(current.width(), current.height()) / divisor;
    }
    default:
        return 1.0;
    }
}

void AccordionQWidget::animate(QPropertyAnimation& animation, bool open, int duration, QEasingCurve::Type easing)
{
    animation.setTargetObject(this);
    animation.setPropertyName("accordionSize");
    animation.setEasingCurve(easing);
    animation.setStartValue(size());
    animation.setEndValue(open ? expandedSize() : collapsedSize());
    const double fraction = open ? 1.0 - scale() : scale();
    animation.setDuration(std::max(0, static_cast<int>(duration * fraction)));
}

void AccordionQWidget::doLayout(const QSize& newSize)
{
    QSize size = contentSize();
    if (axis() == 1)
        size.setHeight(newSize.height());
    else if (axis() == 2)
        size.setWidth(newSize.width());
    m_accordionSize = size.boundedTo(newSize);
    adjustContents(size);
}

void AccordionQWidget::adjustContents(const QSize& size)
{
    QWidget* widget = content();
    if (!widget)
        return;
    const int x = (m_direction & anchorRight) ? m_accordionSize.width() - size.width() : 0;
    const int y = (m_direction & anchorBottom) ? m_accordionSize.height() - size.height() : 0;
    widget->setGeometry(x, y, size.width(), size.height());
}

void AccordionQWidget::resizeEvent(QResizeEvent* event)
{
    const QSize hint = m_accordionSize;
    doLayout(event->size());
    if (!hint.isValid() || hint.isEmpty())
        return;
    QWidget* widget = content();
    if (!widget)
        return;
    QSize size = widget->size();
    bool changed = false;
    if (m_accordionSize.width() != hint.width()) {
        size.setWidth(m_accordionSize.width());
        changed = true;
    }
    if (m_accordionSize.height() != hint.height()) {
        size.setHeight(m_accordionSize.height());
        changed = true;
    }
    if (changed)
        adjustContents(size);
}

} // namespace kvon::uiplatform::qt
