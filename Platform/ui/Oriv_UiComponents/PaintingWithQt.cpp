#include <Oriv_UiComponents/PaintingWithQt.h>

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace kvon {

void PaintingWithQt::DrawIcon(QPainter* painter, const QStyleOptionViewItem& option, const QString& iconPath,
                              bool drawBackground, bool disabled)
{
    if (!painter)
        return;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    if (drawBackground)
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, option.widget);

    const QIcon icon(iconPath);
    const QSize natural = icon.actualSize(option.rect.size());
    if (natural.isEmpty())
        return;
    const QRect target = QStyle::alignedRect(option.direction, Qt::AlignCenter, natural, option.rect);
    icon.paint(painter, target, Qt::AlignCenter, disabled ? QIcon::Disabled : QIcon::Normal, QIcon::Off);
}

} // namespace kvon
