#include <UIPlatform/API/Qt/QElideLineEdit.h>

#include <UIPlatform/API/Qt/ElideAutoTooltip.h>

#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>

namespace kvon::uiplatform::qt {

QElideLineEdit::QElideLineEdit(QWidget* parent, bool useAutoTooltip)
    : QLineEdit(parent)
    , m_useAutoTooltip(useAutoTooltip)
{
}

QElideLineEdit::~QElideLineEdit() = default;

void QElideLineEdit::setText(const QString& text)
{
    QLineEdit::setText(text);
    update();
}

void QElideLineEdit::setDisplayText(const QString& text)
{
    m_displayText = text;
    update();
}

void QElideLineEdit::resetDisplayText()
{
    m_displayText.clear();
    update();
}

void QElideLineEdit::setElideMode(bool elide)
{
    if (m_textElision == elide)
        return;
    m_textElision = elide;
    QLineEdit::setText(text());
    update();
}

void QElideLineEdit::setIconPath(const QString& path)
{
    m_iconPath = path;
    m_icon.reset();
    m_iconLoadTried = false;
    update();
}

void QElideLineEdit::setShowIconAfterText(bool after)
{
    if (m_showIconAfterText == after)
        return;
    m_showIconAfterText = after;
    update();
}

void QElideLineEdit::setShowDottedUnderline(bool show)
{
    m_showDottedUnderline = show;
    update();
}

int QElideLineEdit::getSizePolicyHorizontalStretch() const
{
    return sizePolicy().horizontalStretch();
}

void QElideLineEdit::setSizePolicyHorizontalStretch(int stretch)
{
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalStretch(stretch);
    setSizePolicy(policy);
}

void QElideLineEdit::setUseAutoTooltip(bool use)
{
    ElideAutoTooltip::SetUse(*this, use, m_useAutoTooltip, m_autoTooltip,
                             [this](QString& tooltip) { updateTooltip(tooltip); });
}

void QElideLineEdit::setIsTextElided(bool elided)
{
    m_textElided = elided;
    if (m_useAutoTooltip)
        updateTooltip(m_autoTooltip);
}

void QElideLineEdit::updateTooltip(QString& autoTooltip)
{
    QString full = getVisibleText(nullptr);
    full.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
    ElideAutoTooltip::Refresh(*this, autoTooltip, m_textElided, full);
}

bool QElideLineEdit::isInEditState() const
{
    return hasFocus() && isEnabled() && !isReadOnly();
}

QString QElideLineEdit::getVisibleText(bool* placeholder) const
{
    if (placeholder)
        *placeholder = false;
    if (isInEditState())
        return displayText();
    if (!m_displayText.isEmpty())
        return m_displayText;
    if (text().isEmpty()) {
        if (placeholder)
            *placeholder = true;
        return m_showPlaceholderOnDisabled || (isEnabled() && !isReadOnly()) ? placeholderText() : QString();
    }
    return displayText();
}

void QElideLineEdit::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape)
        Q_EMIT escPressed();
}

void QElideLineEdit::enterEvent(QEvent* event)
{
    m_mouseOver = true;
    update();
    QLineEdit::enterEvent(event);
}

void QElideLineEdit::leaveEvent(QEvent* event)
{
    m_mouseOver = false;
    update();
    QLineEdit::leaveEvent(event);
}

void QElideLineEdit::paintEvent(QPaintEvent* event)
{
    if (isInEditState()) {
        QLineEdit::paintEvent(event);
        setIsTextElided(false);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    painter.eraseRect(rect());
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    if (hasFrame())
        style()->drawPrimitive(QStyle::PE_FrameLineEdit, &option, &painter, this);

    QRect textRect = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    textRect.adjust(margins.left() + 2, margins.top(), -(margins.right() + 2), -margins.bottom());

    int iconWidth = 0;
    if (!m_iconPath.isEmpty() && m_mouseOver && isEnabled() && !isReadOnly()) {
        if (!m_iconLoadTried) {
            m_iconLoadTried = true;
            auto image = std::make_unique<QImage>(m_iconPath);
            if (!image->isNull())
                m_icon = std::move(image);
        }
    }
    const bool showIcon = m_icon && !m_iconPath.isEmpty() && m_mouseOver && isEnabled() && !isReadOnly();
    if (showIcon)
        iconWidth = m_icon->width() + m_iconMarginLeft + m_iconMarginRight;

    bool placeholder = false;
    QString visible = getVisibleText(&placeholder);
    if (placeholder) {
        QColor color = option.palette.color(QPalette::Text);
        color.setAlphaF(color.alphaF() * 0.5);
        option.palette.setColor(QPalette::Text, color);
    }
    visible.remove(QRegularExpression(QStringLiteral("[\\r\\n]+")));
    const QFontMetrics metrics = fontMetrics();
    const QString shown =
        m_textElision ? metrics.elidedText(visible, Qt::ElideRight, textRect.width() - iconWidth) : visible;

    QPoint iconPos;
    if (showIcon) {
        if (m_showIconAfterText) {
            iconPos.setX(textRect.left() + metrics.horizontalAdvance(shown) + m_iconMarginLeft);
            textRect.setRight(iconPos.x() - 1);
        } else {
            iconPos.setX(textRect.left() + m_iconMarginLeft);
            textRect.setLeft(iconPos.x() + iconWidth);
        }
        iconPos.setY(textRect.top() + textRect.height() / 2 - m_icon->height() / 2);
    }
    style()->drawItemText(&painter, textRect, static_cast<int>(alignment()), option.palette, isEnabled(), shown,
                          QPalette::Text);
    if (showIcon)
        painter.drawImage(iconPos, *m_icon);
    painter.end();
    setIsTextElided(shown != visible);

    if (m_showDottedUnderline && !shown.isEmpty()) {
        QPainter line(this);
        line.setPen(QPen(option.palette.color(QPalette::Text), 1.0, Qt::DotLine));
        const QRect shownRect = style()->itemTextRect(metrics, rect(), static_cast<int>(alignment()), isEnabled(), shown);
        line.drawLine(shownRect.bottomLeft(), shownRect.bottomRight());
    }
}

} // namespace kvon::uiplatform::qt
