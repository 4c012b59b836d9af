#include "TileButton.h"

#include <QMouseEvent>

TileButton::TileButton(const QString& text, const std::string& tileDomain, const std::string& tileUnitType,
                       QWidget* parent)
    : QLabel(parent)
    , domain(tileDomain)
    , unitType(tileUnitType)
{
    setTextFormat(Qt::RichText);
    setText(text);
    setHighlighted(false);
}

void TileButton::setHighlighted(bool highlighted)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, highlighted ? Qt::white : Qt::black);
    if (highlighted)
        colours.setColor(QPalette::Window, Qt::darkGray);
    setPalette(colours);
    setAutoFillBackground(highlighted);
}

void TileButton::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    Q_EMIT clicked();
}
