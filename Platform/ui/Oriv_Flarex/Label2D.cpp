#include "Label2D.h"

namespace kvon {

Label2D::Label2D(QWidget* view, const QString& text, float fontSize, int x, int y, bool visible)
    : QLabel(view)
    , m_fontSize(fontSize)
    , m_position(x, y)
{
    setObjectName(QStringLiteral("Label2D"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setText(text, fontSize);
    setVisible(visible);
}

Label2D::~Label2D() = default;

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
    move(m_position.x() - m_alignX * size.width() / 2, m_position.y() - m_alignY * size.height() / 2);
}

} // namespace kvon
