/*
 * Sizes and places a text label, with an optional icon, by an anchor point in its parent's pixels.
 * setText, setPosition and setAlignment each end in place(), which moves the widget so that the
 * chosen corner or centre lands on the anchor. The icon is not a QLabel pixmap: an indent reserves
 * its width, sizeHint() its height, and paintEvent() draws it.
 */
#include "Label2D.h"

#include <Oriv_Platform/Log.h>

#include <QPainter>

#include <algorithm>

namespace kvon {

namespace {

// The room between the icon and the text.
constexpr int kIconGap = 4;

} // namespace

Label2D::Label2D(QWidget* view, const QString& text, float fontSize, int x, int y, bool visible)
    : QLabel(view)
    , m_fontSize(fontSize)
    , m_position(x, y)
{
    setObjectName(QStringLiteral("Label2D"));
    // Clicks and moves go through to the view beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setText(text, fontSize);
    setVisible(visible);
}

Label2D::Label2D(QWidget* view, const QPixmap& icon, const QString& text, float fontSize, int x, int y, bool visible)
    : QLabel(view)
    , m_icon(icon)
    , m_fontSize(fontSize)
    , m_position(x, y)
{
    setObjectName(QStringLiteral("Label2D"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The text starts after the icon; QLabel counts the indent in its size.
    if (!m_icon.isNull())
        setIndent(m_icon.width() + kIconGap);
    setText(text, fontSize);
    setVisible(visible);
}

Label2D::~Label2D() = default;

QPixmap Label2D::IconFromQtResource(const QString& resource)
{
    QPixmap icon(resource);
    if (icon.isNull())
        KVON_LOG(Log::Warning, "No icon image at " << resource.toStdString());
    return icon;
}

QSize Label2D::sizeHint() const
{
    QSize size = QLabel::sizeHint();
    if (!m_icon.isNull()) {
        // An icon alone takes just its own width, without the gap.
        if (text().isEmpty())
            size.setWidth(m_icon.width());
        size.setHeight(std::max(size.height(), m_icon.height()));
    }
    return size;
}

void Label2D::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (m_icon.isNull())
        return;
    QPainter painter(this);
    // Centred vertically: a 16-pixel icon in a 20-pixel label starts at y = 2.
    painter.drawPixmap(0, (height() - m_icon.height()) / 2, m_icon);
}

void Label2D::setText(const QString& text, float fontSize)
{
    m_fontSize = fontSize;
    QFont font = this->font();
    font.setPointSizeF(double(fontSize));
    setFont(font);
    QLabel::setText(text);
    adjustSize();
    place();
}

void Label2D::setPosition(int x, int y)
{
    m_position = QPoint(x, y);
    place();
}

void Label2D::setAlignment(int horizontal, int vertical)
{
    m_alignX = horizontal;
    m_alignY = vertical;
    place();
}

void Label2D::place()
{
    const QSize size = sizeHint();
    // Alignment 0, 1 or 2 takes off none, half or all of the size: with the anchor at x = 100 and
    // a width of 40, the left edge lands at 100, 80 or 60.
    move(m_position.x() - m_alignX * size.width() / 2, m_position.y() - m_alignY * size.height() / 2);
}

} // namespace kvon
