#include <UIPlatform/API/Qt/StackQScrollArea.h>

#include <QResizeEvent>

StackQScrollArea::StackQScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
}

StackQScrollArea::~StackQScrollArea() = default;

QSize StackQScrollArea::sizeHint() const
{
    QSize hint = QScrollArea::sizeHint();
    if (const QWidget* content = widget())
        hint = hint.expandedTo(content->sizeHint());
    return hint.boundedTo(maximumSize());
}

QSize StackQScrollArea::minimumSizeHint() const
{
    // Height follows the content's preferred width; the column sizes itself
    // from its own sizeHint and the user's resize, not from this.
    const QWidget* content = widget();
    return QSize(0, content ? content->sizeHint().width() : 0);
}

void StackQScrollArea::resizeEvent(QResizeEvent* event)
{
    if (QWidget* content = widget())
        content->setFixedWidth(event->size().width());
    QScrollArea::resizeEvent(event);
}
