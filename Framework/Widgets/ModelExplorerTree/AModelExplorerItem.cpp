#include "AModelExplorerItem.h"

#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>

#include <QColor>
#include <QIcon>

namespace kvon {

AModelExplorerItem::AModelExplorerItem(const QString& text, const QString& iconPath)
    : QStandardItem(text)
{
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    setColumnCount(1);
    setRowCount(0);
    setIconFile(iconPath.isEmpty() ? QString::fromLatin1(DefaultIconPath) : iconPath);

    setData(false, HighlightedRole);
    setData(modelCanBeEdited(), SelectableRole);
    setData(false, LayerRole);
    setData(QColor(0, 0, 255, 255), ColorRole);
}

AModelExplorerItem::~AModelExplorerItem() = default;

QVariant AModelExplorerItem::data(int role) const
{
    if (role == ItemTypeRole)
        return type();
    return QStandardItem::data(role);
}

void AModelExplorerItem::setIconFile(const QString& iconPath)
{
    m_iconPath = iconPath;
    QIcon icon;
    icon.addFile(iconPath, QSize(), QIcon::Normal, QIcon::Off);
    setIcon(icon);
}

QStandardItem* AModelExplorerItem::createEmptyCell()
{
    auto* cell = new QStandardItem;
    cell->setFlags(Qt::ItemIsSelectable);
    return cell;
}

QStandardItem* AModelExplorerItem::createCheckCell(int role) const
{
    auto* cell = new QStandardItem;
    cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    cell->setCheckState(data(role).toBool() ? Qt::Checked : Qt::Unchecked);
    return cell;
}

QStandardItem* AModelExplorerItem::createSelectabilityCell() const
{
    // A model the user may not edit shows every class as locked, whatever
    // the class's own selectability.
    const bool editable = modelCanBeEdited();
    auto* cell = new QStandardItem;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (editable)
        flags |= Qt::ItemIsUserCheckable;
    cell->setFlags(flags);
    cell->setCheckState(editable && data(SelectableRole).toBool() ? Qt::Checked : Qt::Unchecked);
    return cell;
}

bool AModelExplorerItem::modelCanBeEdited()
{
    return IFeatureOpCheckSingleton<ModelCanBeEditedByUser, FeatureOpCheckSequence>::Get().isTrue();
}

} // namespace kvon
