#include "LineEditButton.h"

#include <QIcon>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>

namespace kvon {

LineEditButton::LineEditButton(QWidget* parent)
    : LineEditButton(QString(), parent)
{
}

LineEditButton::LineEditButton(const QString& text, QWidget* parent)
    : QLineEdit(text, parent)
    , m_button(new QToolButton(this))
{
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setAutoRaise(true);
    m_button->setPopupMode(QToolButton::MenuButtonPopup);
    m_button->setFocusPolicy(Qt::NoFocus);
    placeButton();
}

void LineEditButton::setButtonIcon(const QIcon& icon)
{
    m_button->setIcon(icon);
    placeButton();
}

void LineEditButton::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    placeButton();
}

void LineEditButton::placeButton()
{
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int side = qMax(0, height() - 2 * frame);
    const QSize hint = m_button->sizeHint();
    const int width = qMax(hint.width(), side);
    m_button->setGeometry(rect().right() - frame - width + 1, frame, width, side);
    setTextMargins(0, 0, width + frame, 0);
}

} // namespace kvon
