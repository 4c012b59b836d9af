#include <UIPlatform/API/impl/Dialog/TextBoxEditControl.h>

#include <UIPlatform/API/impl/Dialog/TextBoxQWidget.h>

#include <QFrame>
#include <QKeyEvent>
#include <QResizeEvent>

#include <algorithm>

namespace kvon {

TextBoxEditControl::TextBoxEditControl(TextBoxQWidget* owner)
    : QLineEdit(owner)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("m_Text"));
    setText(QString());
}

TextBoxEditControl::~TextBoxEditControl()
{
    enterPressed.disconnect_all(false);
    escapePressed.disconnect_all(false);
}

void TextBoxEditControl::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enterPressed.emit(true);
        break;
    case Qt::Key_Escape:
        escapePressed.emit(true);
        break;
    default:
        break;
    }
}

void TextBoxEditControl::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    if (event->size() == event->oldSize() || !m_owner)
        return;
    const QFrame* frameInner = m_owner->form().m_frameInner;
    int limit = m_owner->maximumWidth() - (frameInner->width() - width());
    limit = std::min(limit, m_owner->width());
    if (width() < limit)
        return;
    setMinimumWidth(limit);
    setMinimumHeight(sizeHint().height());
}

} // namespace kvon
