#include "ModelExplorerDelegate.h"

#include "AModelExplorerItem.h"

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

namespace kvon {

// The shared widget library has no painting helpers for state cells yet, so
// the two drawing routines live here.
namespace {

QStyle* mxDelegateStyle(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

// Draws the cell as nothing but the icon at `iconPath`, centred, over the
// item background (so a selected row stays marked).
void mxDrawStateIcon(QPainter* painter, const QStyleOptionViewItem& option, const QString& iconPath)
{
    QStyle* style = mxDelegateStyle(option);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, option.widget);

    QPixmap pixmap(iconPath); // loaded once: QPixmap keeps files in QPixmapCache
    if (pixmap.isNull())
        return;
    const QSize size = option.decorationSize.isValid() ? option.decorationSize : QSize(16, 16);
    if (pixmap.width() > size.width() || pixmap.height() > size.height())
        pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (!(option.state & QStyle::State_Enabled))
        pixmap = style->generatedIconPixmap(QIcon::Disabled, pixmap, &option);
    painter->drawPixmap(QStyle::alignedRect(option.direction, Qt::AlignCenter, pixmap.size(), option.rect), pixmap);
}

// Covers the cell's check box with a square of `color`, marked with a tick
// when checked, so that the box shows the highlighting colour and state at
// once. An invalid colour leaves the plain check box.
void mxDrawHighlightSwatch(QPainter* painter, const QStyleOptionViewItem& option, const QColor& color,
                           bool checked)
{
    if (!color.isValid())
        return;
    QStyleOptionViewItem indicatorOption(option);
    indicatorOption.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = mxDelegateStyle(option)->subElementRect(QStyle::SE_ItemViewItemCheckIndicator,
                                                              &indicatorOption, option.widget)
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

} // namespace

ModelExplorerDelegate::ModelExplorerDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

ModelExplorerDelegate::~ModelExplorerDelegate() = default;

void ModelExplorerDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    const QModelIndex itemIndex = index.sibling(index.row(), AModelExplorerItem::NameColumn);
    const int type = itemIndex.data(AModelExplorerItem::ItemTypeRole).toInt();
    const bool layer = itemIndex.data(AModelExplorerItem::LayerRole).toBool();
    const bool classLayer = itemIndex.data(AModelExplorerItem::ClassLayerRole).toBool();
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;

    const bool feature = type == AModelExplorerItem::FeatureType;
    const bool category = type == AModelExplorerItem::CategoryType;

    const char* iconOn = nullptr;
    const char* iconOff = nullptr;
    switch (index.column()) {
    case AModelExplorerItem::VisibilityColumn:
        if ((feature && !layer) || (category && layer)) {
            iconOn = ":/Icons/MX/visibility_16.png";
            iconOff = ":/Icons/MX/visibility_off_16.png";
        }
        break;
    case AModelExplorerItem::LodColumn:
        if ((feature && !layer) || (category && layer && !classLayer)) {
            iconOn = ":/Icons/MX/LOD_adaptive_16.png";
            iconOff = ":/Icons/MX/LOD_maximum_16.png";
        }
        break;
    case AModelExplorerItem::SelectabilityColumn:
        if (feature || classLayer) {
            iconOn = ":/Icons/MX/select_unlock_16.png";
            iconOff = ":/Icons/MX/select_lock_16.png";
        }
        break;
    case AModelExplorerItem::HighlightColumn:
        if (feature || type == AModelExplorerItem::SubsetType) {
            QStyledItemDelegate::paint(painter, option, index);
            const QColor color = qvariant_cast<QColor>(itemIndex.data(AModelExplorerItem::ColorRole));
            mxDrawHighlightSwatch(painter, option, color, checked);
            return;
        }
        break;
    default:
        break;
    }

    if (iconOn) {
        mxDrawStateIcon(painter, option, QString::fromLatin1(checked ? iconOn : iconOff));
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

} // namespace kvon
