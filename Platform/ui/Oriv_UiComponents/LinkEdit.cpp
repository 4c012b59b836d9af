#include "LinkEdit.h"

#include <QKeyEvent>
#include <QMimeData>

namespace kvon {

LinkEdit::LinkEdit(QWidget* parent)
    : ToolTipEdit(parent)
{
    setLineWrapMode(QTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

LinkEdit::~LinkEdit() = default;

QSize LinkEdit::sizeHint() const
{
    const int line = fontMetrics().height() + 2 * (frameWidth() + int(document()->documentMargin()));
    return QSize(ToolTipEdit::sizeHint().width(), line);
}

QSize LinkEdit::minimumSizeHint() const
{
    return QSize(ToolTipEdit::minimumSizeHint().width(), sizeHint().height());
}

void LinkEdit::insertColumn(const QString& name)
{
    insertPlainText(QLatin1Char('%') + name + QLatin1Char('%'));
}

void LinkEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        clearFocus();
        return;
    }
    ToolTipEdit::keyPressEvent(event);
}

void LinkEdit::insertFromMimeData(const QMimeData* source)
{
    // A link is one line: pasted line breaks become spaces.
    if (source && source->hasText())
        insertPlainText(source->text().simplified());
}

} // namespace kvon
