/*
 * Keeps the text as given in m_plainText and hands Qt a padded copy, so text() returns the padded
 * string. Each constructor ends up in init, which pads with the font known at that moment;
 * m_repadPending then lets the next style change measure once more. Painting elides the padded
 * text to the current width and records whether that shortened it, which in turn refreshes the
 * automatic tooltip. Hover and hide events go through a style property and a repolish.
 */
#include "QElidePushButton.h"

#include <UIPlatform/API/Qt/ElideAutoTooltip.h>
#include <UIPlatform/Qt/QtUtils.h>

#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <cmath>

namespace kvon::uiplatform::qt {

QElidePushButton::QElidePushButton(QWidget* parent)
    : QPushButton(parent)
{
    init(QString(), QString(), QString());
}

QElidePushButton::QElidePushButton(const QString& text, QWidget* parent)
    : QPushButton(parent)
{
    init(text, QString(), QString());
}

QElidePushButton::QElidePushButton(const QString& text, const QString& objectName, QWidget* parent)
    : QPushButton(parent)
{
    init(text, objectName, QString());
}

QElidePushButton::QElidePushButton(const QString& text, const QString& objectName, const QString& toolTip,
                                   QWidget* parent)
    : QPushButton(parent)
{
    init(text, objectName, toolTip);
}

QElidePushButton::QElidePushButton(const QIcon& icon, QWidget* parent)
    : QElidePushButton(icon, QString(), QString(), QString(), parent)
{
}

QElidePushButton::QElidePushButton(const QIcon& icon, const QString& text, QWidget* parent)
    : QElidePushButton(icon, text, QString(), QString(), parent)
{
}

QElidePushButton::QElidePushButton(const QIcon& icon, const QString& text, const QString& objectName,
                                   QWidget* parent)
    : QElidePushButton(icon, text, objectName, QString(), parent)
{
}

QElidePushButton::QElidePushButton(const QIcon& icon, const QString& text, const QString& objectName,
                                   const QString& toolTip, QWidget* parent)
    : QPushButton(parent)
{
    init(text, objectName, toolTip);
    if (!icon.isNull())
        setIcon(icon);
}

QElidePushButton::~QElidePushButton() = default;

void QElidePushButton::init(const QString& text, const QString& objectName, const QString& toolTip)
{
    // Taken once, here: a right-aligned icon is later placed against this direction, so changing
    // the layout direction afterwards does not move it.
    m_constructionDirection = layoutDirection();
    m_plainText = text;
    // The font of the style sheet may not be in effect yet, so the padding made here is
    // provisional and is measured again on the next StyleChange.
    m_repadPending = true;
    QAbstractButton::setText(extendText(text));
    if (!objectName.isEmpty())
        setObjectName(objectName);
    if (!toolTip.isEmpty())
        setToolTip(toolTip);
}

void QElidePushButton::setText(const QString& text)
{
    m_plainText = text;
    m_repadPending = true;
    applyPaddedText();
}

void QElidePushButton::setElideMode(bool elide)
{
    if (elide == m_textElision)
        return;
    m_textElision = elide;
    m_repadPending = true;
    applyPaddedText();
}

void QElidePushButton::applyPaddedText()
{
    QAbstractButton::setText(extendText(m_plainText));
}

// Adds the same number of spaces on both sides, each side covering half of the bold gain, rounded
// up. With a gain of 10 pixels and a space of 4, 10 / 4 * 0.5 = 1.25 gives 2 spaces per side.
// Empty text stays empty, and a font whose space has no width gets no padding, which also avoids
// dividing by zero.
QString QElidePushButton::extendText(const QString& text) const
{
    if (text.isEmpty())
        return text;
    const QFontMetrics normal(font());
    QFont boldFont = font();
    boldFont.setWeight(75);
    const QFontMetrics bold(boldFont);
    const int space = normal.horizontalAdvance(QLatin1Char(' '));
    if (space <= 0)
        return text;
    const double gain = static_cast<double>(bold.horizontalAdvance(text) - normal.horizontalAdvance(text));
    const int count = std::max(0, static_cast<int>(std::ceil(gain / space * 0.5)));
    const QString padding(count, QLatin1Char(' '));
    // The arg overload with several strings replaces all markers in one pass, so a "%1" inside the
    // text itself is left as it is.
    return QStringLiteral("%1%2%3").arg(padding, text, padding);
}

void QElidePushButton::setUseAutoTooltip(bool use)
{
    ElideAutoTooltip::SetUse(*this, use, m_useAutoTooltip, m_autoTooltip,
                             [this](QString& tooltip) { updateTooltip(tooltip); });
}

// The flag is kept even with the automatic tooltip off; only the tooltip refresh depends on it.
void QElidePushButton::setIsTextElided(bool elided)
{
    m_textElided = elided;
    if (m_useAutoTooltip)
        updateTooltip(m_autoTooltip);
}

void QElidePushButton::updateTooltip(QString& autoTooltip)
{
    ElideAutoTooltip::Refresh(*this, autoTooltip, m_textElided, text());
}

// Repolishes even when the value is unchanged, unlike setHovered.
void QElidePushButton::updateStyleSheetState(const char* name, bool value)
{
    setProperty(name, value);
    repolish();
}

// A button hidden or left before it was ever hovered is not styled again (a
// window's close hides all of its buttons).
void QElidePushButton::setHovered(bool hovered)
{
    if (QtUtils::SetStyleState(this, "isHovered", hovered))
        repolish();
}

void QElidePushButton::repolish()
{
    QtUtils::Restyle(this);
    update();
}

bool QElidePushButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::StyleChange:
        // Cleared before padding and set again only by a new text or elide mode, so the style
        // changes in between, such as a bold hover style, do not alter the padding.
        if (m_repadPending) {
            m_repadPending = false;
            applyPaddedText();
        }
        break;
    case QEvent::HoverEnter:
        setHovered(true);
        break;
    case QEvent::HoverLeave:
    // Hiding counts as leaving, so a button hidden under the pointer does not come back styled as
    // hovered.
    case QEvent::Hide:
        setHovered(false);
        break;
    default:
        break;
    }
    return QPushButton::event(event);
}

void QElidePushButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Qt draws the icon on the leading side, so reversing the direction moves it to the other end:
    // a button built left to right is drawn right to left.
    if (m_iconRightAligned && !icon().isNull())
        option.direction = m_constructionDirection == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight;
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    QString shown = text();
    if (m_replaceAmpersand)
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (m_textElision) {
        // The icon and a gap of 4 come off the room for the text: contents 100 wide with an icon
        // of 16 leave 80.
        const int iconWidth = icon().isNull() ? 0 : iconSize().width() + 4;
        option.text = fontMetrics().elidedText(shown, Qt::ElideRight, contents.width() - iconWidth);
    }
    painter.drawControl(QStyle::CE_PushButton, option);
    setIsTextElided(option.text != shown);
}

} // namespace kvon::uiplatform::qt
