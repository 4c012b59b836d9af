#include <UIPlatform/API/impl/Dialog/MessageBoxLabel.h>

#include <UIPlatform/API/impl/Dialog/ModalDialogSupport.h>

#include <QResizeEvent>

#include <algorithm>

namespace kvon {

MessageBoxLabel::MessageBoxLabel(QWidget* owner, QWidget* frameInner)
    : QLabel(nullptr)
    , m_owner(owner)
    , m_frameInner(frameInner)
{
    setObjectName(QStringLiteral("m_Text"));
    setText(QString());
    ModalDialogSupport::SetUpTextLabel(*this);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void MessageBoxLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (event->size() == event->oldSize() || !m_owner || !m_frameInner)
        return;
    int limit = m_owner->maximumWidth() - (m_frameInner->width() - width());
    limit = std::min(limit, m_owner->width());
    if (width() < limit)
        return;
    setWordWrap(true);
    setMinimumWidth(limit);
    // The height the wrapped text needs at that width.
    const int height = heightForWidth(limit);
    setMinimumHeight(height > 0 ? height : sizeHint().height());
}

} // namespace kvon
