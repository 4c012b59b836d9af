#include <UIPlatform/API/Qt/QElideLabel.h>

#include <UIPlatform/API/Qt/ElideAutoTooltip.h>

#include <QFontMetrics>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>

namespace kvon {
namespace uiplatform {
namespace qt {

QElideLabel::QElideLabel(QWidget* parent)
    : QLabel(parent)
{
}

QElideLabel::QElideLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
}

QElideLabel::QElideLabel(const QString& text, const QString& objectName, QWidget* parent)
    : QLabel(text, parent)
{
    if (!objectName.isEmpty())
        setObjectName(objectName);
}

QElideLabel::QElideLabel(const QString& text, const QString& objectName, const QString& tooltip, QWidget* parent)
    : QElideLabel(text, objectName, parent)
{
    if (!tooltip.isEmpty())
        setTooltip(tooltip);
}

QElideLabel::~QElideLabel() = default;

void QElideLabel::setText(const QString& text)
{
    QLabel::setText(text);
}

void QElideLabel::setElideMode(bool elide)
{
    if (m_textElision == elide)
        return;
    m_textElision = elide;
    QLabel::setText(text());
}

void QElideLabel::setTextElideMode(ElideMode mode)
{
    if (m_textElideMode == mode)
        return;
    m_textElideMode = mode;
    if (m_textElision)
        QLabel::setText(text());
}

void QElideLabel::setReplaceAmpersand(bool replace)
{
    m_replaceAmpersand = replace;
}

void QElideLabel::setTooltip(const QString& tooltip)
{
    m_tooltip = tooltip;
    setToolTip(tooltip);
}

int QElideLabel::getSizePolicyHorizontalStretch() const
{
    return sizePolicy().horizontalStretch();
}

void QElideLabel::setSizePolicyHorizontalStretch(int stretch)
{
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalStretch(stretch);
    setSizePolicy(policy);
}

void QElideLabel::setUseAutoTooltip(bool use)
{
    ElideAutoTooltip::SetUse(*this, use, m_useAutoTooltip, m_autoTooltip,
                             [this](QString& tooltip) { updateTooltip(tooltip); });
}

void QElideLabel::setIsTextElided(bool elided)
{
    m_textElided = elided;
    if (m_useAutoTooltip)
        updateTooltip(m_autoTooltip);
}

void QElideLabel::updateTooltip(QString& autoTooltip)
{
    ElideAutoTooltip::Refresh(*this, autoTooltip, m_textElided, text());
}

Qt::TextElideMode QElideLabel::textElideModeAsQt() const
{
    switch (m_textElideMode) {
    case ElideNone:
        return Qt::ElideNone;
    case ElideLeft:
        return Qt::ElideLeft;
    case ElideMiddle:
        return Qt::ElideMiddle;
    default:
        return Qt::ElideRight;
    }
}

void QElideLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT clicked();
    QLabel::mousePressEvent(event);
}

void QElideLabel::paintEvent(QPaintEvent* event)
{
    if (movie()) {
        QLabel::paintEvent(event);
        setIsTextElided(false);
        return;
    }
    QPainter painter(this);
    const QFontMetrics metrics = painter.fontMetrics();
    QString full = text();
    if (m_replaceAmpersand)
        full.replace(QLatin1Char('&'), QLatin1String("&&"));
    const QRect area = contentsRect();
    const QString shown = m_textElision ? metrics.elidedText(full, textElideModeAsQt(), area.width()) : full;
    int flags = static_cast<int>(alignment());
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    painter.drawText(area, flags, shown);
    painter.end();
    setIsTextElided(shown != full);
}

} // namespace qt
} // namespace uiplatform
} // namespace kvon
