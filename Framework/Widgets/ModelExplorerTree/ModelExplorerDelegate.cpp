/*
 * Chooses how a tree cell is painted from its column and the kind of its row. The kind is read
 * from the item in column 0, the on or off state from the cell itself. For categories and classes
 * the icon conditions follow the cells that createRow makes, so a row without a state of its own
 * gets no icon and falls through to the default painting.
 */
#include "ModelExplorerDelegate.h"

#include "AModelExplorerItem.h"

#include <Oriv_UiComponents/PaintingWithQt.h>

#include <QColor>

namespace kvon {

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
    // A cell without a check state gives a null variant, which counts as 0, unchecked.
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
        // A class layer has an empty cell here, so it is left out, unlike in the visibility
        // column.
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
            // The default painting comes first; in the other order it would go over the colour.
            QStyledItemDelegate::paint(painter, option, index);
            const QColor color = qvariant_cast<QColor>(itemIndex.data(AModelExplorerItem::ColorRole));
            PaintingWithQt::DrawColor(painter, option, color, checked);
            return;
        }
        break;
    default:
        break;
    }

    if (iconOn) {
        PaintingWithQt::DrawIcon(painter, option, QString::fromLatin1(checked ? iconOn : iconOff), true, false);
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

} // namespace kvon
