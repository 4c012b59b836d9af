#include <Oriv_UiComponents/PaintingWithQt.h>

#include <QApplication>
#include <QColor>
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

void PaintingWithQt::DrawColor(QPainter* painter, const QStyleOptionViewItem& option, const QColor& color,
                               bool checked)
{
    if (!painter || !color.isValid())
        return;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    QStyleOptionViewItem indicatorOption(option);
    indicatorOption.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &indicatorOption, option.widget)
        & option.rect;
    if (box.isEmpty())
        return;

    painter->save();
    painter->fillRect(box, color);
    painter->setPen(option.palette.color(QPalette::Dark));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    if (checked) {
        // Dark on light colours, light on dark ones.
        const QColor tick = qGray(color.rgb()) > 128 ? QColor(Qt::black) : QColor(Qt::white);
        QPen pen(tick, qMax(1.5, box.width() / 7.0));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter->setPen(pen);
        painter->setRenderHint(QPainter::Antialiasing, true);
        const QRectF r(box);
        const QPointF points[] = {
            {r.left() + r.width() * 0.22, r.top() + r.height() * 0.52},
            {r.left() + r.width() * 0.42, r.top() + r.height() * 0.72},
            {r.left() + r.width() * 0.78, r.top() + r.height() * 0.30},
        };
        painter->drawPolyline(points, 3);
    }
    painter->restore();
}

} // namespace kvon
